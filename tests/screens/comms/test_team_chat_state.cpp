// Team chat's state against the stand-in, with the program's real team-chat socket: what live
// events reload (and how the list reload waits for the end of a burst), typing marks and presence,
// the poll while the socket is down, pages of older messages, the read mark, and answers that
// arrive late or for a conversation no longer open. The page's timers run on a fake clock; the
// socket keeps the real one.

#include "fake_clock.h"
#include "socket_probe.h"
#include "team_chat_fixture.h"

#include "api/api_client.h"
#include "state/app_state.h"

#include <QSignalSpy>

using namespace orvo;

class TeamChatStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<test::FakeClock> m_clock;
    test::SocketProbe m_probe{m_server};

    QJsonObject control(const QString& what, const QJsonObject& body = {}) { return test::controlOk(m_server, what, body); }
    int gets(const QString& path) { return test::countSent(m_server, QStringLiteral("GET"), path); }
    int messageGets(qint64 conversation) { return gets(test::messagesPath(conversation)); }

    // The page's state on the fake clock, its lists loaded; with `connected`, the socket too.
    std::unique_ptr<TeamChatState> started(bool connected = true)
    {
        auto state = std::make_unique<TeamChatState>(nullptr, m_clock.get());
        state->start();
        [&] {
            QTRY_VERIFY(!state->loading());
            QTRY_VERIFY(!state->users().isEmpty());
            if (connected)
                QTRY_VERIFY(TeamChatSocket::instance().connected());
        }();
        return state;
    }
    // Opens conversation `id` and waits for its newest page.
    void open(TeamChatState& state, qint64 id)
    {
        const ChatRecord record = test::conversationOf(state, id);
        QVERIFY(record);
        QSignalSpy replaced(&state, &TeamChatState::messagesReplaced);
        state.select(record);
        QTRY_COMPARE(replaced.size(), 2);  // emptied at once, then the page
    }
    // The big group open with its second page loaded, and the reader between the two pages.
    void readBack(TeamChatState& state)
    {
        open(state, test::kBigGroup);
        scrollAt(state, 0);
        state.onScroll();
        QTRY_COMPARE(state.messages().size(), 100);
        QTRY_VERIFY(!state.loadingOlder());
        scrollAt(state, 1500, 9000);
    }
    // A scroll position for the state to read: `offset` from the top of a list `maximum` long.
    static void scrollAt(TeamChatState& state, int offset, int maximum = 5000)
    {
        state.setScrollReader([offset, maximum] { return std::optional<TeamChatState::ScrollPosition>({offset, maximum}); });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::freshTeamChat(m_server));
        m_clock = std::make_unique<test::FakeClock>();
        m_probe.follow();
    }
    void cleanup()
    {
        m_probe.stop();
        TeamChatSocket::resetForTesting();
        m_clock.reset();
    }

    // Three messages from Emily into the open conversation: three silent reloads of it at once,
    // and one reload of the list 400 ms after the last of them (or of the read marks they bring).
    void burstOfMessages()
    {
        auto state = started();
        open(*state, test::kEmilyChat);
        control("clear-requests");
        const QString emily = test::tokenOf(m_server, QStringLiteral("emily"));
        for (const char* text : {"One", "Two", "Three"})
            test::postAs(m_server, emily, test::messagesPath(test::kEmilyChat), {{"body", QString::fromUtf8(text)}});
        QTRY_COMPARE(m_probe.named("message:new").size(), 3);
        QTRY_COMPARE(messageGets(test::kEmilyChat), 3);
        QTRY_COMPARE(state->messages().last()->value("body").toString(), QString("Three"));
        // Read as they come (the user has the conversation open); the marks' events are in.
        const qint64 newest = test::messageIds(*state).last();
        QTRY_COMPARE(readUpTo(test::kEmilyChat), newest);
        m_probe.settle();
        // The list waits for the events to stop.
        const QList<int> waits = m_clock->starts("tc-list-refresh");
        QCOMPARE(waits.size(), 3 + m_probe.named("message:read").size());
        QVERIFY(std::all_of(waits.begin(), waits.end(), [](int ms) { return ms == TeamChatState::kRefreshDelayMs; }));
        test::settleRequests(m_server);
        QCOMPARE(gets("/team-chat/conversations"), 0);
        m_clock->advance(399);
        test::settleRequests(m_server);
        QCOMPARE(gets("/team-chat/conversations"), 0);
        m_clock->advance(1);
        QTRY_COMPARE(gets("/team-chat/conversations"), 1);
        QCOMPARE(messageGets(test::kEmilyChat), 3);
        QTRY_COMPARE(test::conversationOf(*state, test::kEmilyChat)->value("last_message_preview").toString(), QString("Three"));
    }

    // Which events reload the open conversation's messages; every one of them reloads the list.
    void eventsThatReload_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<qint64>("conversation");
        QTest::addColumn<bool>("messages");
        QTest::newRow("new, open") << "message:new" << test::kIvanChat << true;
        QTest::newRow("edited, open") << "message:edited" << test::kIvanChat << true;
        QTest::newRow("deleted, open") << "message:deleted" << test::kIvanChat << true;
        QTest::newRow("reaction, open") << "message:reaction" << test::kIvanChat << true;
        QTest::newRow("new, another") << "message:new" << test::kBigGroup << false;
        QTest::newRow("read, open") << "message:read" << test::kIvanChat << false;
        QTest::newRow("bump") << "conversation:bump" << test::kIvanChat << false;
        QTest::newRow("updated") << "conversation:updated" << test::kIvanChat << false;
        QTest::newRow("left") << "conversation:left" << test::kIvanChat << false;
        QTest::newRow("member left") << "member:left" << test::kIvanChat << false;
    }
    void eventsThatReload()
    {
        QFETCH(QString, event);
        QFETCH(qint64, conversation);
        QFETCH(bool, messages);
        auto state = started();
        open(*state, test::kIvanChat);
        control("clear-requests");
        m_probe.emitAndSettle({{"event", event}, {"data", QJsonObject{{"conversation_id", conversation}}}, {"user_id", 1}});
        if (messages)
            QTRY_COMPARE(messageGets(test::kIvanChat), 1);
        test::settleRequests(m_server);
        QCOMPARE(messageGets(test::kIvanChat), messages ? 1 : 0);
        QCOMPARE(messageGets(test::kBigGroup), 0);
        QVERIFY(m_clock->pending("tc-list-refresh"));
        m_clock->advance(TeamChatState::kRefreshDelayMs);
        QTRY_COMPARE(gets("/team-chat/conversations"), 1);
    }

    // A conversation made by a colleague: the list reloads, and the page follows its events.
    void newConversationIsFollowed()
    {
        auto state = started();
        const QString ivan = test::tokenOf(m_server, QStringLiteral("ivan"));
        const QJsonObject made = test::postAs(m_server, ivan, QStringLiteral("/team-chat/conversations"),
                                              {{"type", "group"}, {"name", "Поставщики"}, {"user_ids", QJsonArray{1, 803}}});
        const qint64 id = made.value("data").toObject().value("id").toInteger();
        QVERIFY(id > 0);
        QTRY_COMPARE(m_probe.named("conversation:created").size(), 1);
        QTRY_VERIFY([&] {
            for (const QJsonValue& r : control("socket-received").value("data").toArray()) {
                const QJsonObject sent = r.toObject();
                if (sent.value("event").toString() == "subscribe" && sent.value("data").toObject().value("conversation_id").toInteger() == id)
                    return true;
            }
            return false;
        }());
        m_clock->advance(TeamChatState::kRefreshDelayMs);
        QTRY_VERIFY(test::conversationOf(*state, id));
        // Its messages now reach the page.
        test::postAs(m_server, ivan, test::messagesPath(id), {{"body", "Привет"}});
        QTRY_VERIFY(!m_probe.named("message:new").isEmpty());
        QCOMPARE(m_probe.named("message:new").first().value("conversation_id").toInteger(), id);
    }

    // Typing marks: others' only, in the order they began, all gone 4 s after the last event;
    // an explicit stop removes one at once.
    void typingMarks()
    {
        auto state = started();
        open(*state, test::kBigGroup);
        QSignalSpy typing(state.get(), &TeamChatState::typingChanged);
        const auto type = [&](qint64 user, const char* name, bool on) {
            m_probe.emitAndSettle({{"event", "typing"},
                                   {"data", QJsonObject{{"conversation_id", test::kBigGroup}, {"user_id", user},
                                                        {"first_name", QString::fromUtf8(name)}, {"is_typing", on}}},
                                   {"user_id", 1}});
        };
        type(802, "Ольга", true);
        type(1, "Anna", true);  // the user's own: nothing
        QCOMPARE(state->typingText(), std::optional<QString>("Ольга is typing…"));
        m_clock->advance(3000);
        type(803, "Emily", true);
        QCOMPARE(state->typingText(), std::optional<QString>("Ольга, Emily are typing…"));
        m_clock->advance(3999);
        QVERIFY(state->typingText().has_value());
        m_clock->advance(1);
        QCOMPARE(state->typingText(), std::nullopt);
        QVERIFY(state->typingByConversation().isEmpty());

        type(802, "Ольга", true);
        type(803, "Emily", true);
        type(802, "Ольга", false);
        QCOMPARE(state->typingText(), std::optional<QString>("Emily is typing…"));
        // "is_typing" as text is not a start.
        m_probe.emitAndSettle({{"event", "typing"},
                               {"data", QJsonObject{{"conversation_id", test::kBigGroup}, {"user_id", 804}, {"first_name", "James"}, {"is_typing", "true"}}},
                               {"user_id", 1}});
        QCOMPARE(state->typingText(), std::optional<QString>("Emily is typing…"));
        QVERIFY(typing.size() >= 7);
        // The marks of a conversation show in that one only.
        state->select(test::conversationOf(*state, test::kIvanChat));
        QCOMPARE(state->typingText(), std::nullopt);
    }

    // Without a signed-in user (own id -1) every typing event is shown.
    void typingWithoutUser()
    {
        test::runTask(AppState::instance().logout());
        QCOMPARE(TeamChatState::ownUserId(), qint64(-1));
        TeamChatState state(nullptr, m_clock.get());
        state.select(makeChatRecord({{"id", 5}}));
        state.onSocketEvent(QStringLiteral("typing"), {{"conversation_id", 5}, {"user_id", 1}, {"first_name", "Anna"}, {"is_typing", true}});
        QCOMPARE(state.typingText(), std::optional<QString>("Anna is typing…"));
    }

    void presenceUpdatesPeople()
    {
        auto state = started();
        QSignalSpy people(state.get(), &TeamChatState::usersChanged);
        m_probe.emitAndSettle({{"event", "presence"}, {"data", QJsonObject{{"user_id", 801}, {"status", "away"}}}, {"user_id", 1}});
        for (const ChatRecord& user : state->users()) {
            const QString expected = asInt(user->value("id")) == 801 ? "away" : user->value("presence_status").toString();
            QCOMPARE(user->value("presence_status").toString(), expected);
        }
        QCOMPARE(chatPresenceOf(*state->users().at(3)), QString("away"));
        QVERIFY(people.size() >= 1);
    }

    // The poll asks nothing while the socket is connected; while it is down it reloads the list
    // and the open conversation on every tick.
    void pollOnlyWhileDown()
    {
        {
            auto state = started();
            open(*state, test::kEmilyChat);
            control("clear-requests");
            m_clock->advance(TeamChatState::kPollMs);
            m_clock->advance(TeamChatState::kPollMs);
            test::settleRequests(m_server);
            QCOMPARE(gets("/team-chat/conversations"), 0);
            QCOMPARE(messageGets(test::kEmilyChat), 0);
            QCOMPARE(m_clock->starts("tc-poll").size(), 3);
        }
        TeamChatSocket::resetForTesting();
        control("realtime-reset");
        control("socket-refuse", {{"how", "http"}, {"count", 1000}});
        auto state = started(false);
        open(*state, test::kIvanChat);
        QVERIFY(!TeamChatSocket::instance().connected());
        control("clear-requests");
        m_clock->advance(TeamChatState::kPollMs - 1);
        test::settleRequests(m_server);
        QCOMPARE(gets("/team-chat/conversations"), 0);
        m_clock->advance(1);
        QTRY_COMPARE(gets("/team-chat/conversations"), 1);
        QTRY_COMPARE(messageGets(test::kIvanChat), 1);
        m_clock->advance(TeamChatState::kPollMs);
        QTRY_COMPARE(gets("/team-chat/conversations"), 2);
        QTRY_COMPARE(messageGets(test::kIvanChat), 2);
        // Nothing open: only the list.
        state->closeConversation();
        m_clock->advance(TeamChatState::kPollMs);
        QTRY_COMPARE(gets("/team-chat/conversations"), 3);
        test::settleRequests(m_server);
        QCOMPARE(messageGets(test::kIvanChat), 2);
        control("realtime-reset");
    }

    // Pages of 50: the older page is asked for with the oldest id near the top only, comes in
    // front (the view is told how many), and an answer of fewer than 50 ends the paging.
    void olderPages()
    {
        auto state = started();
        open(*state, test::kBigGroup);
        QCOMPARE(state->messages().size(), 50);
        QVERIFY(state->hasMore());
        QSignalSpy prepended(state.get(), &TeamChatState::messagesPrepended);
        control("clear-requests");
        scrollAt(*state, TeamChatState::kTopSlack);
        state->onScroll();
        test::settleRequests(m_server);
        QCOMPARE(messageGets(test::kBigGroup), 0);

        const QList<qint64> newest = test::messageIds(*state);
        scrollAt(*state, TeamChatState::kTopSlack - 1);
        state->onScroll();
        QVERIFY(state->loadingOlder());
        state->onScroll();  // one at a time
        QTRY_VERIFY(!state->loadingOlder());
        const QList<QJsonObject> asked = test::sent(m_server, "GET", test::messagesPath(test::kBigGroup));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value("query").toObject(), (QJsonObject{{"before_id", QString::number(newest.first())}}));
        QCOMPARE(prepended.size(), 1);
        QCOMPARE(prepended.first().first().toInt(), 50);
        QCOMPARE(test::messageIds(*state).mid(50), newest);
        QVERIFY(state->hasMore());

        state->onScroll();
        QTRY_COMPARE(state->messages().size(), 130);
        QTRY_VERIFY(!state->loadingOlder());
        QVERIFY(!state->hasMore());
        const QList<qint64> all = test::messageIds(*state);
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QCOMPARE(QSet<qint64>(all.begin(), all.end()).size(), 130);
        control("clear-requests");
        state->onScroll();
        test::settleRequests(m_server);
        QCOMPARE(messageGets(test::kBigGroup), 0);
    }

    void shortFirstPageEndsPaging()
    {
        auto state = started();
        const QJsonObject page = fetchPage(test::kBigGroup);
        QJsonArray rows = page.value("data").toArray();
        while (rows.size() > 49)
            rows.removeFirst();
        test::plantAnswer(m_server, test::messagesPath(test::kBigGroup), {{"success", true}, {"data", rows}});
        open(*state, test::kBigGroup);
        QCOMPARE(state->messages().size(), 49);
        QVERIFY(!state->hasMore());
        control("clear-requests");
        scrollAt(*state, 0);
        state->onScroll();
        test::settleRequests(m_server);
        QCOMPARE(messageGets(test::kBigGroup), 0);
    }

    // The read mark: only for a conversation with unread messages and loaded messages, up to the
    // newest loaded one; the row loses its count at once.
    void readMark()
    {
        auto state = started();
        const ChatRecord group = test::conversationOf(*state, test::kBigGroup);
        QCOMPARE(asInt(group->value("unread_count")), 3);
        QSignalSpy rows(state.get(), &TeamChatState::conversationsChanged);
        open(*state, test::kBigGroup);
        QTRY_COMPARE(test::countSent(m_server, "POST", "/team-chat/conversations/11/read"), 1);
        const QJsonObject read = test::sent(m_server, "POST", "/team-chat/conversations/11/read").first();
        QCOMPARE(read.value("body").toObject(), (QJsonObject{{"up_to_message_id", test::messageIds(*state).last()}}));
        QTRY_COMPARE(asInt(group->value("unread_count")), 0);
        QVERIFY(rows.size() >= 2);

        // Nothing unread: no mark.
        open(*state, test::kEmilyChat);
        // Unread, but no messages loaded: no mark.
        const ChatRecord empty = test::conversationOf(*state, test::kEmptyGroup);
        empty->insert("unread_count", 3);
        open(*state, test::kEmptyGroup);
        QVERIFY(state->messages().isEmpty());
        test::settleRequests(m_server);
        QCOMPARE(test::countSent(m_server, "POST", "/team-chat/conversations/13/read"), 0);
        QCOMPARE(test::countSent(m_server, "POST", "/team-chat/conversations/15/read"), 0);
        QCOMPARE(asInt(empty->value("unread_count")), 3);
    }

    // Messages that come in while the user has the conversation open are read: neither its row
    // nor the team chat's counter counts them, also once the list brought the server's count.
    // While the window is hidden they count, until it is shown again; the user's own messages
    // and a reload with nothing new send no mark.
    void openConversationStaysRead()
    {
        bool shown = true;
        auto state = started();
        state->setReading([&shown] { return shown; });
        open(*state, test::kBigGroup);
        QTRY_COMPARE(reads(test::kBigGroup), 1);
        const int others = unreadTotal();
        const QString ivan = test::tokenOf(m_server, QStringLiteral("ivan"));
        for (const char* text : {"One", "Two"}) {
            const int before = reads(test::kBigGroup);
            const qsizetype readEvents = m_probe.named("message:read").size();
            test::postAs(m_server, ivan, test::messagesPath(test::kBigGroup), {{"body", QString::fromUtf8(text)}});
            QTRY_COMPARE(state->messages().last()->value("body").toString(), QString::fromUtf8(text));
            QTRY_COMPARE(reads(test::kBigGroup), before + 1);
            // The list reloads once the events of the message and of its read mark are in.
            QTRY_COMPARE(m_probe.named("message:read").size(), readEvents + 1);
            m_clock->advance(TeamChatState::kRefreshDelayMs);
            QTRY_COMPARE(test::conversationOf(*state, test::kBigGroup)->value("last_message_preview").toString(), QString::fromUtf8(text));
            QCOMPARE(asInt(test::conversationOf(*state, test::kBigGroup)->value("unread_count")), 0);
            QCOMPARE(unreadTotal(), others);
        }
        // The user's own message, and a reload that brings nothing new: no mark.
        const int marks = reads(test::kBigGroup);
        test::runTask(state->loadMessages(true));
        state->setComposer({"Mine", 4, 4});
        test::runTask(state->send());
        QTRY_COMPARE(state->messages().last()->value("body").toString(), QString("Mine"));
        test::settleRequests(m_server);
        QCOMPARE(reads(test::kBigGroup), marks);

        shown = false;
        test::postAs(m_server, ivan, test::messagesPath(test::kBigGroup), {{"body", "Unseen"}});
        QTRY_COMPARE(state->messages().last()->value("body").toString(), QString("Unseen"));
        m_clock->advance(TeamChatState::kRefreshDelayMs);
        QTRY_COMPARE(asInt(test::conversationOf(*state, test::kBigGroup)->value("unread_count")), 1);
        test::settleRequests(m_server);
        QCOMPARE(reads(test::kBigGroup), marks);
        QCOMPARE(unreadTotal(), others + 1);
        shown = true;
        test::runTask(state->markRead());
        QCOMPARE(reads(test::kBigGroup), marks + 1);
        QCOMPARE(asInt(test::conversationOf(*state, test::kBigGroup)->value("unread_count")), 0);
        QCOMPARE(unreadTotal(), others);
    }

    // What was said while the socket was down is read once it is back: the list and the open
    // conversation, once each, without waiting for the next message or the poll.
    void reconnectReadsAgain()
    {
        TeamChatSocket::resetForTesting(m_clock.get());
        m_probe.follow();
        auto state = started();
        open(*state, test::kEmilyChat);
        control("socket-drop", {{"how", "transport"}});
        QTRY_VERIFY(!TeamChatSocket::instance().connected());
        const QString emily = test::tokenOf(m_server, QStringLiteral("emily"));
        for (int i = 1; i <= 5; ++i)
            test::postAs(m_server, emily, test::messagesPath(test::kEmilyChat), {{"body", QStringLiteral("While away %1").arg(i)}});
        control("clear-requests");
        qint64 delay = 0;
        QVERIFY(m_clock->pending("reconnect", &delay));
        QVERIFY(delay < TeamChatState::kPollMs);
        m_clock->advance(delay);
        QTRY_VERIFY(TeamChatSocket::instance().connected());
        QTRY_COMPARE(state->messages().last()->value("body").toString(), QString("While away 5"));
        QTRY_COMPARE(test::conversationOf(*state, test::kEmilyChat)->value("last_message_preview").toString(), QString("While away 5"));
        test::settleRequests(m_server);
        QCOMPARE(gets("/team-chat/conversations"), 1);
        QCOMPARE(messageGets(test::kEmilyChat), 1);
        // Read, since the user has it open.
        QTRY_COMPARE(reads(test::kEmilyChat), 1);
    }

    // The page's answer for a conversation is dropped once another one was opened; a list reload
    // meanwhile, which puts a fresh record of the same conversation in place, does not lose it
    // (else a message just sent could stay unshown when the list reload lands first).
    void answersForAnotherConversationAreDropped_data()
    {
        QTest::addColumn<bool>("reloadList");
        QTest::newRow("another conversation opened") << false;
        QTest::newRow("list reloaded meanwhile") << true;
    }
    void answersForAnotherConversationAreDropped()
    {
        QFETCH(bool, reloadList);
        auto state = started();
        control("delay-next", {{"ms", 600}, {"path", test::messagesPath(test::kIvanChat)}});
        const ChatRecord ivan = test::conversationOf(*state, test::kIvanChat);
        state->select(ivan);
        QTRY_COMPARE(messageGets(test::kIvanChat), 1);
        if (reloadList) {
            test::runTask(state->loadConversations(true));
            QCOMPARE(asInt(state->activeConversation()->value("id")), test::kIvanChat);
            QVERIFY(state->activeConversation() != ivan);
        } else {
            open(*state, test::kEmilyChat);
        }
        QSignalSpy replaced(state.get(), &TeamChatState::messagesReplaced);
        if (reloadList) {
            QVERIFY(replaced.wait(3000));
            QCOMPARE(state->messages().size(), 4);
            return;
        }
        QTest::qWait(900);
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(state->messages().size(), 3);
    }

    // Overlapping list loads: the latest request's answer stands, even when the earlier one
    // arrives after it.
    void overlappingListLoads()
    {
        auto state = started();
        control("clear-requests");
        control("delay-next", {{"ms", 500}, {"path", "/team-chat/conversations"}});
        test::plantAnswer(m_server, "/team-chat/conversations",
                          {{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 99}, {"display_name", "Latest"}}}}});
        QCoro::Task<> first = state->loadConversations(true);
        QTRY_COMPARE(gets("/team-chat/conversations"), 1);
        QCoro::Task<> second = state->loadConversations(true);
        test::runTask(std::move(second));
        test::runTask(std::move(first));
        QCOMPARE(state->conversations().size(), 1);
        QCOMPARE(state->conversations().first()->value("display_name").toString(), QString("Latest"));
    }

    // A list that no longer holds the open conversation keeps it open with its old record.
    void openConversationOutlivesTheList()
    {
        auto state = started();
        open(*state, test::kIvanChat);
        const ChatRecord ivan = state->activeConversation();
        test::plantAnswer(m_server, "/team-chat/conversations", {{"success", true}, {"data", QJsonArray{}}});
        test::runTask(state->loadConversations(true));
        QVERIFY(state->conversations().isEmpty());
        QCOMPARE(state->activeConversation(), ivan);
    }

    // A message that comes in while the user reads back keeps the older pages: the newest page
    // joins the loaded messages by id (the view keeps its place), and an older page still on its
    // way goes in front of them as asked.
    void liveEventWhileReadingBack()
    {
        auto state = started();
        readBack(*state);
        const QList<qint64> read = test::messageIds(*state);
        QSignalSpy replaced(state.get(), &TeamChatState::messagesReplaced);
        const QString ivan = test::tokenOf(m_server, QStringLiteral("ivan"));
        test::postAs(m_server, ivan, test::messagesPath(test::kBigGroup), {{"body", "Ещё одно"}});
        QTRY_COMPARE(state->messages().size(), 101);
        QCOMPARE(test::messageIds(*state).mid(0, 100), read);
        QCOMPARE(state->messages().last()->value("body").toString(), QString("Ещё одно"));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced.first().first().toBool(), false);
        QVERIFY(state->hasMore());

        // The next older page is on its way when another message comes in.
        // Held at the stand-in until released, so the live message surely lands first.
        control("delay-next", {{"hold", true}, {"method", "GET"}, {"path", test::messagesPath(test::kBigGroup)}});
        scrollAt(*state, 0);
        state->onScroll();
        QVERIFY(state->loadingOlder());
        QTRY_COMPARE(control("queued").value("data").toObject().value("held").toInt(), 1);
        test::postAs(m_server, ivan, test::messagesPath(test::kBigGroup), {{"body", "И ещё"}});
        QTRY_COMPARE(state->messages().size(), 102);
        QVERIFY(state->loadingOlder());
        QCOMPARE(control("release").value("data").toObject().value("released").toInt(), 1);
        QTRY_VERIFY(!state->loadingOlder());
        const QList<qint64> all = test::messageIds(*state);
        QCOMPARE(all.size(), 132);
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QCOMPARE(QSet<qint64>(all.begin(), all.end()).size(), 132);
        QCOMPARE(state->messages().last()->value("body").toString(), QString("И ещё"));
        QVERIFY(!state->hasMore());
    }

    // A change to a message of an older page shows in that message where it stands, whether the
    // user made it (done once it shows) or a colleague did (their live event): the older pages
    // stay loaded and the message holds what the server holds.
    void olderPageMessageFollowsTheServer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("reaction") << "react";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("colleague's reaction") << "their react";
        QTest::newRow("colleague's edit") << "their edit";
        QTest::newRow("colleague's delete") << "their delete";
    }
    void olderPageMessageFollowsTheServer()
    {
        QFETCH(QString, change);
        auto state = started();
        readBack(*state);
        // A message of the older page: the user's own, or Ivan's.
        const bool theirs = change.startsWith("their ");
        const qint64 sender = theirs ? 801 : TeamChatState::ownUserId();
        int at = -1;
        for (int i = 0; i < TeamChatState::kPageSize && at < 0; ++i) {
            const ChatRecord& m = state->messages().at(i);
            if (asInt(m->value("sender_id")) == sender && !asBool(m->value("is_deleted")))
                at = i;
        }
        QVERIFY(at >= 0);
        const ChatRecord target = state->messages().at(at);
        const qint64 id = chatRecordId(target);
        const QJsonObject before = *target;
        const QList<qint64> ids = test::messageIds(*state);
        const QString path = "/api/v1/team-chat/messages/" + QString::number(id);
        const QString ivan = test::tokenOf(m_server, QStringLiteral("ivan"));
        const QString what = theirs ? change.mid(6) : change;
        const QJsonObject react{{"emoji", "👍"}};
        const QJsonObject edit{{"body", "Исправлено"}};
        if (!theirs && what == "react") {
            test::runTask(state->toggleReaction(target, QStringLiteral("👍")));
        } else if (!theirs && what == "edit") {
            test::runTask(state->applyMenuChoice(target, QStringLiteral("edit")));
            state->setComposer({"Исправлено", 10, 10});
            test::runTask(state->send());
        } else if (!theirs) {
            test::runTask(state->applyMenuChoice(target, QStringLiteral("delete")));
        } else if (what == "react") {
            m_server.send("POST", path + "/react", &react, ivan);
        } else if (what == "edit") {
            m_server.send("PUT", path, &edit, ivan);
        } else {
            m_server.send("DELETE", path, nullptr, ivan);
        }
        const QJsonObject held = serverMessage(test::kBigGroup, id);
        QVERIFY(held != before);
        // The user's own change is shown once its operation is done; a colleague's with the event.
        if (theirs)
            QTRY_COMPARE(*state->messages().at(at), held);
        else
            QCOMPARE(*state->messages().at(at), held);
        QCOMPARE(test::messageIds(*state), ids);
        QVERIFY(state->hasMore());
    }

    // The reaction's flow lasts until the message shows it: a press while the read that shows
    // it runs would take the reaction back.
    void reactionPressedAgainBeforeItShows()
    {
        auto state = started();
        open(*state, test::kBigGroup);
        const ChatRecord message = state->messages().first();
        const QString react = "/team-chat/messages/" + QString::number(chatRecordId(message)) + "/react";
        control("clear-requests");
        // Held: the read after the toggle, and the one its live event asks for.
        control("delay-next", {{"hold", true}, {"method", "GET"}, {"path", test::messagesPath(test::kBigGroup)}, {"count", 2}});
        QCoro::Task<> first = state->toggleReaction(message, QStringLiteral("🚀"));
        QTRY_COMPARE(control("queued").value("data").toObject().value("held").toInt(), 2);
        QCOMPARE(test::countSent(m_server, "POST", react), 1);
        QCoro::Task<> second = state->toggleReaction(message, QStringLiteral("🚀"));
        QVERIFY2(second.isReady(), "the second press ends at once");
        QCOMPARE(control("release").value("data").toObject().value("released").toInt(), 2);
        test::runTask(std::move(first));
        test::settleRequests(m_server);
        QCOMPARE(test::countSent(m_server, "POST", react), 1);
        QCOMPARE(aggregateChatReactions(*state->messages().first(), TeamChatState::ownUserId()).last(),
                 (ChatReaction{QStringLiteral("🚀"), 1, true}));
    }

    // Opening another conversation while an older page loads: the new one pages back at once,
    // and the old answer changes nothing there.
    void selectEndsTheOlderLoad()
    {
        auto state = started();
        open(*state, test::kBigGroup);
        control("delay-next", {{"ms", 700}, {"path", test::messagesPath(test::kBigGroup)}});
        scrollAt(*state, 0);
        state->onScroll();
        QVERIFY(state->loadingOlder());
        open(*state, test::kIvanChat);
        QVERIFY(!state->loadingOlder());
        const QList<qint64> ivan = test::messageIds(*state);
        QTRY_COMPARE(test::sent(m_server, "GET", test::messagesPath(test::kBigGroup)).size(), 2);
        QTest::qWait(900);
        QCOMPARE(test::messageIds(*state), ivan);
        QVERIFY(!state->loadingOlder());
    }

    // A silent reload jumps to the end only when the reader is near it and something came in.
    void silentReloadKeepsTheReader_data()
    {
        QTest::addColumn<int>("fromEnd");
        QTest::addColumn<bool>("newMessage");
        QTest::addColumn<bool>("toEnd");
        QTest::newRow("200 px above the end, one more") << 200 << true << false;
        QTest::newRow("50 px above the end, one more") << 50 << true << true;
        QTest::newRow("50 px above the end, nothing new") << 50 << false << false;
    }
    void silentReloadKeepsTheReader()
    {
        QFETCH(int, fromEnd);
        QFETCH(bool, newMessage);
        QFETCH(bool, toEnd);
        auto state = started();
        open(*state, test::kIvanChat);
        scrollAt(*state, 5000 - fromEnd, 5000);
        // Watched from before the post: the socket's own reload may take the new message in
        // before ours does, or start after ours and stand in its place; either way the first
        // reload to land after the post is the one that decides.
        QSignalSpy replaced(state.get(), &TeamChatState::messagesReplaced);
        if (newMessage)
            test::postAs(m_server, test::tokenOf(m_server, "ivan"), test::messagesPath(test::kIvanChat), {{"body", "+1"}});
        test::runTask(state->loadMessages(true));
        QTRY_VERIFY(!replaced.isEmpty());
        QCOMPARE(replaced.first().first().toBool(), toEnd);
        if (newMessage)
            QCOMPARE(state->messages().last()->value("body").toString(), QString("+1"));
    }

    // The first load's failure shows until a silent load succeeds; silent failures show nothing.
    void firstLoadFailure()
    {
        test::plantAnswer(m_server, "/team-chat/conversations", {{"success", false}, {"error", "Chat is resting"}}, 503);
        TeamChatState state(nullptr, m_clock.get());
        state.start();
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.error(), std::optional<QString>("Chat is resting"));
        test::plantAnswer(m_server, "/team-chat/conversations", {{"success", false}, {"error", "Still resting"}}, 503);
        test::runTask(state.loadConversations(true));
        QCOMPARE(state.error(), std::optional<QString>("Chat is resting"));
        test::runTask(state.loadConversations(true));
        QCOMPARE(state.error(), std::nullopt);
        QVERIFY(!state.conversations().isEmpty());
    }

    // Opening a conversation keeps the composer's text and the contacts to share, and forgets
    // the reply or edit target and the attachments.
    void selectKeepsTheComposer()
    {
        auto state = started();
        open(*state, test::kIvanChat);
        state->setComposer({"Draft", 5, 5});
        state->setPendingContacts({makeChatRecord({{"id", 1003}})});
        state->setPendingAttachments({makeChatRecord({{"name", "a.pdf"}})});
        state->setReplyTo(state->messages().first());
        QVERIFY(!state->editing());
        state->setEditing(state->messages().last());
        QVERIFY(!state->replyTo());
        open(*state, test::kEmilyChat);
        QCOMPARE(state->composer().text, QString("Draft"));
        QCOMPARE(state->pendingContacts().size(), 1);
        QVERIFY(state->pendingAttachments().isEmpty());
        QVERIFY(!state->replyTo() && !state->editing());
    }

