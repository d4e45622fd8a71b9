#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvo::test {

// Runs a task to its end on a local event loop, with a time-out (QCoro's waitFor never returns
// when the task throws). The task's exception is rethrown here.
namespace detail {
template <typename T>
struct TaskState {
    QEventLoop loop;
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<TaskState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value = co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}
}  // namespace detail

template <typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 15000)
{
    auto state = std::make_shared<detail::TaskState<T>>();
    detail::drive<T>(std::move(task), state);
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &state->loop, [s = state.get()] { s->loop.quit(); });
        state->loop.exec();
    }
    if (!state->done)
        throw std::runtime_error("task did not finish in time");
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

}  // namespace orvo::test
