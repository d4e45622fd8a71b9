#pragma once

#include <QCoroTask>

#include <functional>

namespace orvo {

// Starts a task nobody awaits. An exception escaping such a task would otherwise vanish without
// a trace; here it is caught and logged (never with request details, which may hold tokens).
void spawn(QCoro::Task<> task);

// Starts a task that is no part of a press (a picture's load, a list's page): no SpawnHold takes
// it, so it holds no page while it runs.
void spawnBackground(QCoro::Task<> task);

// While a SpawnHold lives, every task spawn() starts is first handed to it, and what it gives back
// runs in the task's place: a press holds its page until the tasks its handler started have ended.
// Holds nest; the newest takes the tasks.
class SpawnHold {
public:
    using Wrap = std::function<QCoro::Task<>(QCoro::Task<>)>;

    explicit SpawnHold(Wrap wrap);
    ~SpawnHold();
    SpawnHold(const SpawnHold&) = delete;
    SpawnHold& operator=(const SpawnHold&) = delete;

private:
    friend void spawn(QCoro::Task<> task);
    friend void spawnBackground(QCoro::Task<> task);

    Wrap m_wrap;
    SpawnHold* m_outer;
};

}  // namespace orvo
