#pragma once

// The schedule editor of a rule with a scheduled trigger: the five schedule values the user picks,
// whether they differ from what the rule holds, and the save. The detail sheet owns the state,
// hands it each rule it loads and reloads the rule after `saved`; AutScheduleEditor draws it.

#include "screens/automation/automation_api.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {

// The schedule as a rule stores it, read with the tolerant readers: the frequency as stored
// ("daily" when missing, any other text kept), hour 8, minute 0, weekday 1 (0 is Sunday) and
// day of month 1 by default. Nothing is limited to its range.
using AutStoredSchedule = automation_api::ScheduleBody;
AutStoredSchedule autStoredSchedule(const QJsonObject& rule);

// "hourly", "daily", "weekly", "monthly": the frequencies the editor offers, in that order.
QStringList autScheduleFrequencies();

// The time as every list of the program writes it, in the interface language ("09:05", in
// Armenian "9:05"); a stored value outside a clock's range as "hh:mm", both numbers padded.
QString autClockText(qint64 hour, qint64 minute);

// The one-line label of a rule's schedule: "Hourly", "Every day at 09:05", "Every Monday at
// 10:00", "On the 5 at 10:00", or an unknown frequency as stored. A rule without a frequency
// reads as daily.
QString autScheduleLabel(const QJsonObject& rule);

class AutScheduleEditorState : public QObject {
    Q_OBJECT
public:
    explicit AutScheduleEditorState(QObject* parent = nullptr);

    // The rule as the sheet (re)loaded it. The first rule seeds the values. A later rule whose
    // stored schedule differs from the one the values came from (an AI edit, a save) seeds them
    // again, unless the user has changed something since: an unsaved edit is kept.
    void setRule(const QJsonObject& rule);

    qint64 automationId() const { return m_automationId; }
    const QString& frequency() const { return m_values.frequency; }
    qint64 hour() const { return m_values.hour; }
    qint64 minute() const { return m_values.minute; }
    qint64 dayOfWeek() const { return m_values.dayOfWeek; }
    qint64 dayOfMonth() const { return m_values.dayOfMonth; }
    bool isSaving() const { return m_saving; }

    // An empty frequency chooses "daily"; a text the editor does not offer changes nothing.
    void setFrequency(const QString& frequency);
    void setTime(int hour, int minute);
    void setDayOfWeek(qint64 day);
    void setDayOfMonth(qint64 day);

    // The values differ from those the rule stores (the day only for its own frequency).
    bool isChanged() const;
    bool canSave() const { return !m_saving && isChanged(); }

    // Sends the values; reports the outcome through message() and saved(). Never throws.
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    // A note for the user: the saved confirmation or a failure's text.
    void message(const QString& text);
    // The server holds the new schedule; the host reloads the rule.
    void saved();

private:
    // The values a stored schedule opens with: an unknown frequency becomes "daily".
    static AutStoredSchedule seedValues(const AutStoredSchedule& stored);

    qint64 m_automationId = 0;
    bool m_hasRule = false;
    AutStoredSchedule m_stored;  // what the rule holds now
    AutStoredSchedule m_seed;    // what the values were last taken from
    AutStoredSchedule m_values;
    bool m_saving = false;
    LoadGuard m_answers{this};
};

}  // namespace orvo
