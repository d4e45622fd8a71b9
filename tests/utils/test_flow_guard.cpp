// The flow guard: one flow per action and record at a time, ended however its coroutine ends, and
// the triggers bound to it held off meanwhile.

#include "task_runner.h"

#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/flow_trigger.h"

#include <QAction>
#include <QCoroSignal>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace orvo;

namespace {

// The server's answer, handed out when the test wants.
class Answers : public QObject {
    Q_OBJECT
public:
    // One call resumes every flow waiting at that moment, all with the same answer.
    void give(bool ok) { Q_EMIT given(ok); }
Q_SIGNALS:
    void given(bool ok);
};

// A screen's state with one action that waits for the server and counts what it sent.
class Owner : public QObject {
    Q_OBJECT
public:
    // Only a reference is kept, so the Answers object must outlive the owner; the test declares it
    // first for that reason.
    explicit Owner(Answers& answers) : m_answers(answers) {}

    // The ticket lives in the coroutine's frame, so it is held across the wait and released when
    // the body returns or throws. A second call with the same id gets an empty ticket and leaves
    // before it counts as sent.
    [[nodiscard]] QCoro::Task<> publish(qint64 id)
    {
        FlowTicket flow = flows.begin(FlowGuard::key(u"publish", id));
        if (!flow)
            co_return;
        ++sent;
        Answers& answers = m_answers;
        const bool ok = co_await qCoro(&answers, &Answers::given);
        // Throwing skips the done count but still destroys the ticket, which is how a failed flow
        // frees its key.
        if (!ok)
            throw std::runtime_error("refused");
        ++done;
    }

    FlowGuard flows;
    int sent = 0;
    int done = 0;

private:
    Answers& m_answers;
};

}  // namespace

class FlowGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondPressWhileTheFlowRunsIsIgnored_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("the flow succeeds") << true;
        QTest::newRow("the flow fails") << false;
    }

    void aSecondPressWhileTheFlowRunsIsIgnored()
    {
        QFETCH(bool, succeeds);
        Answers answers;
        Owner owner(answers);
        // ignoreMessage also fails the test if the warning does not come, so this checks that
        // spawn reports the exception.
        if (!succeeds)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        spawn(owner.publish(7));
        // The first flow is suspended at its co_await and still holds the ticket for record 7, so
        // this one returns at once and sent stays 1.
        spawn(owner.publish(7));
        QCOMPARE(owner.sent, 1);
        // Another record's flow is its own.
        spawn(owner.publish(8));
        QCOMPARE(owner.sent, 2);
        QVERIFY(owner.flows.isRunning(FlowGuard::key(u"publish", 7)));
        // Asks by action alone, whichever record it runs for.
        QVERIFY(owner.flows.isRunningAction(u"publish"));
        // Flows 7 and 8 both wait on this signal, hence 2 done on success and 0 on failure.
        answers.give(succeeds);
        // Retries while the event loop runs, as the flows may end after give() has returned.
        QTRY_VERIFY(!owner.flows.anyRunning());
        QCOMPARE(owner.done, succeeds ? 2 : 0);
        // Once ended, the action runs again.
        spawn(owner.publish(7));
        QCOMPARE(owner.sent, 3);
        answers.give(true);
        QTRY_VERIFY(!owner.flows.anyRunning());
    }

    void aTicketOutlivesItsGuard()
    {
        // On the heap, so that the guard can be deleted while its ticket is still in scope.
        auto* guard = new FlowGuard;
        FlowTicket ticket = guard->begin(QStringLiteral("save"));
        QVERIFY(ticket);
        QVERIFY(!guard->begin(QStringLiteral("save")));
        delete guard;
        QVERIFY(!ticket);
        ticket.end();  // nothing left to end, and nothing touched
    }

    void aMovedTicketEndsOnce()
    {
        FlowGuard guard;
        QSignalSpy changes(&guard, &FlowGuard::runningChanged);
        FlowTicket first = guard.begin(QStringLiteral("open#3"));
        // The move hands the running flow over. The emptied ticket must not end it, as the end()
        // call on it below checks.
        FlowTicket moved = std::move(first);
        QVERIFY(!first);
        QVERIFY(moved);
        first.end();
        QVERIFY(guard.isRunning(QStringLiteral("open#3")));
        moved.end();
        moved.end();
        QVERIFY(!guard.isRunning(QStringLiteral("open#3")));
        // One change for the start and one for the end; the repeated end() adds none.
        QCOMPARE(changes.size(), 2);
    }

    void boundTriggersAreHeldOffWhileTheirFlowRuns()
    {
        FlowGuard guard;
        QPushButton plain;
        BusyButton busy(QStringLiteral("Send"));
        QPushButton offForAnotherReason;
        offForAnotherReason.setEnabled(false);
        QAction entry(QStringLiteral("Sync"));
        QPushButton otherRecord;
        const QString key = FlowGuard::key(u"sync", 4);
        // The casts give the braced list a single element type. BusyButton is passed as a plain
        // QWidget too, yet must show itself busy.
        for (QWidget* trigger : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&busy), static_cast<QWidget*>(&offForAnotherReason)})
            bindToFlow(&guard, key, trigger);
        bindToFlow(&guard, key, &entry);
        // Same action but record 5 instead of 4, so this button must stay enabled.
        bindToFlow(&guard, FlowGuard::key(u"sync", 5), &otherRecord);
        {
            // The inner block ends the flow by destroying the ticket, without a call to end().
            FlowTicket flow = guard.begin(key);
            QVERIFY(!plain.isEnabled());
            QVERIFY(busy.isBusy());
            QVERIFY(!entry.isEnabled());
            QVERIFY(otherRecord.isEnabled());
        }
        QVERIFY(plain.isEnabled());
        QVERIFY(!busy.isBusy());
        QVERIFY(entry.isEnabled());
        // This button was disabled before it was bound, so the end of the flow must leave it that
        // way.
        QVERIFY2(!offForAnotherReason.isEnabled(), "the flow's end enabled a trigger it had not disabled");
    }
};

// The buttons are widgets and need the application object this macro creates.
QTEST_MAIN(FlowGuardTest)
#include "test_flow_guard.moc"
