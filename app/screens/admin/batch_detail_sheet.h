#pragma once

// One batch of the assistant's change history with all its items, as one request returned them:
// its outcome and id, who ran it and when, the assistant's message, the counts, and one card per
// item that opens on its parameters, outcome, result and SQL.

#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace orvo {

class BatchDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    BatchDetailSheet(const QJsonObject& batch, const QList<QJsonObject>& items, QWidget* parent = nullptr);
};

}  // namespace orvo
