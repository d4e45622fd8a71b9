// The e-mail inbox's state against the stand-in: what the list query holds, thread ids with "/"
// and blanks in the paths, the live refresh after a burst of events, overlapping loads where only
// the latest request's answer shows, silent failures of the counters, and the thread view's own
// calls (AI reprocess, contact link, attachment downloads).

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "screens/comms/email_state.h"
#include "screens/comms/thread_view_state.h"
#include "platform/platform.h"
#include "services/realtime.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <functional>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// The full path, because requestsTo() is given paths with the "/api/v1" prefix here, while sent()
// is given them without it.
const QString kThreads = QStringLiteral("/api/v1/email/threads");
const QString kStats = QStringLiteral("/api/v1/email/stats");
// An id holding both characters that must not reach a path bare: the slash would split it into two
// segments, and the blank has to be escaped.
const QString kOdd = QStringLiteral("legacy/thread 7");

// QJsonObject returns its keys sorted. A request logged without a "query" object gives an empty
// list, just like one with an empty query.
QStringList queryKeys(const QJsonObject& request)
{
    return request.value(QStringLiteral("query")).toObject().keys();
}

}  // namespace

// One server runs for the whole class, so tests share its data and its request log; init() puts
// both back before a test starts. Tests with a FakeClock declare it before the state, since locals
// are destroyed in reverse order and the state holding the clock's pointer has to go first.
class EmailStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // A state with the first loads done.
    std::unique_ptr<EmailState> started(realtime::Clock* clock = nullptr)
    {
        // With a clock passed in, the search and refresh delays move only when the test calls
        // advance(); with null the test runs in real time.
        auto state = std::make_unique<EmailState>(nullptr, clock);
        // The wait covers the list, the accounts and the counters, because a load still in flight
        // would put requests into a log the test has just cleared. Its result is dropped: after 5
        // seconds the state is handed over as it is, and the caller's own checks fail.
        state->start();
        (void)QTest::qWaitFor([&] { return !state->loading() && !state->accounts().isEmpty() && !state->stats().isEmpty(); }, 5000);
        return state;
    }

    // Returns a copy of the first match, so it stays valid when a later load replaces the list.
    // Without a match the result is a default-constructed thread, whose empty threadId tells the
    // caller that nothing was found.
    static EmailThread threadWhere(const EmailState& state, const std::function<bool(const EmailThread&)>& match)
    {
        for (const EmailThread& t : state.threads()) {
            if (match(t))
                return t;
        }
        return {};
    }
    static EmailThread threadOf(const EmailState& state, const QString& id)
    {
        return threadWhere(state, [&](const EmailThread& t) { return t.threadId == id; });
    }
    static EmailThread withSubject(const EmailState& state, const QString& subject)
    {
        return threadWhere(state, [&](const EmailThread& t) { return t.subject == subject; });
    }

