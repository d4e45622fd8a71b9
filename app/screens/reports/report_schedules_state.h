#pragma once

// The mailing schedules of one report, without widgets: the schedules and the company's users
// (the possible recipients) loaded together, the texts of an entry, and the form that adds a
// schedule (frequency, hour, weekday or day of month, ticked recipients). Loads are numbered:
// only the newest one sets the users and the schedules.

#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/views/app_prompts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class ReportSchedulesState : public QObject {
    Q_OBJECT
public:
    ReportSchedulesState(qint64 reportId, AppPrompts prompts, QObject* parent = nullptr);

    // The frequencies the form offers, in order.
    static const QStringList& frequencies();

    // A schedule's recipients: "recipient_user_ids" as a list or as the text of one; elements
    // read as whole numbers (0 for what is none), in order, repeats kept.
    static QList<qint64> recipientIds(const QJsonObject& schedule);
    // The entry's first line: "Weekly · Monday · 8:00", "Monthly · 15 · 9:00", "Daily · 18:00".
    static QString entryTitle(const QJsonObject& schedule);
    // The tick row of a user: "First Last (e-mail)", "—" for a user without names.
    static QString userTitle(const QJsonObject& user);
    // The name of a recipient: the user's names, else the e-mail, else "#" and the id.
    QString userName(qint64 id) const;
    // "Email goes to: …" for a schedule with recipients; empty for one without.
    QString recipientsLine(const QJsonObject& schedule) const;

    qint64 reportId() const { return m_id; }
    // Nothing until a load of the schedules succeeded.
    const std::optional<QList<QJsonObject>>& schedules() const { return m_schedules; }
    const QList<QJsonObject>& users() const { return m_users; }
    const SelectedIds& selected() const { return m_selected; }
    const QString& frequency() const { return m_frequency; }
    int hour() const { return m_hour; }
    int weekday() const { return m_weekday; }
    int monthDay() const { return m_monthDay; }
    bool saving() const { return m_saving; }

    // A choice outside the offered items (a cleared one) falls back to daily, 8, 1 and 1.
    void setFrequency(const QString& frequency);
    void setHour(int hour);
    void setWeekday(int weekday);
    void setMonthDay(int day);
    void setTicked(qint64 userId, bool ticked);

    // What an add sends: five keys in order, the day that does not apply as null.
    OrderedJsonObject body() const;

    // The users (from "/users", else the signed-in company's), then the schedules.
    [[nodiscard]] QCoro::Task<> load();
    // Adds a schedule from the form, then loads again; without a recipient, says so and sends nothing.
    [[nodiscard]] QCoro::Task<> create();
    // Asks, deletes the schedule, then loads again.
    [[nodiscard]] QCoro::Task<> remove(qint64 scheduleId);

Q_SIGNALS:
    // The users or the schedules were replaced.
    void loaded();
    // The form's values or the saving state changed.
    void formChanged();

private:
    void afterWrite(const std::optional<QString>& failure);

    qint64 m_id;
    AppPrompts m_prompts;
    std::optional<QList<QJsonObject>> m_schedules;
    QList<QJsonObject> m_users;
    SelectedIds m_selected;
    QString m_frequency = QStringLiteral("weekly");
    int m_hour = 8;
    int m_weekday = 1;
    int m_monthDay = 1;
    bool m_saving = false;
    LoadGuard m_loads{this};  // the newest load
    LoadGuard m_owner{this};  // only whether the state still exists
};

}  // namespace orvo
