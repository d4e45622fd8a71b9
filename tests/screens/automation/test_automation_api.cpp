// The server calls of the automation screens: what each one sends (method, path, query, body,
// as the stand-in logged it), and the stand-in's first automation routes.

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace orvo;
namespace api = orvo::automation_api;

namespace {

struct CallCase {
    const char* name;
    // Kept as a function because calling it starts the request. A task stored directly would be
    // sent while the table is being built, before the log is cleared.
    std::function<QCoro::Task<QJsonObject>()> call;
    const char* method;
    const char* path;
    const char* query;  // the logged query as JSON
    const char* body;   // the logged body as JSON; nullptr: none sent
};

// The list is static, so references into it stay valid after the call. A further call needs only a
// row here, since the _data slot makes one test row per index.
const QList<CallCase>& calls()
{
    // Some rows also fix what must be left out. The schedule is built with 7, 5, 2 and 28, but a
    // monthly one sends only hour 7, minute 5 and day of month 28, not the 2. The action message
    // sends its index and the text of its own kind. Numbers in a query are expected as strings,
    // such as "25", because a query carries text.
    static const QList<CallCase> all = {
        {"rules", [] { return api::listRules(); }, "GET", "/api/v1/automations", "{}", nullptr},
        {"rule choices", [] { return api::listRuleChoices(); }, "GET", "/api/v1/automations", R"({"limit": "100"})", nullptr},
        {"create", [] { return api::createFromPrompt(QStringLiteral("Greet new leads")); }, "POST", "/api/v1/automations",
         "{}", R"({"message": "Greet new leads"})"},
        {"rule", [] { return api::getRule(8); }, "GET", "/api/v1/automations/8", "{}", nullptr},
        {"status", [] { return api::setStatus(8, QStringLiteral("paused")); }, "PATCH", "/api/v1/automations/8/status", "{}",
         R"({"status": "paused"})"},
        {"run now", [] { return api::runNow(3); }, "POST", "/api/v1/automations/3/run", "{}", nullptr},
        {"delete", [] { return api::deleteRule(3); }, "DELETE", "/api/v1/automations/3", "{}", nullptr},
        {"runs", [] { return api::ruleRuns(3); }, "GET", "/api/v1/automations/3/runs", "{}", nullptr},
        {"fields", [] { return api::availableFields(); }, "GET", "/api/v1/automations/fields/available", "{}", nullptr},
        {"schedule", [] { return api::saveSchedule(4, {QStringLiteral("monthly"), 7, 5, 2, 28}); }, "PATCH",
         "/api/v1/automations/4/schedule", "{}",
         R"({"schedule_frequency": "monthly", "schedule_hour": 7, "schedule_minute": 5, "schedule_day_of_month": 28})"},
        {"condition", [] { return api::saveCondition(6, QStringLiteral("c.city = 'Gyumri'")); }, "PATCH",
         "/api/v1/automations/6/condition", "{}", R"({"condition_sql": "c.city = 'Gyumri'"})"},
        {"action message", [] { return api::saveActionMessage(5, {2, QStringLiteral("send_sms"), {}, {}, QStringLiteral("Hi ")}); },
         "PATCH", "/api/v1/automations/5/action-message", "{}", R"({"index": 2, "message": "Hi "})"},
        {"ai history", [] { return api::aiHistory(5); }, "GET", "/api/v1/automations/5/ai-history", "{}", nullptr},
        {"ai update", [] { return api::aiUpdate(5, QStringLiteral("Run at 10")); }, "POST", "/api/v1/automations/5/ai-update",
         "{}", R"({"message": "Run at 10"})"},
        {"all runs", [] { return api::allRuns({{QStringLiteral("triggered_by"), QStringLiteral("manual")}}, 2); }, "GET",
         "/api/v1/automations/runs", R"({"triggered_by": "manual", "page": "2", "limit": "25"})", nullptr},
        {"run totals",
         [] {
             // The empty date must not reach the query: only automation_id is expected there.
             return api::runStats({{QStringLiteral("automation_id"), QStringLiteral("5")}, {QStringLiteral("date"), QString()}});
         },
         "GET", "/api/v1/automations/runs/stats", R"({"automation_id": "5"})", nullptr},
    };
    return all;
}

// Text that does not parse as an object gives an empty one, the same as "{}".
QJsonObject jsonObject(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

}  // namespace

class AutomationApiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void eachCallSendsItsRequest_data()
    {
        // The row carries an index instead of the case itself, so CallCase needs no metatype
        // declaration.
        QTest::addColumn<int>("index");
        for (int i = 0; i < calls().size(); ++i)
            QTest::newRow(calls()[i].name) << i;
    }

