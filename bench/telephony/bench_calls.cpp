// Rendering speed of the call log, offscreen, without a server: the page with 1,000 calls in its
// answer, from the answer to the painted frame (wide: the table; narrow: the tiles); a further
// page of 25 joining 1,000 rows; and every frame of scrolling through the 1,000 rows.
//
//   bench_calls [repeats] [part]      (part: a word of the figures to run, e.g. "tiles")
//
// Prints medians in milliseconds. Target: every figure under one 16 ms frame.

#include "platform/platform.h"
#include "screens/telephony/calls_screen.h"
#include "screens/telephony/calls_state.h"
#include "theme/theme.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace orvo;

namespace {

const char* const kFirst[] = {"Anna", "Armen", "Lilit", "Davit", "Sona", "Ivan", "Olga", "Tigran", "", ""};
const char* const kLast[] = {"Hakobyan", "Grigoryan", "Avetisyan", "Sargsyan", "Mkrtchyan", "Petrov", "Smirnova"};
const char* const kStatuses[] = {"completed", "completed", "missed", "no_answer", "busy", "failed"};
const char* const kAi[] = {"done", "processing", "failed", "", "pending", ""};

QJsonObject callRow(int i)
{
    // Unique numbers and times, as real rows have.
    const bool inbound = i % 3 != 0;
    const QString number = QStringLiteral("+3749%1").arg(1000000 + (i * 7919) % 8999999);
    return {{"id", i},
            {"direction", inbound ? "inbound" : "outbound"},
            {"phone_from", inbound ? number : QStringLiteral("+37410500500")},
            {"phone_to", inbound ? QStringLiteral("+37410500500") : number},
            {"call_status", QString::fromLatin1(kStatuses[i % 6])},
            {"call_duration_seconds", i % 6 < 2 ? 30 + i % 600 : 0},
            {"wait_seconds", i % 40},
            {"first_name", QString::fromLatin1(kFirst[i % 10])},
            {"last_name", kFirst[i % 10][0] ? QString::fromLatin1(kLast[i % 7]) : QString()},
            {"user_first_name", i % 4 ? QStringLiteral("Gor") : QString()},
            {"user_last_name", i % 4 ? QStringLiteral("Vardanyan") : QString()},
            {"ai_analysis_status", QString::fromLatin1(kAi[i % 6])},
            {"transcript_status", i % 5 ? QStringLiteral("done") : QString()},
            {"summary", i % 2 ? QStringLiteral("The customer asked about order %1 and its delivery.").arg(i) : QString()},
            {"recording_local_path", i % 3 ? QStringLiteral("recordings/%1.wav").arg(i) : QString()},
            {"created_at", QStringLiteral("2025-03-%1T%2:%3:00.000Z")
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                               .arg(i % 24, 2, 10, QLatin1Char('0'))
                               .arg(i % 60, 2, 10, QLatin1Char('0'))}};
}

QJsonObject answer(int count, int offset, qint64 page, qint64 pages)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(callRow(offset + i + 1));
    return {{"success", true},
            {"data", rows},
            {"pagination", QJsonObject{{"page", page}, {"pages", pages}, {"total", count * pages}}}};
}

QCoro::Task<QJsonObject> answerNow(QJsonObject envelope)
{
    co_return envelope;
}

struct Stats {
    double median = 0;
    double max = 0;
};

Stats stats(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    if (!samples.isEmpty()) {
        s.median = samples.at(samples.size() / 2);
        s.max = samples.last();
    }
    return s;
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// A call log whose pages come from `answers` in turn, shown at `size`.
struct Page {
    std::unique_ptr<CallsScreen> screen;
    QList<QJsonObject> answers;
    int turn = 0;

    Page(QSize size, QList<QJsonObject> given) : screen(std::make_unique<CallsScreen>()), answers(std::move(given))
    {
        screen->state()->list()->setFetcher(
            [this](QString, QueryMap) { return answerNow(answers.at(turn++ % answers.size())); });
        screen->resize(size);
        screen->show();
        QCoreApplication::processEvents();  // the first answer arrives here
    }
};

// From a reload whose answer is at hand (the load completes inside the call) to the painted
// frame.
Stats firstPaint(int rows, int repeats, QSize size)
{
    QList<QJsonObject> answers;
    for (int i = 0; i < repeats + 2; ++i)
        answers.append(answer(rows, i * rows, 1, 2));
    Page page(size, answers);
    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        QElapsedTimer t;
        t.start();
        page.screen->state()->list()->reload();
        page.screen->repaint();
        if (i >= 2)  // the first runs warm what every page warms once (glyphs, icons)
            samples.append(msSince(t));
        QCoreApplication::processEvents();
    }
    return stats(samples);
}

// A further page of 25 joining 1,000 rows: read, appended and painted.
Stats furtherPage(int repeats, QSize size)
{
    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        Page page(size, {answer(1000, 0, 1, 3), answer(25, 1000, 2, 3)});
        QElapsedTimer t;
        t.start();
        page.screen->state()->list()->loadMore();
        page.screen->repaint();
        if (i >= 2)
            samples.append(msSince(t));
    }
    return stats(samples);
}

// Every frame of scrolling from the top of the rows to their end, three rows a step.
Stats scrolling(QSize size)
{
    Page page(size, {answer(1000, 0, 1, 1)});
    ResponsiveTable* table = page.screen->table();
    const bool narrow = table->currentLayout() == ResponsiveTable::Layout::narrow;
    QAbstractScrollArea* area = narrow ? static_cast<QAbstractScrollArea*>(table->cards()) : table->dataTable();
    QScrollBar* bar = area->verticalScrollBar();
    const int step = narrow ? 3 * 64 : 3 * table->dataTable()->rowHeight(0);
    QList<double> samples;
    for (int value = step; value <= bar->maximum() || (narrow && table->cards()->builtCount() < 1000); value += step) {
        QElapsedTimer t;
        t.start();
        bar->setValue(value);
        // Only what the scroll left to paint, as the event loop would.
        QCoreApplication::sendPostedEvents(page.screen.get(), QEvent::UpdateRequest);
        samples.append(msSince(t));
        QCoreApplication::processEvents();
        if (value > 200000)
            break;
    }
    return stats(samples);
}

QString g_only;

bool wanted(const char* name)
{
    return g_only.isEmpty() || QString::fromLatin1(name).contains(g_only);
}

void report(const char* name, const Stats& s)
{
    std::printf("%-52s median %7.2f ms   max %7.2f ms\n", name, s.median, s.max);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Registry::registerPreferences(std::make_unique<platform::MemoryPreferenceStore>());
    applyAppTheme(QStringLiteral("light"), false);
    const int repeats = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    const QSize wide(1440, 880);
    const QSize narrow(400, 880);

    g_only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto run = [](const char* name, const std::function<Stats()>& measure) {
        if (wanted(name))
            report(name, measure());
    };
    run("call log, 1,000 rows arrive and paint (table)", [&] { return firstPaint(1000, repeats, wide); });
    run("call log, 1,000 rows arrive and paint (tiles)", [&] { return firstPaint(1000, repeats, narrow); });
    run("call log, a page of 25 joins 1,000 rows", [&] { return furtherPage(repeats, wide); });
    run("call log, scrolling 1,000 rows, per frame (table)", [&] { return scrolling(wide); });
    run("call log, scrolling 1,000 rows, per frame (tiles)", [&] { return scrolling(narrow); });
    platform::Registry::reset();
    return 0;
}
