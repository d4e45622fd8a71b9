/*
 * Program entry: hands the arguments to runApp() and returns its exit code.
 */
#include "run_app.h"

int main(int argc, char* argv[])
{
    return orvo::runner::runApp(argc, argv);
}
