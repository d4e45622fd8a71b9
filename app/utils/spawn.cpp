#include "utils/spawn.h"

#include <QtGlobal>

#include <exception>

namespace orvo {

namespace {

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

void spawn(QCoro::Task<> task)
{
    // The returned task is dropped on purpose: a QCoro task that is destroyed while its coroutine
    // is suspended lets the coroutine run on and free itself when it ends.
    static_cast<void>(guarded(std::move(task)));
}

}  // namespace orvo
