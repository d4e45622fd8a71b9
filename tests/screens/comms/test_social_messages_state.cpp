// The social inbox's state against the stand-in: the live refresh after a burst of events and the
// slow poll only while the stream is down; opening a conversation (its id encoded in the path, a
// late answer for a conversation left meanwhile dropped, the badge and the statistics); replies
// (the pending bubble, what is sent, a refusal that gives the text back, one request for two
// presses); linking and unlinking a contact; and the contact search's timing.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "models/json_readers.h"
#include "screens/comms/social_contact_search.h"
#include "screens/comms/social_messages_state.h"
#include "services/realtime.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

const QString kStats = QStringLiteral("/api/v1/social-accounts/messages/stats");
const QString kList = QStringLiteral("/api/v1/social-accounts/messages/conversations");
const QString kShowcase = QStringLiteral("fb:t_10045");
// This id holds both a slash and a space, so it breaks any path built without percent-encoding;
// the other id has neither.
const QString kOdd = QStringLiteral("tg/chat 7781");
const QString kSearch = QStringLiteral("/api/v1/social-accounts/messages/contacts-search");

// Counts by prefix rather than by whole path, so one call also covers the per-conversation paths
// that end in an id. The log is read afresh on each call, and the count goes back to zero after
// "clear-requests".
int requestsUnder(test::DevServer& server, const QString& prefix)
{
    int n = 0;
    for (const QJsonObject& r : test::requestLog(server))
        n += r.value(QStringLiteral("path")).toString().startsWith(prefix) ? 1 : 0;
    return n;
}

}  // namespace

class SocialMessagesStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Returns a state whose first loads are in. The result of the wait is dropped, so a timeout
    // shows up only in the caller's own checks. The wait needs accounts and statistics to be
    // non-empty, so a user who may not read them would sit out the full 5 seconds. Pass a fake
    // clock to drive the refresh and poll timers by hand; it must outlive the state.
    std::unique_ptr<SocialMessagesState> started(realtime::Clock* clock = nullptr)
    {
        auto state = std::make_unique<SocialMessagesState>(nullptr, clock);
        state->start();
        (void)QTest::qWaitFor([&] { return !state->loading() && !state->accounts().isEmpty() && !state->stats().isEmpty(); }, 5000);
        return state;
    }

    // Opens a conversation, and lets the statistics read that opening sends once the messages
    // are in arrive: a log cleared after it holds only what the test does next.
    void openSettled(SocialMessagesState& state, const QString& id)
    {
        // Counted before opening, because start() has already read the statistics: with one read
        // logged, the wait below is for two.
        const qsizetype statsRead = test::requestsTo(m_server, kStats).size();
        test::runTask(state.openConversation(conversation(state, id)));
        // A failure here returns from this helper only, and the calling test runs on with the
        // failure recorded.
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), statsRead + 1);
    }

    // Returns the very record the list holds, or a null one when the id is absent. Tests compare
    // these by identity: a reload brings new records, so a differing pointer for the same id means
    // that the list was replaced.
    static ChatRecord conversation(const SocialMessagesState& state, const QString& id)
    {
        for (const ChatRecord& c : state.conversations()) {
            if (c->value(QStringLiteral("conversation_id")).toString() == id)
                return c;
        }
        return {};
    }

    // The end of everything sent so far: a request whose answer comes after theirs.
    void markEnd() { test::controlOk(m_server, "queued"); }

