// Building and first painting the blocks of a report run, offscreen: the stand-in's seeded run
// of nine blocks (a metric, bar, line, area, pie and donut charts, a table of 200 shown rows, an
// error and an empty block), as the report detail and the AI edit preview show it in a window
// of 1000 × 800.
//
//   bench_report_blocks [repeats]
//
// Prints medians in milliseconds. Target: build and first paint under 100 ms.

#include "dev_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "platform/platform.h"
#include "screens/reports/report_block_view.h"
#include "screens/reports/reports_api.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace orvo;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    platform::Registry::registerPreferences(std::make_unique<platform::MemoryPreferenceStore>());
    platform::Registry::registerSecureStore(std::make_unique<platform::MemorySecureStore>());
    applyAppTheme(QStringLiteral("light"), false);

    test::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server.error()));
        return 1;
    }
    reports::ReportRun run;
    try {
        test::runTask(AppState::instance().init());
        test::runTask(AppState::instance().login(QStringLiteral("demo@orvo.example"), QStringLiteral("demo1234")));
        run = test::runTask(reports::runReport(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report run: %s\n", e.what());
        return 1;
    }
    std::printf("blocks: %lld\n", static_cast<long long>(run.blocks.size()));

    QList<double> build;
    QList<double> firstPaint;
    for (int i = 0; i < repeats + 1; ++i) {
        QElapsedTimer timer;
        timer.start();
        QWidget* blocks = reports::buildReportBlocks(run.blocks);
        const double built = double(timer.nsecsElapsed()) / 1e6;
        std::unique_ptr<QScrollArea> window(ui::plainScrollArea(blocks, nullptr));
        window->resize(1000, 800);
        window->show();
        window->grab();  // lays out and paints what the window shows
        const double painted = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0) {  // the first round loads fonts and plug-ins once
            build << built;
            firstPaint << painted;
        }
        window.reset();
        QCoreApplication::processEvents();
    }
    std::printf("build (median of %d): %.1f ms\n", repeats, median(build));
    std::printf("build and first paint (median of %d): %.1f ms (target < 100 ms)\n", repeats, median(firstPaint));
    platform::Registry::reset();
    return 0;
}
