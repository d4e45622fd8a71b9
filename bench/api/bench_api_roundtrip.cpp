// Round trip of a small JSON call through ApiClient against the loopback stand-in server, as a
// ratio to a bare QNetworkAccessManager request to the same route in the same run.
//
//   bench_api_roundtrip [calls-per-batch] [batches]

#include "dev_server.h"
#include "fakes.h"
#include "task_runner.h"

#include "api/api_client.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>

using namespace orvo;

namespace {

// Calls run one after another, each awaited before the next, so the total divided by `calls` is
// the time of one round trip.
QCoro::Task<qint64> viaClient(int calls)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < calls; ++i) {
        const QJsonObject envelope = co_await ApiClient::instance().get(QStringLiteral("/app/bootstrap"));
        // A failed call ends the run, since a quick error would otherwise pass for a fast round
        // trip.
        if (!envelope.value(QStringLiteral("success")).toBool())
            std::abort();
    }
    co_return clock.nsecsElapsed();
}

// `url` and `token` are taken by value so that the coroutine's frame owns them across each
// co_await; `nam` must outlive the task.
QCoro::Task<qint64> bare(QNetworkAccessManager* nam, QString url, QString token, int calls)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < calls; ++i) {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("X-Language", "hy");
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = nam->get(request);
        co_await reply;
        // Parsing stays inside the timed part because the client also hands back a parsed object.
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        if (!envelope.value(QStringLiteral("success")).toBool())
            std::abort();
    }
    co_return clock.nsecsElapsed();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which is then raised to 1.
    const int calls = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int batches = argc > 2 ? std::max(1, atoi(argv[2])) : 9;

    test::installFakes();
    test::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    test::runTask(ApiClient::instance().init());
    test::runTask(ApiClient::instance().login(QStringLiteral("demo@orvo.example"), QStringLiteral("demo1234")));
    // Read only after the login, because the bare requests send the same token.
    const QString token = *ApiClient::instance().token();
    const QString url = server.origin() + QStringLiteral("/api/v1/app/bootstrap");
    QNetworkAccessManager nam;
    // bare() reads each reply after it has finished and then deletes it itself.
    nam.setAutoDeleteReplies(false);

    // Warm both connections up.
    test::runTask(viaClient(20), 60000);
    test::runTask(bare(&nam, url, token, 20), 60000);

    QList<double> client, plain, ratio;
    for (int b = 0; b < batches; ++b) {
        // Nanoseconds to microseconds per call: 200 calls in 50,000,000 ns give 250.
        const double c = test::runTask(viaClient(calls), 120000) / 1e3 / calls;
        const double p = test::runTask(bare(&nam, url, token, calls), 120000) / 1e3 / calls;
        client << c;
        plain << p;
        // Taken within one batch, so that a slow spell of the machine weighs on both sides; the
        // median of these need not equal the quotient of the two medians printed.
        ratio << c / p;
    }
    std::printf("round trip of GET /app/bootstrap, %d calls x %d batches (medians)\n", calls, batches);
    std::printf("  ApiClient      %8.1f us per call\n", median(client));
    std::printf("  bare QNAM      %8.1f us per call\n", median(plain));
    std::printf("  ratio          %8.2f\n", median(ratio));
    // Done while the application and the server still exist, as both are destroyed on return.
    platform::Registry::reset();
    return 0;
}
