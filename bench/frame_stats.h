#pragma once

// What the rendering benchmarks report of their samples: the median, the 99th percentile and the
// slowest, in milliseconds, one line per figure.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace bench {

struct Stats {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

inline Stats stats(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    if (samples.isEmpty())
        return s;
    s.median = samples.at(samples.size() / 2);
    s.p99 = samples.at(std::min<qsizetype>(samples.size() - 1, samples.size() * 99 / 100));
    s.max = samples.last();
    return s;
}

inline double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

inline void report(const char* name, const Stats& s)
{
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", name, s.median, s.p99, s.max);
    std::fflush(stdout);
}

}  // namespace bench
