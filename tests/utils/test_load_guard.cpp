// The load guard: after a co_await, one test tells whether the owner is gone and whether a newer
// load started meanwhile.

#include "task_runner.h"

#include "utils/load_guard.h"
#include "utils/spawn.h"

#include <QCoroSignal>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// An answer the test hands out when it wants, to the loads waiting for it. It counts the loads
// that resumed, whatever they did then: the event that marks the end of a step.
class Answers : public QObject {
    Q_OBJECT
public:
    void give(int value) { Q_EMIT given(value); }
    int resumed = 0;
Q_SIGNALS:
    void given(int value);
};

// A state object with one kind of load: the latest answer is applied, older ones are dropped.
class Owner : public QObject {
    Q_OBJECT
public:
    explicit Owner(Answers& answers) : m_answers(answers) {}

    [[nodiscard]] QCoro::Task<> load()
    {
        const LoadTicket ticket = m_guard.begin();
        ++started;
        Answers& answers = m_answers;
        const int value = co_await qCoro(&answers, &Answers::given);
        ++answers.resumed;
        if (!ticket)
            co_return;
        applied.append(value);
    }
    // Waits like load() but only asks whether the owner still exists.
    [[nodiscard]] QCoro::Task<> bookkeeping()
    {
        const LoadTicket ticket = m_guard.current();
        Answers& answers = m_answers;
        co_await qCoro(&answers, &Answers::given);
        ++answers.resumed;
        if (!ticket.ownerAlive())
            co_return;
        ++bookkept;
    }
    void reset() { m_guard.invalidate(); }

    int started = 0;
    int bookkept = 0;
    QList<int> applied;

private:
    Answers& m_answers;
    LoadGuard m_guard{this};
};

}  // namespace

class LoadGuardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void latestAnswerWins()
    {
        Answers answers;
        Owner owner(answers);
        spawn(owner.load());
        spawn(owner.load());
        QCOMPARE(owner.started, 2);
        answers.give(7);  // both loads resume; only the second may apply
        QTRY_COMPARE(answers.resumed, 2);
        QCOMPARE(owner.applied, QList<int>{7});
        spawn(owner.load());
        answers.give(8);
        QTRY_COMPARE(answers.resumed, 3);
        QCOMPARE(owner.applied, (QList<int>{7, 8}));
    }

    // The owner goes while its load waits: the load resumes, sees it and touches nothing (the
    // sanitizer build would report a use after free otherwise).
    void ownerDestroyedMidLoad()
    {
        Answers answers;
        auto owner = std::make_unique<Owner>(answers);
        spawn(owner->load());
        spawn(owner->bookkeeping());
        owner.reset();
        answers.give(1);
        QTRY_COMPARE(answers.resumed, 2);
    }

    // A reset drops the answers on their way, but not the owner's own bookkeeping.
    void invalidateDropsAnswersInFlight()
    {
        Answers answers;
        Owner owner(answers);
        spawn(owner.load());
        spawn(owner.bookkeeping());
        owner.reset();
        answers.give(3);
        QTRY_COMPARE(answers.resumed, 2);
        QVERIFY(owner.applied.isEmpty());
        QCOMPARE(owner.bookkept, 1);
    }

    // A ticket outliving its guard (the guard is destroyed before the owner's QObject part clears
    // its QPointers) reads as stale and as "owner gone".
    void ticketOutlivesItsGuard()
    {
        QObject owner;
        std::optional<LoadTicket> ticket;
        {
            LoadGuard guard(&owner);
            const LoadTicket older = guard.begin();
            const LoadTicket newer = guard.begin();
            QVERIFY(!older.isLatest());
            QVERIFY(older.ownerAlive());
            QVERIFY(newer.isLatest());
            ticket = guard.current();
            QVERIFY(ticket->isLatest());
        }
        QVERIFY(!ticket->isLatest());
        QVERIFY(!ticket->ownerAlive());
    }
};

QTEST_GUILESS_MAIN(LoadGuardTest)
#include "test_load_guard.moc"