    void eachCallSendsItsRequest()
    {
        QFETCH(int, index);
        const CallCase& c = calls()[index];
        // Drops whatever init() left in the log, as the count below allows for one entry only.
        m_server.control(QStringLiteral("clear-requests"));
        try {
            test::runTask(c.call());
        } catch (const ApiException&) {
            // Routes the stand-in does not serve yet answer 404; only the request matters here.
        }
        const QList<QJsonObject> log = test::requestLog(m_server);
        // Exactly one: a call that repeated itself or fetched something extra would fail here.
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log.first();
        QCOMPARE(entry.value(QStringLiteral("method")).toString(), QString::fromLatin1(c.method));
        QCOMPARE(entry.value(QStringLiteral("path")).toString(), QString::fromLatin1(c.path));
        QCOMPARE(entry.value(QStringLiteral("query")).toObject(), jsonObject(c.query));
        // No body and an empty body are different things: with nullptr the entry must not even
        // have the key.
        if (c.body)
            QCOMPARE(entry.value(QStringLiteral("body")).toObject(), jsonObject(c.body));
        else
            QVERIFY(!entry.contains(QStringLiteral("body")));
    }

    void ruleAndFieldsFromTheStandIn()
    {
        const QJsonObject rule = test::runTask(api::getRule(8)).value(QStringLiteral("data")).toObject();
        QCOMPARE(autRuleName(rule), QStringLiteral("Yerevan gift delivery"));
        QVERIFY(autConditionSql(rule).contains(QStringLiteral("c.city_code")));
        const AutAvailableFields fields =
            AutAvailableFields::fromData(test::runTask(api::availableFields()).value(QStringLiteral("data")));
        // Tested first because the next line dereferences the result.
        QVERIFY(fields.find(QStringLiteral("column"), QStringLiteral("birth_date")));
        QVERIFY(!fields.find(QStringLiteral("column"), QStringLiteral("birth_date"))->populated);
        // QString() compares equal to an empty string, so a null and an empty sql both pass.
        QCOMPARE(fields.find(QStringLiteral("custom"), QStringLiteral("loyalty_card"))->sql, QString());
        // The quotation mark has to come through the JSON and fromData() intact.
        QVERIFY(fields.find(QStringLiteral("custom"), QStringLiteral("tier"))->label.contains(QLatin1Char('"')));
    }

    void conditionIsStoredAsSent()
    {
        // Quotes, a comment marker, a line break and an operator are in the text because escaping
        // or tidying on the way would alter them.
        const QString sent = QStringLiteral("c.city = 'Gyumri' -- kept as it is; never run\n  AND c.notes <> ''");
        test::runTask(api::saveCondition(1, sent));
        // Loads the rule again instead of reading the answer to the save, so this shows what was
        // really stored.
        QCOMPARE(autConditionSql(test::runTask(api::getRule(1)).value(QStringLiteral("data")).toObject()), sent);
    }

    void conditionRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("status");
        // Not an empty string but blanks around a newline, so the server has to look past
        // whitespace to refuse it.
        QTest::newRow("blank") << "demo@orvo.example" << "demo1234" << " \n " << 400;
        QTest::newRow("no right to edit") << "manager@orvo.example" << "manager1234" << "c.city = 1" << 403;
        QTest::newRow("no rule") << "demo@orvo.example" << "demo1234" << "c.city = 1" << 404;
    }

    void conditionRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, condition);
        QFETCH(int, status);
        // Replaces the sign-in from init() with the account of the row, which the 403 case depends
        // on.
        QVERIFY(test::signInAt(m_server, email, password));
        // The row has no column for the id, so the status picks it: 999 for the missing rule,
        // otherwise rule 2, where the blank text or the account is the reason for the refusal.
        const qint64 id = status == 404 ? 999 : 2;
        try {
            test::runTask(api::saveCondition(id, condition));
            // Reached only when the call returns without throwing; otherwise a missing refusal
            // would pass unnoticed.
            QFAIL("the stand-in took the condition");
        } catch (const ApiException& e) {
            // Compared as an optional, so an exception that carries no status fails too.
            QCOMPARE(e.status(), std::optional<int>(status));
            QVERIFY(!e.error().isEmpty());
        }
    }

private:
    // A member of the test object, so the server started in initTestCase() stays up for all the
    // tests.
    test::DevServer m_server;
};

QTEST_MAIN(AutomationApiTest)
#include "test_automation_api.moc"
