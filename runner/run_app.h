#pragma once

#include <functional>

namespace orvo::runner {

class MainWindow;

// The whole program: application object, main window, platform services, the library's entry,
// the event loop. `beforeLoop` (benchmarks) sees the window before the loop starts.
int runApp(int argc, char* argv[], const std::function<void(MainWindow*)>& beforeLoop = {});

}  // namespace orvo::runner
