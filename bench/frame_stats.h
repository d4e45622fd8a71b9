#pragma once

// What the rendering benchmarks report of their samples: the median, the 99th percentile and the
// slowest, in milliseconds, one line per figure.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>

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

// The processor time this thread has used, in milliseconds. Beside the wall clock it tells the
// work of a frame from the time the thread waited for a processor on a busy machine.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline void report(const char* name, const Stats& s)
{
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", name, s.median, s.p99, s.max);
    std::fflush(stdout);
}

}  // namespace bench
