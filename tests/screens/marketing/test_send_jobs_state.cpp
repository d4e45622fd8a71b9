// The job history's state against the stand-in: what the page and the five counts ask for, both
// answer shapes, the automatic refresh and what arms and stops it, the search over the loaded page,
// a stale answer dropped, and the job actions with their confirmations, requests and messages.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "fake_clock.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"

#include "screens/marketing/send_jobs_state.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::rowIds;

// The QtTest data tables carry JobKind columns through the meta-type system, so the type is made
// known to it here, outside any namespace as the macro requires.
Q_DECLARE_METATYPE(orvo::JobKind)

namespace {

// Needed where this file tells the test server which path to answer, delay or fail; the paths
// given to sent() go without it.
const QString kApi = QStringLiteral("/api/v1");

// The full path of a channel's job list: for SMS jobs the endpoint "/sms-jobs" becomes
// "/api/v1/sms-jobs".
QString pathOf(JobKind kind)
{
    return kApi + send_jobs::endpoint(kind);
}

// The tests compare the whole map, so an extra or missing parameter fails them. Values compare as
// text: page 2 is "2". A request without a query gives an empty map.
QVariantMap queryOf(const QJsonObject& request)
{
    return request.value("query").toObject().toVariantMap();
}

// What the state said and asked: the answers the confirmations give, the messages shown, the
// resend dialogs opened (and what they answer).
struct PromptLog {
    QList<bool> confirmations;  // taken in order; none left: declined
    QStringList asked;          // the titles of the confirmations
    QStringList toasts;
    // Kept as handed over, so a test can check the draft the dialog would have shown.
    QList<ResendRequest> resends;
    // No value plays a dialog closed without sending; an object plays the server's answer to a
    // resend.
    std::optional<QJsonObject> resendAnswer;
};

// Both helpers finish without suspending, so a prompt is answered as soon as it is asked. The
// value is a parameter, and so lives in the coroutine's own frame.
[[nodiscard]] QCoro::Task<bool> answerOf(bool yes) { co_return yes; }
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> resendAnswerOf(std::optional<QJsonObject> answer) { co_return answer; }

// `task` run for its effects, its result dropped.
[[nodiscard]] QCoro::Task<> awaited(QCoro::Task<bool> task)
{
    // A task can be moved but not copied. This turns the Task<bool> of deleteJob into the plain
    // Task<> that the other presses hand to spawn.
    co_await std::move(task);
}

// Each prompt holds its own share of the log, so the log lives as long as any state or task that
// can still call a prompt.
SendJobPrompts promptsFor(std::shared_ptr<PromptLog> log)
{
    SendJobPrompts prompts;
    // A plain function that returns a task, not a coroutine: the title is logged and the answer
    // taken during the call, before anything is awaited.
    prompts.confirm = [log](QString title, QString, QString, ConfirmType) {
        log->asked.append(title);
        // The test for an empty list must come first, as takeFirst() needs an element. With {true}
        // queued, the first question gets yes and the second gets no.
        return answerOf(!log->confirmations.isEmpty() && log->confirmations.takeFirst());
    };
    prompts.toast = [log](QString text) { log->toasts.append(text); };
    // The answer is read when the dialog is asked for, so a test can change resendAnswer between
    // two calls. Nothing is posted from here: the prompt takes the place of the dialog that would
    // send.
    prompts.resend = [log](ResendRequest request) {
        log->resends.append(request);
        return resendAnswerOf(log->resendAnswer);
    };
    return prompts;
}

}  // namespace

