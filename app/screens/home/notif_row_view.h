#pragma once

#include "screens/home/notifications_state.h"
#include "widgets/views/clickable_row.h"

#include <QPixmap>

class QToolButton;

namespace orvo {

// The channel's icon on a round badge `size` wide: accent on an accent tint, or muted on a muted
// tint when `muted`.
QPixmap notifChannelBadge(const QString& channel, bool muted, int size);

// One item of the notifications page: the channel badge (with a dot while unread), the title, the
// contact and time, the status, and the day's pill. Enter or a click opens it. A notification also
// offers its dismissal: a delete button while the row is hovered or focused, and the Delete key.
class NotifRowView : public ClickableRow {
    Q_OBJECT
public:
    NotifRowView(const NotifRow& row, bool inToday, const QDateTime& now, QWidget* parent = nullptr);

    const NotifRow& row() const { return m_row; }
    QToolButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void dismissRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateDeleteButton();

    NotifRow m_row;
    QToolButton* m_delete = nullptr;
};

}  // namespace orvo
