#pragma once

// What the task list, its rows and the read-only detail show of a task, without widgets.

#include "models/tasks.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace orvo {

// "status." + status translated.
QString taskStatusLabel(const QString& status);
// The status pill's colour: pending amber, in progress accent, completed green, rejected red,
// any other muted.
QColor taskStatusColour(const QString& status);

// A reminder channel shown after a row's title.
struct TaskChannel {
    QString key;  // "bell", "sms", "email"
    QString icon;
    QString label;
};
// The channels of a task with a reminder: each one whose notify value is absent or not 0; none
// without a reminder time.
QList<TaskChannel> taskChannels(const TaskItem& task);

// The narrow row's second line: assignee, "due" + date, the days overdue (1 or more), the status
// (when `withStatus`), joined by " · ".
QString taskSubtitle(const TaskItem& task, bool withStatus, const QDateTime& now);

// The read-only detail of a task: the server's record with the list row as fallback.
struct TaskDetail {
    QString title;
    // Label and value, in order; an empty value is shown as "—".
    QList<std::pair<QString, QString>> rows;
};
TaskDetail taskDetail(const TaskItem& row, const QJsonObject& detail);

}  // namespace orvo
