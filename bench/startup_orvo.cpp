// The program's own start-up, ended after its first painted frame.
#include "first_paint_probe.h"
#include "main_window.h"
#include "run_app.h"

int main(int argc, char* argv[])
{
    // A copy of the program the user runs must not make the measured one step aside.
    return orvo::runner::runApp(argc, argv, [](orvo::runner::MainWindow* window) { new FirstPaintProbe(window); }, false);
}
