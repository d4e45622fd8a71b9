#pragma once

// Automation rules as the client reads them. A rule, a run and every other answer stay the raw
// JSON objects the server sent; these readers take one meaning out of them at a time, with the
// tolerant readers, so a missing or mistyped value gives its default and never an error. Beside
// them: the shared vocabularies (statuses, triggers, action kinds, action results, run sources)
// and the permissions of the automation screens.

#include "widgets/views/pill.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// ----- Permissions -------------------------------------------------------------------------------

inline const QString kAutomationsView = QStringLiteral("automations.view");
inline const QString kAutomationsCreate = QStringLiteral("automations.create");
// Edit, activate/pause, run now, AI edit, the schedule, condition and message editors.
inline const QString kAutomationsEdit = QStringLiteral("automations.edit");
inline const QString kAutomationsDelete = QStringLiteral("automations.delete");
inline const QString kAutomationsRunsView = QStringLiteral("automations.runs.view");

// ----- Rule --------------------------------------------------------------------------------------

qint64 autRuleId(const QJsonObject& rule);
// "name", or "—" when it is missing or empty.
QString autRuleName(const QJsonObject& rule);
QString autRuleStatus(const QJsonObject& rule);
QString autConditionSql(const QJsonObject& rule);

// The elements of a JSON list that are objects, in order; nothing when the value is not a list.
QList<QJsonObject> autObjectList(const QJsonValue& value);

// One action of a rule with its position in the server's list: the index the action-message
// call sends back, which counts the elements that are not objects too.
struct AutIndexedAction {
    int index = 0;
    QJsonObject action;
};

// The object elements of "actions", each with its own index; nothing when "actions" is not a list.
QList<AutIndexedAction> autActions(const QJsonObject& rule);
// The length of "actions" when it is a list (every element counts), else 0.
int autActionCount(const QJsonObject& rule);

// ----- Status ------------------------------------------------------------------------------------

// The pill of a status: "active" green, "draft" grey, anything else grey "Paused".
PillStyle autStatusPill(const QString& status);
// A status named in a message: "paused" and "draft" by their labels, anything else raw.
QString autStatusWord(const QString& status);
// The status activate/pause sends: "paused" for an active rule, "active" for every other.
QString autToggledStatus(const QString& status);
// Run now is sent only for an active rule.
bool autMayRunNow(const QJsonObject& rule);
// The refusal shown instead of running a rule that is not active.
QString autRunRefusal(const QString& status);

// ----- Trigger -----------------------------------------------------------------------------------

// Every trigger but "event" is shown as a schedule.
bool autIsEventTrigger(const QJsonObject& rule);
// Only "schedule" exactly gets the schedule editor.
bool autHasScheduleEditor(const QJsonObject& rule);
// "bolt" for an event trigger, "schedule" (a clock) for the rest.
QString autTriggerIcon(const QJsonObject& rule);
// "Event: <event>" ("—" without one), or "Schedule: " + `scheduleLabel` (the schedule editor's
// label of the rule).
QString autTriggerText(const QJsonObject& rule, const QString& scheduleLabel);
// "event" "Event", "schedule" "Schedule"; another trigger type as sent.
QString autTriggerTypeLabel(const QString& type);
// How many times the rule has run, with its noun in the language's plural form ("3 runs").
QString autRunCountText(const QJsonObject& rule);

// ----- Actions and runs --------------------------------------------------------------------------

// "send_email" "Email", "send_sms" "SMS", "update_field" "Update field"; other kinds raw.
QString autActionKindLabel(const QString& type);
// "manual", "event", "scheduler", "api" by their labels; other sources raw.
QString autRunSourceLabel(const QString& source);

// One choice of the execution log's source filter.
struct AutRunSourceChoice {
    QString value;
    QString label;
};
// "scheduler", "event", "manual", in that order.
QList<AutRunSourceChoice> autRunSourceChoices();

// What became of one action for one contact.
enum class AutResultKind {
    sent,              // an object with "ok" true, and every form not listed here
    skippedDedup,      // the text "skipped_dedup"
    skippedDuplicate,  // an object, "ok" not true, reason "skipped_duplicate_recipient"
    failed,            // an object, "ok" not true, any other reason
};

