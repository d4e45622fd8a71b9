#pragma once

#include "screens/comms/team_chat_rules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvo {

class CardList;
class ElidedLabel;
class SocialMessagesState;

// The open conversation of the social inbox: the head (in the narrow layout with a back arrow,
// else the picture), the linked contact's strip, the messages (opening at the newest) and the
// reply field with its send button. It draws from the page's state and leaves the dialogs of
// linking to the page (linkRequested, unlinkRequested).
class SocialChatView : public QWidget {
    Q_OBJECT
public:
    SocialChatView(SocialMessagesState* state, bool narrow, QWidget* parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    CardList* messageList() const { return m_list; }
    QLineEdit* composer() const { return m_composer; }
    QPushButton* sendButton() const { return m_send; }
    ElidedLabel* title() const { return m_title; }
    QWidget* strip() const { return m_strip; }

Q_SIGNALS:
    void linkRequested();
    void unlinkRequested();

private:
    void renderHead();
    void renderStrip();
    void renderMessages();

    SocialMessagesState* m_state;
    bool m_narrow;
    QWidget* m_avatarSlot = nullptr;
    QWidget* m_avatar = nullptr;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QToolButton* m_reload;
    QWidget* m_strip;
    CardList* m_list;
    // The conversation and messages the list shows.
    const void* m_shownConversation = nullptr;
    ChatRecords m_shown;
    QLineEdit* m_composer;
    QPushButton* m_send;
};

}  // namespace orvo
