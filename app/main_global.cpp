/*
 * Starts the program as the global edition, set before bootstrap asks FlavorConfig for the window
 * title.
 */
#include "main_global.h"

#include "config/flavor.h"
#include "main.h"

namespace orvo {

QCoro::Task<> main()
{
    FlavorConfig::flavor = AppFlavor::global;
    QCoro::Task<> bootstrapTask = bootstrap();
    co_await std::move(bootstrapTask);
}

}  // namespace orvo
