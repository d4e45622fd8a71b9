#pragma once

#include <functional>

namespace orvo::runner {

class MainWindow;

// The whole program: application object, main window, platform services, the library's entry,
// the event loop. `beforeLoop` (benchmarks) sees the window before the loop starts. With
// `singleInstance`, a copy already running for this user is brought forward instead and this
// call returns 0 at once.
int runApp(int argc, char* argv[], const std::function<void(MainWindow*)>& beforeLoop = {}, bool singleInstance = true);

}  // namespace orvo::runner
