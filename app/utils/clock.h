#pragma once

// Time as the program waits for it: one-shot timers and a random source. The live channels, the
// pages' debounces and polls and the kit's searches take a Clock from whoever makes them, so that
// tests can drive every wait through a fake one.

#include <QString>

#include <functional>
#include <memory>

namespace orvo::realtime {

// A one-shot timer. Tests drive these through a fake clock, so that long waits (reconnection
// delays of up to a minute, polls) can be checked without waiting for them.
class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the timer; a running one starts over.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Called on the event loop when the timer runs out (not when it is stopped).
    std::function<void()> onTimeout;
};

// Where timers and randomness come from.
class Clock {
public:
    virtual ~Clock() = default;
    // `purpose` names the timer ("reconnect", "connect-timeout", "ping") for tests and debugging.
    virtual std::unique_ptr<Timer> createTimer(const QString& purpose) = 0;
    // A uniformly distributed number in [0, 1), for the jitter of reconnection delays.
    virtual double random() = 0;
};

// The real clock: QTimer on the calling thread's event loop and the system's random source.
Clock& systemClock();

}  // namespace orvo::realtime
