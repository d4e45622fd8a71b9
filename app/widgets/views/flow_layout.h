#pragma once

// FlowLayout lives at the foot of the kit (every kind may use it, dialogs included).
#include "widgets/layout/flow_layout.h"
