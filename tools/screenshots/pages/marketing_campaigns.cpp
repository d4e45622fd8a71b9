// The marketing pages over the stand-in's data.

#include "screens.h"

#include "screens/marketing/campaigns_screen.h"
#include "screens/marketing/campaigns_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace orvo;

// ---- Ad campaigns ("marketing-campaigns") ---------------------------------------------------------
// The list with its counts, wide (the table) and narrow (cards); the view sheet of a campaign with
// an audience and goals; the form editing it; and the AI dialog with a category chosen, some
// wishes typed and the server's refusal shown.

namespace {

constexpr QSize kCampaignsNarrow(380, 880);

// The campaigns page at `size`, loaded with its counts, with `prepare` run on it before the
// picture.
bool shootCampaigns(const QString& dir, const QString& file, QSize size,
                    const std::function<void(CampaignsScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<CampaignsScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    for (int i = 0; i < 60 && (page->state()->list()->rows().isEmpty() || !page->state()->counts().draft); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        screens::settle(700);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    while (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

// The listed campaign with an audience of every kind of line (the one with the id 25: an object
// with interests, a location, a gender and a language) and goals with both rates.
QJsonObject richCampaign(CampaignsScreen* page)
{
    for (const QJsonObject& row : page->state()->list()->rows()) {
        if (row.value(QStringLiteral("id")).toInt() == 25)
            return row;
    }
    return page->state()->list()->rows().value(0);
}

}  // namespace

ORVO_SCREEN_PAGE("marketing-campaigns", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("marketing-campaigns-narrow", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, kCampaignsNarrow);
});

ORVO_SCREEN_PAGE("marketing-campaigns-view-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, screens::kWindowSize, [](CampaignsScreen* page) {
        spawn(page->view(richCampaign(page)));
    });
});

ORVO_SCREEN_PAGE("marketing-campaigns-view-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, kCampaignsNarrow, [](CampaignsScreen* page) {
        spawn(page->view(richCampaign(page)));
    });
});

ORVO_SCREEN_PAGE("marketing-campaigns-form-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, screens::kWindowSize, [](CampaignsScreen* page) {
        spawn(page->form(richCampaign(page)));
    });
});

ORVO_SCREEN_PAGE("marketing-campaigns-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, kCampaignsNarrow, [](CampaignsScreen* page) { spawn(page->form(std::nullopt)); });
});

namespace {

// The AI dialog with a category chosen, wishes typed and a refusal shown.
void refusedGeneration(CampaignsScreen* page)
{
    spawn(page->aiGenerate());
    screens::settle(300);
    ModalLayer* layer = ModalLayer::topmost(page);
    if (!layer)
        return;
    if (auto* tile = layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_loyalty_program")))
        tile->click();
    if (auto* info = layer->findChild<QPlainTextEdit*>(QStringLiteral("aiInfo")))
        info->setPlainText(QStringLiteral("Double points for members in April; mention the mobile app."));
    screens::failNext(QStringLiteral("/marketing-posts/campaigns/generate-ai"), 1,
                      QStringLiteral("The AI service is busy. Try again in a minute."));
    if (auto* generate = layer->findChild<QPushButton*>(QStringLiteral("aiGenerate"))) {
        // The user moved to Generate and pressed it; the refusal brings the keyboard back there.
        screens::focusForPicture(generate);
        generate->click();
    }
    for (int i = 0; i < 40 && !layer->findChild<QWidget*>(QStringLiteral("aiError"))->isVisible(); ++i)
        screens::settle(50);
    screens::settle(100);  // the dialog scrolls to the error once it is laid out
}

}  // namespace

ORVO_SCREEN_PAGE("marketing-campaigns-ai-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, screens::kWindowSize, refusedGeneration);
});

ORVO_SCREEN_PAGE("marketing-campaigns-ai-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCampaigns(dir, file, kCampaignsNarrow, refusedGeneration);
});