struct AutActionOutcome {
    QString type;
    AutResultKind kind = AutResultKind::sent;
    QString reason;  // only for an object result
};

AutActionOutcome autActionOutcome(const QJsonObject& outcome);

// How an outcome is shown as a chip: "<kind>: <state>" with its icon and colour.
struct AutOutcomeLook {
    QString text;
    QString icon;
    QColor colour;
};

// "Email: sent" (green check), "…: already sent" / "…: duplicate, skipped" (grey fast-forward),
// "…: failed (reason)" (red cross; no parentheses for an empty reason).
AutOutcomeLook autOutcomeLook(const AutActionOutcome& outcome);

// One contact of a run's "run_log".
struct AutRunLogEntry {
    qint64 contactId = 0;
    QList<AutActionOutcome> actions;  // the object elements of "actions"
};

QList<AutRunLogEntry> autRunLog(const QJsonObject& run);

// A run's counters and time.
struct AutRunCounts {
    QString triggeredBy;
    qint64 contactsMatched = 0;
    qint64 actionsExecuted = 0;
    qint64 actionsFailed = 0;
    std::optional<QDateTime> runAt;

    bool failed() const { return actionsFailed > 0; }
};

AutRunCounts autRunCounts(const QJsonObject& run);

// The run history's summary: "Matched: m · Sent: e", then " · Failed: f" only when some failed.
QString autRunHistorySummary(const AutRunCounts& counts);
// The execution log's status: "m matched · e executed", then " · f failed" only when some failed.
QString autRunLogStatus(const AutRunCounts& counts);
// The run source's icon: a tapping hand for "manual", a bolt for "event", a clock for the rest.
QString autRunSourceIcon(const QString& source);

// How a run's contact is shown: its "name" or "#" + id, and its e-mail or else its phone.
struct AutRunContact {
    QString name;
    QString secondLine;
};

// `contacts` is the runs answer's "contacts" member (keys: contact ids in decimal).
AutRunContact autRunContact(const QJsonObject& contacts, qint64 contactId);

// The answer of a rule's runs: the object elements of "data" and the envelope's "contacts".
struct AutRuleRuns {
    QList<QJsonObject> runs;
    QJsonObject contacts;

    static AutRuleRuns fromEnvelope(const QJsonObject& envelope);
};

// ----- Run now and totals ------------------------------------------------------------------------

struct AutRunNowResult {
    qint64 contactsMatched = 0;
    qint64 actionsExecuted = 0;
    qint64 actionsFailed = 0;

    // From the whole answer; a missing "data" reads as all zeros.
    static AutRunNowResult fromEnvelope(const QJsonObject& envelope);
};

// "{m} contacts · {e} succeeded · {f} failed".
QString autRunSummary(const AutRunNowResult& result);

struct AutRunTotals {
    qint64 totalRuns = 0;
    qint64 contactsMatched = 0;
    qint64 actionsExecuted = 0;
    qint64 actionsFailed = 0;

    static AutRunTotals fromData(const QJsonValue& data);
};

// ----- Available fields --------------------------------------------------------------------------

// A field of the company's data that a condition may use, with the SQL that stands for it.
struct AutFieldDescriptor {
    QString key;
    QString label;
    QString kind;  // "column" or "custom"
    bool populated = true;
    QString sql;

    // The value of its choice in the field mapper: kind + ":" + key.
    QString optionValue() const { return kind + QLatin1Char(':') + key; }
    bool operator==(const AutFieldDescriptor&) const = default;
};

struct AutAvailableFields {
    QList<AutFieldDescriptor> columns;
    QList<AutFieldDescriptor> custom;

    // The "data" of the available-fields answer. A list that is missing or not a list is empty;
    // elements that are not objects are skipped.
    static AutAvailableFields fromData(const QJsonValue& data);

    // The first descriptor of that key in the "custom" list for kind "custom", else in "columns".
    const AutFieldDescriptor* find(const QString& kind, const QString& key) const;
    bool operator==(const AutAvailableFields&) const = default;
};

}  // namespace orvo
