// The history of the assistant's change batches: the list with its counts, wide and at the
// narrowest window, and one batch's sheet with an item opened on its parameters, result and SQL.

#include "screens.h"

#include "dev_server.h"
#include "task_runner.h"

#include "screens/admin/change_batches_screen.h"
#include "screens/admin/change_batches_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/expandable_card.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

// Builds a bare page around the change history screen and saves a picture of it; the registrations
// below differ only in window size and in whether a batch id is given. Sign-in and the server
// reset come before the screen is created, so it loads from reset data. Without an id the loaded
// list is saved; with one, that batch's sheet is opened over the page, saved and closed again.
bool renderHistory(const QString& dir, const QString& file, QSize size, std::optional<qint64> detail = std::nullopt)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("assistant-reset"));
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new ChangeBatchesScreen(page.get());
    column->addWidget(screen);
    page->resize(size);
    page->show();
    EntityListState* list = screen->state()->list();
    // The list and the counts are both awaited, for at most 100 rounds; after that the code goes
    // on with whatever has loaded.
    for (int i = 0; i < 100 && (!list->started() || list->loading() || !screen->state()->stats()); ++i)
        screens::settle(50);
    if (!detail)
        return screens::save(page.get(), dir, file, size);

    QJsonObject row;
    for (const QJsonObject& candidate : list->rows()) {
        if (candidate.value(QStringLiteral("id")).toInteger() == *detail)
            row = candidate;
    }
    test::runTask(screen->state()->openDetail(row));
    screens::settle(300);
    ModalLayer* layer = ModalLayer::topmost(page.get());
    if (!layer)
        return false;
    // The new user's item, opened: masked secrets, the result and the statement with its values.
    const QList<ExpandableCard*> cards = layer->findChildren<ExpandableCard*>(QStringLiteral("batchItemCard"));
    // Index 2 needs at least three cards; with fewer, the sheet is saved with no item opened.
    if (cards.size() > 2) {
        cards.at(2)->setExpanded(true);
        screens::settle(200);
        if (auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("modalScroll")))
            scroll->ensureWidgetVisible(cards.at(2), 0, 0);
    }
    // The result is kept so that the sheet is closed before the page it lies over is destroyed.
    const bool ok = screens::save(page.get(), dir, file, size);
    layer->closeWithoutValue();
    screens::settle();
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("company-changes", [](const QString& dir, const QString& file) {
    return renderHistory(dir, file, QSize(1200, 900));
});

ORVO_SCREEN_PAGE("company-changes-narrow", [](const QString& dir, const QString& file) {
    return renderHistory(dir, file, QSize(360, 900));
});

// 40 is matched against the ids of the loaded rows, so that batch must be among them.
ORVO_SCREEN_PAGE("company-changes-detail", [](const QString& dir, const QString& file) {
    return renderHistory(dir, file, QSize(1200, 900), 40);
});

ORVO_SCREEN_PAGE("company-changes-detail-narrow", [](const QString& dir, const QString& file) {
    return renderHistory(dir, file, QSize(360, 900), 40);
});
