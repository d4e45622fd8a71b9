// A report's schedules against the stand-in: the entry's texts, the recipients read from a list,
// from the text of one or from junk, the names they show as, the body an add sends per frequency
// (keys always there, nulls as JSON null, recipients in ticking order), the form's defaults and
// what a change of frequency keeps, the users' fall-back to the signed-in company's, an add
// without a recipient, numbered loads, and the sheet drawing the seeded entries.

#include "reports_test_support.h"

#include "screens/reports/report_schedules_sheet.h"
#include "screens/reports/report_schedules_state.h"
#include "state/app_state.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// A schedule with only the field that recipientIds() is tested on, so the value's type is all that
// varies between the rows.
QJsonObject withRecipients(const QJsonValue& value) { return {{"recipient_user_ids", value}}; }

// Collects the texts of every label with this object name below the root, hidden ones included.
// The tests compare the result with the entries in order, so it relies on the labels being created
// in the order of the entries.
QStringList labelTexts(QWidget* root, const QString& name)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>(name))
        texts.append(label->text());
    return texts;
}

}  // namespace

// One server serves the whole class and is prepared anew before each test. The states under test
// report through a shared Said record, where the tests read toasts and confirm questions and set
// the answer to a question.
class ReportSchedulesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Runs the first load to its end before returning, so tests start with users and schedules
    // already asked for. An answer meant for that load has to be planted before this call.
    std::unique_ptr<ReportSchedulesState> loaded(qint64 reportId, const std::shared_ptr<test::Said>& said)
    {
        auto state = std::make_unique<ReportSchedulesState>(reportId, test::recording(said));
        test::runTask(state->load());
        return state;
    }

