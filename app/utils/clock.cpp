/*
 * Implements the timer and clock interfaces with Qt: a single-shot QTimer forwards its timeout to
 * onTimeout, and random numbers come from Qt's global generator.
 */
#include "utils/clock.h"

#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

namespace orvo::realtime {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        m_timer.setSingleShot(true);
        // onTimeout is read when the timer runs out, so it may be set after start(); an empty one
        // is skipped.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (onTimeout)
                onTimeout();
        });
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    std::unique_ptr<Timer> createTimer(const QString&) override { return std::make_unique<QtTimer>(); }
    double random() override { return QRandomGenerator::global()->generateDouble(); }
};

}  // namespace

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

}  // namespace orvo::realtime
