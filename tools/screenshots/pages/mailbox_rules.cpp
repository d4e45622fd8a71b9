// A mailbox's AI rules over the stand-in's rules: the rules sheet, the rule form with its template
// catalogue, and the picker of a template group.

#include "mailbox_pages.h"

#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/chip.h"

#include <QToolButton>

using namespace orvo;
using mailbox_pages::accountAt;
using mailbox_pages::kNarrow;
using mailbox_pages::openRules;
using mailbox_pages::shootAccounts;

namespace {

// The rule form of the first rule, over the rules sheet.
void openRuleForm(EmailAccountsScreen* page)
{
    openRules(page);
    screens::settle(400);
    ModalLayer* sheet = ModalLayer::topmost(page);
    if (!sheet)
        return;
    if (auto* edit = sheet->findChild<QToolButton*>(QStringLiteral("editRule")))
        edit->click();
}

void openPicker(EmailAccountsScreen* page)
{
    openRuleForm(page);
    screens::settle(400);
    if (ModalLayer* form = ModalLayer::topmost(page)) {
        if (auto* chip = form->findChild<Chip*>(QStringLiteral("ruleTemplate_create_task")))
            chip->click();
    }
}

}  // namespace

ORVO_SCREEN_PAGE("mailbox-rules-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, openRules);
});

ORVO_SCREEN_PAGE("mailbox-rule-form-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, openRuleForm);
});

ORVO_SCREEN_PAGE("mailbox-rule-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, openRuleForm);
});

ORVO_SCREEN_PAGE("mailbox-rule-picker-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, openPicker);
});
