// The automation rules page, wide and narrow; the detail sheet of a scheduled rule (schedule
// panel, mapper and recent runs); the AI create sheet with a template applied and with a group's
// variations open; the AI edit chat after a request, and its preview.

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_detail_sheet.h"
#include "screens/automation/automation_detail_state.h"
#include "screens/automation/automation_templates.h"
#include "screens/automation/automations_screen.h"
#include "screens/automation/automations_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/ai_chat_sheet.h"
#include "widgets/views/ai_create_sheet.h"

#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <any>
#include <memory>

using namespace orvo;

namespace {

bool start()
{
    if (!screens::signIn())
        return false;
    test::controlOk(*screens::server(), QStringLiteral("automations"), {{QStringLiteral("reset"), true}});
    return true;
}

// The list; with `running`, while a run of the second rule is under way (its answer held back).
bool renderList(const QString& dir, const QString& file, QSize size, bool running = false)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new AutomationsScreen(page.get());
    column->addWidget(screen);
    screen->show();
    EntityListState* list = screen->state()->list();
    // Both flags are needed: a list that has not started may not be loading either, and loading()
    // alone would then end the wait at once. The wait is capped at 100 rounds, after which the
    // picture is taken with whatever is there.
    for (int i = 0; i < 100 && (!list->started() || list->loading()); ++i)
        screens::settle(50);
    // Row 1 is the second rule, so at least two rows must exist before at(1) is used. With fewer,
    // the plain list is saved and the result still depends only on the save.
    if (running && list->rows().size() > 1) {
        // The delay has to be planted before the run starts, so that it catches that run's
        // request. The settles of 300 and 400 before the save add up to 700, well under the 4000
        // held back, so the run is still under way in the picture.
        test::controlOk(*screens::server(), QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 4000}, {QStringLiteral("path"), QStringLiteral("/run")}});
        // Spawned instead of waited for, because the confirmation is clicked further down in this
        // same function; waiting here would never get to that click.
        spawn(screen->state()->run(list->rows().at(1)));
        screens::settle(300);
        if (ModalLayer* confirm = ModalLayer::topmost(page.get()))
            if (auto* button = confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")))
                button->click();
        screens::settle(400);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // The held-back answer must arrive while the page still exists, so the run is given up to 200
    // rounds to finish. A dialog left on top afterwards is closed before the page is destroyed.
    for (int i = 0; i < 200 && screen->state()->running(); ++i)
        screens::settle(50);
    if (ModalLayer* done = ModalLayer::topmost(page.get()))
        done->closeWithoutValue();
    screens::settle(100);
    return ok;
}

QCoro::Task<std::any> openDetail(QWidget* page, qint64 id)
{
    ModalOptions options;
    options.fillHeight = true;
    options.showCloseButton = false;
    // The id is captured by value because openDetail returns its task right away, and the builder
    // must not depend on this call's parameters still being alive.
    return showAppModalAny(page, [id](ModalLayer&) -> QWidget* { return new AutomationDetailSheet(id); }, options);
}

