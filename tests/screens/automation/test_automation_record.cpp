// Reading rules, runs and available fields from loosely shaped answers, the status rules of run
// now and activate/pause, and the bodies of the editors' calls.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/field_mapper_state.h"
#include "theme/theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// A literal that fails to parse, or whose top level is not an object, comes back as an empty
// object without any error. A typo in a test string therefore shows up as a reader answering with
// its defaults, not as a parse failure.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

}  // namespace

// The readers under test are plain functions over QJsonObject, so these tests feed them literal
// JSON and need no server. Tables pass the JSON as text and parse it in the test body, which keeps
// broken shapes readable in the row. Many expected texts are translated, so each result depends on
// the language in force when the label is asked for.
class AutomationRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before every data row as well as before every plain test. The rows that
    // switch to Russian or Armenian rely on it: without the reset to English, the tests after them
    // would compare English texts with another language.
    void init()
    {
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void actionsKeepTheirIndex_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("count");
        QTest::newRow("missing") << "{}" << QList<int>() << 0;
        QTest::newRow("not a list") << R"({"actions": "send_sms"})" << QList<int>() << 0;
        // A single action given as an object is not treated as a list of one; it has no position
        // to report, so both the list and the count stay empty.
        QTest::newRow("an object, not a list") << R"({"actions": {"type": "send_sms"}})" << QList<int>() << 0;
        QTest::newRow("empty") << R"({"actions": []})" << QList<int>() << 0;
        // The index is the position in the sent array, junk included: of the five entries only
        // positions 1 and 4 are objects, so the indexes are 1 and 4, not 0 and 1. The message body
        // checked in editorBodies() carries an index too, and renumbering after the skip would
        // lose the original position.
        QTest::newRow("non-objects skipped, indexes kept")
            << R"({"actions": ["legacy", {"type": "send_sms"}, null, 5, {"type": "send_email"}]})" << QList<int>{1, 4} << 5;
    }

    void actionsKeepTheirIndex()
    {
        QFETCH(QString, rule);
        QFETCH(QList<int>, indexes);
        QFETCH(int, count);
        const QJsonObject read = QJsonDocument::fromJson(rule.toUtf8()).object();
        QList<int> got;
        for (const AutIndexedAction& action : autActions(read)) {
            got.append(action.index);
            // Every object in the rows has a "type", so this shows that the entry returned beside
            // the index is the action itself.
            QVERIFY(action.action.contains(QStringLiteral("type")));
        }
        QCOMPARE(got, indexes);
        // The count takes the raw array length while the list holds objects only, so the two can
        // differ: 5 against 2 in the mixed row.
        QCOMPARE(autActionCount(read), count);
    }

    void ruleFields()
    {
        // Each field arrives in an unexpected type: the id as text is still read as the number 12,
        // the numeric condition becomes the text "5", and a null status becomes an empty string.
        const QJsonObject rule = object(R"({"id": "12", "name": "", "status": null, "condition_sql": 5})");
        QCOMPARE(autRuleId(rule), qint64(12));
        // An empty name is replaced by a dash, so a rule without a name still has something to
        // show.
        QCOMPARE(autRuleName(rule), QStringLiteral("—"));
        QCOMPARE(autRuleStatus(rule), QString());
        QCOMPARE(autConditionSql(rule), QStringLiteral("5"));
        QCOMPARE(autRuleName(object(R"({"name": "Birthday SMS"})")), QStringLiteral("Birthday SMS"));
    }

    void statusRules_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("mayRun");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("toggled");
        // The refusal is left empty because the test does not compare it for a status that may
        // run.
        QTest::newRow("active") << "active" << true << QString() << "Active" << "paused";
        QTest::newRow("paused") << "paused" << false << "A \"Paused\" automation cannot be run. Activate it first."
                                << "Paused" << "active";
        QTest::newRow("draft") << "draft" << false << "A \"Draft\" automation cannot be run. Activate it first."
                               << "Draft" << "active";
        // The two texts treat an unknown status differently: the refusal quotes the code as sent,
        // while the pill falls back to "Paused".
        QTest::newRow("unknown status named raw")
            << "archived" << false << "A \"archived\" automation cannot be run. Activate it first." << "Paused" << "active";
        QTest::newRow("no status") << "" << false << "A \"\" automation cannot be run. Activate it first." << "Paused"
                                   << "active";
        // The comparison is exact, so "Active" with a capital is one more unknown status: it may
        // not run, and its pill reads "Paused" although the refusal quotes "Active".
        QTest::newRow("case matters") << "Active" << false << "A \"Active\" automation cannot be run. Activate it first."
                                      << "Paused" << "active";
    }

    void statusRules()
    {
        QFETCH(QString, status);
        QFETCH(bool, mayRun);
        QFETCH(QString, refusal);
        QFETCH(QString, pill);
        QFETCH(QString, toggled);
        const QJsonObject rule{{QStringLiteral("status"), status}};
        QCOMPARE(autMayRunNow(rule), mayRun);
        if (!mayRun)
            QCOMPARE(autRunRefusal(status), refusal);
        const PillStyle style = autStatusPill(status);
        QCOMPARE(style.label, pill);
        // Only the exact code "active" gets the success colour; paused, draft and unknown statuses
        // share the neutral one and differ by label at most.
        QCOMPARE(style.colour, QColor(status == QLatin1String("active") ? kSuccessRgb : kNeutralRgb));
        QVERIFY(style.dot);
        // Toggling has two outcomes: "active" becomes "paused", and whatever else is stored, a
        // draft or an empty status included, becomes "active".
        QCOMPARE(autToggledStatus(status), toggled);
    }

    void trigger_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("scheduleEditor");
        QTest::newRow("event") << R"({"trigger_type": "event", "trigger_event": "order.created"})" << "Event: order.created"
                               << "bolt" << false;
        // The prefix stays when the event name is missing, with a dash in place of the name.
        QTest::newRow("event without a name") << R"({"trigger_type": "event"})" << "Event: —" << "bolt" << false;
        QTest::newRow("schedule") << R"({"trigger_type": "schedule"})" << "Schedule: Daily 09:00" << "schedule" << true;
        // Text and icon fall back to the schedule form for an unknown type, but the schedule
        // editor is offered only for the exact type "schedule". A webhook rule thus looks like a
        // schedule and still must not open that editor.
        QTest::newRow("anything else is shown as a schedule")
            << R"({"trigger_type": "webhook"})" << "Schedule: Daily 09:00" << "schedule" << false;
    }

    void trigger()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(bool, scheduleEditor);
        const QJsonObject read = QJsonDocument::fromJson(rule.toUtf8()).object();
        // The caller supplies the schedule wording and the function puts the prefix before it:
        // "Daily 09:00" becomes "Schedule: Daily 09:00". For event rules the argument has no
        // effect.
        QCOMPARE(autTriggerText(read, QStringLiteral("Daily 09:00")), text);
        QCOMPARE(autTriggerIcon(read), icon);
        QCOMPARE(autHasScheduleEditor(read), scheduleEditor);
    }

    void vocabularies()
    {
        QCOMPARE(autActionKindLabel(QStringLiteral("send_email")), QStringLiteral("Email"));
        QCOMPARE(autActionKindLabel(QStringLiteral("update_field")), QStringLiteral("Update field"));
        // A code without a label is returned unchanged, so a new kind of action appears under its
        // raw name instead of as a blank.
        QCOMPARE(autActionKindLabel(QStringLiteral("webhook")), QStringLiteral("webhook"));
        QCOMPARE(autRunSourceLabel(QStringLiteral("scheduler")), QStringLiteral("Scheduler"));
        QCOMPARE(autRunSourceLabel(QStringLiteral("webhook")), QStringLiteral("webhook"));
        QStringList values;
        for (const AutRunSourceChoice& choice : autRunSourceChoices())
            values.append(choice.value + QLatin1Char('=') + choice.label);
        // Joining value and label checks both, and the list comparison also fixes the order. The
        // choices are narrower than the labels: "api" has a label in codesInTheLanguage_data() but
        // is not offered here.
        QCOMPARE(values, (QStringList{QStringLiteral("scheduler=Scheduler"), QStringLiteral("event=Event"),
                                      QStringLiteral("manual=Manual")}));
    }

    // The codes the list and the logs show, in the page's language; a code the program does not
    // know as sent.
    void codesInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("event, ru") << "ru" << "trigger" << "event" << QStringLiteral("Событие");
        QTest::newRow("schedule, hy") << "hy" << "trigger" << "schedule" << QStringLiteral("Ժամանակացույց");
        QTest::newRow("unknown trigger") << "ru" << "trigger" << "webhook" << "webhook";
        QTest::newRow("scheduler, ru") << "ru" << "source" << "scheduler" << QStringLiteral("Планировщик");
        QTest::newRow("manual, hy") << "hy" << "source" << "manual" << QStringLiteral("Ձեռքով");
        QTest::newRow("api, en") << "en" << "source" << "api" << "API";
        QTest::newRow("unknown source") << "hy" << "source" << "import" << "import";
    }
    void codesInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, text);
        // The language must be switched before the label is asked for, since init() has just set
        // English for this row.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        QCOMPARE(kind == QLatin1String("trigger") ? autTriggerTypeLabel(code) : autRunSourceLabel(code), text);
    }

    void runCount_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("text");
        // Russian picks the noun form by the last digits: 21 takes the singular form, 22 the form
        // for two to four, 25 the form for many. A plain "one or more" rule would get 21 wrong.
        QTest::newRow("ru one") << "ru" << "21" << QStringLiteral("21 запуск");
        QTest::newRow("ru few") << "ru" << "22" << QStringLiteral("22 запуска");
        QTest::newRow("ru many") << "ru" << "25" << QStringLiteral("25 запусков");
        QTest::newRow("hy") << "hy" << "3" << QStringLiteral("3 գործարկում");
        // The count column holds raw JSON, so the inner quotes are part of the value: the object
        // becomes {"run_count": "1"}, and the text is read as the number 1 and takes the singular.
        QTest::newRow("en, sent as text") << "en" << "\"1\"" << "1 run";
        QTest::newRow("en, missing") << "en" << "null" << "0 runs";
    }
    void runCount()
    {
        QFETCH(QString, lang);
        QFETCH(QString, count);
        QFETCH(QString, text);
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        // The column is pasted into the JSON unquoted, which lets one table cover a number, a text
        // and null. The temporary byte array lives until the end of the full expression, so the
        // pointer given to object() stays valid during the call.
        QCOMPARE(autRunCountText(object(QStringLiteral(R"({"run_count": %1})").arg(count).toUtf8().constData())), text);
    }

    void actionOutcome_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // Among results that are not objects, only this text means a skip; the next three rows
        // show other text, a missing result and even the number 0 counting as sent.
        QTest::newRow("dedup text") << R"({"type": "send_sms", "result": "skipped_dedup"})" << int(AutResultKind::skippedDedup) << "";
        QTest::newRow("other text counts as sent") << R"({"result": "queued"})" << int(AutResultKind::sent) << "";
        QTest::newRow("missing counts as sent") << R"({"type": "send_email"})" << int(AutResultKind::sent) << "";
        QTest::newRow("a number counts as sent") << R"({"result": 0})" << int(AutResultKind::sent) << "";
        // Within an object the "ok" value is read loosely: the text "true" passes here, and the
        // number 0 in a later row counts as failed.
        QTest::newRow("ok as text") << R"({"result": {"ok": "true"}})" << int(AutResultKind::sent) << "";
        // A refused result becomes a skip instead of a failure only through this particular
        // reason. The reason text is still handed on unchanged.
        QTest::newRow("duplicate recipient")
            << R"({"result": {"ok": false, "reason": "skipped_duplicate_recipient"}})" << int(AutResultKind::skippedDuplicate)
            << "skipped_duplicate_recipient";
        QTest::newRow("failed with a reason") << R"({"result": {"ok": 0, "reason": "no phone"}})" << int(AutResultKind::failed)
                                              << "no phone";
        // An empty object has no "ok" and so counts as failed, whereas a missing result counts as
        // sent. The presence of the object decides between the two.
        QTest::newRow("failed without anything") << R"({"result": {}})" << int(AutResultKind::failed) << "";
    }

    void actionOutcome()
    {
        QFETCH(QString, outcome);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const AutActionOutcome read = autActionOutcome(QJsonDocument::fromJson(outcome.toUtf8()).object());
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(read.reason, reason);
    }

    void runLogAndContacts()
    {
        // The log mixes three usable entries with a text, and its first action list holds a text
        // between two objects, so skipping is checked on both levels.
        const QJsonObject run = object(R"({"triggered_by": "manual", "contacts_matched": "3", "actions_failed": 1,
            "run_at": "2025-03-03T09:00:00Z",
            "run_log": [{"contact_id": 7, "actions": [{"type": "send_sms"}, "x", {"type": "send_email", "result": "skipped_dedup"}]},
                        "junk", {"contact_id": "9", "actions": "none"}, {"contact_id": 11}]})");
        const AutRunCounts counts = autRunCounts(run);
        QCOMPARE(counts.contactsMatched, qint64(3));
        // The run has no "actions_executed", and a missing counter is read as 0.
        QCOMPARE(counts.actionsExecuted, qint64(0));
        QVERIFY(counts.failed());
        QCOMPARE(counts.runAt, QDateTime(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC));
        const QList<AutRunLogEntry> log = autRunLog(run);
        // The text "junk" is dropped, so positions in the result are not positions in the sent
        // log: contact 9 was third there and is at index 1 here.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].contactId, qint64(7));
        QCOMPARE(log[0].actions.size(), 2);
        QCOMPARE(log[0].actions[1].kind, AutResultKind::skippedDedup);
        QCOMPARE(log[1].contactId, qint64(9));
        // An action list of the wrong type empties only the actions; the entry stays, so the
        // contact is still known to have been in the run.
        QVERIFY(log[1].actions.isEmpty());
        QVERIFY(autRunLog(object(R"({"run_log": {"contact_id": 1}})")).isEmpty());
        QVERIFY(autRunLog(QJsonObject()).isEmpty());

        // The contacts sit beside "data" in the answer, not inside it, so the whole envelope has
        // to be passed. The number 2 among the runs is skipped.
        const AutRuleRuns runs = AutRuleRuns::fromEnvelope(object(R"({"success": true, "data": [{"id": 1}, 2],
            "contacts": {"7": {"name": "Ani", "email": "", "phone": "+374 10 111"}, "9": {"email": "a@b.am"}}})"));
        QCOMPARE(runs.runs.size(), 1);
        // The second line prefers the email and uses the phone when the email is empty, as it is
        // for contact 7.
        const AutRunContact phoneOnly = autRunContact(runs.contacts, 7);
        QCOMPARE(phoneOnly.name, QStringLiteral("Ani"));
        QCOMPARE(phoneOnly.secondLine, QStringLiteral("+374 10 111"));
        const AutRunContact nameless = autRunContact(runs.contacts, 9);
        QCOMPARE(nameless.name, QStringLiteral("#9"));
        QCOMPARE(nameless.secondLine, QStringLiteral("a@b.am"));
        // Contact 11 is not in the map at all; it gets its id as a name and no second line, the
        // same name form as contact 9, who is known but has no name.
        const AutRunContact missing = autRunContact(runs.contacts, 11);
        QCOMPARE(missing.name, QStringLiteral("#11"));
        QCOMPARE(missing.secondLine, QString());
        QVERIFY(AutRuleRuns::fromEnvelope(object(R"({"data": "x", "contacts": []})")).contacts.isEmpty());
    }

    void runNowAndTotals()
    {
        // An answer without "data" gives zeros and a complete sentence, not an empty summary.
        QCOMPARE(autRunSummary(AutRunNowResult::fromEnvelope(object(R"({"success": true})"))),
                 QStringLiteral("0 contacts · 0 succeeded · 0 failed"));
        // Counters are read as whole numbers: the text "10" gives 10, and 2.9 is cut down to 2,
        // not rounded to 3.
        QCOMPARE(autRunSummary(AutRunNowResult::fromEnvelope(
                     object(R"({"data": {"contacts_matched": 12, "actions_executed": "10", "actions_failed": 2.9}})"))),
                 QStringLiteral("12 contacts · 10 succeeded · 2 failed"));
        // fromData() takes the inner value, unlike the fromEnvelope() readers, so "data" has to be
        // taken out first.
        const AutRunTotals totals = AutRunTotals::fromData(object(R"({"data": {"total_runs": 4, "actions_failed": null}})")
                                                               .value(QStringLiteral("data")));
        QCOMPARE(totals.totalRuns, qint64(4));
        QCOMPARE(totals.actionsFailed, qint64(0));
        QCOMPARE(AutRunTotals::fromData(QJsonValue(QStringLiteral("x"))).totalRuns, qint64(0));
    }

    void availableFields()
    {
        // "city" stands in both lists on purpose, with different labels, so that find() has to
        // tell the two kinds apart. The third column names its own kind, which wins over the kind
        // implied by its list.
        const AutAvailableFields f = AutAvailableFields::fromData(object(R"({
            "columns": [{"key": "city", "label": "City", "sql": "c.city"}, "junk",
                        {"key": "birth_date", "label": "Birth date", "populated": false, "sql": "c.birth_date"},
                        {"key": "zip", "populated": 0, "kind": "custom"}],
            "custom": [{"key": "city", "label": "Delivery city", "populated": "false", "sql": "x"}]})"));
        QCOMPARE(f.columns.size(), 3);
        QCOMPARE(f.columns[0].kind, QStringLiteral("column"));
        QVERIFY(f.columns[0].populated);
        QVERIFY(!f.columns[1].populated);
        QVERIFY(f.columns[2].populated);  // only the JSON value false marks a field without data
        QCOMPARE(f.columns[2].kind, QStringLiteral("custom"));
        QCOMPARE(f.columns[2].sql, QString());
        QCOMPARE(f.custom[0].kind, QStringLiteral("custom"));
        // The text "false" is not the JSON value false, so this field still counts as having data.
        QVERIFY(f.custom[0].populated);
        QCOMPARE(f.find(QStringLiteral("custom"), QStringLiteral("city"))->label, QStringLiteral("Delivery city"));
        QCOMPARE(f.find(QStringLiteral("column"), QStringLiteral("city"))->label, QStringLiteral("City"));
        // For a kind that matches nothing, find() falls back to the key alone, and here the column
        // is the one returned.
        QCOMPARE(f.find(QStringLiteral("anything"), QStringLiteral("city"))->label, QStringLiteral("City"));
        // Keys are compared with case, so find() can come back empty and its result needs a check
        // before use.
        QVERIFY(!f.find(QStringLiteral("column"), QStringLiteral("City")));

        const AutAvailableFields odd = AutAvailableFields::fromData(object(R"({"columns": {"key": "a"}, "custom": null})"));
        QVERIFY(odd.columns.isEmpty() && odd.custom.isEmpty());
        // Empty groups bring no header, so there are no options at all.
        QVERIFY(autFieldOptions(odd).isEmpty());
    }

    void fieldOptions()
    {
        const AutAvailableFields f = AutAvailableFields::fromData(object(R"({
            "custom": [{"key": "birthday", "label": "Birthday"}, {"key": "tier", "label": "Tier", "populated": false}]})"));
        QStringList shown;
        for (const AutFieldOption& option : autFieldOptions(f))
            shown.append((option.isHeader ? QStringLiteral("# ") : QString()) + option.value + QLatin1Char('=') + option.label);
        // An option's value joins kind and key, as in "custom:birthday", which keeps equal keys of
        // different kinds apart. There is no header for columns because none were given, and a
        // field without data stays in the list, marked in its label only.
        QCOMPARE(shown, (QStringList{QStringLiteral("# __group_custom=Custom fields"), QStringLiteral("custom:birthday=Birthday"),
                                     QStringLiteral("custom:tier=Tier ⚠")}));
    }

    void editorBodies()
    {
        // The initialiser gives frequency, hour, minute, weekday and day of the month. Both day
        // values stay set throughout, and the frequency alone decides which is sent: 5 for weekly,
        // 12 for monthly, neither for daily.
        automation_api::ScheduleBody schedule{QStringLiteral("weekly"), 9, 30, 5, 12};
        QCOMPARE(schedule.toJson(), object(R"({"schedule_frequency": "weekly", "schedule_hour": 9, "schedule_minute": 30,
                                             "schedule_day_of_week": 5})"));
        schedule.frequency = QStringLiteral("monthly");
        QCOMPARE(schedule.toJson(), object(R"({"schedule_frequency": "monthly", "schedule_hour": 9, "schedule_minute": 30,
                                             "schedule_day_of_month": 12})"));
        schedule.frequency = QStringLiteral("daily");
        QCOMPARE(schedule.toJson(), object(R"({"schedule_frequency": "daily", "schedule_hour": 9, "schedule_minute": 30})"));

        // The action type selects the keys: an email sends subject and body and leaves the message
        // out, a text message does the reverse. Spaces and line ends go out as typed, since the
        // bodies are not trimmed.
        automation_api::ActionMessageBody email{3, QStringLiteral("send_email"), QStringLiteral(" Hi "), QStringLiteral("Body\n"),
                                                QStringLiteral("ignored")};
        QCOMPARE(email.toJson(), object(R"({"index": 3, "subject": " Hi ", "body": "Body\n"})"));
        automation_api::ActionMessageBody sms{0, QStringLiteral("send_sms"), QStringLiteral("x"), QStringLiteral("y"),
                                              QStringLiteral(" {{first_name}} ")};
        QCOMPARE(sms.toJson(), object(R"({"index": 0, "message": " {{first_name}} "})"));

        // Two entries are dropped for different reasons: "triggered_by" because it is empty,
        // "page" although it has a value, because this query describes the filtered runs as a
        // whole.
        const QueryMap query = automation_api::runsFilterQuery({{QStringLiteral("automation_id"), QStringLiteral("5")},
                                                                {QStringLiteral("triggered_by"), QString()},
                                                                {QStringLiteral("page"), QStringLiteral("2")},
                                                                {QStringLiteral("date"), QStringLiteral("2025-03-03")}});
        QCOMPARE(query, (QueryMap{{QStringLiteral("automation_id"), QStringLiteral("5")},
                                  {QStringLiteral("date"), QStringLiteral("2025-03-03")}}));
    }
};

// This main creates only a QCoreApplication. A test that builds a widget needs QTEST_MAIN, as the
// tests of the run history use.
QTEST_GUILESS_MAIN(AutomationRecordTest)
#include "test_automation_record.moc"
