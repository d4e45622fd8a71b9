#pragma once

// The task form without widgets: the values of a new or edited task, the choices offered, the
// body sent, and the save.

#include "models/tasks.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <optional>

namespace orvo {

class TaskFormState : public QObject {
    Q_OBJECT
public:
    explicit TaskFormState(std::optional<TaskItem> task, QObject* parent = nullptr);

    bool isEdit() const { return m_task.has_value(); }

    QString title;
    QString description;
    QString priority = QStringLiteral("medium");
    QString status = QStringLiteral("pending");
    std::optional<qint64> assignedTo;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> reminderAt;
    QString relatedType = QStringLiteral("none");
    bool notifyBell = true;
    bool notifySms = true;
    bool notifyEmail = true;

    bool saving() const { return m_saving; }

    // The values offered, in display order; a stored value outside them comes last, so that it
    // is shown and sent back unchanged.
    QStringList priorityChoices() const;
    QStringList statusChoices() const;
    static QStringList relatedChoices();

    // The body of POST "/tasks" or PUT "/tasks/{id}".
    QJsonObject body() const;

    // Validates and sends; the text to show when it did not succeed (the title is missing, or the
    // server's refusal), none once saved.
    [[nodiscard]] QCoro::Task<std::optional<QString>> save();

    // Where the date and time pickers start: the value, else now plus 24 hours.
    static QDateTime pickStart(const std::optional<QDateTime>& current, const QDateTime& now);
    // The picked day at the picked time; midnight when the time picker was cancelled.
    static QDateTime combine(const QDate& day, const std::optional<QTime>& time);
    // The text a date travels as: local wall-clock, no zone.
    static QString wireText(const QDateTime& moment);

Q_SIGNALS:
    void changed();

private:
    std::optional<TaskItem> m_task;
    bool m_saving = false;
    LoadGuard m_guard{this};
};

}  // namespace orvo
