#pragma once

// The choice of the accounts a post is published to: the company's active channel accounts in
// the server's order, each with a tick box; "Publish" is offered once one is ticked and gives
// the ids in the order they were ticked.

#include "widgets/list/json_rows_model.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QPushButton;

namespace orvo {

class PublishDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 340;

    explicit PublishDialog(QList<QJsonObject> accounts, QWidget* parent = nullptr);

    // The ids ticked, in the order they were ticked.
    const QList<qint64>& chosen() const { return m_chosen.values(); }

private:
    void toggle(qint64 id, bool on);

    SelectedIds m_chosen;
    QPushButton* m_publish = nullptr;
};

}  // namespace orvo