bool renderDetail(const QString& dir, const QString& file, QSize size, qint64 id)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto shown = openDetail(page.get(), id);
    AutomationDetailSheet* sheet = nullptr;
    // The sheet is looked up again in each round, since its layer may not be up yet. The loop ends
    // early only once the rule, its fields and at least one run are in; a rule without runs uses
    // up all 100 rounds and is pictured anyway.
    for (int i = 0; i < 100; ++i) {
        screens::settle(50);
        ModalLayer* layer = ModalLayer::topmost(page.get());
        sheet = layer ? layer->findChild<AutomationDetailSheet*>() : nullptr;
        if (sheet && sheet->state()->rule() && sheet->state()->fields() && !sheet->state()->runs().runs.isEmpty())
            break;
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

// Fills the creation callback that the sheet asks for. It ignores its text and finishes at once
// with false, so nothing is created through it.
QCoro::Task<bool> neverCreated(QString) { co_return false; }

// Being a template, it takes a page's lambda directly and calls it with the sheet once that is
// found. If no sheet comes up, arrange is skipped and the picture is still saved.
template <typename Arrange>
bool renderCreate(const QString& dir, const QString& file, QSize size, Arrange arrange)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto shown = showAiCreateSheet(page.get(), autTemplateGroups(), kAutTemplatePrefix, neverCreated,
                                   i18n::tr(QStringLiteral("auto.aiCreate")));
    screens::settle(200);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        if (auto* sheet = layer->findChild<AiCreateSheet*>())
            arrange(sheet);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

// Stacks two dialogs: the detail sheet of rule 1 and, opened from it, the chat. The rule is
// awaited first because the chat is opened through the sheet.
bool renderChat(const QString& dir, const QString& file, QSize size, bool preview)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto shown = openDetail(page.get(), 1);
    AutomationDetailSheet* sheet = nullptr;
    for (int i = 0; i < 100 && !(sheet && sheet->state()->rule()); ++i) {
        screens::settle(50);
        ModalLayer* layer = ModalLayer::topmost(page.get());
        sheet = layer ? layer->findChild<AutomationDetailSheet*>() : nullptr;
    }
    if (!sheet)
        return false;
    auto chatting = sheet->openAiEdit();
    screens::settle(400);
    // The chat should now be the topmost layer. If the detail sheet still is, findChild gives null
    // and the request below is skipped.
    ModalLayer* layer = ModalLayer::topmost(page.get());
    AiChatSheet* chat = layer ? layer->findChild<AiChatSheet*>() : nullptr;
    if (chat) {
        // runTask returns only when the send has finished, so the tab switch below comes after the
        // request.
        test::runTask(chat->state()->send(QStringLiteral("Send it at a quarter past seven")));
        if (preview)
            if (auto* tabs = chat->findChild<QTabBar*>(QStringLiteral("tabs")))
                tabs->setCurrentIndex(1);
    }
    screens::settle(600);
    const bool ok = screens::save(page.get(), dir, file, size);
    // Closed in reverse order of opening, the chat before the sheet beneath it.
    screens::closeDialog(page.get(), std::move(chatting));
    screens::closeDialog(page.get(), std::move(shown));
    // The pointer is only tested for null here, not followed, as its sheet is already closed. A
    // picture without the chat counts as failed even when it was saved.
    return ok && chat;
}

}  // namespace

ORVO_SCREEN_PAGE("automations", [](const QString& dir, const QString& file) {
    return renderList(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("automations-narrow", [](const QString& dir, const QString& file) {
    return renderList(dir, file, QSize(390, 900));
});
ORVO_SCREEN_PAGE("automations-running", [](const QString& dir, const QString& file) {
    return renderList(dir, file, screens::kWindowSize, true);
});
ORVO_SCREEN_PAGE("automations-running-narrow", [](const QString& dir, const QString& file) {
    return renderList(dir, file, QSize(390, 900), true);
});
ORVO_SCREEN_PAGE("automations-detail-dialog", [](const QString& dir, const QString& file) {
    return renderDetail(dir, file, QSize(1100, 1500), 1);
});
ORVO_SCREEN_PAGE("automations-detail-narrow", [](const QString& dir, const QString& file) {
    return renderDetail(dir, file, QSize(480, 900), 8);
});
ORVO_SCREEN_PAGE("automations-ai-create", [](const QString& dir, const QString& file) {
    return renderCreate(dir, file, screens::kWindowSize, [](AiCreateSheet* sheet) { sheet->state()->applyTemplate(6, 0); });
});
ORVO_SCREEN_PAGE("automations-ai-create-narrow", [](const QString& dir, const QString& file) {
    return renderCreate(dir, file, QSize(390, 880), [](AiCreateSheet* sheet) { sheet->state()->tapGroup(1); });
});
ORVO_SCREEN_PAGE("automations-ai-chat", [](const QString& dir, const QString& file) {
    return renderChat(dir, file, screens::kWindowSize, false);
});
ORVO_SCREEN_PAGE("automations-ai-chat-preview", [](const QString& dir, const QString& file) {
    return renderChat(dir, file, screens::kWindowSize, true);
});