private Q_SLOTS:
    // Qt Test runs this once, before the tests; if it fails, none of them run, and the server's
    // own error text is what gets reported.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Qt Test calls this before each test function and again for each data row. The log is cleared
    // last, so whatever the resets recorded is not counted by the test.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "email-reset");
        test::controlOk(m_server, "clear-requests");
    }

    // An account of -1 marks a row that tests the search text; a row with account 0 or above goes
    // through the mailbox filter. The expected id is the string "2", since query values are text.
    void listQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QJsonObject>("query");
        QTest::newRow("blank search, all mailboxes") << "   " << qint64(-1) << QJsonObject();
        QTest::newRow("trimmed search") << "  invoice " << qint64(-1) << QJsonObject{{"search", "invoice"}};
        QTest::newRow("a mailbox") << "" << qint64(2) << QJsonObject{{"account_id", "2"}};
    }
    void listQuery()
    {
        QFETCH(QString, search);
        QFETCH(qint64, account);
        QFETCH(QJsonObject, query);
        test::FakeClock clock;
        std::unique_ptr<EmailState> state = started(&clock);
        QCOMPARE(state->threads().size(), 25);
        // The first request logged since init() is the one start() sent, and without a search or
        // mailbox it carries no parameters at all.
        QCOMPARE(queryKeys(test::requestsTo(m_server, kThreads).constFirst()), QStringList());
        test::controlOk(m_server, "clear-requests");
        if (account >= 0) {
            // The fake clock is not advanced in this branch, so the request expected below shows
            // that a mailbox change loads without the search delay.
            state->setAccountFilter(account);
        } else {
            state->setSearchText(search);
            // Typing alone sends nothing. One millisecond before the delay ends the timer is still
            // pending, and the next millisecond fires it. The blank search goes the same way: it
            // still causes a load, only without a "search" parameter.
            QVERIFY(test::requestsTo(m_server, kThreads).isEmpty());
            clock.advance(EmailState::kSearchDelayMs - 1);
            QVERIFY(clock.pending(QStringLiteral("email-search")));
            clock.advance(1);
        }
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        QCOMPARE(test::requestsTo(m_server, kThreads).constFirst().value("query").toObject(), query);
        QTRY_VERIFY(!state->loading());
        // Back to every mailbox: no "account_id" any more.
        state->setAccountFilter(std::nullopt);
        // The log was not cleared in between, so 2 means one further request. The search rows
        // expect it as well, though no mailbox was set there: setting the filter to nullopt loads
        // even when it was nullopt already.
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 2);
        QVERIFY(!queryKeys(test::requestsTo(m_server, kThreads).constLast()).contains("account_id"));
    }

    void threadIdsArePercentEncodedInPaths()
    {
        std::unique_ptr<EmailState> state = started();
        // The lambda captures the state by reference, so the state must outlive the view.
        // Declaring it first ensures that, and the same holds in the other tests that build a
        // view.
        ThreadViewState view(threadOf(*state, kOdd), [&state] { return state->senders(); });
        test::runTask(view.load());
        QVERIFY(!view.error());
        QCOMPARE(view.messages().size(), 1);
        // Text holding a JSON list of addresses reads as that list.
        QCOMPARE(view.messages().constFirst().toAddresses, QStringList{"archive@ararat-trade.example"});
        QSignalSpy said(&view, &ThreadViewState::message);
        test::runTask(view.linkContact(1178, QStringLiteral("Anna Petrosyan")));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.constFirst().constFirst().toString(), QStringLiteral("Linked: Anna Petrosyan"));
        // "path" is the decoded form and "raw_path" the one sent, so filtering goes by the first
        // and comparing by the second. In the raw form "/" becomes %2F and the blank %20. The
        // exact list of two also shows that linking a contact does not fetch the thread again.
        const QList<QJsonObject> log = test::requestLog(m_server);
        QStringList raw;
        for (const QJsonObject& r : log) {
            if (r.value("path").toString().startsWith("/api/v1/email/thread/"))
                raw << r.value("raw_path").toString();
        }
        QCOMPARE(raw, (QStringList{"/api/v1/email/thread/legacy%2Fthread%207",
                                   "/api/v1/email/thread/legacy%2Fthread%207/link-contact"}));
        // sent() is asked with the decoded path, and the id in the body is a JSON number, not
        // text.
        QCOMPARE(test::sent(m_server, "POST", "/email/thread/legacy/thread 7/link-contact").constFirst().value("body").toObject(),
                 (QJsonObject{{"contact_id", 1178}}));
    }

    void aBurstOfEventsRefreshesOnceAfterTheLast()
    {
        test::FakeClock clock;
        std::unique_ptr<EmailState> state = started(&clock);
        test::controlOk(m_server, "clear-requests");
        // The two event names alternate, and both must restart the same "email-refresh" timer. Ten
        // steps of 100 ms add up to 1000 ms, longer than the delay, so a timer that was not
        // restarted would fire inside the loop and add a second load.
        for (int i = 0; i < 10; ++i) {
            state->onStreamEvent({i % 2 ? QStringLiteral("new_message") : QStringLiteral("email_processed"), {}});
            clock.advance(100);
        }
        // 100 ms after the tenth event: nothing yet; 600 ms after it: one list and one counter load.
        clock.advance(EmailState::kRefreshDelayMs - 101);
        // The loop already spent 100 ms after the last event. With a delay of 600 the step above
        // adds 499, which makes 599: still pending. One more millisecond fires it.
        QVERIFY(clock.pending(QStringLiteral("email-refresh")));
        clock.advance(1);
        QVERIFY(!clock.pending(QStringLiteral("email-refresh")));
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        // Another event name starts nothing.
        state->onStreamEvent({QStringLiteral("message"), {}});
        state->onStreamEvent({QStringLiteral("call_new"), {}});
        QVERIFY(!clock.pending(QStringLiteral("email-refresh")));
        // Far beyond the refresh delay, so a timer armed by the two foreign events under any name
        // would have fired by now and shown up in the count below.
        clock.advance(5000);
        test::runTask(state->loadAccounts());  // marks the end: every request before it is logged
        QCOMPARE(test::requestsTo(m_server, kThreads).size(), 1);
    }

    void anInboundLetterReachesTheListThroughTheStream()
    {
        std::unique_ptr<EmailState> state = started();
        // The event can only arrive over an open stream, so the letter is sent after the
        // connection is up; "reached" must then be at least 1.
        QTRY_VERIFY(state->stream()->connected());
        test::controlOk(m_server, "clear-requests");
        const QJsonObject sent = test::controlOk(m_server, "email-inbound",
            {{"from_address", "new.customer@example.com"}, {"from_name", "New Customer"},
             {"subject", "Հարց առաքման մասին"}, {"body_text", "Բարև, ե՞րբ կլինի առաքումը։"}});
        QVERIFY(sent.value("data").toObject().value("reached").toInt() >= 1);
        // threadOf() gives an empty thread until the refreshed list holds the new id, so this
        // polls for the whole way from event to list. No fake clock is used here, so the time
        // limit has to cover the real refresh delay too.
        QTRY_VERIFY_WITH_TIMEOUT(!threadOf(*state, sent.value("data").toObject().value("thread_id").toString()).threadId.isEmpty(), 5000);
        QCOMPARE(state->threads().constFirst().subject, QStringLiteral("Հարց առաքման մասին"));
    }

    void onlyTheLatestListRequestShows()
    {
        test::FakeClock clock;  // the search waits for no timer here: the test starts its loads
        std::unique_ptr<EmailState> state = started(&clock);
        test::controlOk(m_server, "clear-requests");
        // The first request (every thread) answers late; the search answers at once.
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", "/email/threads"}, {"count", 1}});
        // A QCoro task starts running when it is called, so the first load is under way before the
        // search text changes. The task is kept and awaited later, once the second load has
        // finished.
        QCoro::Task<> first = state->load();
        state->setSearchText(QStringLiteral("Invoice"));
        test::runTask(state->load());
        QCOMPARE(state->threads().size(), 1);
        // Created only after the search's answer is in, so a signal counted here could only come
        // from the late one.
        QSignalSpy changed(state.get(), &EmailState::listChanged);
        // The late answer of the earlier request arrives and is dropped.
        test::runTask(std::move(first));
        // Both requests did reach the server, so the single row left is due to the dropped answer
        // and not to a load that was never sent.
        QCOMPARE(test::requestsTo(m_server, kThreads).size(), 2);
        QCOMPARE(state->threads().size(), 1);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!state->loading());
    }

    void secondaryFailuresKeepWhatWasShown()
    {
        // Planted before the state exists, so that the first counter load of start() meets it.
        // started() is not used because it waits for counters that stay empty here and would run
        // into its time limit.
        test::plantAnswer(m_server, kStats, {{"success", false}, {"error", "Stats down"}}, 500);
        auto state = std::make_unique<EmailState>();
        state->start();
        QTRY_VERIFY(!state->loading() && !state->accounts().isEmpty());
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QVERIFY(state->stats().isEmpty());
        // The planted answer served one request only, so this load gets the server's real
        // counters.
        test::runTask(state->loadStats());
        QCOMPARE(state->stats().value("total").toInt(), 33);
        test::plantAnswer(m_server, kStats, {{"success", false}, {"error", "Stats down"}}, 500);
        test::plantAnswer(m_server, "/api/v1/email-accounts", {{"success", false}, {"error", "No"}}, 500);
        test::runTask(state->loadStats());
        test::runTask(state->loadAccounts());
        // Both loads failed, yet the earlier counters and the four accounts are still there, and
        // error() stays unset.
        QCOMPARE(state->stats().value("total").toInt(), 33);
        QCOMPARE(state->accounts().size(), 4);
        QVERIFY(!state->error());
    }

    // A thread list that cannot be read is a failed load, not an empty inbox.
    void anUnreadableListIsAFailedLoad_data()
    {
        // All three answers say "success" and are valid JSON; only the shape of "data" is wrong.
        // The last row has the right outer type, a list, but none of its entries is an object.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("data is text") << QByteArray(R"({"success":true,"data":"threads"})");
        QTest::newRow("data is an object") << QByteArray(R"({"success":true,"data":{"thread_id":"a"}})");
        QTest::newRow("a list of junk") << QByteArray(R"({"success":true,"data":[1,"x",null]})");
    }

    void anUnreadableListIsAFailedLoad()
    {
        QFETCH(QByteArray, answer);
        test::plantAnswer(m_server, kThreads, QJsonDocument::fromJson(answer).object());
        // Only load() is called and not start(), so no rows have been shown before the answer
        // arrives. That is why the failure belongs in error() and not in refreshFailed.
        auto state = std::make_unique<EmailState>();
        // Has to be registered before the load. Qt Test also fails the test if the warning does
        // not come, so this checks the log line as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("e-mail thread list unreadable")));
        test::runTask(state->load());
        QVERIFY(!state->loading());
        QVERIFY(state->threads().isEmpty());
        QCOMPARE(state->error(), std::optional<QString>(i18n::tr(QStringLiteral("common.loadFailed"))));
    }

    // A later load that fails (a live refresh, another filter) keeps the list shown and the
    // selection, tells why once, shows no error page; the query stays for the next load.
    void aFailedLaterLoadKeepsTheShownListAndTheQuery()
    {
        std::unique_ptr<EmailState> state = started();
        state->setAccountFilter(1);
        // setAccountFilter() starts a load of its own; this one is later, so its answer is the one
        // that decides the list.
        test::runTask(state->load());
        const QList<EmailThread> shown = state->threads();
        QVERIFY(!shown.isEmpty());
        state->selectThread(shown.constFirst().threadId);
        QSignalSpy failed(state.get(), &EmailState::refreshFailed);
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Mail store offline"}}, 503);
        QCoro::Task<> loading = state->load();
        // Checked while the request is still open: a load over shown rows does not set loading(),
        // so the page keeps its list instead of a spinner.
        QVERIFY(!state->loading());
        test::runTask(std::move(loading));
        QVERIFY(!state->error());
        QVERIFY(!state->loading());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.constFirst().constFirst().toString(), QStringLiteral("Mail store offline"));
        QCOMPARE(state->threads().size(), shown.size());
        QVERIFY(state->selectedThread().has_value());
        test::controlOk(m_server, "clear-requests");
        // Nothing is planted any more, so this load succeeds. The signal count stays at 1, and the
        // request still carries the mailbox chosen before the failure.
        test::runTask(state->load());
        QVERIFY(!state->error());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(test::requestsTo(m_server, kThreads).constFirst().value("query").toObject(), (QJsonObject{{"account_id", "1"}}));
    }

    // A refused load for another mailbox or search does not leave the rows of the query before
    // under it: its failure takes their place in the list (the page stays, nothing else tells
    // it twice), and a successful retry brings that query's rows.
    void aFailedLoadForAnotherQueryTakesTheRowsPlace_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("another mailbox") << false;
        QTest::newRow("another search") << true;
    }
    void aFailedLoadForAnotherQueryTakesTheRowsPlace()
    {
        QFETCH(bool, search);
        test::FakeClock clock;
        std::unique_ptr<EmailState> state = started(&clock);
        QCOMPARE(state->threads().size(), 25);
        state->selectThread(state->threads().constFirst().threadId);
        QSignalSpy failed(state.get(), &EmailState::refreshFailed);
        // Planted before the query changes, so that the load started by the change is the one
        // refused.
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Mail store offline"}}, 503);
        if (search) {
            state->setSearchText(QStringLiteral("Invoice"));
            clock.advance(EmailState::kSearchDelayMs);
        } else {
            state->setAccountFilter(1);
        }
        // The server's text goes to listError(), while error() stays empty and refreshFailed is
        // silent. The test before this one shows the other case: when the failed load repeats the
        // query of the shown rows, they stay and refreshFailed tells the reason.
        QTRY_COMPARE(state->listError(), std::optional<QString>("Mail store offline"));
        QVERIFY(state->threads().isEmpty());
        QVERIFY(!state->selectedThread());
        QVERIFY(!state->error());
        QVERIFY(!state->loading());
        QCOMPARE(failed.size(), 0);
        // Refused again: still in the list, with the newer text, still no snack bar.
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Still offline"}}, 503);
        test::runTask(state->load());
        QCOMPARE(state->listError(), std::optional<QString>("Still offline"));
        QCOMPARE(failed.size(), 0);
        // No answer is planted for this third load. It clears listError(), and fewer than 25 rows
        // show that the changed query was used and not the first, unfiltered one.
        test::runTask(state->load());
        QCOMPARE(state->listError(), std::nullopt);
        QVERIFY(!state->threads().isEmpty());
        QVERIFY(state->threads().size() < 25);
    }

    // A search without results leaves no rows; the next keys' load runs behind the search field
    // without the page spinner, so what is typed meanwhile stays in the field.
    void aSearchWithoutResultsBringsNoSpinnerBack()
    {
        test::FakeClock clock;
        std::unique_ptr<EmailState> state = started(&clock);
        state->setSearchText(QStringLiteral("zzz-nothing"));
        // load() is called directly. The clock never advances in this test, so the timers set by
        // setSearchText() add no requests of their own.
        test::runTask(state->load());
        QVERIFY(state->threads().isEmpty());
        state->setSearchText(QStringLiteral("Invoice"));
        QCoro::Task<> loading = state->load();
        // The list is empty at this point, so a rule of "no rows means loading" would bring the
        // spinner back here.
        QVERIFY(!state->loading());
        test::runTask(std::move(loading));
        QCOMPARE(state->threads().size(), 1);
    }

    // A target of 0 marks the thread for which no call may go out; any other value is the id of
    // the message that must appear in the path.
    void reprocessAiTakesTheLastInboundMessage_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("target");
        QTest::newRow("two inbound, one outbound between") << "Պայմանագրի նախագիծ" << 5003;
        QTest::newRow("outbound only: no call") << "Встреча в среду" << 0;
    }
    void reprocessAiTakesTheLastInboundMessage()
    {
        QFETCH(QString, subject);
        QFETCH(int, target);
        std::unique_ptr<EmailState> state = started();
        ThreadViewState view(withSubject(*state, subject), [&state] { return state->senders(); });
        test::runTask(view.load());
        test::controlOk(m_server, "clear-requests");
        // Both spies are created after the first load, so the single loaded() expected at the end
        // is the reload that follows the reprocessing.
        QSignalSpy said(&view, &ThreadViewState::message);
        QSignalSpy loaded(&view, &ThreadViewState::loaded);
        test::runTask(view.reprocessAi());
        // Without an inbound message the call ends silently: no message to the user and no request
        // of any kind in the log.
        if (!target) {
            QVERIFY(!view.lastInbound());
            QVERIFY(said.isEmpty());
            QVERIFY(test::requestLog(m_server).isEmpty());
            return;
        }
        const QString path = QStringLiteral("/email/message/%1/reprocess-ai").arg(target);
        QCOMPARE(test::sent(m_server, "POST", path).size(), 1);
        // Compares the raw text, so the body must be an empty JSON object and not an absent body.
        QCOMPARE(test::sent(m_server, "POST", path).constFirst().value("body_text").toString(), QStringLiteral("{}"));
        QCOMPARE(said.constFirst().constFirst().toString(), QStringLiteral("Done"));
        QCOMPARE(loaded.size(), 1);  // the thread loaded again
    }

    void reprocessPressedAgainWhileItRunsIsSentOnce()
    {
        std::unique_ptr<EmailState> state = started();
        ThreadViewState view(withSubject(*state, QStringLiteral("Պայմանագրի նախագիծ")), [&state] { return state->senders(); });
        test::runTask(view.load());
        test::controlOk(m_server, "clear-requests");
        const QString path = QStringLiteral("/email/message/5003/reprocess-ai");
        // Holds the first call open for 300 ms, so the second press surely falls while it is
        // running.
        test::controlOk(m_server, "delay-next", {{"ms", 300}, {"path", path}});
        QCoro::Task<> first = view.reprocessAi();
        QVERIFY(view.flows()->isRunning(ThreadViewState::kReprocess));
        QCoro::Task<> second = view.reprocessAi();
        // The flow is marked as running as soon as the first call returns its task, and that turns
        // the second away without suspending. The mark is gone once the first has ended, so a
        // later press can go through.
        QVERIFY2(second.isReady(), "the second press ends at once");
        test::runTask(std::move(first));
        QVERIFY(!view.flows()->isRunning(ThreadViewState::kReprocess));
        QCOMPARE(test::sent(m_server, "POST", path).size(), 1);
    }

    // An empty "chosen" plays a cancelled dialog, and an empty "said" means that no message may
    // appear. "attachment" is the name offered when the file has none. In the last row the index
    // has no attachment behind it, and its name is not compared.
    void attachmentsAreSavedUnderTheirOwnReducedName_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("said");
        QTest::newRow("named with directories") << "Invoice INV-2025-031" << 0 << "INV-2025-031.pdf" << "/tmp/x.pdf" << "Done";
        QTest::newRow("no filename") << "Рекламация по партии" << 1 << "attachment" << "/tmp/y" << "Done";
        QTest::newRow("dialog cancelled") << "Рекламация по партии" << 0 << "defect-1.jpg" << "" << "";
        QTest::newRow("refused download") << "Рекламация по партии" << 7 << "attachment" << "/tmp/z" << "Attachment not found";
    }
    void attachmentsAreSavedUnderTheirOwnReducedName()
    {
        QFETCH(QString, subject);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, said);
        // The cast is unchecked: it holds only while the registry's file dialogs are the
        // FakeFileDialogs of the test fixture.
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        std::unique_ptr<EmailState> state = started();
        ThreadViewState view(withSubject(*state, subject), [&state] { return state->senders(); });
        test::runTask(view.load());
        const qint64 messageId = view.messages().constFirst().id;
        dialogs->nextSave = chosen;
        test::controlOk(m_server, "clear-requests");
        QSignalSpy message(&view, &ThreadViewState::message);
        test::runTask(view.downloadAttachment(messageId, index));
        const QString path = QStringLiteral("/api/v1/email/message/%1/attachment/%2").arg(messageId).arg(index);
        // One request is expected in all four rows, the cancelled one included, so cancelling the
        // dialog does not spare the download call. The token travels in the query.
        QCOMPARE(test::requestsTo(m_server, path).size(), 1);
        QVERIFY(test::requestsTo(m_server, path).constFirst().value("query").toObject().contains("token"));
        // The name checks are left out for the refused row, which expects only the server's error
        // text.
        if (said != QLatin1String("Attachment not found")) {
            QCOMPARE(dialogs->lastSuggestedName, name);
            QCOMPARE(dialogs->lastSaveTitle, name);
        }
        // Checks both directions: a message where one is expected, and silence after a cancelled
        // dialog.
        QCOMPARE(message.isEmpty(), said.isEmpty());
        if (!said.isEmpty())
            QCOMPARE(message.constFirst().constFirst().toString(), said);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the generated moc code has to be included below
// it, where the class is already known.
QTEST_MAIN(EmailStateTest)
#include "test_email_state.moc"