private:
    QJsonObject fetchPage(qint64 conversation) { return test::runTask(ApiClient::instance().get(test::messagesPath(conversation))); }
    // Message `id` of `conversation` as the server holds it now (empty when it has none).
    QJsonObject serverMessage(qint64 conversation, qint64 id)
    {
        const QJsonObject page = test::runTask(
            ApiClient::instance().get(test::messagesPath(conversation), QueryMap{{"before_id", QString::number(id + 1)}}));
        const QJsonArray rows = page.value("data").toArray();
        return !rows.isEmpty() && asInt(rows.last().toObject().value("id")) == id ? rows.last().toObject() : QJsonObject();
    }
    // The newest message the user's last read mark of `conversation` reached (0: none sent).
    qint64 readUpTo(qint64 conversation)
    {
        const QList<QJsonObject> marks = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/team-chat/conversations/%1/read").arg(conversation));
        return marks.isEmpty() ? 0 : asInt(marks.last().value("body").toObject().value("up_to_message_id"));
    }
    int reads(qint64 conversation)
    {
        return test::countSent(m_server, QStringLiteral("POST"), QStringLiteral("/team-chat/conversations/%1/read").arg(conversation));
    }
    // What the title bar's counter shows: the server's count of the user's unread messages.
    int unreadTotal()
    {
        const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/team-chat/unread-count")));
        return int(asInt(answer.value(QStringLiteral("total"))));
    }
};

QTEST_MAIN(TeamChatStateTest)
#include "test_team_chat_state.moc"
