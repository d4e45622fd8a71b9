#pragma once

#include "screens/comms/team_chat_rules.h"
#include "widgets/views/clickable_row.h"

class QLabel;

namespace orvo {

class Badge;
class ElidedLabel;

// The circle of a social conversation: the sender's (else the contact's) picture when the record
// names one (left blank when it cannot be had), else the initials of its display name.
QWidget* socialAvatar(const QJsonObject& conversation, QWidget* parent);

// One conversation of the social inbox: its picture under the unread badge, the display name with
// a green mark when a contact is linked, the platform and last message, and the day of the last
// message. The open conversation's row is tinted. A click, Enter or Space opens it.
class SocialConversationRow : public ClickableRow {
    Q_OBJECT
public:
    SocialConversationRow(ChatRecord conversation, bool selected, QWidget* parent = nullptr);

    const ChatRecord& conversation() const { return m_conversation; }
    bool isSelected() const { return m_selected; }
    ElidedLabel* title() const { return m_title; }
    ElidedLabel* subtitle() const { return m_subtitle; }
    QLabel* linkMark() const { return m_link; }
    Badge* badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChatRecord m_conversation;
    bool m_selected;
    Badge* m_badge;
    ElidedLabel* m_title;
    QLabel* m_link;
    ElidedLabel* m_subtitle;
    QLabel* m_day;
};

}  // namespace orvo
