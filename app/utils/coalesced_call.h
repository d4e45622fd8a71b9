#pragma once

// Runs a function once the current event is over, however many times it was asked for meanwhile.
// Views rebuild through it when a change may come from one of their own controls: the control is
// then not deleted inside its own signal, and a burst of changes costs one rebuild.

#include <QMetaObject>
#include <QObject>

#include <functional>

namespace orvo {

class CoalescedCall {
public:
    // `owner` outlives the call: a call still queued when it goes is dropped.
    CoalescedCall(QObject* owner, std::function<void()> run) : m_owner(owner), m_run(std::move(run)) {}

    void schedule()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(m_owner, [this] {
            m_queued = false;
            m_run();
        }, Qt::QueuedConnection);
    }
    bool isQueued() const { return m_queued; }

private:
    QObject* m_owner;
    std::function<void()> m_run;
    bool m_queued = false;
};

}  // namespace orvo
