// The assistant's conversation against the stand-in: what a message sends (the window of its
// history, the second round, the ready files), the confirm words, the pending batch, answers that
// arrive after the conversation moved on, saved conversations and attachments.

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/assistant/ai_chat_overlay_state.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>

using namespace orvo;

namespace {

// The path as the server's log records it, prefix included; planted answers and delays below name
// only its tail.
const QString kChat = QStringLiteral("/api/chat/message");
const QString kFirst = QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c01");     // tags, over 60 characters
const QString kNotes = QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c02");     // answers with notes
const QString kOnlyNotes = QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c03");
const QString kManagers = QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c11");

// Folds speaker and text into one line per message, so a single list comparison covers order,
// speaker and wording.
QStringList texts(const QList<AiChatMessage>& messages)
{
    QStringList out;
    for (const AiChatMessage& m : messages)
        out << (m.isUser ? QStringLiteral("me: ") : QStringLiteral("ai: ")) + m.text;
    return out;
}

QString roleOf(const QJsonValue& entry)
{
    return entry.toObject().value(QStringLiteral("role")).toString();
}

// Reads the first part only. A missing entry or part gives empty text instead of failing, so where
// an empty reply is expected the entry's role has to be checked as well.
QString textOf(const QJsonValue& entry)
{
    return entry.toObject().value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("text")).toString();
}

// What the conversation looks like, to compare before and after a late answer.
struct Snapshot {
    QStringList messages;
    qsizetype history = 0;
    std::optional<QString> session;
    bool busy = false;
    qsizetype files = 0;

    // Compares every member, and so takes in a field added later; snapshot() has to fill that
    // field too, or both sides only compare its default.
    bool operator==(const Snapshot&) const = default;
};

// The values are matched to the fields by position. The history and file counts have the same
// type, so swapping them would still compile.
Snapshot snapshot(const AiChatOverlayState& state)
{
    return {texts(state.messages()), state.history().size(), state.sessionUuid(), state.isBusy(), state.files().size()};
}

}  // namespace

