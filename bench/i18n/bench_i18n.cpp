// Cost of the translation lookups: i18n::tr hit and miss against a bare QHash lookup of the same
// keys (the floor), a language switch, the parse of the compiled-in tables and the read of one
// language of them.
// Usage: bench_i18n [samples]. Prints the median of the samples for each figure.

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/tables.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvo;
using Clock = std::chrono::steady_clock;

namespace {

volatile qsizetype g_sink = 0;  // keeps the measured work from being optimised away

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nanoseconds per call of `lookup` over `keys`, median of `samples` runs of `rounds` passes.
double nsPerLookup(const QStringList& keys, const std::function<QString(const QString&)>& lookup, int samples, int rounds)
{
    std::vector<double> results;
    for (int s = 0; s < samples; ++s) {
        qsizetype sink = 0;
        const auto start = Clock::now();
        for (int r = 0; r < rounds; ++r) {
            for (const QString& key : keys)
                sink += lookup(key).size();
        }
        const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        g_sink = g_sink + sink;
        results.push_back(elapsed / (double(rounds) * double(keys.size())));
    }
    return median(results);
}

double msPer(const std::function<void()>& work, int samples)
{
    std::vector<double> results;
    for (int s = 0; s < samples; ++s) {
        const auto start = Clock::now();
        work();
        results.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(results);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    const double parseMs = msPer([] { g_sink = g_sink + i18n::Tables::load().all().size(); }, samples);
    // What start-up reads: one language of the compiled-in tables.
    const double readOneMs = msPer([] { g_sink = g_sink + i18n::Tables::compiledIn().merged(i18n::hy).size(); }, samples);

    (void)i18n::L10n::instance().setLanguage(QStringLiteral("en"));
    const i18n::Dict floorDict = i18n::Tables::instance().merged(i18n::en);

    // Every key of the merged tables, in the dictionary's own order, and as many keys no table has.
    QStringList hits = floorDict.keys();
    QStringList misses;
    for (const QString& key : hits)
        misses.append(key + QStringLiteral(".absent"));
    const int rounds = 200;

    const double floorNs = nsPerLookup(hits, [&](const QString& k) { return floorDict.value(k); }, samples, rounds);
    const double hitNs = nsPerLookup(hits, [](const QString& k) { return i18n::tr(k); }, samples, rounds);
    const double missFloorNs = nsPerLookup(misses, [&](const QString& k) { return floorDict.value(k, k); }, samples, rounds);
    const double missNs = nsPerLookup(misses, [](const QString& k) { return i18n::tr(k); }, samples, rounds);

    int turn = 0;
    const QStringList cycle{QStringLiteral("hy"), QStringLiteral("ru"), QStringLiteral("en")};
    const double switchMs = msPer([&] { (void)i18n::L10n::instance().setLanguage(cycle[turn++ % 3]); }, samples);

    std::printf("keys: %lld in the merged dictionary; medians of %d samples\n", (long long)hits.size(), samples);
    std::printf("bare QHash lookup (hit):  %7.1f ns\n", floorNs);
    std::printf("i18n::tr hit:             %7.1f ns  (%.2fx the bare lookup)\n", hitNs, hitNs / floorNs);
    std::printf("bare QHash lookup (miss): %7.1f ns\n", missFloorNs);
    std::printf("i18n::tr miss:            %7.1f ns  (%.2fx the bare lookup)\n", missNs, missNs / missFloorNs);
    std::printf("language switch:          %7.3f ms\n", switchMs);
    std::printf("parse of the 13 tables:   %7.3f ms  (every language, QJsonDocument)\n", parseMs);
    std::printf("read of one language:     %7.3f ms  (what start-up reads)\n", readOneMs);
    return 0;
}
