/*
 * Defines the program-wide edition value, which starts out as global.
 */
#include "config/flavor.h"

namespace orvo {

AppFlavor FlavorConfig::flavor = AppFlavor::global;

}  // namespace orvo