// Each test builds its own state with makeState() and drives it directly, without widgets. It then
// checks three records: the server's request log, the prompt log and the clock's timers. The
// server and the clock are shared by all tests, so init() has to bring them back to a known start.
class SendJobsStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // The states get a pointer to this clock, so it has to outlive them; they are locals of the
    // tests. The refresh timer is fired by advance(), not by waiting.
    test::FakeClock m_clock;
    std::shared_ptr<PromptLog> m_log;

    // Starts the list and the state, then runs the event loop for up to 10 seconds until the page
    // is in and the total count has a value. The request log therefore already holds these first
    // loads when a test begins.
    std::unique_ptr<CampaignJobsState> makeState(JobKind kind)
    {
        auto state = std::make_unique<CampaignJobsState>(kind, promptsFor(m_log), &m_clock);
        state->list()->start();
        state->start();
        // Nothing when the page or its counts did not come (the caller's QVERIFY says so).
        const bool loaded = QTest::qWaitFor([&state] { return !state->list()->loading() && state->counts().all.has_value(); }, 10000);
        // The move is required: a unique_ptr cannot be copied, and inside a conditional expression
        // the local would not be moved by itself.
        return loaded ? std::move(state) : nullptr;
    }

    QList<QJsonObject> sent(const QString& method, const QString& path) { return test::sent(m_server, method, path); }

    // Called after makeState() by tests that count requests, so their numbers start from zero
    // instead of including the first page and its five counts.
    void clearLog() { test::controlOk(m_server, QStringLiteral("clear-requests")); }

