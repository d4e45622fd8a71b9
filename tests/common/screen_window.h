#pragma once

// A screen under test in a window of its own: made with the window as its parent, filling it,
// the window shown and active (so that the keyboard focus and dialogs behave as in the program).

#include "app_fixture.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

namespace orvo::test {

// `Screen(args..., window)` in a new window of `size`, kept in `window`.
template <typename Screen, typename... Args>
Screen* showInWindow(std::unique_ptr<QWidget>& window, QSize size, Args&&... args)
{
    window = makeWindow(size);
    auto* screen = new Screen(std::forward<Args>(args)..., window.get());
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(screen);
    window->show();
    [&] { QVERIFY(activate(window.get())); }();
    return screen;
}

}  // namespace orvo::test
