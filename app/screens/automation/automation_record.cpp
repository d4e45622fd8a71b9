/*
 * Reads the JSON of rules, runs and condition fields into plain values, and turns those into the
 * words, icons and colours of the automation screens. Nothing is fetched or remembered here; the
 * results depend on the arguments and, for texts, on the current language. The work comes in two
 * steps: readers such as autRunLog() fill structs, and functions such as autOutcomeLook() make
 * them presentable. Unknown codes end in a fallback and not in an error, so a new code from the
 * server still shows something.
 */
#include "screens/automation/automation_record.h"

#include "i18n/automation_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "widgets/views/code_pills.h"

#include <QJsonArray>
#include <QStringList>

namespace orvo {

namespace {

// Stands in for a missing rule name or trigger event.
const QString kDash = QStringLiteral("—");

QString field(const QJsonObject& object, const QString& key) { return asString(object.value(key)); }

}  // namespace

qint64 autRuleId(const QJsonObject& rule) { return asInt(rule.value(QStringLiteral("id"))); }

QString autRuleName(const QJsonObject& rule)
{
    const QString name = field(rule, QStringLiteral("name"));
    return name.isEmpty() ? kDash : name;
}

QString autRuleStatus(const QJsonObject& rule) { return field(rule, QStringLiteral("status")); }

// Returned untrimmed; callers that ask whether there is a condition trim it first, because blanks
// alone count as none.
QString autConditionSql(const QJsonObject& rule) { return field(rule, QStringLiteral("condition_sql")); }

// Anything but an array gives an empty list, and elements that are not objects are skipped.
// Positions are lost: `[{…}, null, {…}]` gives two objects at 0 and 1. Where the original place
// matters, autActions() is the one to use.
QList<QJsonObject> autObjectList(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    const QJsonArray list = value.toArray();
    objects.reserve(list.size());
    for (const QJsonValue& element : list) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

// Keeps each action's place in the stored array. For `[{…}, "x", {…}]` the result has two entries
// with the indexes 0 and 2, and the detail sheet keeps its card states under these numbers.
QList<AutIndexedAction> autActions(const QJsonObject& rule)
{
    QList<AutIndexedAction> actions;
    const QJsonArray list = rule.value(QStringLiteral("actions")).toArray();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            actions.append({i, list.at(i).toObject()});
    }
    return actions;
}

// Counts every element, objects or not, so the list in the example above gives 3 where
// autActions() gives two entries.
int autActionCount(const QJsonObject& rule)
{
    const QJsonValue actions = rule.value(QStringLiteral("actions"));
    return actions.isArray() ? int(actions.toArray().size()) : 0;
}

// ----- Status ------------------------------------------------------------------------------------

PillStyle autStatusPill(const QString& status)
{
    // Only `active` and `draft` are told apart; an empty or unknown status gets the pill for
    // paused.
    if (status == QLatin1String("active"))
        return {i18n::tr(QStringLiteral("auto.active")), QColor(kSuccessRgb), true};
    if (status == QLatin1String("draft"))
        return {i18n::auto2::tr2(QStringLiteral("a2.draft")), QColor(kNeutralRgb), true};
    return {i18n::tr(QStringLiteral("auto.paused")), QColor(kNeutralRgb), true};
}

// Unlike the pill, an unknown status is returned as it stands, so the refusal text names what the
// server sent. `active` has no translation here either.
QString autStatusWord(const QString& status)
{
    if (status == QLatin1String("paused"))
        return i18n::tr(QStringLiteral("auto.paused"));
    if (status == QLatin1String("draft"))
        return i18n::auto2::tr2(QStringLiteral("a2.draft"));
    return status;
}

// A draft, an empty status and an unknown one all turn into `active`; only `active` turns into
// `paused`.
QString autToggledStatus(const QString& status)
{
    return status == QLatin1String("active") ? QStringLiteral("paused") : QStringLiteral("active");
}

bool autMayRunNow(const QJsonObject& rule) { return autRuleStatus(rule) == QLatin1String("active"); }

QString autRunRefusal(const QString& status)
{
    return i18n::auto2::tr2v(QStringLiteral("a2.cantRun"), {{QStringLiteral("s"), autStatusWord(status)}});
}

// ----- Trigger -----------------------------------------------------------------------------------

bool autIsEventTrigger(const QJsonObject& rule)
{
    // Not the opposite of autHasScheduleEditor(): a type that is neither `event` nor `schedule`
    // fails both tests. Such a rule gets the schedule icon and wording but no editor.
    return field(rule, QStringLiteral("trigger_type")) == QLatin1String("event");
}

bool autHasScheduleEditor(const QJsonObject& rule)
{
    return field(rule, QStringLiteral("trigger_type")) == QLatin1String("schedule");
}

QString autTriggerIcon(const QJsonObject& rule)
{
    return autIsEventTrigger(rule) ? QStringLiteral("bolt") : QStringLiteral("schedule");
}

// `scheduleLabel` is used only when the trigger is not an event, and it is shown as given, even if
// empty. An event rule without an event name shows a dash after the colon.
QString autTriggerText(const QJsonObject& rule, const QString& scheduleLabel)
{
    if (autIsEventTrigger(rule)) {
        const QString event = field(rule, QStringLiteral("trigger_event"));
        return i18n::auto2::tr2(QStringLiteral("a2.event")) + QStringLiteral(": ") + (event.isEmpty() ? kDash : event);
    }
    return i18n::auto2::tr2(QStringLiteral("a2.schedule")) + QStringLiteral(": ") + scheduleLabel;
}

QString autTriggerTypeLabel(const QString& type) { return codeLabel(CodeKind::AutomationTrigger, type); }

QString autRunCountText(const QJsonObject& rule)
{
    return i18n::trCount(QStringLiteral("a2.runCount"), asInt(rule.value(QStringLiteral("run_count"))));
}

// ----- Actions and runs --------------------------------------------------------------------------

QString autActionKindLabel(const QString& type)
{
    if (type == QLatin1String("send_email"))
        return i18n::auto2::tr2(QStringLiteral("a2.actEmail"));
    if (type == QLatin1String("send_sms"))
        return i18n::auto2::tr2(QStringLiteral("a2.actSms"));
    if (type == QLatin1String("update_field"))
        return i18n::auto2::tr2(QStringLiteral("a2.actUpdateField"));
    // A kind without a translation shows its code, so it can still be told apart in a run's log.
    return type;
}

QString autRunSourceLabel(const QString& source) { return codeLabel(CodeKind::AutomationRunSource, source); }

QList<AutRunSourceChoice> autRunSourceChoices()
{
    return {
        {QStringLiteral("scheduler"), i18n::tr(QStringLiteral("recf.tb.scheduler"))},
        {QStringLiteral("event"), i18n::tr(QStringLiteral("recf.tb.event"))},
        {QStringLiteral("manual"), i18n::tr(QStringLiteral("recf.tb.manual"))},
    };
}

// Reads the two shapes of `result`: the plain string `skipped_dedup`, or an object with `ok` and
// `reason`. `{"ok": false, "reason": "skipped_duplicate_recipient"}` becomes skippedDuplicate, and
// any other reason without `ok` becomes failed. A true `ok` is tested first and wins over the
// reason. With any other shape, such as a missing result, `kind` keeps the default of its struct.
AutActionOutcome autActionOutcome(const QJsonObject& outcome)
{
    AutActionOutcome read;
    read.type = field(outcome, QStringLiteral("type"));
    const QJsonValue result = outcome.value(QStringLiteral("result"));
    if (result.isString() && result.toString() == QLatin1String("skipped_dedup")) {
        read.kind = AutResultKind::skippedDedup;
    } else if (result.isObject()) {
        const QJsonObject details = result.toObject();
        read.reason = field(details, QStringLiteral("reason"));
        if (asBool(details.value(QStringLiteral("ok"))))
            read.kind = AutResultKind::sent;
        else if (read.reason == QLatin1String("skipped_duplicate_recipient"))
            read.kind = AutResultKind::skippedDuplicate;
        else
            read.kind = AutResultKind::failed;
    }
    return read;
}

AutOutcomeLook autOutcomeLook(const AutActionOutcome& outcome)
{
    const QString kind = autActionKindLabel(outcome.type) + QStringLiteral(": ");
    // There is no `default` branch, so a compiler can warn when a new kind is added without a
    // case. `sent` leaves the switch and shares the final return, which also covers a value
    // outside the enum.
    switch (outcome.kind) {
    case AutResultKind::skippedDedup:
        return {kind + i18n::auto2::tr2(QStringLiteral("a2.chip.dedup")), QStringLiteral("fast_forward"), QColor(kNeutralRgb)};
    case AutResultKind::skippedDuplicate:
        return {kind + i18n::auto2::tr2(QStringLiteral("a2.chip.dup")), QStringLiteral("fast_forward"), QColor(kNeutralRgb)};
    case AutResultKind::failed: {
        QString text = kind + i18n::auto2::tr2(QStringLiteral("a2.chip.fail"));
        // The reason is the server's own text and is not translated; without one the brackets are
        // left out too.
        if (!outcome.reason.isEmpty())
            text += QStringLiteral(" (") + outcome.reason + QLatin1Char(')');
        return {text, QStringLiteral("close"), QColor(kErrorRgb)};
    }
    case AutResultKind::sent:
        break;
    }
    return {kind + i18n::auto2::tr2(QStringLiteral("a2.chip.sent")), QStringLiteral("check"), QColor(kSuccessRgb)};
}

// Keeps an entry whose `actions` are missing or empty, with no outcomes, so the contact still
// appears in the log.
QList<AutRunLogEntry> autRunLog(const QJsonObject& run)
{
    QList<AutRunLogEntry> entries;
    for (const QJsonObject& entry : autObjectList(run.value(QStringLiteral("run_log")))) {
        AutRunLogEntry read;
        read.contactId = asInt(entry.value(QStringLiteral("contact_id")));
        for (const QJsonObject& outcome : autObjectList(entry.value(QStringLiteral("actions"))))
            read.actions.append(autActionOutcome(outcome));
        entries.append(read);
    }
    return entries;
}

AutRunCounts autRunCounts(const QJsonObject& run)
{
    AutRunCounts counts;
    counts.triggeredBy = field(run, QStringLiteral("triggered_by"));
    counts.contactsMatched = asInt(run.value(QStringLiteral("contacts_matched")));
    counts.actionsExecuted = asInt(run.value(QStringLiteral("actions_executed")));
    counts.actionsFailed = asInt(run.value(QStringLiteral("actions_failed")));
    counts.runAt = asDate(run.value(QStringLiteral("run_at")));
    return counts;
}

// With 5 matched, 4 executed and none failed there are two parts, found 5 and sent 4, joined by a
// dot. The part for failures is added only when `failed()` says so.
QString autRunHistorySummary(const AutRunCounts& counts)
{
    QStringList parts{i18n::auto2::tr2(QStringLiteral("a2.found")) + QStringLiteral(": ") + QString::number(counts.contactsMatched),
                      i18n::auto2::tr2(QStringLiteral("a2.sent")) + QStringLiteral(": ") + QString::number(counts.actionsExecuted)};
    if (counts.failed())
        parts.append(i18n::auto2::tr2(QStringLiteral("a2.failedN")) + QStringLiteral(": ") + QString::number(counts.actionsFailed));
    return parts.join(QStringLiteral(" · "));
}

// Has the same parts as autRunHistorySummary(), but each text comes from trCount() with its
// number, where the other puts a fixed label before the number.
QString autRunLogStatus(const AutRunCounts& counts)
{
    QStringList parts{i18n::trCount(QStringLiteral("auto.matched"), counts.contactsMatched),
                      i18n::trCount(QStringLiteral("auto.executed"), counts.actionsExecuted)};
    if (counts.failed())
        parts.append(i18n::trCount(QStringLiteral("auto.failed"), counts.actionsFailed));
    return parts.join(QStringLiteral(" · "));
}

// `scheduler` has no test of its own: it shares the last return with unknown sources.
QString autRunSourceIcon(const QString& source)
{
    if (source == QLatin1String("manual"))
        return QStringLiteral("touch_app");
    if (source == QLatin1String("event"))
        return QStringLiteral("bolt");
    return QStringLiteral("schedule");
}

AutRunContact autRunContact(const QJsonObject& contacts, qint64 contactId)
{
    // The contacts are an object keyed by the id as text, so contact 7 is looked up under "7". If
    // it is missing, the result is an empty object, and the name becomes "#7" with an empty second
    // line.
    const QJsonObject contact = contacts.value(QString::number(contactId)).toObject();
    AutRunContact shown;
    shown.name = field(contact, QStringLiteral("name"));
    if (shown.name.isEmpty())
        shown.name = QLatin1Char('#') + QString::number(contactId);
    // The e-mail address goes before the phone number, which is used only when there is no
    // address.
    shown.secondLine = field(contact, QStringLiteral("email"));
    if (shown.secondLine.isEmpty())
        shown.secondLine = field(contact, QStringLiteral("phone"));
    return shown;
}

AutRuleRuns AutRuleRuns::fromEnvelope(const QJsonObject& envelope)
{
    // Needs the whole answer and not just its `data`, because `contacts` stands beside `data`.
    return {autObjectList(envelope.value(QStringLiteral("data"))), envelope.value(QStringLiteral("contacts")).toObject()};
}

// ----- Run now and totals ------------------------------------------------------------------------

AutRunNowResult AutRunNowResult::fromEnvelope(const QJsonObject& envelope)
{
    const QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    // The values are matched to the struct's members by position, so reordering the members would
    // silently swap the numbers. The same holds for AutRunTotals::fromData().
    return {asInt(data.value(QStringLiteral("contacts_matched"))), asInt(data.value(QStringLiteral("actions_executed"))),
            asInt(data.value(QStringLiteral("actions_failed")))};
}

QString autRunSummary(const AutRunNowResult& result)
{
    // The translated sentence refers to the numbers by the names m, e and f, so each language can
    // put them in its own order.
    return i18n::auto2::tr2v(QStringLiteral("a2.runSummary"), {{QStringLiteral("m"), QString::number(result.contactsMatched)},
                                                               {QStringLiteral("e"), QString::number(result.actionsExecuted)},
                                                               {QStringLiteral("f"), QString::number(result.actionsFailed)}});
}

AutRunTotals AutRunTotals::fromData(const QJsonValue& data)
{
    const QJsonObject totals = data.toObject();
    return {asInt(totals.value(QStringLiteral("total_runs"))), asInt(totals.value(QStringLiteral("contacts_matched"))),
            asInt(totals.value(QStringLiteral("actions_executed"))), asInt(totals.value(QStringLiteral("actions_failed")))};
}

// ----- Available fields --------------------------------------------------------------------------

namespace {

// Serves both lists of the answer. `listKind` is the kind of the list being read and fills in for
// elements that do not name one.
QList<AutFieldDescriptor> readDescriptors(const QJsonValue& list, const QString& listKind)
{
    QList<AutFieldDescriptor> descriptors;
    for (const QJsonObject& element : autObjectList(list)) {
        AutFieldDescriptor d;
        d.key = field(element, QStringLiteral("key"));
        d.label = field(element, QStringLiteral("label"));
        const QJsonValue kind = element.value(QStringLiteral("kind"));
        d.kind = isAbsent(kind) ? listKind : asString(kind);
        // Only an explicit false marks a field without data; a missing flag says nothing.
        const QJsonValue populated = element.value(QStringLiteral("populated"));
        // False only for a real JSON `false`. A missing flag, null, 0 or the string "false" all
        // leave the field marked as populated.
        d.populated = !(populated.isBool() && !populated.toBool());
        d.sql = field(element, QStringLiteral("sql"));
        descriptors.append(d);
    }
    return descriptors;
}

}  // namespace

AutAvailableFields AutAvailableFields::fromData(const QJsonValue& data)
{
    const QJsonObject fields = data.toObject();
    // The fallback kinds fit find(), which looks in `custom` for that very word and in `columns`
    // for any other.
    return {readDescriptors(fields.value(QStringLiteral("columns")), QStringLiteral("column")),
            readDescriptors(fields.value(QStringLiteral("custom")), QStringLiteral("custom"))};
}

// The pointer leads into this object's own list, so it must not be used after the object is gone
// or its lists have changed. Null means that no field has the key; of several with the same key,
// the first is returned.
const AutFieldDescriptor* AutAvailableFields::find(const QString& kind, const QString& key) const
{
    const QList<AutFieldDescriptor>& list = kind == QLatin1String("custom") ? custom : columns;
    for (const AutFieldDescriptor& d : list) {
        if (d.key == key)
            return &d;
    }
    return nullptr;
}

}  // namespace orvo
