#pragma once

#include <QCoroTask>

namespace orvo {

// Starts a task nobody awaits. An exception escaping such a task would otherwise vanish without
// a trace; here it is caught and logged (never with request details, which may hold tokens).
void spawn(QCoro::Task<> task);

}  // namespace orvo
