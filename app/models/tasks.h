#pragma once

// Tasks, and customer actions scheduled for a moment (reminders, calls, messages).

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

struct TaskItem {
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    QString priority = QStringLiteral("medium");  // "low", "medium", "high", "urgent"
    QString status = QStringLiteral("pending");
    std::optional<QDateTime> dueDate;
    std::optional<qint64> assignedTo;
    QString assigneeName;
    QString creatorName;
    std::optional<QString> relatedEntityType;
    std::optional<QDateTime> reminderAt;
    std::optional<qint64> notifyBell;  // the server's 0/1 reminder flags
    std::optional<qint64> notifySms;
    std::optional<qint64> notifyEmail;
    std::optional<QDateTime> createdAt;

    static TaskItem fromJson(const QJsonObject& json);
    // Only what a calendar shows of a task (its id, title, status and due date): a long answer's
    // calendar reads no more of each row than that.
    static TaskItem scheduleFromJson(const QJsonObject& json);
    // The same with the due date already read (from "due_date").
    static TaskItem scheduleFromJson(const QJsonObject& json, std::optional<QDateTime> dueDate);
    bool isOpen() const;
    // Open, with a due date before `now`. A date-only due date is local midnight, so such a task
    // turns overdue as its day begins.
    bool isOverdue(const QDateTime& now = QDateTime::currentDateTime()) const;
};

// A customer action planned for a moment: a reminder, call or message. `status` and `isRead` are
// set in place by screens once the server has accepted a change.
struct ScheduledAction {
    qint64 id = 0;
    QString channel = QStringLiteral("other");
    QString messageTitle;
    QString messageBody;  // "message_body", else "message_content"
    QString status = QStringLiteral("pending");
    std::optional<QDateTime> scheduledAt;
    bool isRead = false;
    bool notifyAllWorkers = false;
    QList<qint64> notifyWorkerIds;
    QString contactName;
    QString userName;

    static ScheduledAction fromJson(const QJsonObject& json);
    bool isDone() const;
    // Not done, scheduled before the start of the local day of `now`: an action due earlier today
    // is not overdue yet (unlike a task, whose limit is the present moment).
    bool isOverdue(const QDateTime& now = QDateTime::currentDateTime()) const;
};

// Marks read every row of `actions` with `id` that is still unread; true when one changed.
bool markActionReadIn(QList<ScheduledAction>& actions, qint64 id);

}  // namespace orvo
