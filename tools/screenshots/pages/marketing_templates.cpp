// The message template pages over the stand-in's data: the SMS page wide (four columns of cards)
// and narrow (one), the e-mail page, a template's view in its text and its source presentation,
// and the e-mail editor in its visual, source and preview presentations.

#include "screens.h"

#include "screens/marketing/template_form_dialog.h"
#include "screens/marketing/template_view_sheet.h"
#include "screens/marketing/templates_screen.h"
#include "screens/marketing/templates_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/segmented_switch.h"

#include <QApplication>
#include <QJsonObject>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kTemplatesWide(1420, 900);
constexpr QSize kTemplatesNarrow(380, 880);

bool shootTemplates(const QString& dir, const QString& file, const QString& channel, QSize size,
                    const std::function<void(TemplatesScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<TemplatesScreen>(channel);
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    for (int i = 0; i < 60 && page->state()->loading(); ++i)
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

// The template of `id` among the loaded ones (the first when it is not there).
QJsonObject templateOf(TemplatesScreen* page, int id)
{
    for (const QJsonObject& row : page->state()->all()) {
        if (row.value(QStringLiteral("id")).toInt() == id)
            return row;
    }
    return page->state()->all().value(0);
}

// The e-mail "Welcome" template (styled HTML, a subject, variables) in the view dialog; with
// `source`, its HTML source shown.
std::function<void(TemplatesScreen*)> viewWelcome(bool source)
{
    return [source](TemplatesScreen* page) {
        spawn(page->view(templateOf(page, 51)));
        for (int i = 0; i < 40 && !ModalLayer::topmost(page); ++i)
            screens::settle(50);
        screens::settle(200);
        if (!source)
            return;
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            if (auto* sheet = layer->findChild<TemplateViewSheet*>())
                sheet->toggleSource();
        }
    };
}

// The e-mail editor on the "Welcome" template, in presentation `mode` (0 visual, 1 source,
// 2 preview).
std::function<void(TemplatesScreen*)> editWelcome(int mode)
{
    return [mode](TemplatesScreen* page) {
        spawn(page->edit(templateOf(page, 51)));
        for (int i = 0; i < 40 && !ModalLayer::topmost(page); ++i)
            screens::settle(50);
        screens::settle(200);
        if (mode == 0)
            return;
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            if (auto* modes = layer->findChild<SegmentedSwitch*>(QStringLiteral("htmlModeSwitch")))
                modes->setCurrentIndex(mode);
        }
    };
}

}  // namespace

ORVO_SCREEN_PAGE("templates-sms-wide", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("sms"), kTemplatesWide);
});

ORVO_SCREEN_PAGE("templates-sms-narrow", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("sms"), kTemplatesNarrow);
});

ORVO_SCREEN_PAGE("templates-email-page", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize);
});

ORVO_SCREEN_PAGE("templates-email-view-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize, viewWelcome(false));
});

ORVO_SCREEN_PAGE("templates-email-view-source-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize, viewWelcome(true));
});

ORVO_SCREEN_PAGE("templates-email-form-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize, editWelcome(0));
});

ORVO_SCREEN_PAGE("templates-email-form-source-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize, editWelcome(1));
});

ORVO_SCREEN_PAGE("templates-email-form-preview-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("email"), screens::kWindowSize, editWelcome(2));
});

ORVO_SCREEN_PAGE("templates-sms-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootTemplates(dir, file, QStringLiteral("sms"), kTemplatesNarrow, [](TemplatesScreen* page) {
        spawn(page->edit(templateOf(page, 9)));
    });
});
