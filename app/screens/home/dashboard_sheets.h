#pragma once

// The two detail sheets of the home page: a task's and a customer action's labelled rows, with
// the status buttons while the item is still open. Each completes with the status the user chose
// (the sheet is closed by then), or nothing when it was closed otherwise.

#include "models/tasks.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace orvo {

[[nodiscard]] QCoro::Task<std::optional<QString>> showTaskSheet(QWidget* context, TaskItem task);
[[nodiscard]] QCoro::Task<std::optional<QString>> showActionSheet(QWidget* context, ScheduledAction action);

// "MMMd" then "Hm" of `at` in the interface language ("Mar 5 09:30").
QString dayAndTime(const QDateTime& at);

}  // namespace orvo