private Q_SLOTS:
    // Runs once for the whole class; if the server does not start, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "social-reset");
        // Last of the three, so that nothing logged during the resets enters a test's counts.
        test::controlOk(m_server, "clear-requests");
    }

    void firstLoadsAndAccountFilter()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        QCOMPARE(state->conversations().size(), 20);
        // The company's five channel accounts; the entry that is not an account is left out.
        QCOMPARE(state->accounts().size(), 5);
        QCOMPARE(social::accountName(state->accounts().at(0)), QStringLiteral("ORVO Armenia"));
        QCOMPARE(social::accountName(state->accounts().at(4)), QStringLiteral("ORVO Messenger"));
        QVERIFY(state->stats().value("total_messages").toInt() > 20);
        // The first list request has no query at all: without a filter, account_id is left out
        // rather than sent empty.
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kList).constFirst()), (QMap<QString, QString>{}));
        state->setAccountFilter(QStringLiteral("3"));
        // The second request has to be seen before the wait on loading(): until it is sent, an
        // idle state would pass that check with the old rows.
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 2);
        QTRY_VERIFY(!state->loading());
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kList).constLast()), (QMap<QString, QString>{{"account_id", "3"}}));
        for (const ChatRecord& c : state->conversations())
            QCOMPARE(asInt(c->value("social_account_id")), 3);
        // Clearing the filter reloads as well, which makes three list requests in this test:
        // unfiltered, filtered, unfiltered.
        state->setAccountFilter(std::nullopt);
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 3);
        QTRY_COMPARE(state->conversations().size(), 20);
        QVERIFY(test::queryOf(test::requestsTo(m_server, kList).constLast()).isEmpty());
    }

    // Each "new_message" restarts the refresh delay. The events come at 0, 60, 120, 180 and 240 ms
    // and the loop ends at 300, so the refresh is due at 240 + kRefreshDelayMs.
    void aBurstOfEventsRefreshesOnceAfterTheLast()
    {
        test::FakeClock clock;
        std::unique_ptr<SocialMessagesState> state = started(&clock);
        // With a conversation open, the refresh has three parts to show: statistics, list and that
        // conversation's messages.
        openSettled(*state, kShowcase);
        test::controlOk(m_server, "clear-requests");
        for (int i = 0; i < 5; ++i) {
            state->onStreamEvent({QStringLiteral("new_message"), {}});
            clock.advance(60);
        }
        state->onStreamEvent({QStringLiteral("message"), {}});  // another name restarts nothing
        // From 300 this reaches 239 + kRefreshDelayMs, one millisecond before the refresh is due.
        // Had the "message" event at 300 restarted the delay, the single millisecond added further
        // down would not be enough.
        clock.advance(SocialMessagesState::kRefreshDelayMs - 61);
        QVERIFY(clock.pending(QStringLiteral("social-refresh")));
        // The zero below means something only after this marker, since a request sent earlier
        // would be in the log by now.
        markEnd();
        QCOMPARE(requestsUnder(m_server, "/api/v1/social-accounts"), 0);
        clock.advance(1);
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 1);
        QTRY_COMPARE(requestsUnder(m_server, "/api/v1/social-accounts/messages/conversation/"), 1);
        // The silent loads show no spinner.
        QVERIFY(!state->loading());
        // Five more seconds of fake time show that the burst left no second refresh waiting.
        clock.advance(5000);
        markEnd();
        QCOMPARE(test::requestsTo(m_server, kStats).size(), 1);
    }

    void theStreamBringsAnInboundMessage()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        // The stream must be up before the event is sent, or there would be no listener for it. No
        // fake clock is used here, so the refresh delay passes in real time within the 5 second
        // wait.
        QTRY_VERIFY(state->live());
        const QJsonObject sent = test::controlOk(m_server, "social-inbound",
            {{"conversation", QJsonObject{{"conversation_id", "tg:new-1"}, {"sender_name", "Սուրեն"}, {"platform", "telegram"}}},
             {"message", QJsonObject{{"content", "Բարև, կա՞ առաքում Վանաձոր"}}}});
        QVERIFY(sent.value("data").toObject().value("reached").toInt() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(conversation(*state, "tg:new-1") != nullptr, 5000);
        QCOMPARE(state->conversations().constFirst()->value("last_message").toString(), QStringLiteral("Բարև, կա՞ առաքում Վանաձոր"));
    }

    void thePollRunsOnlyWhileTheStreamIsDown()
    {
        test::FakeClock clock;
        std::unique_ptr<SocialMessagesState> state = started(&clock);
        QTRY_VERIFY(state->live());
        // Created once the stream is up, so the only change it counts up to the check below is the
        // drop.
        QSignalSpy liveChanges(state.get(), &SocialMessagesState::liveChanged);
        test::controlOk(m_server, "clear-requests");
        // One full poll interval passes with the stream up and must send nothing.
        clock.advance(SocialMessagesState::kPollMs);
        markEnd();
        QCOMPARE(test::requestsTo(m_server, kStats).size(), 0);
        QCOMPARE(test::requestsTo(m_server, kList).size(), 0);

        test::controlOk(m_server, "sse-drop", {{"stream", "social"}});
        QTRY_VERIFY(!state->live());
        QCOMPARE(liveChanges.size(), 1);
        // Cleared after the drop, so the counts that follow belong to the poll's tick alone.
        test::controlOk(m_server, "clear-requests");
        // The reconnection is timed on the same clock: the poll's tick comes first.
        clock.advance(SocialMessagesState::kPollMs);
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 1);

        QTRY_VERIFY(state->live());
        test::controlOk(m_server, "clear-requests");
        // A second full interval, now after the reconnection, shows that the poll falls silent
        // again once the stream is back.
        clock.advance(SocialMessagesState::kPollMs);
        markEnd();
        QCOMPARE(test::requestsTo(m_server, kStats).size(), 0);
    }

    // Both rows expect the badge cleared and the statistics read again: neither depends on the
    // messages having loaded.
    void openingEncodesTheIdClearsTheBadgeAndReloadsStats_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("loaded") << false;
        QTest::newRow("the messages fail to load") << true;
    }
    void openingEncodesTheIdClearsTheBadgeAndReloadsStats()
    {
        QFETCH(bool, fails);
        std::unique_ptr<SocialMessagesState> state = started();
        const ChatRecord odd = conversation(*state, kOdd);
        QVERIFY(odd);
        QCOMPARE(asInt(odd->value("unread_count")), 2);
        test::controlOk(m_server, "clear-requests");
        // Armed after the first loads. The fragment "7781" is part of this conversation's path, so
        // the failure hits its messages and leaves the statistics request alone.
        if (fails)
            test::controlOk(m_server, "fail-next", {{"status", 500}, {"path", "7781"}, {"body", QJsonObject{{"success", false}, {"error", "Platform unreachable"}}}});
        QSignalSpy said(state.get(), &SocialMessagesState::message);
        test::runTask(state->openConversation(odd));
        // The open conversation is the list's own record, and its unread count is changed in
        // place: the pointer taken before opening reads 2 and then 0.
        QCOMPARE(state->activeConversation(), odd);
        QCOMPARE(asInt(odd->value("unread_count")), 0);
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        // The raw path is collected because it keeps the escapes as they were sent: "tg/chat 7781"
        // must travel as "tg%2Fchat%207781", or the slash would split the id into two path
        // segments. Comparing the whole list also proves that the messages were asked for once.
        QStringList raw;
        for (const QJsonObject& r : test::requestLog(m_server)) {
            if (r.value("path").toString().startsWith("/api/v1/social-accounts/messages/conversation/"))
                raw << r.value("raw_path").toString();
        }
        QCOMPARE(raw, QStringList{"/api/v1/social-accounts/messages/conversation/tg%2Fchat%207781"});
        if (fails) {
            QCOMPARE(said.size(), 1);
            QCOMPARE(said.constFirst().constFirst().toString(), QStringLiteral("Platform unreachable"));
            QVERIFY(state->messages().isEmpty());
        } else {
            QCOMPARE(said.size(), 0);
            QCOMPARE(state->messages().size(), 2);
        }
    }

    // The first conversation's answer is held back 600 ms while a second one is opened and loaded.
    // When the late answer comes, it must neither replace the messages nor announce a change.
    void aLateAnswerForAConversationLeftIsDropped()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", "7781"}, {"count", 1}});
        // A QCoro task starts running when it is called, so this opening is already under way when
        // the next line opens the other conversation.
        QCoro::Task<> first = state->openConversation(conversation(*state, kOdd));
        test::runTask(state->openConversation(conversation(*state, kShowcase)));
        const ChatRecords shown = state->messages();
        QCOMPARE(shown.size(), 8);
        QSignalSpy changed(state.get(), &SocialMessagesState::messagesChanged);
        // Waits until the delayed opening has finished; without it the checks below would run
        // before the late answer exists.
        test::runTask(std::move(first));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(state->messages(), shown);
        QCOMPARE(state->activeConversation()->value("conversation_id").toString(), kShowcase);
    }

    void aReplyShowsPendingThenTheServersList()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        // The statistics read caused by opening has to be over before the log is cleared, or it
        // would spoil the zero expected at the end.
        openSettled(*state, kOdd);
        test::controlOk(m_server, "clear-requests");
        // The delay keeps the send unanswered long enough to look at the pending state.
        test::controlOk(m_server, "delay-next", {{"ms", 300}, {"path", "/send"}, {"count", 1}});
        state->setComposerText(QStringLiteral("  Այո, առաքում կա  "));
        QCoro::Task<> sending = state->send();
        // The bubble shows at once, with the clock, and the field is empty; a second press sends
        // nothing.
        QVERIFY(state->sending());
        QCOMPARE(state->messages().size(), 3);
        // A copy of the JSON, not of the pointer, taken while the bubble is still the last of
        // three items: two loaded and one pending.
        const QJsonObject pending = *state->messages().constLast();
        QCOMPARE(pending.value("id").toString(), QStringLiteral("temp"));
        QCOMPARE(pending.value("status").toString(), QStringLiteral("pending"));
        QCOMPARE(pending.value("content").toString(), QStringLiteral("Այո, առաքում կա"));
        QVERIFY(asDate(pending.value("created_at")).has_value());
        QVERIFY(state->composerText().isEmpty());
        // The field gets real text so that the second send is stopped by the one still running,
        // not by the check for a blank reply.
        state->setComposerText(QStringLiteral("again"));
        test::runTask(state->send());
        test::runTask(std::move(sending));
        QVERIFY(!state->sending());
        const QList<QJsonObject> posts = test::sent(m_server, "POST", "/social-accounts/messages/send");
        QCOMPARE(posts.size(), 1);
        // The exact text is compared, so the order of the keys counts too. The reply goes out
        // trimmed, and the conversation id stands unescaped here, unlike in the path.
        QCOMPARE(posts.constFirst().value("body_text").toString(),
                 QStringLiteral(R"({"social_account_id":3,"conversation_id":"tg/chat 7781","recipient_id":"778100221",)"
                                R"("platform":"telegram","content":"Այո, առաքում կա","message_type":"text"})"));
        // The server's list replaced the pending item.
        QCOMPARE(state->messages().size(), 3);
        QCOMPARE(state->messages().constLast()->value("status").toString(), QStringLiteral("sent"));
        // The bubble's id was the text "temp"; a numeric id shows that this item came from the
        // server.
        QVERIFY(state->messages().constLast()->value("id").isDouble());
        // A reply reloads neither the list nor the statistics.
        QCOMPARE(test::requestsTo(m_server, kList).size(), 0);
        QCOMPARE(test::requestsTo(m_server, kStats).size(), 0);
    }

    void aBlankReplySendsNothing()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        test::runTask(state->openConversation(conversation(*state, kOdd)));
        state->setComposerText(QStringLiteral("   "));
        test::runTask(state->send());
        // Still the two loaded messages: text that is blank once trimmed does not even make a
        // bubble.
        QCOMPARE(state->messages().size(), 2);
        markEnd();
        QCOMPARE(test::sent(m_server, "POST", "/social-accounts/messages/send").size(), 0);
    }

    void aRefusedReplyIsMarkedFailedAndTheTextComesBack()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        test::runTask(state->openConversation(conversation(*state, kOdd)));
        test::controlOk(m_server, "fail-next", {{"status", 502}, {"path", "/send"}, {"body", QJsonObject{{"success", false}, {"error", "Telegram rejected the message"}}}});
        QSignalSpy said(state.get(), &SocialMessagesState::message);
        state->setComposerText(QStringLiteral("Ուղարկում եմ"));
        test::runTask(state->send());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.constFirst().constFirst().toString(), QStringLiteral("Telegram rejected the message"));
        // The bubble stays after the refusal, as the third item with the status "failed", while
        // its text returns to the field to be sent again.
        QCOMPARE(state->messages().size(), 3);
        QCOMPARE(state->messages().constLast()->value("status").toString(), QStringLiteral("failed"));
        QCOMPARE(state->composerText(), QStringLiteral("Ուղարկում եմ"));
        QVERIFY(!state->sending());
    }

    void linkingAndUnlinkingChangeTheOpenRecord()
    {
        std::unique_ptr<SocialMessagesState> state = started();
        const ChatRecord odd = conversation(*state, kOdd);
        test::runTask(state->openConversation(odd));
        test::controlOk(m_server, "clear-requests");
        // An id in numeric text goes as a number.
        test::runTask(state->linkContact({{"id", "1002"}, {"first_name", "Алексей"}, {"last_name", "Соколов"}, {"email", "a@example.com"}, {"mobile", ""}}));
        // The contact's id was given as the text "1002" and has to arrive as the number 1002.
        QCOMPARE(test::sent(m_server, "POST", "/social-accounts/messages/link-contact").constFirst().value("body").toObject(),
                 (QJsonObject{{"conversation_id", kOdd}, {"contact_id", 1002}}));
        // Linking changes the open record in place, so the pointer taken at the start shows the
        // new name and email before any reload.
        QCOMPARE(state->activeConversation(), odd);
        QVERIFY(social::isLinked(*odd));
        QCOMPARE(social::displayName(*odd), QStringLiteral("Алексей Соколов"));
        QCOMPARE(odd->value("contact_email").toString(), QStringLiteral("a@example.com"));
        // The silent reload brings the server's rows; the open record stays the one changed.
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 1);
        // Waits for the reloaded list, whose record for this id is a new object. From here `odd`
        // is the open record only, and the list's row has to be checked separately.
        QTRY_VERIFY(conversation(*state, kOdd) != odd);
        QVERIFY(social::isLinked(*conversation(*state, kOdd)));

        // A refusal keeps the record as it is.
        QSignalSpy said(state.get(), &SocialMessagesState::message);
        test::runTask(state->linkContact({{"id", 999999}}));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.constFirst().constFirst().toString(), QStringLiteral("Contact not found"));
        QCOMPARE(asInt(odd->value("contact_id")), 1002);

        // Takes no argument: it acts on the open conversation. Afterwards the name shown falls
        // back from the contact's to the sender's.
        test::runTask(state->unlinkContact());
        QCOMPARE(test::sent(m_server, "POST", "/social-accounts/messages/unlink-contact").constFirst().value("body").toObject(),
                 (QJsonObject{{"conversation_id", kOdd}}));
        QVERIFY(!social::isLinked(*odd));
        QCOMPARE(social::displayName(*odd), QStringLiteral("Дмитрий Волков"));
        QTRY_VERIFY(!social::isLinked(*conversation(*state, kOdd)));
    }

    void withoutTheRightTheListShowsTheRefusal()
    {
        // Replaces the sign-in made by init() with an account that lacks the right.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        // Built by hand, since started() would wait in vain for accounts and statistics that stay
        // empty here.
        auto state = std::make_unique<SocialMessagesState>();
        state->start();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->error(), std::optional(QStringLiteral("You do not have permission to do this")));
        QVERIFY(state->stats().isEmpty());
        QVERIFY(state->accounts().isEmpty());
    }

    void theContactSearchWaitsForTheLastKeystroke()
    {
        test::FakeClock clock;
        ContactSearchState search(nullptr, &clock);
        // search() sends at once, with the text trimmed; setText() is the path that waits for the
        // clock.
        test::runTask(search.search(QStringLiteral(" Anna ")));
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kSearch).constFirst()), (QMap<QString, QString>{{"q", "Anna"}}));
        search.setText(QStringLiteral("Ալ"));
        clock.advance(100);
        search.setText(QStringLiteral("Ալեք"));
        // The second text came at 100 ms, so this stops at 99 + kDebounceMs, past the first text's
        // own deadline. That only the "Anna" request is logged proves the second keystroke
        // restarted the wait.
        clock.advance(ContactSearchState::kDebounceMs - 1);
        markEnd();
        QCOMPARE(test::requestsTo(m_server, kSearch).size(), 1);
        clock.advance(1);
        QTRY_COMPARE(test::requestsTo(m_server, kSearch).size(), 2);
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kSearch).constLast()), (QMap<QString, QString>{{"q", "Ալեք"}}));
        QTRY_VERIFY(!search.loading());
        // An empty text is sent too.
        test::runTask(search.search(QString()));
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kSearch).constLast()), (QMap<QString, QString>{{"q", ""}}));
        QCOMPARE(search.results().size(), 20);
        // A failed search shows no results.
        test::controlOk(m_server, "fail-next", {{"status", 500}, {"path", "/contacts-search"}});
        test::runTask(search.search(QStringLiteral("x")));
        QVERIFY(search.results().isEmpty());
    }

    // The older search is answered after the newer one and must not overwrite its results.
    void onlyTheLatestSearchShows()
    {
        ContactSearchState search;
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", "/contacts-search"}, {"count", 1}});
        // Started first, so it takes the single delayed answer, and the search for the surname
        // overtakes it.
        QCoro::Task<> slow = search.search(QString());
        test::runTask(search.search(QStringLiteral("Соколов")));
        const QList<QJsonObject> found = search.results();
        QVERIFY(!found.isEmpty());
        // Lets the overtaken search finish, so the comparison is made after its answer has come
        // in.
        test::runTask(std::move(slow));
        QCOMPARE(search.results(), found);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class; without it the program does not link.
QTEST_MAIN(SocialMessagesStateTest)
#include "test_social_messages_state.moc"
