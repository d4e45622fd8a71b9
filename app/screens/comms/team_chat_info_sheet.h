#pragma once

// The conversation info sheet: the conversation's initials, name and member count, the mute and
// pin switches, and for a group its members (with add and remove for the group's admins and
// owners, never on the user's own row) and "chat.leave". Shown in a dialog by the chat page; a
// member's changes and leaving go through its ConversationInfoState.

#include <QCoroTask>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvo {

class ConversationInfoState;

class ConversationInfoSheet : public QWidget {
    Q_OBJECT
public:
    // Owns `state` from now on.
    explicit ConversationInfoSheet(ConversationInfoState* state, QWidget* parent = nullptr);

    ConversationInfoState& state() const { return *m_state; }
    QCheckBox* muteSwitch() const { return m_mute; }
    QCheckBox* pinSwitch() const { return m_pin; }
    QWidget* memberList() const { return m_members; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* leaveButton() const { return m_leave; }

    // Picks a colleague who is not a member yet and adds them; nothing without candidates.
    [[nodiscard]] QCoro::Task<> addMember();
    // Asks first; after the server let the user go, the sheet closes.
    [[nodiscard]] QCoro::Task<> leave();

private:
    void showState();
    void showMembers();

    ConversationInfoState* m_state;
    QLabel* m_count;
    QCheckBox* m_mute;
    QCheckBox* m_pin;
    QWidget* m_group;
    QPushButton* m_add;
    QScrollArea* m_scroll;
    QWidget* m_members;
    QVBoxLayout* m_memberRows;
    QPushButton* m_leave;
};

}  // namespace orvo
