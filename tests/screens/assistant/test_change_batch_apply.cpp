// Applying and rejecting a pending change batch against the stand-in: what the execute request
// carries, the execution the dialog follows, the results message and history line, failures,
// outcomes that arrive after the conversation moved on, and the rights of each item.

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "screens/assistant/ai_chat_changes.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/change_item_edit.h"
#include "screens/assistant/exec_run.h"

#include <QJsonArray>

#include <memory>

using namespace orvo;

namespace {

const QString kExecute = QStringLiteral("/api/chat/execute-batch");
const QString kSaved = QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c01");

QString textOf(const QJsonValue& entry)
{
    return entry.toObject().value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("text")).toString();
}

QJsonObject result(int index, const QString& status, const QJsonValue& description = QJsonValue::Undefined)
{
    QJsonObject out{{QStringLiteral("index"), index}, {QStringLiteral("status"), status}, {QStringLiteral("message"), status + QStringLiteral("!")}};
    if (!description.isUndefined())
        out.insert(QStringLiteral("description"), description);
    return out;
}

}  // namespace

class ChangeBatchApplyTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<AiChatOverlayState> m_state;

    void say(const QString& text)
    {
        m_state->setInput(text);
        test::runTask(m_state->send());
    }

    // A batch of six items from the stand-in is pending.
    void proposeBatch()
    {
        say(QStringLiteral("Please add the new customer"));
        QVERIFY(m_state->pending());
        QCOMPARE(m_state->selected().size(), 6);
    }

    QJsonObject lastExecuteBody()
    {
        const QList<QJsonObject> sent = test::requestsTo(m_server, kExecute);
        return sent.isEmpty() ? QJsonObject() : sent.last().value(QStringLiteral("body")).toObject();
    }

    void delayNext(const QString& path, int ms)
    {
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), ms}, {QStringLiteral("path"), path}});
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

    void cleanup() { m_state.reset(); }

    // The request names the selected indexes in ascending order and sends every item's
    // parameters under its index as text, unselected items and corrections included; the results
    // take the (corrected) descriptions of their items.
    void executeBody()
    {
        proposeBatch();
        const QJsonObject customer = m_state->pending()->value(QStringLiteral("items")).toArray().at(0).toObject();
        const std::optional<QJsonObject> edited = assistant::savedEdit(customer, QStringLiteral("New customer: "),
                                                                       QStringLiteral("Ani Hovhannisyan 091-12-34-56"));
        QVERIFY(edited);
        m_state->setPendingItem(0, *edited);
        m_state->setItemSelected(1, false);
        m_state->setItemSelected(4, false);
        QSignalSpy started(m_state.get(), &AiChatOverlayState::execStarted);
        test::runTask(m_state->applyChanges());

        const QJsonObject body = lastExecuteBody();
        QCOMPARE(body.value(QStringLiteral("selected_indices")).toArray(), (QJsonArray{0, 2, 3, 5}));
        QCOMPARE(body.value(QStringLiteral("session_uuid")).toString(), *m_state->sessionUuid());
        const QJsonObject overrides = body.value(QStringLiteral("params_overrides")).toObject();
        QCOMPARE(overrides.keys(), (QStringList{"0", "1", "2", "3", "4"}));
        const QJsonObject sentCustomer = overrides.value(QStringLiteral("0")).toObject();
        QCOMPARE(sentCustomer.value(QStringLiteral("first_name")).toString(), QStringLiteral("Ani"));
        QCOMPARE(sentCustomer.value(QStringLiteral("mobile")).toString(), QStringLiteral("091123456"));
        QCOMPARE(overrides.value(QStringLiteral("1")).toObject().value(QStringLiteral("product_name")).toString(),
                 QStringLiteral("Arabica 1 kg"));

        QCOMPARE(started.size(), 1);
        ExecRun* run = m_state->lastRun();
        QVERIFY(run);
        QCOMPARE(run->items().size(), 6);
        QCOMPARE(run->status(1)->status, QStringLiteral("skipped"));
        QCOMPARE(run->status(0)->status, QStringLiteral("success"));
        QCOMPARE(*run->summary(), QStringLiteral("4 of 6 succeeded · 0 failed"));

        const std::optional<QJsonArray> results = m_state->messages().last().execResults;
        QVERIFY(results);
        QCOMPARE(results->at(0).toObject().value(QStringLiteral("description")).toString(),
                 QStringLiteral("New customer: Ani Hovhannisyan 091-12-34-56"));
        QCOMPARE(textOf(m_state->history().last()), QStringLiteral("Applied changes (4 succeeded, 2 skipped)"));
        QVERIFY(!m_state->pending());
        QVERIFY(!m_state->isBusy());
        QVERIFY(m_state->execDialogOpen());  // until the view's dialog closes
    }

    // The server's statuses drive the dialog; a result without a description takes its item's,
    // one for an index outside the batch is kept but names nothing.
    void plantedResults()
    {
        proposeBatch();
        const QJsonArray planted{result(0, QStringLiteral("success")), result(3, QStringLiteral("failed"), QJsonValue::Null),
                                 result(9, QStringLiteral("success"), QStringLiteral("Extra"))};
        test::plantAnswer(m_server, QStringLiteral("/chat/execute-batch"),
                          {{QStringLiteral("success"), true}, {QStringLiteral("results"), planted}});
        test::runTask(m_state->applyChanges());
        ExecRun* run = m_state->lastRun();
        QCOMPARE(*run->summary(), QStringLiteral("2 of 3 succeeded · 1 failed"));
        QCOMPARE(*run->status(3), (ExecItemStatus{QStringLiteral("failed"), QStringLiteral("failed!")}));
        // Items the server said nothing of keep "running".
        QCOMPARE(run->status(1)->status, QStringLiteral("running"));
        const QJsonArray shown = *m_state->messages().last().execResults;
        QCOMPARE(shown.at(1).toObject().value(QStringLiteral("description")).toString(),
                 QStringLiteral("Delete the task \"Call the supplier\""));
        QCOMPARE(shown.at(2).toObject().value(QStringLiteral("description")).toString(), QStringLiteral("Extra"));
        QCOMPARE(textOf(m_state->history().last()), QStringLiteral("Applied changes (2 succeeded, 1 failed)"));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");
        QTest::newRow("refused") << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Batch expired")}}
                                 << 409 << "Batch expired";
        QTest::newRow("results no list") << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("results"), QStringLiteral("x")}}
                                         << 200 << "An error occurred while applying the changes.";
        QTest::newRow("a result no map") << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("results"), QJsonArray{1}}}
                                         << 200 << "An error occurred while applying the changes.";
    }
    // A failure tells the dialog and the conversation, adds no history entry and ends the batch.
    void failures()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        QFETCH(QString, summary);
        proposeBatch();
        const qsizetype history = m_state->history().size();
        test::plantAnswer(m_server, QStringLiteral("/chat/execute-batch"), answer, status);
        test::runTask(m_state->applyChanges());
        QCOMPARE(*m_state->lastRun()->summary(), summary);
        QCOMPARE(m_state->lastRun()->status(2)->status, QStringLiteral("running"));
        QCOMPARE(m_state->messages().last().text, QStringLiteral("An error occurred while applying the changes."));
        QVERIFY(!m_state->messages().last().execResults);
        QCOMPARE(m_state->history().size(), history);
        QVERIFY(!m_state->pending());
        QVERIFY(!m_state->isBusy());
    }

    // A reject that the server refuses still ends the batch with the notice.
    void failedReject()
    {
        proposeBatch();
        test::plantAnswer(m_server, QStringLiteral("/chat/reject-batch"),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Gone")}}, 500);
        test::runTask(m_state->rejectChanges());
        QVERIFY(!m_state->pending());
        QCOMPARE(m_state->messages().last().text, QStringLiteral("The changes were rejected. What else can I help with?"));
    }

    void lateOutcomes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("lands");
        QTest::newRow("window closed") << "close" << true;
        QTest::newRow("new chat") << "new chat" << false;
        QTest::newRow("conversation loaded") << "load" << false;
    }
    // The outcome belongs to its conversation: a closed window still gets it, a new or loaded
    // conversation does not (the history page has it).
    void lateOutcomes()
    {
        QFETCH(QString, action);
        QFETCH(bool, lands);
        proposeBatch();
        delayNext(QStringLiteral("/chat/execute-batch"), 600);
        QCoro::Task<> applying = m_state->applyChanges();
        QVERIFY(m_state->isBusy());
        if (action == QLatin1String("close"))
            m_state->close();
        else if (action == QLatin1String("new chat"))
            m_state->newChat();
        else
            test::runTask(m_state->loadSession(kSaved));
        const qsizetype messages = m_state->messages().size();
        const qsizetype history = m_state->history().size();
        test::runTask(std::move(applying));
        QCOMPARE(test::requestsTo(m_server, kExecute).size(), 1);
        QCOMPARE(m_state->messages().size(), messages + (lands ? 1 : 0));
        QCOMPARE(m_state->history().size(), history + (lands ? 1 : 0));
        QCOMPARE(bool(m_state->messages().last().execResults), lands);
        QVERIFY(!m_state->isBusy());
    }

    // An apply that ends after the window was closed and a new batch came in leaves that batch
    // pending, and the exchange in flight busy.
    void lateOutcomeKeepsWhatIsNewer()
    {
        proposeBatch();
        delayNext(QStringLiteral("/chat/execute-batch"), 1200);
        QCoro::Task<> applying = m_state->applyChanges();
        m_state->close();
        m_state->openChat();
        say(QStringLiteral("Please add the new customer"));
        const QJsonValue newer = m_state->pending()->value(QStringLiteral("batch_id"));
        delayNext(QStringLiteral("/chat/message"), 1500);
        m_state->setInput(QStringLiteral("anything else?"));
        QCoro::Task<> sending = m_state->send();
        test::runTask(std::move(applying));
        // The results come after the message still in flight, and enter the history.
        const QList<AiChatMessage>& messages = m_state->messages();
        QVERIFY(messages.size() >= 2);
        QCOMPARE(messages.at(messages.size() - 2).text, QStringLiteral("anything else?"));
        const AiChatMessage& outcome = messages.last();
        QVERIFY(!outcome.isUser);
        QVERIFY(outcome.execResults);
        QCOMPARE(outcome.execResults->size(), 6);
        QCOMPARE(outcome.execResults->at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(textOf(m_state->history().last()), assistant::execResultLine(*outcome.execResults));
        QVERIFY(m_state->pending());
        QCOMPARE(m_state->pending()->value(QStringLiteral("batch_id")), newer);
        QVERIFY(m_state->isBusy());
        test::runTask(std::move(sending));
        QVERIFY(!m_state->isBusy());
    }

    void pressesDuringAnApply_data()
    {
        QTest::addColumn<QString>("again");
        QTest::newRow("confirm word after an exchange ended") << "yes";
        QTest::newRow("Apply pressed again") << "apply";
    }
    // An apply started while an exchange runs keeps the batch out of reach until it ends: the
    // exchange's end leaves the apply busy, and neither a confirm word nor a second Apply sends
    // the batch a second time.
    void pressesDuringAnApply()
    {
        QFETCH(QString, again);
        proposeBatch();
        delayNext(QStringLiteral("/chat/message"), 200);
        m_state->setInput(QStringLiteral("anything else?"));
        QCoro::Task<> sending = m_state->send();
        delayNext(QStringLiteral("/chat/execute-batch"), 1200);
        QCoro::Task<> applying = m_state->applyChanges();
        test::runTask(std::move(sending));
        QVERIFY2(m_state->isBusy(), "the exchange's end leaves the apply's busy state alone");
        if (again == QLatin1String("apply")) {
            test::runTask(m_state->applyChanges());
        } else {
            m_state->setInput(again);
            test::runTask(m_state->send());
        }
        test::runTask(std::move(applying));
        QCOMPARE(test::requestsTo(m_server, kExecute).size(), 1);
        QVERIFY(m_state->messages().last().execResults);
        QVERIFY(!m_state->pending());
        QVERIFY(!m_state->isBusy());
    }

    // A user without the right to delete tasks gets that item refused by the server.
    void itemsNeedTheirRights()
    {
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        m_state = std::make_unique<AiChatOverlayState>();
        m_state->openChat();
        proposeBatch();
        test::runTask(m_state->applyChanges());
        const QJsonArray results = *m_state->messages().last().execResults;
        const QJsonObject deletion = results.at(3).toObject();
        QCOMPARE(deletion.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
        QCOMPARE(deletion.value(QStringLiteral("message")).toString(), QStringLiteral("No permission"));
        QCOMPARE(results.at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(*m_state->lastRun()->status(3), (ExecItemStatus{QStringLiteral("failed"), QStringLiteral("No permission")}));
    }
};

QTEST_MAIN(ChangeBatchApplyTest)
#include "test_change_batch_apply.moc"
