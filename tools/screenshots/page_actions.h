#pragma once

// What the checks that press a page's actions share: the page's actions in the order of
// its widget tree, a click as the window system delivers it, a watch over the dialogs an action
// opens, the clearing away of what it left open, and the writes the stand-in was sent.

#include "screens.h"

#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace screens {

// One action of a page: the widget, where it is pressed, and how the check names it.
struct Target {
    QPointer<QWidget> widget;
    QPoint pos;
    QString name;
    // The same action on the next row or card, when there is one in reach.
    QPointer<QWidget> otherWidget;
    QPoint otherPos;
};

// The class of `widget`, its object name and its label (or tool tip), for a check's report.
QString describe(const QWidget* widget);

// Whether a press at `pos` of `widget` reaches it (nothing over it, not scrolled out of view).
bool reachable(QWidget* widget, QPoint pos);

// The actions of the page under `root`, in the order of its widget tree (buttons, tool buttons,
// clickable rows and cards, a table's first row and its cell actions). Of actions repeated row by
// row (the same button of every card, every row of a list) the first stands for all; the second,
// when there is one in reach, is kept beside it as its other target.
QList<Target> actionsOf(QWidget* root);
QStringList names(const QList<Target>& targets);

// The mouse events' own clock: ahead of any event the run has seen, so that the check's clicks
// never join an earlier click into a double click.
int& eventClock();

// A press and release of the left button at `pos` of `widget`, through the window system.
void clickAt(QWidget* widget, QPoint pos);

// Counts the dialogs shown while an action is watched.
class LayerWatch : public QObject {
public:
    LayerWatch() { qApp->installEventFilter(this); }
    ~LayerWatch() override { qApp->removeEventFilter(this); }

    QList<QPointer<orvo::ModalLayer>> opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* layer = qobject_cast<orvo::ModalLayer*>(watched)) {
                if (!std::any_of(opened.begin(), opened.end(), [layer](const auto& p) { return p == layer; }))
                    opened.append(layer);
            }
        }
        return false;
    }
};

// Closes what an action left over the page: menus, windows of their own (those not among
// `windowsBefore`), and `layers`.
void closeLeftovers(const QList<QPointer<orvo::ModalLayer>>& layers, const QSet<QWidget*>& windowsBefore);

// The stand-in's request log, oldest first.
QJsonArray requestLog();

// The writes (a method other than GET, HEAD or OPTIONS) in the stand-in's request log, oldest
// first; each write (its method and path) of `log` from entry `from` on with how often it came;
// and the same over the whole log.
QList<QJsonObject> writeRequests();
QMap<QString, int> writesIn(const QJsonArray& log, qsizetype from = 0);
QMap<QString, int> writesSent();

// The top-level windows shown now.
QSet<QWidget*> shownWindows();

// While it lives, closes every `intervalMs` the menus and the windows' own dialogs run by exec()
// that an action opened: they would hold the check inside its click.
class ExecCloser {
public:
    explicit ExecCloser(int intervalMs);
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

}  // namespace screens
