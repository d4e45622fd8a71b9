#pragma once

#include "models/tasks.h"

#include <QCoroTask>

class QWidget;

namespace orvo {

// The read-only detail of a task over the window of `context`: the server's record, or the list
// row when it cannot be read. Completes when it is closed.
[[nodiscard]] QCoro::Task<> showTaskDetail(QWidget* context, TaskItem row);

}  // namespace orvo
