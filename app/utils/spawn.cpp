#include "utils/spawn.h"

#include <QtGlobal>

#include <exception>

namespace orvo {

namespace {

// The newest hold alive (single-threaded: the event loop's thread).
SpawnHold* g_hold = nullptr;

[[nodiscard]] QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qWarning("orvo: background task failed: %s", e.what());
    } catch (...) {
        qWarning("orvo: background task failed");
    }
}

}  // namespace

SpawnHold::SpawnHold(Wrap wrap) : m_wrap(std::move(wrap)), m_outer(g_hold)
{
    g_hold = this;
}

SpawnHold::~SpawnHold()
{
    g_hold = m_outer;
}

void spawn(QCoro::Task<> task)
{
    if (g_hold && g_hold->m_wrap) {
        // The hold is not asked again for what it spawns itself.
        SpawnHold* hold = g_hold;
        g_hold = hold->m_outer;
        QCoro::Task<> held = hold->m_wrap(std::move(task));
        g_hold = hold;
        task = std::move(held);
    }
    // The returned task is dropped on purpose: a QCoro task that is destroyed while its coroutine
    // is suspended lets the coroutine run on and free itself when it ends.
    static_cast<void>(guarded(std::move(task)));
}

void spawnBackground(QCoro::Task<> task)
{
    SpawnHold* const hold = g_hold;
    g_hold = nullptr;
    spawn(std::move(task));
    g_hold = hold;
}

}  // namespace orvo
