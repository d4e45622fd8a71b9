#pragma once

#include "widgets/views/clickable_row.h"

#include <QJsonObject>
#include <QString>

namespace orvo {

// One saved conversation in the panel: its title, the number of its messages and when it last
// changed; the current conversation's entry is tinted with the accent colour.
class SessionEntry : public ClickableRow {
    Q_OBJECT
public:
    SessionEntry(const QJsonObject& session, bool current, QWidget* parent = nullptr);

    const QString& sessionId() const { return m_id; }
    bool isCurrent() const { return m_current; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    bool m_current;
    class ElidedLabel* m_title;
};

}  // namespace orvo
