// Reports: the blocks of the seeded nine-block run in a light and a dark theme, the AI create
// sheet (its chips, and a group's variation list) and the AI edit chat sheet (both tabs).

#include "screens.h"

#include "task_runner.h"

#include "i18n/automation_table.h"
#include "utils/spawn.h"

#include "screens/reports/report_block_view.h"
#include "screens/reports/report_templates.h"
#include "screens/reports/reports_api.h"
#include "theme/theme.h"
#include "widgets/views/ai_chat_sheet.h"
#include "widgets/views/ai_create_sheet.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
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
    auto* frame = new QVBoxLayout(page.get());
    frame->setContentsMargins(0, 0, 0, 0);
    // Three columns side by side while they fit, one under another in a narrow window, where the
    // page scrolls.
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(14);
    auto* heading = ui::plainLabel(title, content);
    heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
    heading->setWordWrap(true);
    outer->addWidget(heading);
    auto* row = new FieldRowLayout(nullptr, 16);
    const QList<QList<int>> columns = {{0, 1, 2}, {3, 4, 5}, {7, 8, 6}};
    for (const QList<int>& column : columns) {
        QList<QCborMap> blocks;
        for (int index : column)
            blocks.append(run.blocks.value(index));
        row->addWidget(reports::buildReportBlocks(blocks, content), 1, Qt::AlignTop);
    }
    outer->addLayout(row);
    outer->addStretch(1);
    frame->addWidget(ui::plainScrollArea(content, page.get()));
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

// A plain page to open the sheets over.
std::unique_ptr<QWidget> backdrop()
{
    auto page = std::make_unique<QWidget>();
    page->setAttribute(Qt::WA_StyledBackground);
    page->setProperty("surface", QStringLiteral("page"));
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(28, 24, 28, 24);
    auto* heading = ui::plainLabel(QStringLiteral("Reports"), page.get());
    heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
    column->addWidget(heading);
    column->addStretch(1);
    page->resize(screens::kWindowSize);
    page->show();
    return page;
}

// Opens a sheet over the backdrop with `open`, lets `arrange` set it up, saves the picture and
// closes the sheet.
template <typename Open, typename Arrange>
bool shootSheet(const QString& dir, const QString& file, Open open, Arrange arrange, int waitMs = 600)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = backdrop();
    screens::settle(100);
    auto task = open(page.get());
    screens::settle(200);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        arrange(layer->content());
    screens::settle(waitMs);
    const bool ok = screens::save(page.get(), dir, file);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    try {
        test::runTask(std::move(task), 3000);
    } catch (const std::exception&) {
    }
    return ok;
}

QCoro::Task<bool> neverCreated(QString)
{
    co_return false;
}

QCoro::Task<std::optional<QString>> openCreateSheet(QWidget* page)
{
    return showAiCreateSheet(page, reports::reportTemplateGroups(), QStringLiteral("rpt"), neverCreated,
                             i18n::auto2::tr2(QStringLiteral("a2.newReport")));
}

QCoro::Task<> openChatSheet(QWidget* page)
{
    AiChatSheetOptions options;
    options.title = i18n::auto2::tr2(QStringLiteral("a2.aiEdit")) + QStringLiteral(" — Sales overview");
    options.historyPath = reports::reportPath(kOverviewReport, QStringLiteral("/ai-history"));
    options.updatePath = reports::reportPath(kOverviewReport, QStringLiteral("/ai-update"));
    options.updatedText = i18n::auto2::tr2(QStringLiteral("a2.aiRpUpdated"));
    options.previewBuilder = [] { return reports::reportRunPreview(kOverviewReport); };
    return showAiChatSheet(page, options);
}

}  // namespace

ORVO_SCREEN_PAGE("reports-ai-create", [](const QString& dir, const QString& file) {
    return shootSheet(dir, file, openCreateSheet, [](QWidget* sheet) {
        // The "orders" template applied: its chip selected, the prompt filled in.
        if (auto* create = qobject_cast<AiCreateSheet*>(sheet))
            create->state()->applyTemplate(3, 0);
    });
});

ORVO_SCREEN_PAGE("reports-ai-create-variations", [](const QString& dir, const QString& file) {
    return shootSheet(dir, file, openCreateSheet, [](QWidget* sheet) {
        if (auto* create = qobject_cast<AiCreateSheet*>(sheet)) {
            create->findChild<QPlainTextEdit*>(QStringLiteral("promptField"))->setPlainText(QStringLiteral("Sales of coffee by month"));
            create->state()->tapGroup(0);
        }
    });
});

ORVO_SCREEN_PAGE("reports-ai-chat", [](const QString& dir, const QString& file) {
    return shootSheet(dir, file, openChatSheet, [](QWidget* sheet) {
        if (auto* chat = qobject_cast<AiChatSheet*>(sheet)) {
            // A refused request (the stand-in's editor changes nothing for it) after the seeded
            // conversation.
            screens::settle(300);
            test::runTask(chat->state()->send(QStringLiteral("Make it look nicer")));
        }
    });
});

ORVO_SCREEN_PAGE("reports-ai-chat-preview", [](const QString& dir, const QString& file) {
    return shootSheet(dir, file, openChatSheet, [](QWidget* sheet) {
        if (auto* tabs = sheet->findChild<QTabBar*>(QStringLiteral("tabs")))
            tabs->setCurrentIndex(1);
    }, 900);
});

ORVO_SCREEN_PAGE("reports-blocks-light", [](const QString& dir, const QString& file) {
    return shootBlocks(dir, file, QStringLiteral("light"));
});

ORVO_SCREEN_PAGE("reports-blocks-dark", [](const QString& dir, const QString& file) {
    return shootBlocks(dir, file, QStringLiteral("dark"));
});
