#pragma once

// Telling when a change is on screen, for benchmarks that time what a user waits for: a counter of
// the work the event loop still does (paints, relayouts, update requests) and loops that run it
// until that work stops. Plain Qt, so the bare-page floor measures the same way as the program.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <functional>

// Counts what the event loop still had to do: paints, relayouts and update requests.
class WorkCounter : public QObject {
public:
    // Widgets whose work is not the page's (a spinner turning while something loads elsewhere).
    std::function<bool(QObject*)> ignore;
    int work = 0;
    QHash<QObject*, int> viewportPaints;  // paints of item views' viewports, while counting them
    bool countViewports = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || (ignore && ignore(watched)))
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            // The rows (and a header's labels) are drawn on the views' viewports; the scroll bars'
            // containers beside them are not rows.
            if (countViewports) {
                const auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
                if (view && view->viewport() == watched)
                    ++viewportPaints[watched];
            }
            ++work;
            break;
        case QEvent::UpdateRequest:
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Polish:
            ++work;
            break;
        default:
            break;
        }
        return false;
    }
};

// Runs the event loop until two passes in a row find nothing to paint or lay out: the frame
// that the last change asked for is on screen. Returns the time when the last busy pass ended.
inline qint64 settle(WorkCounter& counter, const QElapsedTimer& clock)
{
    qint64 lastBusy = clock.nsecsElapsed();
    QElapsedTimer cap;
    cap.start();
    for (int quiet = 0; quiet < 2 && cap.elapsed() < 3000;) {
        const int before = counter.work;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.work == before) {
            ++quiet;
        } else {
            quiet = 0;
            lastBusy = clock.nsecsElapsed();
        }
    }
    return lastBusy;
}

// Runs the event loop until it has found nothing to do for `quietMs` (or `capMs` have passed):
// answers that a page asked for have arrived and been shown, as on a page the user has looked at
// a while.
inline void settleFully(WorkCounter& counter, int quietMs, int capMs = 5000)
{
    QElapsedTimer cap;
    cap.start();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs && cap.elapsed() < capMs) {
        const int before = counter.work;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (counter.work != before)
            quiet.restart();
    }
}

inline double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}
