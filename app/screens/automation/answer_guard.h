#pragma once

// After every co_await a state object asks two questions before it touches itself: does it still
// exist, and is this answer still the one it wants (no newer call or newer input has come since)?
// A ticket taken before the await answers both.

#include <QObject>
#include <QPointer>

namespace orvo {

class AnswerTicket {
public:
    AnswerTicket(QObject* owner, const quint64* counter, quint64 generation)
        : m_owner(owner), m_counter(counter), m_generation(generation)
    {
    }

    // The owner still exists.
    bool ownerAlive() const { return !m_owner.isNull(); }
    // The owner still exists and nothing newer was asked for since the ticket was taken.
    bool isLatest() const { return ownerAlive() && *m_counter == m_generation; }

private:
    QPointer<QObject> m_owner;
    const quint64* m_counter;  // lives in the owner: read only while the owner exists
    quint64 m_generation;
};

// The owner's counter of calls and inputs.
class AnswerGeneration {
public:
    // A ticket for a new call; every earlier ticket stops being the latest.
    AnswerTicket next(QObject* owner)
    {
        ++m_value;
        return {owner, &m_value, m_value};
    }
    // A ticket that stays the latest until next() or invalidate().
    AnswerTicket current(QObject* owner) const { return {owner, &m_value, m_value}; }
    void invalidate() { ++m_value; }

private:
    quint64 m_value = 0;
};

}  // namespace orvo
