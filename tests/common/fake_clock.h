#pragma once

// A clock for tests: time stands still until the test advances it, and every timer start is
// logged with its purpose, so that reconnection delays and polling intervals can be read and run
// through without waiting for them.

#include "utils/clock.h"

#include <QList>
#include <QPair>
#include <QString>

#include <algorithm>
#include <limits>

namespace orvo::test {

class FakeClock : public realtime::Clock {
public:
    class FakeTimer : public realtime::Timer {
    public:
        FakeTimer(FakeClock* clock, QString purpose) : m_clock(clock), m_purpose(std::move(purpose)) { clock->m_timers.append(this); }
        ~FakeTimer() override { m_clock->m_timers.removeAll(this); }
        void start(int ms) override
        {
            m_active = true;
            m_deadline = m_clock->m_now + ms;
            m_clock->started.append({m_purpose, ms});
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        FakeClock* m_clock;
        QString m_purpose;
        bool m_active = false;
        qint64 m_deadline = 0;
    };

    std::unique_ptr<realtime::Timer> createTimer(const QString& purpose) override
    {
        return std::make_unique<FakeTimer>(this, purpose);
    }
    double random() override { return randoms.isEmpty() ? randomValue : randoms.takeFirst(); }

    // Moves time on by `ms`, firing every timer that falls due, in order of its deadline.
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            FakeTimer* next = nullptr;
            for (FakeTimer* t : m_timers)
                if (t->m_active && t->m_deadline <= target && (!next || t->m_deadline < next->m_deadline))
                    next = t;
            if (!next)
                break;
            m_now = next->m_deadline;
            next->m_active = false;
            if (next->onTimeout)
                next->onTimeout();
        }
        m_now = target;
    }

    // The intervals the timers of one purpose were started with, in order.
    QList<int> starts(const QString& purpose) const
    {
        QList<int> out;
        for (const auto& s : started)
            if (s.first == purpose)
                out.append(s.second);
        return out;
    }
    // Whether a timer of that purpose is running now, and its remaining time.
    bool pending(const QString& purpose, qint64* remaining = nullptr) const
    {
        for (FakeTimer* t : m_timers)
            if (t->m_active && t->m_purpose == purpose) {
                if (remaining)
                    *remaining = t->m_deadline - m_now;
                return true;
            }
        return false;
    }

    QList<QPair<QString, int>> started;
    QList<double> randoms;     // used first, in order
    double randomValue = 0.0;  // then this
    qint64 m_now = 0;
    QList<FakeTimer*> m_timers;
};

}  // namespace orvo::test
