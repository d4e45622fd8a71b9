// The AI reply rules of a channel account over the stand-in's rules: the sheet, and the rule
// dialog over it with a template applied (its first placeholder selected).

#include "pages/social_pages.h"

#include "screens/social/rules_sheet.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QPlainTextEdit>

using namespace social_pages;

ORVO_SCREEN_PAGE("social-accounts-rules-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize,
                         [](SocialAccountsScreen* page) { spawn(page->openRules(storedAccount(page, 1))); });
});

ORVO_SCREEN_PAGE("social-accounts-rule-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](SocialAccountsScreen* page) {
        spawn(page->openRules(storedAccount(page, 1)));
        screens::settle(600);
        ModalLayer* sheetLayer = ModalLayer::topmost(page);
        auto* sheet = sheetLayer ? sheetLayer->findChild<RulesSheet*>() : nullptr;
        if (!sheet)
            return;
        spawn(sheet->edit(std::nullopt));
        screens::settle(400);
        ModalLayer* top = ModalLayer::topmost(page);
        if (auto* form = top ? top->findChild<RuleFormView*>() : nullptr) {
            applyTemplate(form);
            screens::focusForPicture(form->instructionsEdit());  // where applying the template puts it
        }
    });
});
