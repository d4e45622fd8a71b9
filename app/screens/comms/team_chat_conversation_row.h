#pragma once

#include "screens/comms/team_chat_rules.h"
#include "widgets/views/clickable_row.h"

#include <QPointer>

class QLabel;

namespace orvo {

class Badge;
class ElidedLabel;

// One conversation of the list: its avatar (a direct conversation's with the peer's presence)
// under the unread badge, the title with the pin and muted marks, the last message's preview, and
// the day of the last message. The open conversation's row is tinted. A click, Enter or Space
// opens it.
class ConversationRow : public ClickableRow {
    Q_OBJECT
public:
    ConversationRow(ChatRecord conversation, bool selected, QWidget* parent = nullptr);

    // Shows `conversation` in place (the row, its focus and the list's scroll stay).
    void setConversation(ChatRecord conversation, bool selected);
    const ChatRecord& conversation() const { return m_conversation; }
    bool isSelected() const { return m_selected; }

    ElidedLabel* title() const { return m_title; }
    ElidedLabel* preview() const { return m_preview; }
    QLabel* day() const { return m_day; }
    Badge* badge() const { return m_badge; }
    QLabel* pinMark() const { return m_pin; }
    QLabel* muteMark() const { return m_mute; }
    QWidget* avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relabel();

    ChatRecord m_conversation;
    bool m_selected = false;
    // Where the keyboard went once the last click opened the conversation (its composer).
    QPointer<QWidget> m_focusAfterClick;
    QWidget* m_avatarBox;
    QWidget* m_avatar = nullptr;
    Badge* m_badge;
    ElidedLabel* m_title;
    QLabel* m_pin;
    QLabel* m_mute;
    ElidedLabel* m_preview;
    QLabel* m_day;
};

}  // namespace orvo
