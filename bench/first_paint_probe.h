#pragma once

// Watches a window for its first painted frame that shows what the user waits for (any frame by
// default), then prints the wall-clock moment of that frame (CLOCK_REALTIME, ns) and the
// resident memory at once and one second later, and quits.
//   FIRST_PAINT_NS=<ns>
//   RSS_AT_PAINT_KB=<kB>
//   RSS_KB=<kB>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

class FirstPaintProbe : public QObject {
public:
    // `ready` tells whether a widget that is being painted shows what is waited for.
    using Ready = std::function<bool(QWidget* painted)>;

    explicit FirstPaintProbe(QWidget* window, Ready ready = {}) : QObject(window), m_ready(std::move(ready))
    {
        qApp->installEventFilter(this);
    }

    static long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        return -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()
            && (!m_ready || m_ready(static_cast<QWidget*>(watched)))) {
            m_done = true;
            // The frame is painted once this paint event returns; measure right after it.
            QTimer::singleShot(0, qApp, [] {
                timespec ts{};
                clock_gettime(CLOCK_REALTIME, &ts);
                std::printf("FIRST_PAINT_NS=%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
                std::printf("RSS_AT_PAINT_KB=%ld\n", residentKb());
                std::fflush(stdout);
                QTimer::singleShot(1000, qApp, [] {
                    std::printf("RSS_KB=%ld\n", residentKb());
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            });
        }
        return false;
    }

private:
    Ready m_ready;
    bool m_done = false;
};