private Q_SLOTS:
    // If the server doesn't start, Qt Test skips the test functions, and the server's own error is
    // what gets printed.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each data row too, so a row doesn't depend on what an earlier one planted or
    // changed.
    void init() { QVERIFY(test::startReports(m_server)); }

    void recipientIds_data()
    {
        QTest::addColumn<QJsonObject>("schedule");
        QTest::addColumn<QList<qint64>>("ids");
        // Duplicates and order are kept as stored; the list is not turned into a sorted set.
        QTest::newRow("list") << withRecipients(QJsonArray{3, 1, 3}) << QList<qint64>{3, 1, 3};
        // Each element of the text is read on its own: "7" becomes 7, 4.9 is cut to 4, and "x" and
        // null become 0. Unreadable ones keep their place, so the count of recipients stays right.
        QTest::newRow("text of a list") << withRecipients(QStringLiteral(" [2, \"7\", 4.9, \"x\", null] "))
                                        << QList<qint64>{2, 7, 4, 0, 0};
        QTest::newRow("blank text") << withRecipients(QStringLiteral("   ")) << QList<qint64>{};
        // Text that can't be parsed gives an empty list, as do the map, the bare number and the
        // missing field below.
        QTest::newRow("text that is not JSON") << withRecipients(QStringLiteral("[1,")) << QList<qint64>{};
        QTest::newRow("text of a map") << withRecipients(QStringLiteral("{\"a\":1}")) << QList<qint64>{};
        QTest::newRow("a number") << withRecipients(5) << QList<qint64>{};
        QTest::newRow("absent") << QJsonObject{} << QList<qint64>{};
    }
    void recipientIds()
    {
        QFETCH(QJsonObject, schedule);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(ReportSchedulesState::recipientIds(schedule), ids);
    }

    void entryTitle_data()
    {
        QTest::addColumn<QJsonObject>("schedule");
        QTest::addColumn<QString>("title");
        QTest::newRow("weekly") << QJsonObject{{"frequency", "weekly"}, {"day_of_week", 1}, {"hour_of_day", 8}}
                                << QString::fromUtf8("Weekly · Monday · 8:00");
        QTest::newRow("monthly") << QJsonObject{{"frequency", "monthly"}, {"day_of_month", 15}, {"hour_of_day", 9}}
                                 << QString::fromUtf8("Monthly · 15 · 9:00");
        // A missing frequency reads as daily, so the weekday that is present is left out of the
        // title.
        QTest::newRow("no frequency") << QJsonObject{{"hour_of_day", 18}, {"day_of_week", 3}}
                                      << QString::fromUtf8("Daily · 18:00");
        // Missing numbers read as 0, and weekday 0 is Sunday, which makes Monday 1 and Friday 5.
        // The hour then shows as 0:00.
        QTest::newRow("weekly without a day") << QJsonObject{{"frequency", "weekly"}} << QString::fromUtf8("Weekly · Sunday · 0:00");
        // A month has no day 0, so here the missing day falls back to 1.
        QTest::newRow("monthly without a day") << QJsonObject{{"frequency", "monthly"}, {"hour_of_day", 23}}
                                               << QString::fromUtf8("Monthly · 1 · 23:00");
        // There is no name for weekday 9, so the translation key itself appears in the title
        // instead of an empty gap.
        QTest::newRow("weekday out of range") << QJsonObject{{"frequency", "weekly"}, {"day_of_week", 9}, {"hour_of_day", 7}}
                                              << QString::fromUtf8("Weekly · a2.wd.9 · 7:00");
    }
    void entryTitle()
    {
        QFETCH(QJsonObject, schedule);
        QFETCH(QString, title);
        QCOMPARE(ReportSchedulesState::entryTitle(schedule), title);
    }

    void userNames_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("names") << qint64(1) << "Anna Petrosyan";
        // The user's id is the text "2", yet it is found under the number 2; with only one name
        // there is no trailing space.
        QTest::newRow("id as text, one name") << qint64(2) << "Davit";
        // An empty first name counts as no name, and the email stands in. With neither, or with no
        // such user, the name is "#" and the id.
        QTest::newRow("no names") << qint64(3) << "mariam@orvo.example";
        QTest::newRow("nothing at all") << qint64(4) << "#4";
        QTest::newRow("no such user") << qint64(99) << "#99";
        // The id "x" reads as 0, so asking for user 0 finds this entry instead of answering "#0".
        QTest::newRow("an unreadable id reads as 0") << qint64(0) << "Junk";
    }
    void userNames()
    {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        const QJsonArray users{QJsonObject{{"id", 1}, {"first_name", "Anna"}, {"last_name", "Petrosyan"}},
                               QJsonObject{{"id", "2"}, {"first_name", "Davit"}},
                               QJsonObject{{"id", 3}, {"first_name", ""}, {"email", "mariam@orvo.example"}},
                               QJsonObject{{"id", 4}}, QJsonObject{{"id", "x"}, {"first_name", "Junk"}}};
        // Planted before the state is made, because loaded() is what asks for the users.
        test::plantAnswer(m_server, QStringLiteral("/users"), {{"success", true}, {"data", users}});
        auto said = std::make_shared<test::Said>();
        auto state = loaded(1, said);
        // All five are kept, even the one with the unreadable id and the one with nothing but an
        // id.
        QCOMPARE(state->users().size(), 5);
        QCOMPARE(state->userName(id), name);
    }

    void defaultsAndWhatAFrequencyChangeKeeps()
    {
        auto said = std::make_shared<test::Said>();
        // No load is run: the defaults have to be there before any answer arrives.
        ReportSchedulesState state(1, test::recording(said));
        QCOMPARE(state.frequency(), QStringLiteral("weekly"));
        QCOMPARE(state.hour(), 8);
        QCOMPARE(state.weekday(), 1);
        QCOMPARE(state.monthDay(), 1);
        QVERIFY(state.selected().isEmpty());
        // Each day is set under its own frequency, then the frequency goes back and forth. Weekday
        // 5 and month day 20 must both survive while the other field is the one in use.
        state.setWeekday(5);
        state.setFrequency(QStringLiteral("monthly"));
        state.setMonthDay(20);
        state.setFrequency(QStringLiteral("weekly"));
        QCOMPARE(state.weekday(), 5);
        state.setFrequency(QStringLiteral("monthly"));
        QCOMPARE(state.monthDay(), 20);
        // A cleared choice falls back.
        state.setFrequency(QString());
        state.setHour(-1);
        // An emptied frequency becomes daily, not the weekly a new form starts with; an hour of -1
        // goes back to the default 8.
        QCOMPARE(state.frequency(), QStringLiteral("daily"));
        QCOMPARE(state.hour(), 8);
    }

    void theBodyPerFrequency_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QByteArray>("body");
        // The expected bodies are compared byte for byte, so the order of the keys counts as well.
        // A QJsonObject would write its keys sorted, with day_of_month first, so the body can't
        // simply be one turned into text.
        QTest::newRow("daily") << "daily"
                               << QByteArray(R"({"frequency":"daily","hour_of_day":7,"day_of_week":null,"day_of_month":null,"recipient_user_ids":[2,1]})");
        QTest::newRow("weekly") << "weekly"
                                << QByteArray(R"({"frequency":"weekly","hour_of_day":7,"day_of_week":5,"day_of_month":null,"recipient_user_ids":[2,1]})");
        QTest::newRow("monthly") << "monthly"
                                 << QByteArray(R"({"frequency":"monthly","hour_of_day":7,"day_of_week":null,"day_of_month":28,"recipient_user_ids":[2,1]})");
    }
    void theBodyPerFrequency()
    {
        QFETCH(QString, frequency);
        QFETCH(QByteArray, body);
        auto said = std::make_shared<test::Said>();
        auto state = loaded(2, said);
        // Both days are set for every frequency, so the body has to pick the one that applies and
        // send null for the other, though the form still holds a value.
        state->setWeekday(5);
        state->setMonthDay(28);
        state->setHour(7);
        state->setFrequency(frequency);
        // Ticked in the order 2, 3, 1 and then 3 taken out again, which leaves 2, 1. A sorted list
        // would give 1, 2 and fail.
        state->setTicked(2, true);
        state->setTicked(3, true);
        state->setTicked(1, true);
        state->setTicked(3, false);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state->create());
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports/2/schedules"));
        QCOMPARE(posts.size(), 1);
        // The server's record of the raw text is read, not a parsed object, since parsing would
        // lose the order of the keys.
        QCOMPARE(posts.first().value("body_text").toString().toUtf8(), body);
        QVERIFY(!state->saving());
        // The list loads again; the form keeps its values and ticks.
        QTRY_COMPARE(state->schedules().value_or(QList<QJsonObject>()).size(), 1);
        QCOMPARE(state->selected().values(), (QList<qint64>{2, 1}));
        QCOMPARE(state->frequency(), frequency);
        // A successful add is silent; toasts are for refusals and missing input.
        QVERIFY(said->toasts.isEmpty());
    }

    // A refused add says why and leaves the form as it was; nothing ticked sends nothing.
    void addsThatSendNothingOrAreRefused()
    {
        auto said = std::make_shared<test::Said>();
        auto state = loaded(2, said);
        // The load has already made requests, so the log is emptied to let the count of 0 below
        // speak for the add alone.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state->create());
        QCOMPARE(said->toasts, QStringList{QStringLiteral("Pick at least one user")});
        // The empty selection is caught before anything goes out; not even a reload is sent.
        QCOMPARE(test::requestLog(m_server).size(), 0);
        state->setTicked(1, true);
        test::plantAnswer(m_server, QStringLiteral("/reports/2/schedules"),
                          {{"success", false}, {"error", "Too many schedules"}}, 400);
        test::runTask(state->create());
        // The first toast is still in the record, so the newest one is compared. It is the
        // server's own error text.
        QCOMPARE(said->toasts.last(), QStringLiteral("Too many schedules"));
        QVERIFY(!state->saving());
        // The tick stays after the refusal, so the user can try again without filling in the form
        // once more.
        QCOMPARE(state->selected().values(), QList<qint64>{1});
    }

    // "/users" refused: the signed-in company's users stand in; none at all: every add stops.
    void usersFallBackToTheSignedInCompany()
    {
        test::plantAnswer(m_server, QStringLiteral("/users"), {{"success", false}, {"error", "Forbidden"}}, 403);
        auto said = std::make_shared<test::Said>();
        auto state = loaded(1, said);
        // The company's users live in the bootstrap data, and the next line reads through that
        // optional, so it must hold a value first.
        QVERIFY(AppState::instance().bootstrap().has_value());
        const QList<User>& company = AppState::instance().bootstrap()->users;
        QVERIFY(!company.isEmpty());
        QCOMPARE(state->users().size(), company.size());
        QCOMPARE(state->users().first().value("id").toInteger(), company.first().id);
        QCOMPARE(state->userName(company.first().id), company.first().fullName());
        // The switch to the company's users happens quietly: the refusal's text is not shown, and
        // the schedules load all the same.
        QVERIFY(said->toasts.isEmpty());
        QCOMPARE(state->schedules()->size(), 2);

        // A successful but empty answer is taken at its word. It replaces the users from the
        // fall-back, which is only for a refused request.
        test::plantAnswer(m_server, QStringLiteral("/users"), {{"success", true}, {"data", QJsonArray{}}});
        test::runTask(state->load());
        QVERIFY(state->users().isEmpty());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state->create());
        // With nobody to tick the selection is empty, so the same check as for an unticked form
        // stops the add. Exactly one toast also shows that the second load said nothing.
        QCOMPARE(said->toasts, QStringList{QStringLiteral("Pick at least one user")});
        QCOMPARE(test::requestLog(m_server).size(), 0);
    }

    // A failed list keeps what was there (nothing at first) and says why; a newer load wins over an
    // older one that answers later.
    void loadsAreNumbered()
    {
        auto said = std::make_shared<test::Said>();
        ReportSchedulesState state(1, test::recording(said));
        test::plantAnswer(m_server, QStringLiteral("/reports/1/schedules"), {{"success", false}, {"error", "Busy"}}, 503);
        test::runTask(state.load());
        // No value means the list was never loaded, which differs from a loaded list with no
        // entries.
        QVERIFY(!state.schedules().has_value());
        QCOMPARE(said->toasts, QStringList{QStringLiteral("Busy")});
        // The two requests of a load stand apart: the list failed, the users still arrived.
        QVERIFY(!state.users().isEmpty());

        // The older load's list is held back; the newer one, asked for meanwhile, gets none.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 3000}, {"path", "/reports/1/schedules"}});
        // Starts the load without waiting for it; the flag turns true when it ends.
        std::shared_ptr<bool> older = test::started(state.load());
        // The first of the two requests is from the failed load above, the second from the older
        // load. Waiting until it has reached the server makes sure that the delay falls on it and
        // the answer planted next goes to the newer load.
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/reports/1/schedules")).size(), 2);
        test::plantAnswer(m_server, QStringLiteral("/reports/1/schedules"), {{"success", true}, {"data", QJsonArray{}}});
        test::runTask(state.load());
        // The newer load is finished while the older one is still held, which is the order this
        // test needs; otherwise the last check would prove nothing.
        QVERIFY(!*older);
        QCOMPARE(state.schedules()->size(), 0);
        // The wait is well above the 3000 ms delay, longer than the default timeout of these
        // macros. Only after the older answer has come in does an unchanged size of 0 show that it
        // was dropped.
        QTRY_VERIFY_WITH_TIMEOUT(*older, 10000);
        QCOMPARE(state.schedules()->size(), 0);
    }

    void deleteAsksThenLoadsAgain()
    {
        auto said = std::make_shared<test::Said>();
        auto state = loaded(1, said);
        // Answering no must stop the delete before any request is sent.
        said->confirmAnswer = false;
        test::runTask(state->remove(2));
        QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/reports/1/schedules/2")).size(), 0);
        said->confirmAnswer = true;
        test::runTask(state->remove(2));
        // Both tries asked, the declined one too. Each question is recorded as its button or title
        // and its text, joined by a bar.
        QCOMPARE(said->confirms, (QStringList{QStringLiteral("Delete|Delete the schedule?"),
                                              QStringLiteral("Delete|Delete the schedule?")}));
        // The seeded two entries become one after the reload that follows the delete.
        QTRY_COMPARE(state->schedules()->size(), 1);
        // The same id again is now unknown to the server, whose error becomes the toast. It is the
        // only one, so the successful delete before it was silent.
        test::runTask(state->remove(2));
        QCOMPARE(said->toasts, QStringList{QStringLiteral("Schedule not found")});
    }

    // The sheet: the seeded entries with their lines, the form's defaults, and the weekday field
    // only for a weekly schedule.
    void theSheetDrawsTheEntriesAndTheForm()
    {
        std::unique_ptr<QWidget> window = test::makeWindow({700, 800});
        // The window is the parent and deletes the sheet, so the plain pointer must not be deleted
        // here.
        auto* sheet = new ReportSchedulesSheet(1, window.get());
        sheet->resize(600, 760);
        sheet->show();
        // The sheet starts its own load, so the labels can be read only after the schedules have
        // arrived.
        QTRY_VERIFY(sheet->state()->schedules().has_value());
        QCOMPARE(labelTexts(sheet, QStringLiteral("scheduleTitle")),
                 (QStringList{QString::fromUtf8("Weekly · Monday · 8:00"), QString::fromUtf8("Monthly · 15 · 9:00")}));
        const QStringList recipients = labelTexts(sheet, QStringLiteral("scheduleRecipientsLine"));
        QCOMPARE(recipients.size(), 2);
        QCOMPARE(recipients.at(0), QStringLiteral("Email goes to: Anna Petrosyan, Davit Sargsyan"));
        // A recipient with no matching user is not left out but shown as "#" and the id. An entry
        // that can't be read as an id would show as #0.
        QCOMPARE(recipients.at(1), QStringLiteral("Email goes to: Mariam Hakobyan, Narek Grigoryan, #0, #9999"));
        // Only the active one has a next run.
        QCOMPARE(labelTexts(sheet, QStringLiteral("scheduleNext")).size(), 1);
        auto* frequency = sheet->findChild<QComboBox*>(QStringLiteral("scheduleFrequency"));
        auto* hour = sheet->findChild<QComboBox*>(QStringLiteral("scheduleHour"));
        auto* weekday = sheet->findChild<QComboBox*>(QStringLiteral("scheduleWeekday"));
        auto* monthDay = sheet->findChild<QComboBox*>(QStringLiteral("scheduleMonthDay"));
        QCOMPARE(frequency->currentText(), QStringLiteral("Weekly"));
        QCOMPARE(hour->currentText(), QStringLiteral("08:00"));
        QCOMPARE(weekday->currentText(), QStringLiteral("Monday"));
        // The list stops at 28, the last day that every month has.
        QCOMPARE(monthDay->count(), 28);
        // isVisibleTo() asks whether the field would show if the sheet did, so the result doesn't
        // depend on the window around it being shown.
        QVERIFY(weekday->isVisibleTo(sheet) && !monthDay->isVisibleTo(sheet));
        // The index equals the weekday number, as the list starts with Sunday at 0; 5 is Friday.
        weekday->setCurrentIndex(5);
        // The frequencies stand as daily, weekly, monthly, so 2 is monthly and 1 below is weekly
        // again.
        frequency->setCurrentIndex(2);
        QVERIFY(!weekday->isVisibleTo(sheet) && monthDay->isVisibleTo(sheet));
        frequency->setCurrentIndex(1);
        QCOMPARE(weekday->currentText(), QStringLiteral("Friday"));
        // The choice made before the detour through monthly is still there, in the field and in
        // the state alike.
        QCOMPARE(sheet->state()->weekday(), 5);
    }
};

QTEST_MAIN(ReportSchedulesTest)
#include "test_report_schedules.moc"
