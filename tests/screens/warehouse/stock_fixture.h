#pragma once

// What the warehouse screen tests share: a screen shown in a window once its rows are there (the
// dialog opened over a window and the snack bar's text come from dialog_probe.h).

#include "dialog_probe.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QtTest>

namespace orvo::test {

// The screen `Screen` in `window`, shown, once its list holds rows (or after five seconds).
template <typename Screen>
Screen* shownScreen(QWidget* window)
{
    auto* screen = new Screen(window);
    screen->resize(window->size());
    screen->show();
    (void)QTest::qWaitFor([screen] { return !screen->state()->list()->rows().isEmpty(); }, 5000);
    return screen;
}

}  // namespace orvo::test
