#pragma once

// Small look-ups for tests that drive a list screen and the dialogs over its window and check
// server rows.

#include "task_runner.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QJsonObject>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QtTest>

namespace orvo::test {

// The child named `name` of the dialog open over `window`; nullptr when none is open or it has
// no such child.
template <typename W>
W* inDialog(QWidget* window, const char* name)
{
    ModalLayer* layer = ModalLayer::topmost(window);
    return layer ? layer->findChild<W*>(QString::fromLatin1(name)) : nullptr;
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

// How many dialogs are open over `window` (a second press that opened another one counts).
inline int openDialogs(const QWidget* window)
{
    int open = 0;
    for (QObject* child : window->children()) {
        auto* layer = qobject_cast<ModalLayer*>(child);
        if (layer && layer->isVisible())
            ++open;
    }
    return open;
}

// Runs `press` twice before the event loop turns (a double press, or a second press while the
// first one's request is under way), waits for the dialog it opens and then for the stand-in's
// answer to a later request; how many dialogs are open over `window` then.
template <typename Press>
int dialogsAfterPressingTwice(QWidget* window, Press press)
{
    press();
    press();
    (void)awaitDialog(window);
    runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
    return openDialogs(window);
}

// The snack bar's text while one shows over `window`, else empty.
inline QString snackText(QWidget* window)
{
    return SnackBarHost::of(window)->isShowing() ? SnackBarHost::of(window)->text() : QString();
}

// The button of the open dialog whose text is `text`.
inline QPushButton* dialogButton(QWidget* window, const QString& text)
{
    ModalLayer* layer = ModalLayer::topmost(window);
    if (!layer)
        return nullptr;
    for (QPushButton* button : layer->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The message of the confirmation or alert on top of `window` (its reader's text).
inline QString confirmText(QWidget* window)
{
    ModalLayer* layer = ModalLayer::topmost(window);
    auto* message = layer ? layer->findChild<QWidget*>(QStringLiteral("confirmMessage")) : nullptr;
    return message ? message->accessibleName() : QString();
}

// The icons of a table cell's buttons, in order.
inline QStringList cellActionIcons(const TableCell& cell)
{
    QStringList icons;
    for (const CellAction& action : cell.actions)
        icons.append(action.icon);
    return icons;
}

// The row whose "id" reads as `id`; an empty object when none does.
inline QJsonObject rowWithId(const QList<QJsonObject>& rows, qint64 id)
{
    for (const QJsonObject& row : rows) {
        if (asInt(row.value(QStringLiteral("id"))) == id)
            return row;
    }
    return {};
}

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
