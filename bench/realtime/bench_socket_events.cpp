// Team-chat socket events per second from the stand-in server (python-socketio) through
// TeamChatSocket to a listener, with resident memory sampled along the run.

#include "dev_server.h"
#include "fakes.h"
#include "rss.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "services/realtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

using namespace orvo;

namespace {

// CPU time this process has used, in microseconds.
qint64 cpuMicros()
{
    // RUSAGE_SELF covers every thread of the process, so work done off the main thread is counted
    // too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time are added: 1 s + 200000 us of user time and 0 s + 50000 us of system
    // time give 1250000.
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// Waits on the event loop until `done` holds or `ms` pass.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested first, so one that already holds returns without running the event
    // loop. Without WaitForMoreEvents, processEvents returns once nothing is pending, so this loop
    // polls, and its polling counts in the CPU figure of a run.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the very last pass counts even when the time is up.
    return done();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int perRun = argc > 2 ? std::atoi(argv[2]) : 20000;
    constexpr int kBatch = 2000;  // events per control call

    test::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server.error()));
        return 1;
    }
    test::installFakes();
    ApiClient::resetForTesting();
    test::runTask(ApiClient::instance().init());
    test::runTask(ApiClient::instance().login(QStringLiteral("demo@orvo.example"), QStringLiteral("demo1234")));

    TeamChatSocket& socket = TeamChatSocket::instance();
    qint64 received = 0;
    qint64 bytes = 0;
    QElapsedTimer clock;
    qint64 firstNs = 0, lastNs = 0;
    // The lambda writes to locals of main by reference; they must outlive the connection.
    QObject::connect(&socket, &TeamChatSocket::events, &app, [&](const QString& name, const QJsonObject& payload) {
        if (name != QLatin1String("message:new"))
            return;
        // The count is zeroed at the start of each run, so this stamps the first message of the
        // run and not of the process.
        if (received == 0)
            firstNs = clock.nsecsElapsed();
        lastNs = clock.nsecsElapsed();
        ++received;
        bytes += payload.value(QStringLiteral("text")).toString().size();
    });
    socket.connect();
    if (!waitFor([&] { return socket.connected(); }, 10000)) {
        std::fprintf(stderr, "socket did not connect\n");
        return 1;
    }

    const QJsonObject message{{"id", 1}, {"conversation_id", 3}, {"user_id", 2},
                              {"text", QStringLiteral("Բարեւ, the order is ready for pick-up at the main store.")},
                              {"created_at", "2025-03-01T10:15:00Z"}};
    const QJsonObject batch{{"event", "message:new"}, {"data", message}, {"user_id", 1}, {"count", kBatch}};
    QList<double> rates;
    QList<double> cpuPerEvent;
    // Taken once the socket is connected and before the first batch, so growth is measured against
    // a live connection.
    const qint64 rssStart = residentKb();
    qint64 rssMin = rssStart, rssMax = rssStart;
    for (int run = 0; run < runs; ++run) {
        received = 0;
        clock.start();
        const qint64 cpuBefore = cpuMicros();
        // With the defaults, 20000 / 2000 makes ten control calls, and as many memory samples.
        for (int sent = 0; sent < perRun; sent += kBatch) {
            server.control(QStringLiteral("socket-emit"), batch);
            const qint64 rss = residentKb();
            rssMin = std::min(rssMin, rss);
            rssMax = std::max(rssMax, rss);
        }
        if (!waitFor([&] { return received >= perRun; }, 60000)) {
            std::fprintf(stderr, "only %lld of %d events arrived\n", qlonglong(received), perRun);
            return 1;
        }
        const double seconds = double(lastNs - firstNs) / 1e9;
        // The span runs from the first arrival to the last, so perRun events enclose perRun - 1
        // intervals: 20000 events over 0.5 s give 19999 / 0.5 = 39998 events/s. The delay before
        // the first arrival is left out.
        rates << double(perRun - 1) / seconds;
        // The client's own cost, the control calls that drive the server included.
        cpuPerEvent << double(cpuMicros() - cpuBefore) / perRun;
        std::printf("run %d: %.0f events/s, client CPU %.1f us/event, resident %lld kB\n", run + 1, rates.last(),
                    cpuPerEvent.last(), qlonglong(residentKb()));
    }
    // Rates and CPU costs are medians over the runs, while the memory bounds are the extremes over
    // all of them.
    std::printf("socket events: median %.0f events/s over %d runs of %d (client CPU %.1f us/event), resident memory %lld..%lld kB (start %lld kB)\n",
                median(rates), runs, perRun, median(cpuPerEvent), qlonglong(rssMin), qlonglong(rssMax), qlonglong(rssStart));
    socket.disconnect();
    return 0;
}
