// Reading a page of 1,000 contacts and one of 1,000 orders into records, against the bare
// QJsonDocument parse of the same bytes (the floor no reader can go below).
//
//   bench_models [data-dir] [runs]
//
// Without a data directory the inputs are made by bench/models/make-data from the stand-in
// server's demo data. Prints, per input, the median of `runs` runs (each the mean of a batch of
// iterations): parse alone, parse + records, records alone, their throughput and ratios.

#include "models/contacts.h"
#include "models/paged.h"
#include "models/sales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvo;

namespace {

volatile qint64 g_sink = 0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Mean nanoseconds of one call over a batch of `iterations`.
double timeBatch(int iterations, const std::function<void()>& body)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        body();
    return double(timer.nsecsElapsed()) / iterations;
}

QJsonObject parse(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

template <typename Record>
void report(const char* name, const QByteArray& bytes, int runs, Record (*reader)(const QJsonObject&))
{
    const auto check = Paged<Record>::fromJson(parse(bytes), reader);
    const int iterations = 20;
    auto parseOnly = [&] { g_sink = g_sink + parse(bytes).size(); };
    auto parseAndRead = [&] {
        const auto page = Paged<Record>::fromJson(parse(bytes), reader);
        g_sink = g_sink + page.items.size() + page.total;
    };
    timeBatch(3, parseAndRead);  // warm up caches and allocator

    std::vector<double> parseNs, fullNs, recordsNs;
    for (int r = 0; r < runs; ++r) {
        const double p = timeBatch(iterations, parseOnly);
        const double f = timeBatch(iterations, parseAndRead);
        parseNs.push_back(p);
        fullNs.push_back(f);
        recordsNs.push_back(f - p);
    }
    const double mb = double(bytes.size()) / 1e6;
    const double p = median(parseNs), f = median(fullNs), rec = median(recordsNs);
    std::printf("%s: %lld rows, %.2f MB\n", name, static_cast<long long>(check.items.size()), mb);
    std::printf("  parse alone        %8.2f ms  %7.1f MB/s\n", p / 1e6, mb / (p / 1e9));
    std::printf("  parse + records    %8.2f ms  %7.1f MB/s  (%.2fx the parse)\n", f / 1e6, mb / (f / 1e9), f / p);
    std::printf("  records alone      %8.2f ms  %7.1f MB/s  (%.2fx the parse)\n", rec / 1e6, mb / (rec / 1e9),
                rec / p);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dir = args.size() > 1 ? args[1] : QString();
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 9;

    QTemporaryDir scratch;
    if (dir.isEmpty()) {
        dir = scratch.path();
        QProcess maker;
        maker.start(QStringLiteral(ORVO_PYTHON),
                    {QStringLiteral(ORVO_SOURCE_DIR "/bench/models/make-data"), dir});
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0) {
            std::fprintf(stderr, "make-data failed: %s\n", maker.readAllStandardError().constData());
            return 1;
        }
    }
    report("contacts", readFile(dir + QStringLiteral("/contacts.json")), runs, &Contact::fromJson);
    report("orders", readFile(dir + QStringLiteral("/orders.json")), runs, &OrderRecord::fromJson);
    return 0;
}
