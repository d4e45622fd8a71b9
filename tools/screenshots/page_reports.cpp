// Reports: the blocks of the seeded nine-block run in a light and a dark theme, the AI create
// sheet (its chips, and a group's variation list) and the AI edit chat sheet (both tabs).

#include "screens.h"

#include "task_runner.h"

#include "screens/reports/report_block_view.h"
#include "screens/reports/reports_api.h"
#include "theme.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace orvo;

namespace {

// The stand-in's report holding one block of every kind.
constexpr qint64 kOverviewReport = 1;

// The run's blocks in three columns; the long table in a window of its first rows.
std::unique_ptr<QWidget> blocksGallery(const reports::ReportRun& run, const QString& title)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(QStringLiteral("reportBlocksGallery"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setProperty("surface", QStringLiteral("page"));
    auto* outer = new QVBoxLayout(page.get());
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(14);
    auto* heading = ui::plainLabel(title, page.get());
    heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
    outer->addWidget(heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    const QList<QList<int>> columns = {{0, 1, 2}, {3, 4, 5}, {7, 8, 6}};
    for (int c = 0; c < columns.size(); ++c) {
        QList<QCborMap> blocks;
        for (int index : columns.at(c))
            blocks.append(run.blocks.value(index));
        QWidget* list = reports::buildReportBlocks(blocks, page.get());
        if (c == 2) {
            auto* window = new QScrollArea(page.get());
            window->setWidgetResizable(true);
            window->setFrameShape(QFrame::NoFrame);
            window->setWidget(list);
            list = window;
        }
        grid->addWidget(list, 0, c, Qt::AlignTop);
        grid->setColumnStretch(c, 1);
    }
    outer->addLayout(grid, 1);
    return page;
}

bool shootBlocks(const QString& dir, const QString& file, const QString& theme)
{
    if (!screens::signIn())
        return false;
    const QString before = appliedThemeName();
    applyAppTheme(theme, false);
    bool ok = false;
    try {
        const reports::ReportRun run = test::runTask(reports::runReport(kOverviewReport));
        std::unique_ptr<QWidget> page = blocksGallery(run, QStringLiteral("Sales overview · ") + theme);
        page->resize(screens::kWindowSize);
        page->show();
        screens::settle(400);  // the charts' first animation
        ok = screens::save(page.get(), dir, file, QSize(1440, 1180));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report run: %s\n", e.what());
    }
    if (!before.isEmpty())
        applyAppTheme(before, false);
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("reports-blocks-light", [](const QString& dir, const QString& file) {
    return shootBlocks(dir, file, QStringLiteral("light"));
});

ORVO_SCREEN_PAGE("reports-blocks-dark", [](const QString& dir, const QString& file) {
    return shootBlocks(dir, file, QStringLiteral("dark"));
});
