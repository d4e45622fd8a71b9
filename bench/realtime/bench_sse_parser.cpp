// Throughput of the event-stream reader on a synthetic stream (50 MB by default) fed in 16 KiB
// pieces: framing alone, and framing plus the JSON decoding of each event's data. Resident
// memory is sampled along the run to show that it stays flat. The floor is a bare
// QJsonDocument parse of the same events' payloads, already cut out of the stream; the reader's
// time over the floor's is the figure to watch (target 1.2 at most). Times are the thread's CPU time.

#include "services/sse_parser.h"
#include "rss.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <array>
#include <cstdio>
#include <ctime>

using namespace orvo;

namespace {

// The CPU time of this thread, in nanoseconds: the machine's other work, which only delays the
// thread, is left out, so reader and floor compare fairly on a busy machine too.
class CpuTimer {
public:
    void start() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_start = 0;
};

// Events like the server's: call updates of a few hundred bytes, the odd multi-line event,
// keep-alive comments; a mix of LF and CRLF line ends.
QByteArray syntheticStream(qsizetype bytes)
{
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(bytes + 4096);
    int id = 0;
    while (out.size() < bytes) {
        ++id;
        const char* eol = (id % 5 == 0) ? "\r\n" : "\n";
        const int kind = rng.bounded(10);
        if (kind == 0) {
            out += ": keep-alive";
            out += eol;
            out += eol;
            continue;
        }
        QJsonObject call{{"id", id},
                         {"call_status", kind < 5 ? "ringing" : "completed"},
                         {"direction", kind % 2 ? "inbound" : "outbound"},
                         {"from_number", QStringLiteral("+3749%1").arg(rng.bounded(1000000, 9999999))},
                         {"to_number", QStringLiteral("+3741%1").arg(rng.bounded(1000000, 9999999))},
                         {"contact_name", QStringLiteral("Անի Պետրոսյան %1").arg(id)},
                         {"duration", rng.bounded(3600)},
                         {"started_at", "2025-03-01T10:15:00Z"},
                         {"tags", QJsonArray{"sales", "vip"}}};
        out += kind < 5 ? "event: call_updated" : "event: call_new";
        out += eol;
        const QByteArray json = QJsonDocument(call).toJson(kind == 9 ? QJsonDocument::Indented : QJsonDocument::Compact);
        for (const QByteArray& line : json.split('\n')) {
            if (line.isEmpty())
                continue;
            out += "data: ";
            out += line;
            out += eol;
        }
        out += eol;
    }
    return out;
}

struct Run {
    double mbPerSecond = 0;
    qsizetype events = 0;
    qint64 rssMinKb = 0;
    qint64 rssMaxKb = 0;
};

Run parseOnce(const QByteArray& stream, bool decode)
{
    constexpr qsizetype kPiece = 16 * 1024;
    SseParser parser;
    QList<SseRawEvent> events;
    Run run;
    run.rssMinKb = run.rssMaxKb = residentKb();
    qint64 checksum = 0;
    CpuTimer timer;
    timer.start();
    qint64 paused = 0;
    for (qsizetype pos = 0; pos < stream.size(); pos += kPiece) {
        parser.feed(QByteArrayView(stream).sliced(pos, std::min(kPiece, stream.size() - pos)), events);
        for (const SseRawEvent& e : events) {
            checksum += e.data.size();
            if (decode)
                checksum += SseParser::decodeData(e.data).size();
        }
        run.events += events.size();
        events.clear();
        if ((pos / kPiece) % 320 == 0) {  // every 5 MiB
            const qint64 t = timer.nsecsElapsed();
            const qint64 rss = residentKb();
            run.rssMinKb = std::min(run.rssMinKb, rss);
            run.rssMaxKb = std::max(run.rssMaxKb, rss);
            paused += timer.nsecsElapsed() - t;
        }
    }
    const double seconds = double(timer.nsecsElapsed() - paused) / 1e9;
    run.mbPerSecond = double(stream.size()) / 1e6 / seconds;
    if (checksum == 42)
        std::puts("");  // keeps the work from being optimised away
    return run;
}

// The floor: each event's payload parsed by QJsonDocument alone, timed over the stream's bytes.
double bareParseOnce(const QList<QByteArray>& payloads, qsizetype streamBytes)
{
    qint64 checksum = 0;
    CpuTimer timer;
    timer.start();
    for (const QByteArray& payload : payloads)
        checksum += QJsonDocument::fromJson(payload).object().size();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (checksum == 42)
        std::puts("");
    return double(streamBytes) / 1e6 / seconds;
}

QList<QByteArray> payloadsOf(const QByteArray& stream)
{
    SseParser parser;
    QList<SseRawEvent> events;
    parser.feed(QByteArrayView(stream), events);
    QList<QByteArray> payloads;
    payloads.reserve(events.size());
    for (const SseRawEvent& e : events)
        payloads.append(e.data);
    return payloads;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const qsizetype megabytes = argc > 2 ? std::atoll(argv[2]) : 50;
    const QByteArray stream = syntheticStream(megabytes * 1000 * 1000);
    std::printf("stream: %.1f MB\n", double(stream.size()) / 1e6);
    const QList<QByteArray> payloads = payloadsOf(stream);
    // The three are run in turns, so that a change in the machine's load falls on all of them;
    // the ratio is taken run by run.
    std::array<QList<double>, 2> speeds;
    std::array<qint64, 2> rssMin{0, 0}, rssMax{0, 0};
    std::array<qsizetype, 2> events{0, 0};
    QList<double> bare, ratios;
    for (int i = 0; i < runs; ++i) {
        for (const bool decode : {false, true}) {
            const Run run = parseOnce(stream, decode);
            speeds[decode] << run.mbPerSecond;
            events[decode] = run.events;
            rssMin[decode] = i == 0 ? run.rssMinKb : std::min(rssMin[decode], run.rssMinKb);
            rssMax[decode] = std::max(rssMax[decode], run.rssMaxKb);
        }
        bare << bareParseOnce(payloads, stream.size());
        ratios << bare.last() / speeds[1].last();
    }
    for (const bool decode : {false, true}) {
        const QList<double>& s = speeds[decode];
        std::printf("%s: median %.0f MB/s over %d runs (min %.0f, max %.0f), %lld events a run, resident memory %lld..%lld kB\n",
                    decode ? "framing + JSON decoding" : "framing", median(s), runs, *std::min_element(s.begin(), s.end()),
                    *std::max_element(s.begin(), s.end()), qlonglong(events[decode]), qlonglong(rssMin[decode]),
                    qlonglong(rssMax[decode]));
    }
    std::printf("bare QJsonDocument parse of the same payloads: median %.0f MB/s; reader time / bare parse time %.2f\n",
                median(bare), median(ratios));
    return 0;
}
