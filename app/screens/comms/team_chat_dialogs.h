#pragma once

// The small dialogs of team chat that ask one thing: the menu of a message, a colleague for a new
// direct conversation (or for a group's new member), and the name and people of a new group. Each
// gives nothing when it was closed without a choice.

#include "screens/comms/team_chat_rules.h"
#include "screens/comms/team_chat_state.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace orvo {

// The reactions in a wrapping row, a divider, "chat.reply", and for the user's own message
// "common.edit" and "common.delete": "react:" and the emoji, "reply", "edit" or "delete".
[[nodiscard]] QCoro::Task<std::optional<QString>> showChatMessageMenu(QWidget* context, bool own);

// One row per colleague (with the presence avatar when `presence`): the chosen one's id.
[[nodiscard]] QCoro::Task<std::optional<qint64>> showChatColleaguePicker(QWidget* context, QString title, ChatRecords users,
                                                                         bool presence);

// "chat.newGroup": the group's name and one tick row per colleague. "common.create" is enabled with
// a name or a tick, as it stood when the dialog opened or was last ticked.
[[nodiscard]] QCoro::Task<std::optional<NewChatGroup>> showNewChatGroupDialog(QWidget* context, ChatRecords users);

}  // namespace orvo
