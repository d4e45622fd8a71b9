#pragma once

// The detail of one customer action: channel, title and status, its labelled rows and message,
// and the commands the action and the user's rights allow. It completes with the command
// pressed (the sheet is closed by then), or nothing when it was closed otherwise.

#include "screens/tasks/customer_tasks_state.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace orvo {

[[nodiscard]] QCoro::Task<std::optional<CustomerTaskCommand>> showCustomerTaskDetail(QWidget* context, ScheduledAction action,
                                                                                     CustomerTaskRights rights);

// The notify text of an action: "All workers", the number of workers, or "—" for nobody.
QString notifyText(const ScheduledAction& action);

}  // namespace orvo
