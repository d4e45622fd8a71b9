// Team chat's composing operations against the stand-in: what a send carries and in which key
// order, edits, the typing notices (on a fake clock, and live through the socket), uploads of
// picked files and pasted images, the message menu's choices, and new direct and group
// conversations. The questions the page asks with its dialogs are answered here by the test.

#include "fake_clock.h"
#include "fakes.h"
#include "socket_probe.h"
#include "team_chat_fixture.h"

#include "platform/platform.h"
#include "utils/spawn.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace orvo;

namespace {

template <typename T>
QCoro::Task<std::optional<T>> answerWith(std::optional<T> value)
{
    co_return value;
}

// The top-level keys of a JSON body in the order they were written.
QStringList keyOrder(const QString& bodyText)
{
    const QJsonObject body = QJsonDocument::fromJson(bodyText.toUtf8()).object();
    QList<QPair<qsizetype, QString>> found;
    for (const QString& key : body.keys())
        found.append({bodyText.indexOf(QLatin1Char('"') + key + QStringLiteral("\":")), key});
    std::sort(found.begin(), found.end());
    QStringList keys;
    for (const auto& entry : found)
        keys << entry.second;
    return keys;
}

// A file of `bytes` named `name` in `dir`; its path (empty when it could not be written).
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

ChatRecord attachmentRecord(const QString& name)
{
    return makeChatRecord({{"url", "/uploads/" + name}, {"name", name}, {"original_name", name}, {"kind", "file"}, {"size", 3}});
}

}  // namespace

class TeamChatComposeTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<test::FakeClock> m_clock;
    test::SocketProbe m_probe{m_server};
    QList<QPair<qint64, bool>> m_notices;

    QJsonObject control(const QString& what, const QJsonObject& body = {}) { return test::controlOk(m_server, what, body); }
    QList<QJsonObject> sent(const QString& method, const QString& path) { return test::sent(m_server, method, path); }
    test::FakeFileDialogs* fileDialogs() { return dynamic_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs()); }
    test::FakeClipboardImages* clipboardImages()
    {
        return dynamic_cast<test::FakeClipboardImages*>(platform::Registry::clipboardImages());
    }
    test::FakeClipboardText* clipboardText() { return dynamic_cast<test::FakeClipboardText*>(platform::Registry::clipboardText()); }

    // The page's state on the fake clock with its lists loaded, conversation `open` open (0: none),
    // its typing notices collected in m_notices unless `live`.
    std::unique_ptr<TeamChatState> started(qint64 open = test::kEmilyChat, bool live = false)
    {
        auto state = std::make_unique<TeamChatState>(nullptr, m_clock.get());
        if (!live)
            state->setTypingNotice([this](qint64 conversation, bool typing) { m_notices.append({conversation, typing}); });
        state->start();
        [&] {
            QTRY_VERIFY(!state->loading());
            QTRY_VERIFY(!state->users().isEmpty());
            if (!open)
                return;
            const ChatRecord record = test::conversationOf(*state, open);
            QVERIFY(record);
            QSignalSpy replaced(state.get(), &TeamChatState::messagesReplaced);
            state->select(record);
            QTRY_COMPARE(replaced.size(), 2);
        }();
        m_notices.clear();
        control("clear-requests");
        return state;
    }
    // The newest message of the open conversation written by the signed-in user.
    static ChatRecord ownMessage(const TeamChatState& state)
    {
        for (auto it = state.messages().rbegin(); it != state.messages().rend(); ++it)
            if (asInt((*it)->value("sender_id")) == TeamChatState::ownUserId() && !asBool((*it)->value("is_deleted")))
                return *it;
        return nullptr;
    }
    static ChatRecord othersMessage(const TeamChatState& state)
    {
        for (auto it = state.messages().rbegin(); it != state.messages().rend(); ++it)
            if (asInt((*it)->value("sender_id")) != TeamChatState::ownUserId() && !asBool((*it)->value("is_deleted")))
                return *it;
        return nullptr;
    }
    // Two contacts of the stand-in, as the share picker gives them.
    QList<ChatRecord> twoContacts()
    {
        const QJsonObject answer = test::runTask(ApiClient::instance().get("/team-chat/contacts", QueryMap{{"limit", "2"}}));
        return chatRecordsOf(answer);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::freshTeamChat(m_server));
        m_clock = std::make_unique<test::FakeClock>();
        m_notices.clear();
        m_probe.follow();
    }
    void cleanup()
    {
        m_probe.stop();
        TeamChatSocket::resetForTesting();
        m_clock.reset();
    }

    // What a send carries, in the order the service reads it; nothing goes out without anything
    // to send.
    void sendCarries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<QStringList>("keys");  // empty: nothing is sent
        QTest::addColumn<QString>("body");

        QTest::newRow("text, trimmed") << "  Hello there  " << false << 0 << 0 << QStringList{"body"} << "Hello there";
        QTest::newRow("blanks only") << "   " << false << 0 << 0 << QStringList{} << "";
        QTest::newRow("attachment only") << "" << false << 1 << 0 << QStringList{"body", "attachments"} << "";
        QTest::newRow("everything") << "See these" << true << 2 << 2
                                    << QStringList{"body", "reply_to_id", "attachments", "contact_ids"} << "See these";
        QTest::newRow("contacts only") << " " << false << 0 << 1 << QStringList{"body", "contact_ids"} << "";
    }
    void sendCarries()
    {
        QFETCH(QString, text);
        QFETCH(bool, reply);
        QFETCH(int, attachments);
        QFETCH(int, contacts);
        QFETCH(QStringList, keys);
        QFETCH(QString, body);
        auto state = started();
        const ChatRecord answered = othersMessage(*state);
        QVERIFY(answered);
        const QList<ChatRecord> shared = twoContacts();
        QCOMPARE(shared.size(), 2);
        state->setComposer({text, int(text.size()), int(text.size())});
        if (reply)
            state->setReplyTo(answered);
        ChatRecords files;
        for (int i = 0; i < attachments; ++i)
            files << attachmentRecord(QStringLiteral("f%1.txt").arg(i));
        state->setPendingAttachments(files);
        state->setPendingContacts(shared.mid(0, contacts));
        const int before = int(state->messages().size());

        test::runTask(state->send());
        test::settleRequests(m_server);
        const QList<QJsonObject> posts = sent("POST", test::messagesPath(test::kEmilyChat));
        if (keys.isEmpty()) {
            QVERIFY(posts.isEmpty());
            QCOMPARE(state->composer().text, text);
            return;
        }
        QCOMPARE(posts.size(), 1);
        const QString bodyText = posts[0].value("body_text").toString();
        QCOMPARE(keyOrder(bodyText), keys);
        const QJsonObject json = posts[0].value("body").toObject();
        QCOMPARE(json.value("body").toString(), body);
        if (reply)
            QCOMPARE(asInt(json.value("reply_to_id")), chatRecordId(answered));
        QCOMPARE(json.value("attachments").toArray().size(), attachments);
        if (attachments)
            QCOMPARE(json.value("attachments").toArray().at(0).toObject(), *files[0]);
        if (contacts == 2)
            QCOMPARE(json.value("contact_ids").toArray(), (QJsonArray{chatRecordId(shared[0]), chatRecordId(shared[1])}));
        // Accepted: the composer is plain and empty again, and the reload shows the message.
        QCOMPARE(state->composer().text, QString());
        QVERIFY(!state->replyTo());
        QVERIFY(state->pendingAttachments().isEmpty());
        QVERIFY(state->pendingContacts().isEmpty());
        QVERIFY(!state->sending());
        // Shown by the reload after it (or by the one the socket's event asked for meanwhile).
        QTRY_COMPARE(state->messages().size(), before + 1);
    }

    void secondSendWhileOneRunsIsIgnored()
    {
        auto state = started();
        control("delay-next", {{"ms", 400}, {"path", test::messagesPath(test::kEmilyChat)}});
        state->setComposer({"Once", 4, 4});
        spawn(state->send());
        QVERIFY(state->sending());
        test::runTask(state->send());
        QTRY_VERIFY(!state->sending());
        QCOMPARE(sent("POST", test::messagesPath(test::kEmilyChat)).size(), 1);
    }

    // A chip pressed twice before the first toggle is answered would take the reaction back.
    void reactionPressedAgainWhileItRunsIsSentOnce()
    {
        auto state = started(test::kIvanChat);
        const ChatRecord theirs = othersMessage(*state);
        QVERIFY(theirs);
        const QString react = "/team-chat/messages/" + QString::number(chatRecordId(theirs)) + "/react";
        control("delay-next", {{"ms", 400}, {"path", react}});
        const QString heart = QString::fromUtf8("\u2764\uFE0F");
        QCoro::Task<> first = state->toggleReaction(theirs, heart);
        QCoro::Task<> second = state->toggleReaction(theirs, heart);
        QVERIFY2(second.isReady(), "the second press ends at once");
        test::runTask(std::move(first));
        QCOMPARE(sent("POST", react).size(), 1);
    }

    // A refused send keeps what the user prepared, and tells why.
    void failedSendKeepsEverything()
    {
        auto state = started();
        const ChatRecord answered = othersMessage(*state);
        const QList<ChatRecord> shared = twoContacts();
        control("fail-next", {{"status", 500}, {"path", test::messagesPath(test::kEmilyChat)},
                              {"body", QJsonObject{{"success", false}, {"error", "Chat is down"}}}});
        state->setComposer({"Keep me", 7, 7});
        state->setReplyTo(answered);
        state->setPendingAttachments({attachmentRecord("a.txt")});
        state->setPendingContacts(shared);
        QSignalSpy messages(state.get(), &TeamChatState::message);
        test::runTask(state->send());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Chat is down"));
        QCOMPARE(state->composer().text, QStringLiteral("Keep me"));
        QCOMPARE(state->replyTo(), answered);
        QCOMPARE(state->pendingAttachments().size(), 1);
        QCOMPARE(state->pendingContacts(), ChatRecords(shared));
        QVERIFY(!state->sending());
    }

    // "edit" fills the composer (a typing notice goes out); saving sends only the text, also an
    // emptied one, and keeps what waits for the next message.
    void editSendsTheTextAndKeepsPending_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("changed") << "Fixed text";
        QTest::newRow("emptied") << "";
    }
    void editSendsTheTextAndKeepsPending()
    {
        QFETCH(QString, typed);
        auto state = started(test::kIvanChat);
        const ChatRecord mine = ownMessage(*state);
        QVERIFY(mine);
        state->setPendingAttachments({attachmentRecord("later.txt")});
        test::runTask(state->applyMenuChoice(mine, "edit"));
        QCOMPARE(state->editing(), mine);
        QCOMPARE(state->composer().text, asString(mine->value("body")));
        QCOMPARE(m_notices, (QList<QPair<qint64, bool>>{{test::kIvanChat, true}}));
        state->setComposer({typed, int(typed.size()), int(typed.size())});
        test::runTask(state->send());
        const QString path = "/team-chat/messages/" + QString::number(chatRecordId(mine));
        const QList<QJsonObject> puts = sent("PUT", path);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].value("body").toObject(), (QJsonObject{{"body", typed}}));
        QVERIFY(sent("POST", test::messagesPath(test::kIvanChat)).isEmpty());
        QVERIFY(!state->editing());
        QCOMPARE(state->composer().text, QString());
        QCOMPARE(state->pendingAttachments().size(), 1);
    }

    void editSavedWhileTypingOn_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("left");
        QTest::newRow("with a draft") << "Draft" << "Draft and more";
        QTest::newRow("no draft") << "" << " and more";
    }
    // Typed on while an edit is saved: the edit sends its text, and the composer holds again the
    // draft from before the edit, with what was typed after the edited text.
    void editSavedWhileTypingOn()
    {
        QFETCH(QString, draft);
        QFETCH(QString, left);
        auto state = started(test::kIvanChat);
        const ChatRecord mine = ownMessage(*state);
        QVERIFY(mine);
        state->setComposer({draft, int(draft.size()), int(draft.size())});
        test::runTask(state->applyMenuChoice(mine, "edit"));
        state->setComposer({"Fixed", 5, 5});
        const QString path = "/team-chat/messages/" + QString::number(chatRecordId(mine));
        control("delay-next", {{"hold", true}, {"method", "PUT"}, {"path", path}});
        spawn(state->send());
        QTRY_COMPARE(control("queued").value("data").toObject().value("held").toInt(), 1);
        state->setComposer({"Fixed and more", 14, 14});
        control("release");
        QTRY_VERIFY(!state->sending());
        const QList<QJsonObject> puts = sent("PUT", path);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].value("body").toObject(), (QJsonObject{{"body", "Fixed"}}));
        QVERIFY(!state->editing());
        QCOMPARE(state->composer().text, left);
        QCOMPARE(state->composer().selectionEnd, int(left.size()));
    }

    // What the user does while a send runs stays for the next message: text typed after the sent
    // text, a file, a contact, a new reply target. Only what went leaves the composer, also when
    // another conversation was opened meanwhile; a rewritten text stays whole.
    void typingDuringASend_data()
    {
        QTest::addColumn<bool>("switchOver");
        QTest::addColumn<QString>("typed");  // the composer's text once the user is done
        QTest::addColumn<bool>("addMore");   // a file, a contact and a reply target added
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing done") << false << "Hello" << false << "";
        QTest::newRow("typed on, more added") << false << "Hello, and more" << true << ", and more";
        QTest::newRow("rewritten") << false << "Goodbye" << false << "Goodbye";
        QTest::newRow("typed on in another conversation") << true << "Hello again" << true << " again";
    }
    void typingDuringASend()
    {
        QFETCH(bool, switchOver);
        QFETCH(QString, typed);
        QFETCH(bool, addMore);
        QFETCH(QString, left);
        auto state = started();
        const ChatRecord answered = othersMessage(*state);
        const QList<ChatRecord> shared = twoContacts();
        QCOMPARE(shared.size(), 2);
        const ChatRecord file = attachmentRecord("sent.txt");
        state->setComposer({"Hello", 5, 5});
        state->setReplyTo(answered);
        state->setPendingAttachments({file});
        state->setPendingContacts({shared[0]});
        control("delay-next", {{"ms", 900}, {"path", test::messagesPath(test::kEmilyChat)}});
        spawn(state->send());
        QVERIFY(state->sending());
        if (switchOver) {
            state->select(test::conversationOf(*state, test::kIvanChat));
            QTRY_VERIFY(!state->messages().isEmpty());
        }
        state->setComposer({typed, int(typed.size()), int(typed.size())});
        const ChatRecord later = attachmentRecord("later.txt");
        ChatRecord nextReply;
        for (const ChatRecord& message : state->messages())
            if (addMore && message != answered && !nextReply)
                nextReply = message;
        QCOMPARE(bool(nextReply), addMore);
        if (addMore) {
            state->setPendingAttachments(state->pendingAttachments() + ChatRecords{later});
            state->setPendingContacts(state->pendingContacts() + ChatRecords{shared[1]});
            state->setReplyTo(nextReply);
        }
        QVERIFY(state->sending());
        QTRY_VERIFY(!state->sending());

        const QList<QJsonObject> posts = sent("POST", test::messagesPath(test::kEmilyChat));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts[0].value("body").toObject();
        QCOMPARE(body.value("body").toString(), QString("Hello"));
        QCOMPARE(asInt(body.value("reply_to_id")), chatRecordId(answered));
        QCOMPARE(body.value("attachments").toArray(), QJsonArray{*file});
        QCOMPARE(body.value("contact_ids").toArray(), QJsonArray{chatRecordId(shared[0])});
        QCOMPARE(state->composer().text, left);
        if (!left.isEmpty())
            QCOMPARE(state->composer().selectionEnd, int(left.size()));
        QCOMPARE(state->pendingAttachments(), addMore ? ChatRecords{later} : ChatRecords{});
        QCOMPARE(state->pendingContacts(), addMore ? ChatRecords{shared[1]} : ChatRecords{});
        QCOMPARE(state->replyTo(), nextReply);
        QCOMPARE(chatRecordId(state->activeConversation()), switchOver ? test::kIvanChat : test::kEmilyChat);
    }

    // Closing the banner: a reply's target goes and its text stays; an edit, closed, saved or left
    // for another conversation (or none), gives the composer back what it held before it began.
    void closingTheBanner_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("draft");
        QTest::newRow("reply") << "reply" << "Draft";
        QTest::newRow("edit closed") << "edit" << "Draft";
        QTest::newRow("edit closed, no draft") << "edit" << "";
        QTest::newRow("edit saved") << "save" << "Draft";
        QTest::newRow("edit, other conversation") << "switch" << "Draft";
        QTest::newRow("edit, conversation closed") << "close" << "Draft";
    }
    void closingTheBanner()
    {
        QFETCH(QString, mode);
        QFETCH(QString, draft);
        auto state = started(test::kIvanChat);
        const ChatRecord target = mode == "reply" ? othersMessage(*state) : ownMessage(*state);
        QVERIFY(target);
        state->setComposer({draft, int(draft.size()), int(draft.size())});
        test::runTask(state->applyMenuChoice(target, mode == "reply" ? "reply" : "edit"));
        QCOMPARE(state->composer().text, mode == "reply" ? draft : asString(target->value("body")));
        if (mode == "save") {
            state->setComposer({"Fixed", 5, 5});
            test::runTask(state->send());
            QCOMPARE(sent("PUT", "/team-chat/messages/" + QString::number(chatRecordId(target))).size(), 1);
        } else if (mode == "switch") {
            state->select(test::conversationOf(*state, test::kEmilyChat));
        } else if (mode == "close") {
            state->closeConversation();
        } else {
            state->cancelCompose();
        }
        QVERIFY(!state->replyTo());
        QVERIFY(!state->editing());
        QCOMPARE(state->composer().text, draft);
    }

    // One "typing" at the first change, "stopped" 2500 ms after the last, or at once on a send.
    void typingNotices()
    {
        auto state = started();
        const qint64 c = test::kEmilyChat;
        using Notices = QList<QPair<qint64, bool>>;
        state->setComposer({"H", 1, 1});
        state->setComposer({"He", 2, 2});
        QCOMPARE(m_notices, (Notices{{c, true}}));
        m_clock->advance(2000);
        state->setComposer({"Hey", 3, 3});
        m_clock->advance(2499);
        QCOMPARE(m_notices, (Notices{{c, true}}));
        m_clock->advance(1);
        QCOMPARE(m_notices, (Notices{{c, true}, {c, false}}));
        QVERIFY(!state->typingSent());

        state->setComposer({"Hey!", 4, 4});
        QCOMPARE(m_notices.size(), 3);
        spawn(state->send());
        // At once, before the message goes out; the clearing after it starts one more wait.
        QCOMPARE(m_notices, (Notices{{c, true}, {c, false}, {c, true}, {c, false}}));
        QTRY_VERIFY(!state->sending());
        m_clock->advance(TeamChatState::kTypingStopMs);
        QCOMPARE(m_notices.size(), 5);
        QCOMPARE(m_notices.last(), qMakePair(c, false));
    }

    // Live, the notices reach the stand-in's socket with the conversation and the flag.
    void typingReachesTheServer()
    {
        auto state = started(test::kEmilyChat, true);
        QTRY_VERIFY(TeamChatSocket::instance().connected());
        state->setComposer({"Hi", 2, 2});
        m_clock->advance(TeamChatState::kTypingStopMs);
        QList<QJsonObject> typing;
        QTRY_VERIFY([&] {
            typing.clear();
            for (const QJsonValue& entry : control("socket-received").value("data").toArray())
                if (entry.toObject().value("event") == "typing")
                    typing << entry.toObject().value("data").toObject();
            return typing.size() == 2;
        }());
        QCOMPARE(typing[0], (QJsonObject{{"conversation_id", test::kEmilyChat}, {"is_typing", true}}));
        QCOMPARE(typing[1], (QJsonObject{{"conversation_id", test::kEmilyChat}, {"is_typing", false}}));
    }

    // A refused file stops its batch: the files before it stay attached, the rest are not sent.
    void refusedUploadStopsItsBatch()
    {
        auto state = started();
        QTemporaryDir dir;
        fileDialogs()->nextOpen = {writeFile(dir, "notes.txt", QByteArray(10, 'x')), QString(),
                                   writeFile(dir, "huge.pdf", QByteArray(10 * 1024 * 1024 + 1, 'x')),
                                   writeFile(dir, "never.txt", "never")};
        QSignalSpy messages(state.get(), &TeamChatState::message);
        QSignalSpy compose(state.get(), &TeamChatState::composeChanged);
        spawn(state->attachFiles());
        QTRY_VERIFY(state->uploading());
        // Over 10 MB go to the stand-in before it refuses them, which a busy machine takes its
        // time over; the wait ends as soon as the batch does.
        QTRY_VERIFY_WITH_TIMEOUT(!state->uploading(), 30000);
        QCOMPARE(sent("POST", "/team-chat/upload").size(), 2);
        QCOMPARE(state->pendingAttachments().size(), 1);
        const QJsonObject& attached = *state->pendingAttachments()[0];
        QCOMPARE(attached.value("name").toString(), QStringLiteral("notes.txt"));
        QCOMPARE(attached.value("kind").toString(), QStringLiteral("file"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("The file is larger than 10 MB"));
        // A cancelled dialog uploads nothing.
        fileDialogs()->nextOpen = {};
        test::runTask(state->attachFiles());
        QCOMPARE(sent("POST", "/team-chat/upload").size(), 2);
    }

    // A pasted image going up while a batch runs keeps "uploading" until both have ended.
    void pasteDuringABatch()
    {
        auto state = started();
        QTemporaryDir dir;
        fileDialogs()->nextOpen = {writeFile(dir, "slow.txt", "slow")};
        clipboardImages()->image = QByteArray("\x89PNG\r\n\x1a\n-pixels", 14);
        control("delay-next", {{"ms", 800}, {"path", "/team-chat/upload"}});
        spawn(state->attachFiles());
        QTRY_COMPARE(sent("POST", "/team-chat/upload").size(), 1);
        test::runTask(state->pasteImage());
        QCOMPARE(state->pendingAttachments().size(), 1);
        QVERIFY(QRegularExpression("^screenshot-\\d+\\.png$").match(state->pendingAttachments()[0]->value("name").toString()).hasMatch());
        QCOMPARE(state->pendingAttachments()[0]->value("kind").toString(), QStringLiteral("image"));
        QVERIFY(state->uploading());
        QTRY_VERIFY(!state->uploading());
        QCOMPARE(state->pendingAttachments().size(), 2);
    }

    // An image on the clipboard goes up and no text goes in; without one the text replaces the
    // selection.
    void pasteImageOrText_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::newRow("image") << true << 1 << 3 << "abcd" << 3;
        QTest::newRow("text over a selection") << false << 1 << 3 << "aXYZd" << 4;
        QTest::newRow("text without a caret") << false << -1 << -1 << "abcdXYZ" << 7;
    }
    void pasteImageOrText()
    {
        QFETCH(bool, image);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        auto state = started();
        clipboardText()->text = QStringLiteral("XYZ");
        if (image)
            clipboardImages()->image = QByteArray("\x89PNG-bytes", 10);
        state->setComposer({"abcd", from, to});
        test::runTask(state->pasteImage());
        test::settleRequests(m_server);
        QCOMPARE(state->composer().text, after);
        if (!image)
            QCOMPARE(state->composer().selectionEnd, cursor);
        QCOMPARE(sent("POST", "/team-chat/upload").size(), image ? 1 : 0);
        QCOMPARE(state->pendingAttachments().size(), image ? 1 : 0);
    }

    // The menu's choices: a reaction with the heart's variation selector, reply, delete at once;
    // a deleted message has no menu.
    void menuChoices()
    {
        auto state = started(test::kIvanChat);
        int asked = 0;
        bool askedOwn = false;
        std::optional<QString> next = QStringLiteral("react:") + QString::fromUtf8("\u2764\uFE0F");
        TeamChatPrompts prompts;
        prompts.messageMenu = [&](ChatRecord, bool own) {
            ++asked;
            askedOwn = own;
            return answerWith(next);
        };
        state->setPrompts(std::move(prompts));
        const ChatRecord theirs = othersMessage(*state);
        const ChatRecord mine = ownMessage(*state);
        QVERIFY(theirs && mine);

        test::runTask(state->messageMenu(theirs));
        QCOMPARE(askedOwn, false);
        const QString react = "/team-chat/messages/" + QString::number(chatRecordId(theirs)) + "/react";
        QTRY_COMPARE(sent("POST", react).size(), 1);
        const QString emoji = sent("POST", react)[0].value("body").toObject().value("emoji").toString();
        QCOMPARE(emoji, QString::fromUtf8("\u2764\uFE0F"));
        QCOMPARE(emoji.size(), 2);

        next = QStringLiteral("reply");
        test::runTask(state->messageMenu(theirs));
        QCOMPARE(state->replyTo(), theirs);

        next = QStringLiteral("delete");
        test::runTask(state->messageMenu(mine));
        QCOMPARE(askedOwn, true);
        QCOMPARE(sent("DELETE", "/team-chat/messages/" + QString::number(chatRecordId(mine))).size(), 1);
        // The silent reload after it shows the message deleted.
        const qint64 deletedId = chatRecordId(mine);
        QTRY_VERIFY(std::any_of(state->messages().begin(), state->messages().end(), [&](const ChatRecord& m) {
            return chatRecordId(m) == deletedId && asBool(m->value("is_deleted"));
        }));

        next.reset();  // closed without a choice
        const int before = int(test::requestLog(m_server).size());
        test::runTask(state->messageMenu(theirs));
        test::settleRequests(m_server);
        QCOMPARE(int(test::requestLog(m_server).size()), before + 1);  // the ping alone

        const int menus = asked;
        const ChatRecord deleted = makeChatRecord({{"id", 1}, {"sender_id", 1}, {"is_deleted", true}});
        test::runTask(state->messageMenu(deleted));
        QCOMPARE(asked, menus);
    }

    // A direct conversation opens and shows the chats tab; a refusal leaves the tab as it was.
    void startDirectConversation_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("opens") << false;
        QTest::newRow("refused") << true;
    }
    void startDirectConversation()
    {
        QFETCH(bool, refused);
        auto state = started(0);
        state->setTab(1);
        if (refused)
            control("fail-next", {{"status", 500}, {"path", "/team-chat/conversations"},
                                  {"body", QJsonObject{{"success", false}, {"error", "No new chats now"}}}});
        QSignalSpy messages(state.get(), &TeamChatState::message);
        test::runTask(state->startDm(804));
        const QList<QJsonObject> posts = sent("POST", "/team-chat/conversations");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].value("body_text").toString(), QStringLiteral(R"({"type":"dm","user_ids":[804]})"));
        if (refused) {
            QCOMPARE(state->tab(), 1);
            QVERIFY(!state->activeConversation());
            QCOMPARE(messages.size(), 1);
            return;
        }
        QCOMPARE(state->tab(), 0);
        QVERIFY(state->activeConversation());
        QCOMPARE(chatConversationTitle(*state->activeConversation()), QStringLiteral("James Walker"));
        // The list's own record, not a copy of the answer.
        QCOMPARE(state->activeConversation(), test::conversationOf(*state, chatRecordId(state->activeConversation())));
    }

    // "New chat" picks a colleague; "New group chat" sends the trimmed name and the ticks in their
    // order, and nothing when nobody is ticked.
    void newDmAndGroup()
    {
        auto state = started(0);
        std::optional<qint64> colleague = 801;
        std::optional<NewChatGroup> group = NewChatGroup{QStringLiteral("  Night shift "), {803, 801}};
        TeamChatPrompts prompts;
        prompts.pickColleague = [&](ChatRecords) { return answerWith(colleague); };
        prompts.newGroup = [&](ChatRecords) { return answerWith(group); };
        state->setPrompts(std::move(prompts));

        test::runTask(state->newDm());
        QCOMPARE(chatRecordId(state->activeConversation()), test::kIvanChat);

        test::runTask(state->newGroup());
        QList<QJsonObject> posts = sent("POST", "/team-chat/conversations");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[1].value("body_text").toString(), QStringLiteral(R"({"type":"group","name":"Night shift","user_ids":[803,801]})"));
        QCOMPARE(chatConversationTitle(*state->activeConversation()), QStringLiteral("Night shift"));

        group = NewChatGroup{QStringLiteral("Named, nobody ticked"), {}};
        test::runTask(state->newGroup());
        colleague.reset();
        test::runTask(state->newDm());
        test::settleRequests(m_server);
        QCOMPARE(sent("POST", "/team-chat/conversations").size(), 2);
    }

    // End to end: a file and a shared contact sent here reach the colleague through the server.
    void fileAndContactReachTheColleague()
    {
        auto state = started();
        QTemporaryDir dir;
        fileDialogs()->nextOpen = {writeFile(dir, "agenda.txt", "1. Newsletter\n")};
        test::runTask(state->attachFiles());
        QCOMPARE(state->pendingAttachments().size(), 1);
        const QList<ChatRecord> shared = twoContacts();
        state->setPendingContacts({shared[0]});
        state->setComposer({"For tomorrow", 12, 12});
        test::runTask(state->send());

        const QString emily = test::tokenOf(m_server, QStringLiteral("emily"));
        const QJsonObject page = m_server.getJson("/api/v1" + test::messagesPath(test::kEmilyChat), emily);
        const QJsonObject last = page.value("data").toArray().last().toObject();
        QCOMPARE(last.value("body").toString(), QStringLiteral("For tomorrow"));
        QCOMPARE(asInt(last.value("sender_id")), TeamChatState::ownUserId());
        const QJsonObject attachment = last.value("attachments").toArray().at(0).toObject();
        QCOMPARE(attachment.value("name").toString(), QStringLiteral("agenda.txt"));
        QCOMPARE(attachment.value("kind").toString(), QStringLiteral("file"));
        const QJsonObject share = last.value("shares").toArray().at(0).toObject();
        QCOMPARE(asInt(share.value("contact_id")), chatRecordId(shared[0]));
        QCOMPARE(share.value("snapshot_name").toString(), chatContactName(*shared[0]));
    }
};

QTEST_MAIN(TeamChatComposeTest)
#include "test_team_chat_compose.moc"
