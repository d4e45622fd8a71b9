#pragma once

#include <QCoroTask>

namespace orvo {

// The library's entry: fixes the edition, then runs the start-up sequence. The host calls it
// once its platform services are registered.
[[nodiscard]] QCoro::Task<> main();

}  // namespace orvo
