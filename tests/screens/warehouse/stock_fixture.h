#pragma once

// What the warehouse screen tests share: a screen shown in a window once its rows are there, the
// dialog opened over a window, and the snack bar's text.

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

// The dialog on top of `window` once it is another than `below` (nullptr: any); nullptr when none
// came within five seconds.
inline ModalLayer* awaitDialog(QWidget* window, ModalLayer* below = nullptr)
{
    (void)QTest::qWaitFor([&] {
        ModalLayer* top = ModalLayer::topmost(window);
        return top && top != below;
    }, 5000);
    ModalLayer* top = ModalLayer::topmost(window);
    return top != below ? top : nullptr;
}

// The snack bar's text while one shows over `window`, else empty.
inline QString snackText(QWidget* window)
{
    return SnackBarHost::of(window)->isShowing() ? SnackBarHost::of(window)->text() : QString();
}

}  // namespace orvo::test
