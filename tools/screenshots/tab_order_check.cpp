#include "tab_order_check.h"

#include "layout_check.h"
#include "screens.h"

#include "api/api_client.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/focus_order.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

namespace screens::check {

namespace {

// A bare scroll area that is a stop of its own draws no sign of the keyboard (the kit's card
// lists and grids, item views and text fields show their current card, cell or cursor).
bool showsNoFocus(const QWidget* stop)
{
    const QMetaObject* type = stop->metaObject();
    return type == &QScrollArea::staticMetaObject || type == &QAbstractScrollArea::staticMetaObject;
}

bool inFloatingLayer(const QWidget* stop, const QWidget* scope)
{
    for (const QWidget* w = stop; w && w != scope; w = w->parentWidget()) {
        if (orvo::ui::isReadLast(w))
            return true;
    }
    return false;
}

// Whether some of `w` shows through every widget that holds it (a scroll area's view clips what it
// has scrolled away).
bool inSight(const QWidget* w)
{
    QRect shown(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && !shown.isEmpty(); p = p->parentWidget())
        shown &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return !shown.isEmpty();
}

}  // namespace

void awaitLoaded(QWidget* page, int maxMs)
{
    Q_UNUSED(page);
    QElapsedTimer clock;
    clock.start();
    // Two quiet looks in a row: an answer often sends the next call as it comes in.
    for (int quiet = 0; quiet < 2 && clock.elapsed() < maxMs;) {
        settle(20);
        quiet = orvo::ApiClient::instance().callsUnderWay() == 0 ? quiet + 1 : 0;
    }
}

QStringList loadedTabFaults(QWidget* top)
{
    QStringList faults;
    QWidget* scope = orvo::ModalLayer::topmost(top);
    if (!scope)
        scope = top;
    const QList<QWidget*> stops = orvo::ui::tabStops(scope);
    if (stops.isEmpty())
        return faults;

    // The layers that float over the page (the assistant's launcher) come after all of it.
    qsizetype firstFloating = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const bool floating = inFloatingLayer(stops.at(i), scope);
        if (floating && firstFloating < 0)
            firstFloating = i;
        else if (!floating && firstFloating >= 0) {
            faults << QStringLiteral("Tab reaches %1 after %2, which floats over the page and comes last")
                          .arg(describe(stops.at(i)), describe(stops.at(firstFloating)));
            break;
        }
    }
    for (QWidget* stop : stops) {
        if (stop->inherits("orvo::AiLauncher") && !inFloatingLayer(stop, scope))
            faults << QStringLiteral("%1 is not in a layer read last").arg(describe(stop));
        if (showsNoFocus(stop))
            faults << QStringLiteral("%1 takes the keyboard and shows no sign of it").arg(describe(stop));
    }

    // Every stop Tab goes to is in sight once it has the keyboard (a scroll area brings it there).
    const QPointer<QWidget> opened = QApplication::focusWidget();
    stops.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < stops.size() && faults.size() < 20; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (!now)
            break;
        if (!inSight(now))
            faults << QStringLiteral("the keyboard goes to %1, which is out of sight").arg(describe(now));
        QTest::keyClick(now, Qt::Key_Tab);
    }
    if (opened)
        opened->setFocus(Qt::OtherFocusReason);
    return faults;
}

}  // namespace screens::check