private Q_SLOTS:
    // When this check fails, QtTest runs none of the tests, so no test has to check that the
    // server is up.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before every test function and again before every data row, so jobs deleted or
    // cancelled by one row are back for the next.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"reset", true}});
        // Cleared after the resets above, so that nothing they ask for is counted by a test.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // A new log instead of an emptied one: prompts made for an earlier test keep writing to
        // their own.
        m_log = std::make_shared<PromptLog>();
        // autoRefresh() compares the whole record of timer starts with a single 5000, so starts of
        // earlier tests must not remain in it.
        m_clock.started.clear();
    }

    void pageAndCounts_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<qint64>>("counts");  // all, pending, processing, completed, failed
        // The four statuses need not add up to the total: here 0 + 1 + 2 + 1 = 4 of 5 jobs, and
        // for SMS 22 of 24. The total is therefore a count of its own, not a sum.
        const QList<qint64> email{5, 0, 1, 2, 1};
        const QList<qint64> sms{24, 1, 1, 19, 1};
        const QList<qint64> viber{5, 0, 1, 2, 0};
        QTest::newRow("e-mail, list beside paging") << JobKind::email << "flat" << qint64(5) << 5 << email;
        QTest::newRow("e-mail, jobs inside data") << JobKind::email << "nested" << qint64(5) << 5 << email;
        // The page limit is 20, so of 24 jobs the first page holds 20 and a second page is left.
        QTest::newRow("SMS, jobs inside data") << JobKind::sms << "nested" << qint64(24) << 20 << sms;
        QTest::newRow("SMS, list beside paging") << JobKind::sms << "flat" << qint64(24) << 20 << sms;
        QTest::newRow("Viber") << JobKind::viber << "flat" << qint64(5) << 5 << viber;
    }

    void pageAndCounts()
    {
        QFETCH(JobKind, kind);
        QFETCH(QString, shape);
        QFETCH(qint64, total);
        QFETCH(int, rows);
        QFETCH(QList<qint64>, counts);
        // Cuts the channel name out of the endpoint: "/email-jobs" loses its slash, then the part
        // before the dash is "email".
        const QString channel = send_jobs::endpoint(kind).mid(1).section('-', 0, 0);
        // Has to be set before makeState(), which already loads the list in this shape.
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"list_shape", QJsonObject{{channel, shape}}}});
        auto state = makeState(kind);
        QVERIFY(state);
        QCOMPARE(state->list()->rows().size(), rows);
        QCOMPARE(state->list()->total(), total);
        QCOMPARE(state->list()->pages(), total > 20 ? 2 : 1);
        const JobCounts read = state->counts();
        // Read in the column order of the data table: all, pending, processing, completed, failed.
        QCOMPARE((QList<qint64>{*read.all, *read.pending, *read.processing, *read.completed, *read.failed}), counts);

        const QList<QJsonObject> asked = sent("GET", send_jobs::endpoint(kind));
        // One request for the page and five for the counts, all to the same path; only their
        // queries tell them apart.
        QCOMPARE(asked.size(), 6);
        QList<QVariantMap> queries;
        for (const QJsonObject& request : asked)
            queries.append(queryOf(request));
        // Looked up by content, so the test does not depend on the order in which the requests
        // arrive.
        QVERIFY(queries.contains(QVariantMap{{"page", "1"}, {"limit", "20"}}));
        // The total is asked for without a status. A counter needs the paging of the answer and
        // not its rows, so it asks for one row.
        QVERIFY(queries.contains(QVariantMap{{"limit", "1"}}));
        for (const char* status : {"pending", "processing", "completed", "failed"})
            QVERIFY2(queries.contains(QVariantMap({{"limit", "1"}, {"status", status}})), status);
    }

    // A job list that cannot be read is a failed load, not an empty list.
    void anUnreadableListIsAFailedLoad_data()
    {
        // In every row the answer says success and holds no job object, so the failure has to be
        // found in the shape of the data.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("data is text") << QByteArray(R"({"success":true,"data":"jobs"})");
        QTest::newRow("a list of junk") << QByteArray(R"({"success":true,"data":[1,"x",null]})");
        QTest::newRow("jobs inside data are junk") << QByteArray(R"({"success":true,"data":{"jobs":[2,3]}})");
        QTest::newRow("jobs inside data are no list") << QByteArray(R"({"success":true,"data":{"jobs":"none"}})");
    }

    // Does not use makeState(), which also waits for the counts; only the list is started here, so
    // its request is the one that meets the planted answer.
    void anUnreadableListIsAFailedLoad()
    {
        QFETCH(QByteArray, answer);
        test::plantAnswer(m_server, pathOf(JobKind::email), QJsonDocument::fromJson(answer).object());
        auto state = std::make_unique<CampaignJobsState>(JobKind::email, promptsFor(m_log), &m_clock);
        // Must be set before the load starts. It also checks that the warning appears: QtTest
        // fails a test whose expected message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("list load failed")));
        state->list()->start();
        QTRY_VERIFY(state->list()->started() && !state->list()->loading());
        QVERIFY(state->list()->rows().isEmpty());
        // The user reads the translated general text, not a detail of the broken answer.
        QCOMPARE(state->list()->error(), std::optional<QString>(i18n::tr(QStringLiteral("common.loadFailed"))));
    }

    // A counter whose answer has no paging is not read ("…"); the others are.
    void unreadableCount()
    {
        // A planted answer serves one request. All five counters ask this path, so one of them
        // gets the answer without paging and the other four get real ones.
        test::plantAnswer(m_server, pathOf(JobKind::viber), QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        auto state = std::make_unique<CampaignJobsState>(JobKind::viber, promptsFor(m_log), &m_clock);
        // Only the counts are loaded; a list load would ask the same path and could take the
        // planted answer.
        test::runTask(state->loadStats());
        const JobCounts counts = state->counts();
        const QList<std::optional<qint64>> all{counts.all, counts.pending, counts.processing, counts.completed, counts.failed};
        // Counts the gaps without naming the counter, as any of the five may have met the planted
        // answer.
        QCOMPARE(all.count(std::nullopt), 1);
    }

    void chipsAndPages()
    {
        auto state = makeState(JobKind::sms);
        QVERIFY(state);
        clearLog();
        state->list()->nextPage();
        QTRY_COMPARE(state->list()->page(), 2);
        QCOMPARE(queryOf(sent("GET", "/sms-jobs").last()), (QVariantMap{{"page", "2"}, {"limit", "20"}}));
        // The rest of the 24 jobs after a first page of 20.
        QCOMPARE(state->list()->rows().size(), 4);
        state->list()->chooseFilter(QStringLiteral("completed"));
        QTRY_VERIFY(!state->list()->loading());
        // Chosen while page 2 was shown: a new filter goes back to page 1.
        QCOMPARE(queryOf(sent("GET", "/sms-jobs").last()), (QVariantMap{{"page", "1"}, {"limit", "20"}, {"status", "completed"}}));
        // The chosen chip again: every status, from page 1; the counts are not asked again.
        state->list()->chooseFilter(QStringLiteral("completed"));
        QTRY_VERIFY(!state->list()->loading());
        QCOMPARE(queryOf(sent("GET", "/sms-jobs").last()), (QVariantMap{{"page", "1"}, {"limit", "20"}}));
        // Page 2, the completed jobs, and every status again. A reload of the counts would have
        // added five more.
        QCOMPARE(sent("GET", "/sms-jobs").size(), 3);
    }

    // Of two chip loads the later one's rows are shown, even when the earlier answer comes last.
    void staleAnswerDropped()
    {
        auto state = makeState(JobKind::sms);
        QVERIFY(state);
        // Set after makeState(), so the delay meets the "failed" load below and not one of the
        // first loads. The "completed" load is then answered without it.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"path", pathOf(JobKind::sms)}, {"ms", 400}});
        state->list()->chooseFilter(QStringLiteral("failed"));
        state->list()->chooseFilter(QStringLiteral("completed"));
        QTRY_VERIFY_WITH_TIMEOUT(!state->list()->loading(), 5000);
        QCOMPARE(state->list()->filterValue(), std::optional<QString>(QStringLiteral("completed")));
        // The channel has 19 completed jobs and 1 failed one, so the number alone tells whose rows
        // are shown.
        QCOMPARE(state->list()->rows().size(), 19);
        for (const QJsonObject& job : state->list()->rows())
            QCOMPARE(job.value("status").toString(), QStringLiteral("completed"));
    }

    void searchStaysOnTheLoadedPage()
    {
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        clearLog();
        // The blanks around the word and its capitals must not matter: the text still finds job
        // 305.
        state->list()->setSearchText(QStringLiteral("  NOREPLY "));
        QTRY_COMPARE(state->list()->visibleRows().size(), 1);
        QCOMPARE(state->list()->visibleRows().first().value("id").toInt(), 305);
        state->list()->setSearchText(QStringLiteral("sales"));
        QTRY_COMPARE(state->list()->visibleRows().size(), 4);  // the sender name "Sales"
        state->list()->setSearchText(QStringLiteral("black friday"));
        QTRY_COMPARE(state->list()->visibleRows().size(), 1);  // a subject
        // The search narrows visibleRows() only; rows() still holds the whole loaded page.
        QCOMPARE(state->list()->rows().size(), 5);
        QVERIFY(test::requestLog(m_server).isEmpty());  // the server is never asked
    }

    // Armed after a load while a job on the page runs and the switch is on; the switch off
    // cancels it; it fires a quiet reload of the counts and the page; a page without running jobs
    // and a closed page leave no timer.
    void autoRefresh()
    {
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        QVERIFY(m_clock.pending(CampaignJobsState::kRefreshTimer));
        // A single start, at 5000 ms: the first loads of the page and the counts arm the timer
        // once between them.
        QCOMPARE(m_clock.starts(CampaignJobsState::kRefreshTimer), QList<int>{5000});
        state->setAutoRefresh(false);
        QVERIFY(!m_clock.pending(CampaignJobsState::kRefreshTimer));
        state->setAutoRefresh(true);
        // Switching on arms the timer at once from the rows already loaded, without waiting for
        // another load.
        QVERIFY(m_clock.pending(CampaignJobsState::kRefreshTimer));

        clearLog();
        // Fires the timer at once, but the requests it causes are real, so their results are
        // waited for below.
        m_clock.advance(5000);
        QTRY_COMPARE(sent("GET", "/email-jobs").size(), 6);
        // Quiet means that the list loads without showing its loading state, so the rows do not
        // give way to a spinner every five seconds.
        QVERIFY(!state->list()->loadingShown());
        QTRY_VERIFY(!state->list()->loading());
        QVERIFY(m_clock.pending(CampaignJobsState::kRefreshTimer));  // the job still runs
        // The last of the six requests is the page, so the counts are asked for first.
        QCOMPARE(queryOf(sent("GET", "/email-jobs").last()), (QVariantMap{{"page", "1"}, {"limit", "20"}}));

        // A failed refresh keeps the rows and tries again.
        test::controlOk(m_server, QStringLiteral("fail-next"), {{"path", pathOf(JobKind::email)}, {"status", 500}, {"count", 6}});
        // The six planned failures cover one whole refresh, the five counts and the page, so no
        // part of it succeeds.
        m_clock.advance(5000);
        // The log was not cleared in between: 6 requests of the first refresh and 6 of this one.
        QTRY_COMPARE(sent("GET", "/email-jobs").size(), 12);
        QTRY_VERIFY(!state->list()->loading());
        QVERIFY(!state->list()->error());
        QCOMPARE(state->list()->rows().size(), 5);
        // A failed refresh must arm the timer again, or one bad answer would end the automatic
        // refresh for good.
        QVERIFY(m_clock.pending(CampaignJobsState::kRefreshTimer));

        // No job of the page runs: no timer.
        state->list()->chooseFilter(QStringLiteral("completed"));
        QTRY_VERIFY(!state->list()->loading());
        QVERIFY(!m_clock.pending(CampaignJobsState::kRefreshTimer));
        state->list()->chooseFilter(std::nullopt);
        QTRY_VERIFY(!state->list()->loading());
        QVERIFY(m_clock.pending(CampaignJobsState::kRefreshTimer));

        state.reset();
        QVERIFY(!m_clock.pending(CampaignJobsState::kRefreshTimer));
        // Wider than the check above: no timer under any other name is left either, so nothing can
        // call back into the destroyed state.
        QVERIFY(m_clock.m_timers.isEmpty());
    }

    void declinedDeleteChangesNothing()
    {
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        const QList<qint64> before = rowIds(state->list()->rows());
        clearLog();
        m_log->confirmations = {false};
        QCOMPARE(test::runTask(state->deleteJob(301)), false);
        QCOMPARE(m_log->asked, QStringList{"Delete campaign"});
        // The whole log is checked, not just the DELETE: a declined question causes no refresh
        // either.
        QVERIFY(test::requestLog(m_server).isEmpty());
        QCOMPARE(rowIds(state->list()->rows()), before);

        m_log->confirmations = {true};
        QCOMPARE(test::runTask(state->deleteJob(301)), true);
        QCOMPARE(sent("DELETE", "/email-jobs/301").size(), 1);
        QTRY_VERIFY(!rowIds(state->list()->rows()).contains(301));
        // The total goes from 5 to 4, so a delete reloads the counts as well as the page.
        QTRY_COMPARE(state->counts().all, std::optional<qint64>(4));
        QVERIFY(m_log->toasts.isEmpty());

        // A refusal is told and changes nothing: a running job cannot be deleted.
        m_log->confirmations = {true};
        QCOMPARE(test::runTask(state->deleteJob(305)), false);
        QCOMPARE(m_log->toasts, QStringList{"A running job cannot be deleted; cancel it first"});
    }

    void cancelAndRetry()
    {
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        clearLog();
        // Taken by the cancel of 305, the retry of 302 and the retry of 301, in that order. The
        // last cancel finds none left and counts as declined.
        m_log->confirmations = {true, true, true};
        test::runTask(state->cancelJob(305));
        QCOMPARE(sent("POST", "/email-jobs/305/cancel").size(), 1);
        QTRY_COMPARE(test::rowWithId(state->list()->rows(), 305).value("status").toString(), QStringLiteral("cancelled"));
        QVERIFY(m_log->toasts.isEmpty());  // no message for a cancel

        test::runTask(state->retryJob(302));
        QCOMPARE(sent("POST", "/email-jobs/302/retry").size(), 1);
        QCOMPARE(m_log->toasts, QStringList{"11 failed recipients were queued again"});
        QCOMPARE(m_log->asked, (QStringList{"Cancel campaign", "Retry failed"}));

        test::runTask(state->retryJob(301));  // nothing failed there
        QCOMPARE(m_log->toasts.last(), QStringLiteral("The job has no failed recipients"));

        // Declined: nothing is sent (the refreshes of the actions before may still be coming).
        clearLog();
        test::runTask(state->cancelJob(305));
        // The fourth question shows that the cancel was asked and declined, not skipped.
        QCOMPARE(m_log->asked.size(), 4);
        QVERIFY(sent("POST", "/email-jobs/305/cancel").isEmpty());
    }

    // An action pressed again while the first press still asks or sends runs once: one question
    // or dialog, one request.
    void aSecondPressWhileTheActionRunsIsIgnored_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("cancel") << "cancel" << "POST" << "/email-jobs/305/cancel";
        QTest::newRow("retry") << "retry" << "POST" << "/email-jobs/302/retry";
        QTest::newRow("delete") << "delete" << "DELETE" << "/email-jobs/301";
        // Counted by the fresh read that comes before the dialog, as the dialog here is answered
        // by the log and posts nothing.
        QTest::newRow("resend") << "resend" << "GET" << "/email-jobs/302";
    }
    void aSecondPressWhileTheActionRunsIsIgnored()
    {
        QFETCH(QString, action);
        QFETCH(QString, method);
        QFETCH(QString, path);
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        clearLog();
        // Two answers although one question is expected: with only one, a wrongly asked second
        // question would be declined and its extra request would never show.
        m_log->confirmations = {true, true};
        const auto press = [&state, &action] {
            if (action == QLatin1String("cancel"))
                spawn(state->cancelJob(305));
            else if (action == QLatin1String("retry"))
                spawn(state->retryJob(302));
            else if (action == QLatin1String("delete"))
                spawn(awaited(state->deleteJob(301)));
            else
                spawn(state->openResend(test::rowWithId(state->list()->rows(), 302)));
        };
        press();
        // Follows with no return to the event loop of the test, so the first press has had no
        // chance to get its server answer.
        press();
        QTRY_VERIFY(!state->flows()->anyRunning());
        QCOMPARE(sent(method, path).size(), 1);
        // Cancel, retry and delete leave one entry in asked, and resend leaves one in resends, so
        // the sum is 1 for every row.
        QCOMPARE(m_log->asked.size() + m_log->resends.size(), 1);
    }

    // Without the manage right the server refuses, and the refusal is what the user reads.
    void refusedAction()
    {
        // The sign-in has to come before makeState(), so that the state is built with the rights
        // of this user.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("jobsview@orvo.example"), QStringLiteral("jobsview1234")));
        auto state = makeState(JobKind::sms);
        QVERIFY(state);
        QVERIFY(!state->canManage());
        m_log->confirmations = {true};
        test::runTask(state->cancelJob(701));
        QCOMPARE(m_log->toasts, QStringList{"You do not have permission to do this"});
    }

    void resend_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("onlyFailed");
        // Whether the job itself is requested before the dialog opens. The e-mail rows expect it;
        // the SMS and Viber rows expect the draft to come from the list row alone.
        QTest::addColumn<bool>("freshRead");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shape");  // how the stand-in answers the job read afresh
        const QString spring = QStringLiteral("<p>Dear {first_name},</p><p>Our spring collection is in the shops now.</p>");
        QTest::newRow("e-mail: the job read afresh") << JobKind::email << qint64(305) << false << true
                                                     << "Will be sent to the same 250 recipients" << spring << "flat";
        QTest::newRow("e-mail: the job beside its breakdown") << JobKind::email << qint64(305) << false << true
                                                              << "Will be sent to the same 250 recipients" << spring
                                                              << "nested";
        QTest::newRow("SMS failed only") << JobKind::sms << qint64(703) << true << false
                                         << "Will be sent only to 4 failed recipients"
                                         << "{first_name}, thank you for being with us! A gift awaits you in store."
                                         << "flat";
        QTest::newRow("Viber") << JobKind::viber << qint64(802) << false << false << "Will be sent to the same 48 recipients"
                               << "How was your last purchase, {first_name}? Reply with a number from 1 to 5." << "flat";
    }

    void resend()
    {
        QFETCH(JobKind, kind);
        QFETCH(qint64, id);
        QFETCH(bool, onlyFailed);
        QFETCH(bool, freshRead);
        QFETCH(QString, sentence);
        QFETCH(QString, body);
        QFETCH(QString, shape);
        // Only the e-mail shape is set, since only the e-mail rows read the job afresh. Both
        // shapes must lead to the same draft.
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"detail_shape", QJsonObject{{"email", shape}}}});
        auto state = makeState(kind);
        QVERIFY(state);
        QJsonObject row = test::rowWithId(state->list()->rows(), id);
        QVERIFY(!row.isEmpty());
        clearLog();
        // Without a quota text in the data, the message falls back to "Success", as checked below.
        m_log->resendAnswer = QJsonObject{{"success", true}, {"data", QJsonObject{{"job_id", 900}}}};
        // No counts are handed over, so the "4 failed recipients" of the SMS row has to come from
        // the list row.
        test::runTask(state->openResend(row, onlyFailed, std::nullopt));
        QCOMPARE(sent("GET", send_jobs::endpoint(kind) + "/" + QString::number(id)).size(), freshRead ? 1 : 0);
        QCOMPARE(m_log->resends.size(), 1);
        const ResendRequest request = m_log->resends.first();
        QCOMPARE(request.jobId, id);
        QCOMPARE(request.onlyFailed, onlyFailed);
        QCOMPARE(request.draft.sentence, sentence);
        QCOMPARE(request.draft.body, body);
        QCOMPARE(request.draft.title, onlyFailed ? QStringLiteral("Retry failed") : QStringLiteral("Resend campaign"));
        QCOMPARE(m_log->toasts, QStringList{"Success"});
        // The counts, then the page.
        QTRY_COMPARE(sent("GET", send_jobs::endpoint(kind)).size(), 6);
    }

    // The server's quota text is what the user reads; a dialog closed without sending changes
    // nothing; a failed fresh read falls back to the row.
    void resendOutcomes()
    {
        auto state = makeState(JobKind::email);
        QVERIFY(state);
        const QJsonObject row = test::rowWithId(state->list()->rows(), 302);
        m_log->resendAnswer = QJsonObject{{"success", true}, {"data", QJsonObject{{"quota_message", "Only 200 fit today's quota"}}}};
        test::runTask(state->openResend(row));
        QCOMPARE(m_log->toasts, QStringList{"Only 200 fit today's quota"});
        // Its refresh, the counts then the page, ends before the next try.
        QTRY_COMPARE(sent("GET", "/email-jobs").size(), 12);
        // The twelfth request being logged does not mean its answer is in. Clearing the log or
        // planting an answer earlier could mix this refresh with the next try.
        QTRY_VERIFY(!state->list()->loading());

        clearLog();
        m_log->resendAnswer.reset();
        // Meets the fresh read of the job, the only request the next call is expected to make.
        test::plantAnswer(m_server, kApi + "/email-jobs/302", QJsonObject{{"success", false}, {"error", "Busy"}}, 503);
        test::runTask(state->openResend(row));
        QCOMPARE(m_log->resends.size(), 2);
        // The dialog still opens, with the subject taken from the list row.
        QCOMPARE(m_log->resends.last().draft.subject, row.value("subject_template").toString());
        // Still only the quota text from before: neither the failed read nor the closed dialog
        // gives a message.
        QCOMPARE(m_log->toasts.size(), 1);
        QCOMPARE(test::requestLog(m_server).size(), 1);  // the fresh read only: no refresh
    }
};

// Supplies main() for this test program. The generated moc code is included after it, because a
// Q_OBJECT class defined in a .cpp file needs that code in the same file.
QTEST_MAIN(SendJobsStateTest)
#include "test_send_jobs_state.moc"
