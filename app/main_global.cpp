#include "main_global.h"

#include "config/flavor.h"
#include "main.h"

namespace orvo {

QCoro::Task<> main()
{
    FlavorConfig::flavor = AppFlavor::global;
    co_await bootstrap();
}

}  // namespace orvo