// Each test plays the window: it types, loads or closes through m_state and then reads the state,
// the server's log or both. Simple exchanges run to their end inside say(); tests about timing
// delay a request, hold the unfinished task, change the conversation and only then let the task
// finish.
class AiChatConversationTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Built anew for every data row in init() and destroyed in cleanup(), so no message, batch or
    // file chip carries over.
    std::unique_ptr<AiChatOverlayState> m_state;

    // Returns only when the whole exchange is over, a second round included. Tests that must act
    // while an answer is on its way call setInput() and send() themselves.
    void say(const QString& text)
    {
        m_state->setInput(text);
        test::runTask(m_state->send());
    }

    // One body per chat request in the order of the log; a second round counts as a request of its
    // own.
    QList<QJsonObject> chatBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonObject& entry : test::requestsTo(m_server, kChat))
            bodies << entry.value(QStringLiteral("body")).toObject();
        return bodies;
    }

    // Has to be called before the request it is meant for, since it holds back the next answer for
    // that path.
    void delayNext(const QString& path, int ms)
    {
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), ms}, {QStringLiteral("path"), path}});
    }

    // The cast is unchecked. It holds as long as the fixture has registered its fake dialogs; with
    // an unrelated type there it would be undefined behaviour.
    test::FakeFileDialogs* fileDialogs()
    {
        return static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("assistant-reset"));
        m_state = std::make_unique<AiChatOverlayState>();
        m_state->openChat();
    }

    // Runs after a failed test as well, so a state left in the middle of an exchange is gone
    // before the next reset.
    void cleanup() { m_state.reset(); }

    // Of 11 entries (user first and last) the last 10 less their leading model entry go; of 12
    // whose third is a user entry, the last 10; of model entries alone, none.
    void historyWindow()
    {
        // Each question gives two history entries, its own and the answer's, so after five there
        // are 10, and the sixth makes 11 before it is sent.
        for (int i = 1; i <= 6; ++i)
            say(QStringLiteral("question %1").arg(i));
        const QList<QJsonObject> bodies = chatBodies();
        QCOMPARE(bodies.size(), 6);
        const QJsonArray sixth = bodies.last().value(QStringLiteral("history")).toArray();
        // Of entries 2 to 11 the first is the answer to question 1. A window must open with a user
        // entry, so that one is dropped and 9 remain, from question 2 on.
        QCOMPARE(sixth.size(), 9);
        QCOMPARE(roleOf(sixth.first()), QStringLiteral("user"));
        QCOMPARE(textOf(sixth.first()), QStringLiteral("question 2"));
        // The message being sent ends the history and is repeated as "message".
        QCOMPARE(textOf(sixth.last()), QStringLiteral("question 6"));
        QCOMPARE(bodies.last().value(QStringLiteral("message")).toString(), QStringLiteral("question 6"));
        QCOMPARE(bodies.first().value(QStringLiteral("history")).toArray().size(), 1);

        QCOMPARE(m_state->history().size(), 12);
        // With the sixth answer in, entries 3 to 12 begin with question 2, so nothing is dropped
        // this time.
        const QJsonArray window = m_state->safeHistory();
        QCOMPARE(window.size(), 10);
        QCOMPARE(textOf(window.first()), QStringLiteral("question 2"));
        QCOMPARE(m_state->history().size(), 12);  // never shortened itself

        // Both roles, "model" and "assistant", must count as the assistant's. There is no user
        // entry to open the window, so everything is dropped.
        const QJsonObject onlyModel{
            {QStringLiteral("success"), true},
            {QStringLiteral("messages"), QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("model")}, {QStringLiteral("message"), QStringLiteral("a")}},
                                                    QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("message"), QStringLiteral("b")}}}}};
        test::plantAnswer(m_server, QStringLiteral("/chat/sessions/planted/messages"), onlyModel);
        test::runTask(m_state->loadSession(QStringLiteral("planted")));
        QCOMPARE(m_state->history().size(), 2);
        QVERIFY(m_state->safeHistory().isEmpty());
    }

    // A first answer without a reply asks for a second round, which sends the needs back with
    // the conversation id the first answer named.
    void secondRound()
    {
        // The server answers this text with a need for the customers instead of a reply, which
        // sets off the second request.
        say(QStringLiteral("Show my customers"));
        const QList<QJsonObject> bodies = chatBodies();
        QCOMPARE(bodies.size(), 2);
        const QJsonObject& first = bodies.at(0);
        const QJsonObject& second = bodies.at(1);
        // isNull() is false for a missing key, so the first request has to name session_uuid with
        // an explicit null; "round", in contrast, must be absent.
        QVERIFY(first.value(QStringLiteral("session_uuid")).isNull());
        QVERIFY(!first.contains(QStringLiteral("round")));
        QCOMPARE(first.value(QStringLiteral("attach")).toArray(), QJsonArray());
        QCOMPARE(second.value(QStringLiteral("round")).toInt(), 2);
        QCOMPARE(second.value(QStringLiteral("attach")).toArray().size(), 1);
        QCOMPARE(second.value(QStringLiteral("attach")).toArray().at(0).toObject().value(QStringLiteral("type")).toString(),
                 QStringLiteral("customers"));
        QVERIFY(m_state->sessionUuid());
        QCOMPARE(second.value(QStringLiteral("session_uuid")).toString(), *m_state->sessionUuid());
        QCOMPARE(second.value(QStringLiteral("message")), first.value(QStringLiteral("message")));
        QVERIFY(m_state->messages().last().text.contains(QStringLiteral("<table>")));
        QVERIFY(!m_state->isBusy());

        // The keys go in their fixed order, "round" between "attach" and "session_uuid".
        const QList<QJsonObject> log = test::requestsTo(m_server, kChat);
        // Works on the raw text, because a parsed QJsonObject sorts its keys and the order sent
        // would be lost. Gives one position per key, -1 for a key not found.
        const auto keyOrder = [](const QJsonObject& entry) {
            const QString text = entry.value(QStringLiteral("body_text")).toString();
            QList<qsizetype> at;
            for (const char* key : {"\"message\"", "\"history\"", "\"attach\"", "\"round\"", "\"session_uuid\"", "\"files\""})
                at << text.indexOf(QLatin1String(key));
            return at;
        };
        const QList<qsizetype> firstOrder = keyOrder(log.at(0));
        QCOMPARE(firstOrder.at(3), qsizetype(-1));
        const QList<qsizetype> secondOrder = keyOrder(log.at(1));
        QVERIFY(std::is_sorted(secondOrder.begin(), secondOrder.end()));
        // Since the list is sorted, a missing key's -1 would stand first; this single check
        // therefore proves that all six keys are there.
        QVERIFY(secondOrder.first() >= 0);
    }

    // However the second answer looks, there is no third request: without a reply it shows an
    // empty message and adds an empty model entry.
    void neverAThirdRequest()
    {
        // No reply and one need: this asks for a second round. The answer planted after it has
        // neither reply nor needs, and its id is a number; the two are used up in that order.
        const QJsonObject noReply{{QStringLiteral("success"), true}, {QStringLiteral("reply"), QJsonValue::Null},
                                  {QStringLiteral("needs"), QJsonArray{QJsonObject{{QStringLiteral("x"), 1}}}}};
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), noReply);
        test::plantAnswer(m_server, QStringLiteral("/chat/message"),
                          {{QStringLiteral("success"), true}, {QStringLiteral("session_uuid"), 42}});
        say(QStringLiteral("Hello"));
        QCOMPARE(chatBodies().size(), 2);
        // The need names no kind of data, yet it is still answered with one entry rather than
        // dropped.
        QCOMPARE(chatBodies().at(1).value(QStringLiteral("attach")).toArray().size(), 1);
        // The numeric id 42 is kept as text.
        QCOMPARE(m_state->sessionUuid(), std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(texts(m_state->messages()).last(), QStringLiteral("ai: "));
        QCOMPARE(roleOf(m_state->history().last()), QStringLiteral("model"));
        QCOMPARE(textOf(m_state->history().last()), QString());
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // Counts what the assistant adds: 1 is the failure text alone, 2 is the reply followed by
        // the failure text.
        QTest::addColumn<int>("assistantMessages");
        QTest::newRow("refused with a text")
            << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Quota used up")}} << 429
            << "Quota used up" << 1;
        // An empty error text counts as none and gives way to the general sentence.
        QTest::newRow("refused without a text")
            << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QString()}} << 500
            << "An error occurred. Please try again." << 1;
        // The batch is read before the reply is shown, so "r" never appears in the conversation.
        QTest::newRow("a batch that is no map fails before the reply")
            << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("reply"), QStringLiteral("r")},
                           {QStringLiteral("pending_changes"), QStringLiteral("x")}}
            << 200 << "An error occurred. Please try again." << 1;
        // The results are read after the reply is shown, so "r" stays and the failure follows it.
        QTest::newRow("results that are no list fail after the reply")
            << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("reply"), QStringLiteral("r")},
                           {QStringLiteral("action_results"), QJsonObject()}}
            << 200 << "An error occurred. Please try again." << 2;
    }

    // A failure is said in the conversation; the user's message and entry stay, no model entry
    // is added unless the reply was shown, and the conversation id is kept.
    void failures()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(int, assistantMessages);
        // A successful exchange comes first, so there is an id to keep and there are two history
        // entries to count from.
        say(QStringLiteral("first"));
        const std::optional<QString> id = m_state->sessionUuid();
        QVERIFY(id);
        const qsizetype before = m_state->messages().size();
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), answer, status);
        say(QStringLiteral("second"));
        QCOMPARE(m_state->messages().size(), before + 1 + assistantMessages);
        QCOMPARE(m_state->messages().at(before).text, QStringLiteral("second"));
        QCOMPARE(m_state->messages().last().text, shown);
        // Two entries from the first exchange, one for "second", and one more only if the reply
        // was shown: 3 for the first three rows, 4 for the last.
        QCOMPARE(m_state->history().size(), 2 + 1 + (assistantMessages - 1));
        QCOMPARE(m_state->sessionUuid(), id);
        QVERIFY(!m_state->isBusy());
    }

    void confirmWords_data()
    {
        QTest::addColumn<bool>("withBatch");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("applies");
        // Surrounding blanks and capitals do not matter: " OK " counts as ok.
        QTest::newRow("OK in capitals with blanks") << true << " OK " << true;
        QTest::newRow("Yes with a capital") << true << "Yes" << true;
        QTest::newRow("Armenian yes") << true << "Այո" << true;
        // Only the whole text counts; a confirm word at its start is not enough.
        QTest::newRow("yes please") << true << "yes please" << false;
        QTest::newRow("ok without a batch") << false << "ok" << false;
    }

    // A confirm word alone applies the pending batch instead of being sent; anything else is an
    // ordinary message and leaves the batch pending.
    void confirmWords()
    {
        QFETCH(bool, withBatch);
        QFETCH(QString, typed);
        QFETCH(bool, applies);
        if (withBatch) {
            // The server answers this with a batch of six items, all selected from the start.
            say(QStringLiteral("Please add the new customer"));
            QVERIFY(m_state->pending());
            QCOMPARE(m_state->selected().size(), 6);
            QVERIFY(m_state->messages().last().pendingChanges);
        }
        // Taken before typing, because applying clears the pending batch. A variant keeps the id's
        // own type, number or text.
        const QVariant batch = m_state->pending() ? m_state->pending()->value(QStringLiteral("batch_id")).toVariant() : QVariant();
        const qsizetype sentBefore = chatBodies().size();
        say(typed);
        const QList<QJsonObject> executed = test::requestsTo(m_server, QStringLiteral("/api/chat/execute-batch"));
        // Either way the typed text is shown, trimmed, followed by one more message: the results
        // or the answer.
        QCOMPARE(m_state->messages().at(m_state->messages().size() - 2).text, typed.trimmed());
        if (applies) {
            QCOMPARE(chatBodies().size(), sentBefore);
            QCOMPARE(executed.size(), 1);
            const QJsonObject body = executed.first().value(QStringLiteral("body")).toObject();
            // The selection is a QSet, which has no order, yet the indexes must go out ascending.
            QCOMPARE(body.value(QStringLiteral("selected_indices")).toArray(), (QJsonArray{0, 1, 2, 3, 4, 5}));
            QCOMPARE(body.value(QStringLiteral("batch_id")).toVariant(), batch);
            // Every item with parameters sends them, under its index as text.
            QCOMPARE(body.value(QStringLiteral("params_overrides")).toObject().keys(),
                     (QStringList{"0", "1", "2", "3", "4"}));
            QVERIFY(!m_state->pending());
            const std::optional<QJsonArray> results = m_state->messages().last().execResults;
            QVERIFY(results);
            QCOMPARE(results->size(), 6);
            // Results without a description take their item's.
            QCOMPARE(results->at(0).toObject().value(QStringLiteral("description")).toString(),
                     QStringLiteral("New customer: Lilit Sargsyan +37499112233"));
            // The outcome enters the history as text after the typed word, so the window of the
            // next message carries both.
            QCOMPARE(textOf(m_state->history().last()), QStringLiteral("Applied changes (6 succeeded)"));
            QCOMPARE(textOf(m_state->history().at(m_state->history().size() - 2)), typed.trimmed());
        } else {
            QCOMPARE(chatBodies().size(), sentBefore + 1);
            QCOMPARE(chatBodies().last().value(QStringLiteral("message")).toString(), typed.trimmed());
            QVERIFY(executed.isEmpty());
            // Without a batch "ok" must not bring one about, and with one "yes please" must not
            // clear it.
            QCOMPARE(bool(m_state->pending()), withBatch);
            if (withBatch)
                QCOMPARE(m_state->pending()->value(QStringLiteral("batch_id")).toVariant(), batch);
        }
        QVERIFY(!m_state->isBusy());
    }

    void itemIndexes_data()
    {
        QTest::addColumn<QJsonValue>("index");
        QTest::addColumn<int>("read");
        QTest::newRow("0") << QJsonValue(0) << 0;
        QTest::newRow("text 2") << QJsonValue(QStringLiteral("2")) << 2;
        QTest::newRow("3.7") << QJsonValue(3.7) << 3;
        // Text that is no number falls back to 0, while a fraction as in the row above is cut off
        // and not rounded.
        QTest::newRow("x") << QJsonValue(QStringLiteral("x")) << 0;
        QTest::newRow("missing") << QJsonValue() << 0;
    }

    void itemIndexes()
    {
        QFETCH(QJsonValue, index);
        QFETCH(int, read);
        QCOMPARE(AiChatOverlayState::itemIndex(index), read);
    }

    // A new batch selects all its items by their indexes and replaces the one pending: only the
    // newest message keeps a change table. An answer without a batch leaves it in place.
    void batchesReplaceEachOther()
    {
        // Builds a successful answer with a reply and a batch. The indexes go in as given, so text
        // and fractions can be tried as well as whole numbers.
        const auto batchAnswer = [](const QString& id, const QJsonArray& indexes) {
            QJsonArray items;
            for (const QJsonValue& index : indexes)
                items.append(QJsonObject{{QStringLiteral("index"), index}, {QStringLiteral("action"), QStringLiteral("check_stock")}});
            return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("reply"), QStringLiteral("Check these")},
                               {QStringLiteral("pending_changes"), QJsonObject{{QStringLiteral("batch_id"), id}, {QStringLiteral("items"), items}}}};
        };
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), batchAnswer(QStringLiteral("b1"), {0, QStringLiteral("2"), 3.7, QStringLiteral("x")}));
        say(QStringLiteral("one"));
        // Four items but three selected: "2" reads as 2, 3.7 as 3, and "x" as 0, which the first
        // item has already put into the set.
        QCOMPARE(m_state->selected(), (QSet<int>{0, 2, 3}));
        // The place stays good for the later check, because the next exchange adds its messages at
        // the end.
        const qsizetype firstAt = m_state->messages().size() - 1;
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), batchAnswer(QStringLiteral("b2"), {5, 6}));
        say(QStringLiteral("two"));
        QCOMPARE(m_state->selected(), (QSet<int>{5, 6}));
        QVERIFY(!m_state->messages().at(firstAt).pendingChanges);
        QCOMPARE(m_state->messages().last().pendingChanges->value(QStringLiteral("batch_id")).toString(), QStringLiteral("b2"));
        say(QStringLiteral("What is ORVO?"));
        QCOMPARE(m_state->pending()->value(QStringLiteral("batch_id")).toString(), QStringLiteral("b2"));
        // Counting back from the end: the answer, "What is ORVO?", then the message that carries
        // b2.
        QVERIFY(m_state->messages().at(m_state->messages().size() - 3).pendingChanges);

        // A batch with its results shows only the reply with its table; an empty batch with
        // results shows the reply, then the results.
        QJsonObject both = batchAnswer(QStringLiteral("b3"), {1});
        both.insert(QStringLiteral("action_results"), QJsonArray{QJsonObject{{QStringLiteral("index"), 0}, {QStringLiteral("status"), QStringLiteral("success")}}});
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), both);
        const qsizetype before = m_state->messages().size();
        say(QStringLiteral("three"));
        // Two new messages, "three" and the reply; the results get none of their own.
        QCOMPARE(m_state->messages().size(), before + 2);
        QVERIFY(m_state->messages().last().pendingChanges);
        QJsonObject emptyBatch = batchAnswer(QStringLiteral("b4"), {});
        emptyBatch.insert(QStringLiteral("action_results"), both.value(QStringLiteral("action_results")));
        test::plantAnswer(m_server, QStringLiteral("/chat/message"), emptyBatch);
        say(QStringLiteral("four"));
        // Three more than after the last exchange: "four", the reply and the results.
        QCOMPARE(m_state->messages().size(), before + 5);
        QVERIFY(m_state->messages().last().execResults);
        // A batch without items does not replace the one pending, so b3 stays.
        QCOMPARE(m_state->pending()->value(QStringLiteral("batch_id")).toString(), QStringLiteral("b3"));
    }

    // Rejecting tells the server, drops the tables and says so; applying nothing selected is
    // refused and leaves the batch as it was.
    void rejectAndNothingSelected()
    {
        say(QStringLiteral("Create a product"));
        // This batch has six items too; clearing indexes 0 to 5 leaves nothing selected.
        for (int index = 0; index < 6; ++index)
            m_state->setItemSelected(index, false);
        // The spy has to be in place before applyChanges(), since it records only signals sent
        // after its creation.
        QSignalSpy notices(m_state.get(), &AiChatOverlayState::notice);
        test::runTask(m_state->applyChanges());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Select at least one change"));
        QVERIFY(m_state->pending());
        QVERIFY(m_state->messages().last().pendingChanges);
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/chat/execute-batch")).isEmpty());

        test::runTask(m_state->rejectChanges());
        QVERIFY(!m_state->pending());
        const QList<QJsonObject> rejected = test::requestsTo(m_server, QStringLiteral("/api/chat/reject-batch"));
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(rejected.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("session_uuid")).toString(),
                 *m_state->sessionUuid());
        QCOMPARE(m_state->messages().last().text, QStringLiteral("The changes were rejected. What else can I help with?"));
        // Looks at every message and not only the last, as no table of a rejected batch may stay.
        for (const AiChatMessage& message : m_state->messages())
            QVERIFY(!message.pendingChanges);
    }

    void lateAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("new chat") << "new chat";
        QTest::newRow("close") << "close";
        QTest::newRow("load a conversation") << "load";
    }

    // An answer that arrives after a new conversation, a closed window or a loaded conversation
    // changes nothing: no id, message, history entry or busy flag of it.
    void lateAnswers()
    {
        QFETCH(QString, action);
        // The delay has to outlast the action below, a complete load included, or the answer would
        // not be late.
        delayNext(QStringLiteral("/chat/message"), 700);
        m_state->setInput(QStringLiteral("Add a customer"));
        // The coroutine runs at once until its first wait, so the state is already busy when
        // send() returns. The task is kept to be finished later.
        QCoro::Task<> sending = m_state->send();
        QVERIFY(m_state->isBusy());
        if (action == QLatin1String("new chat"))
            m_state->newChat();
        else if (action == QLatin1String("close"))
            m_state->close();
        else
            test::runTask(m_state->loadSession(kFirst));
        // Taken after the action and before the answer, so any difference found later comes from
        // the late answer.
        const Snapshot before = snapshot(*m_state);
        QVERIFY(!before.busy);
        test::runTask(std::move(sending));
        QCOMPARE(snapshot(*m_state), before);
        QVERIFY(!m_state->pending());
        // The server did answer it: only this conversation dropped it.
        QCOMPARE(chatBodies().size(), 1);
    }

    // A late answer of an older conversation never ends the busy state of a newer exchange.
    void lateAnswerLeavesTheNewerExchangeBusy()
    {
        // The first answer is held back for 500 ms and the second for 1500, so when the old task
        // ends the new exchange still has roughly a second to run.
        delayNext(QStringLiteral("/chat/message"), 500);
        m_state->setInput(QStringLiteral("old"));
        QCoro::Task<> old = m_state->send();
        m_state->newChat();
        delayNext(QStringLiteral("/chat/message"), 1500);
        m_state->setInput(QStringLiteral("new"));
        QCoro::Task<> fresh = m_state->send();
        test::runTask(std::move(old));
        QVERIFY(m_state->isBusy());
        QCOMPARE(texts(m_state->messages()).last(), QStringLiteral("me: new"));
        test::runTask(std::move(fresh));
        QVERIFY(!m_state->isBusy());
        QCOMPARE(m_state->messages().size(), 3);  // welcome, "new" and its answer
    }

    // Saved conversations load without the notes of executed actions; all notes give the welcome
    // message with the conversation's id; the current one is not fetched again.
    void savedConversations()
    {
        test::runTask(m_state->loadSession(kNotes));
        QCOMPARE(m_state->sessionUuid(), std::optional<QString>(kNotes));
        QCOMPARE(texts(m_state->messages()),
                 (QStringList{"me: Add the two new customers from the fair", "ai: I prepared two new customers for you to confirm.",
                              "me: What else should I do today?", "ai: Call the three leads that wrote yesterday."}));
        // The history holds the same four entries as the messages shown, so the notes do not go
        // out with the next message either.
        QCOMPARE(m_state->history().size(), 4);
        QCOMPARE(roleOf(m_state->history().at(1)), QStringLiteral("model"));
        QVERIFY(!m_state->showsQuick());
        QVERIFY(!m_state->isBusy());

        test::runTask(m_state->loadSession(kOnlyNotes));
        QCOMPARE(m_state->sessionUuid(), std::optional<QString>(kOnlyNotes));
        QCOMPARE(texts(m_state->messages()), (QStringList{QStringLiteral("ai: ") + i18n::tr(QStringLiteral("ai.welcome"))}));
        // The welcome is only shown and does not enter the history that goes with the next
        // message.
        QVERIFY(m_state->history().isEmpty());

        // The load above already asked for this conversation; without clearing the log that
        // request would be found by the check below.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(m_state->openSessions());
        QVERIFY(m_state->showsSessions());
        test::runTask(m_state->loadSession(kOnlyNotes));
        QVERIFY(!m_state->showsSessions());
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/chat/sessions/") + kOnlyNotes + QStringLiteral("/messages")).isEmpty());

        // The next message continues the loaded conversation.
        say(QStringLiteral("Thanks"));
        QCOMPARE(chatBodies().last().value(QStringLiteral("session_uuid")).toString(), kOnlyNotes);
    }

    void closingWhileALoadRuns_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("closed") << false;
        QTest::newRow("closed and opened again") << true;
    }

    // Closing the window while a saved conversation loads lets the load complete: the next message
    // goes to that conversation with its history; a window opened again meanwhile sends nothing
    // before the load is in.
    void closingWhileALoadRuns()
    {
        QFETCH(bool, reopen);
        // Starts from another loaded conversation, so ending up on kNotes proves that the second
        // load went through.
        test::runTask(m_state->loadSession(kFirst));
        delayNext(QStringLiteral("/messages"), 700);
        QCoro::Task<> loading = m_state->loadSession(kNotes);
        QVERIFY(m_state->isBusy());
        m_state->close();
        // Busy goes off with the window although the load goes on, and comes back if the window is
        // opened before the load is in.
        QVERIFY(!m_state->isBusy());
        if (reopen) {
            m_state->openChat();
            QVERIFY(m_state->isBusy());
            // The text is neither sent now nor queued: the log has no chat request, and the four
            // messages counted below do not include it.
            say(QStringLiteral("too early"));
            QVERIFY(chatBodies().isEmpty());
        }
        test::runTask(std::move(loading));
        QCOMPARE(m_state->sessionUuid(), std::optional<QString>(kNotes));
        // Both rows end alike: the four loaded messages replace whatever the reopened window
        // showed.
        QCOMPARE(m_state->messages().size(), 4);
        QCOMPARE(m_state->history().size(), 4);
        QVERIFY(!m_state->showsQuick());
        QVERIFY(!m_state->isBusy());
        m_state->openChat();
        say(QStringLiteral("Thanks"));
        const QJsonObject body = chatBodies().last();
        QCOMPARE(body.value(QStringLiteral("session_uuid")).toString(), kNotes);
        QCOMPARE(body.value(QStringLiteral("history")).toArray().size(), 5);  // the four loaded and this one
    }

    void failedLoads_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("plantFailure");
        // Two ways to fail: a planted 503 with an error text, and the server's own refusal of a
        // conversation that belongs to somebody else. Both must show the same general sentence and
        // not the server's "down".
        QTest::newRow("the request fails") << kNotes << true;
        QTest::newRow("another user's conversation") << kManagers << false;
    }

    // A failed load says so in place of the conversation and keeps the id of the one before.
    void failedLoads()
    {
        QFETCH(QString, id);
        QFETCH(bool, plantFailure);
        test::runTask(m_state->loadSession(kFirst));
        // Four entries at this point, so the empty history at the end is known to come from the
        // failed load.
        QCOMPARE(m_state->history().size(), 4);
        if (plantFailure)
            test::plantAnswer(m_server, QStringLiteral("/messages"), {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("down")}}, 503);
        test::runTask(m_state->loadSession(id));
        QCOMPARE(texts(m_state->messages()),
                 (QStringList{QStringLiteral("ai: Failed to load the conversation. Please try again.")}));
        QCOMPARE(m_state->sessionUuid(), std::optional<QString>(kFirst));
        QVERIFY(m_state->history().isEmpty());
        QVERIFY(!m_state->isBusy());
    }

    // The list of saved conversations: its entries, and after a failed fetch the failure with
    // the last list kept behind it.
    void sessionList()
    {
        test::runTask(m_state->openSessions());
        QVERIFY(!m_state->sessionsLoading());
        QVERIFY(!m_state->sessionsFailed());
        QCOMPARE(m_state->sessions().size(), 3);
        // One entry that is no object spoils the whole answer, although it says success and its
        // first entry is an object. The three sessions fetched before stay.
        test::plantAnswer(m_server, QStringLiteral("/chat/sessions"),
                          {{QStringLiteral("success"), true}, {QStringLiteral("sessions"), QJsonArray{QJsonObject(), 7}}});
        test::runTask(m_state->openSessions());
        QVERIFY(m_state->sessionsFailed());
        QCOMPARE(m_state->sessions().size(), 3);
        // A missing list is read as an empty one, not as a failure, and this time it does replace
        // the three.
        test::plantAnswer(m_server, QStringLiteral("/chat/sessions"), {{QStringLiteral("success"), true}});
        test::runTask(m_state->openSessions());
        QVERIFY(!m_state->sessionsFailed());
        QVERIFY(m_state->sessions().isEmpty());
    }

    void titles_data()
    {
        QTest::addColumn<QJsonValue>("first");
        QTest::addColumn<QString>("title");
        // Six times ten letters and a "k" make 61; the title keeps 60 and loses just the "k".
        const QString sixtyOne = QString(QStringLiteral("abcdefghij")).repeated(6) + QLatin1Char('k');
        QTest::newRow("61 characters show their first 60") << QJsonValue(sixtyOne) << sixtyOne.left(60);
        QTest::newRow("tags removed before the cut")
            << QJsonValue(QStringLiteral("<p>Hi <b>there</b></p>")) << QStringLiteral("Hi there");
        // An empty title means untitled; tags alone or blanks alone leave no text and come to the
        // same.
        QTest::newRow("only tags: untitled") << QJsonValue(QStringLiteral("<p><br></p>")) << QString();
        QTest::newRow("blanks: untitled") << QJsonValue(QStringLiteral("   ")) << QString();
        QTest::newRow("missing: untitled") << QJsonValue() << QString();
        QTest::newRow("a number as text") << QJsonValue(12) << QStringLiteral("12");
    }

    void titles()
    {
        QFETCH(QJsonValue, first);
        QFETCH(QString, title);
        QJsonObject session;
        if (!first.isUndefined())
            session.insert(QStringLiteral("first_user_message"), first);
        QCOMPARE(AiChatOverlayState::sessionTitle(session), title);
    }

    // Only ready files go with a message; closing drops the others, and an upload that ends for
    // a chip no longer there changes nothing.
    void attachments()
    {
        // Deletes the files at the end of the test, so it has to outlive the uploads below.
        QTemporaryDir dir;
        QStringList paths;
        // All three files get the same content, so the error of the second comes from its name and
        // not from what is in it.
        for (const char* name : {"prices.csv", "fail-report.pdf", "late.docx"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("id,name\n1,Anna\n");
            paths << file.fileName();
        }
        // The first two files come from one dialog: prices.csv becomes ready and fail-report.pdf
        // fails, so one failure does not take the other file with it.
        fileDialogs()->nextOpen = paths.mid(0, 2);
        test::runTask(m_state->attach());
        QCOMPARE(m_state->files().size(), 2);
        QCOMPARE(m_state->files().at(0).status, AttachmentStatus::ready);
        QCOMPARE(m_state->files().at(1).status, AttachmentStatus::error);
        QVERIFY(!m_state->files().at(1).data);

        fileDialogs()->nextOpen = paths.mid(2);
        delayNext(QStringLiteral("/chat/upload"), 800);
        QCoro::Task<> late = m_state->attach();
        // attach() is still running, so the chip is waited for with the event loop turning; a
        // plain comparison could come too early.
        QTRY_COMPARE(m_state->files().size(), 3);
        QCOMPARE(m_state->files().at(2).status, AttachmentStatus::loading);

        say(QStringLiteral("What is in the files?"));
        const QJsonArray files = chatBodies().last().value(QStringLiteral("files")).toArray();
        // Of three chips one is sent: the second failed and the third is still loading.
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("prices.csv"));
        const AiChatMessage& mine = m_state->messages().at(m_state->messages().size() - 2);
        QCOMPARE(mine.fileNames, std::optional<QStringList>(QStringList{"prices.csv"}));
        QVERIFY(m_state->messages().last().text.contains(QStringLiteral("prices.csv")));

        m_state->close();
        QCOMPARE(m_state->files().size(), 1);
        QCOMPARE(m_state->files().at(0).name, QStringLiteral("prices.csv"));
        test::runTask(std::move(late));
        QCOMPARE(m_state->files().size(), 1);
        m_state->openChat();
        QCOMPARE(m_state->files().size(), 1);

        // A removed chip's answer is dropped too; a new conversation empties the bar.
        fileDialogs()->nextOpen = paths.mid(0, 1);
        delayNext(QStringLiteral("/chat/upload"), 500);
        QCoro::Task<> removed = m_state->attach();
        QTRY_COMPARE(m_state->files().size(), 2);
        // Removed by id, since prices.csv is now in the bar twice and its name would not tell the
        // two apart.
        m_state->removeFile(m_state->files().last().id);
        test::runTask(std::move(removed));
        QCOMPARE(m_state->files().size(), 1);
        // newChat() goes further than close(): the ready file goes as well.
        m_state->newChat();
        QVERIFY(m_state->files().isEmpty());
    }
};

// The runner finds the tests through the class's meta-object, so a new test has to be declared
// among the private slots, with its table in a slot of the same name ending in _data. The moc
// output included after this line supplies that meta-object.
QTEST_MAIN(AiChatConversationTest)
#include "test_ai_chat_conversation.moc"
