#pragma once

// What the warehouse screen tests share: the list screen shown in a window, the dialog opened
// over a window and the snack bar's text (dialog_probe.h).

#include "dialog_probe.h"
