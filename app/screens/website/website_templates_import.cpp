/*
 * Asks the user to confirm a template import and turns the answer into an optional bool.
 * askTemplateImport() looks up the permission, shows the dialog as a modal and waits; the dialog's
 * main button closes it with the state of the check box. The caller so tells three cases apart: no
 * value for no import, false for an import that keeps the pages, true for one that clears them
 * first.
 */
#include "screens/website/website_templates_import.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/wrap_check_box.h"

#include <QLabel>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

TemplateImportDialog::TemplateImportDialog(const QString& displayName, bool canDelete, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("templateImportDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    column->addWidget(new DialogHeader(i18n::trW(L("wp.tplImport")), this));
    QLabel* name = ui::plainLabel(displayName, this);
    name->setObjectName(L("templateImportName"));
    name->setWordWrap(true);
    name->setProperty("tone", L("muted"));
    column->addWidget(name);
    // Without the permission m_clear stays null, which the import button's handler and the focus
    // proxy below both test for.
    if (canDelete) {
        m_clear = new WrapCheckBox(i18n::trW(L("wp.tplClearExisting")), this);
        m_clear->setObjectName(L("clearExisting"));
        column->addWidget(m_clear);
    }
    DialogButtonsOptions options;
    options.mainText = i18n::trW(L("wp.tplImport"));
    options.mainName = L("importTemplate");
    options.wrap = true;
    const DialogButtons buttons = addDialogButtons(column, this, options);
    setStyleProperty(buttons.main, "variant", L("outlined"));
    setStyleProperty(buttons.main, "tint", L("amber"));
    connect(buttons.main, &QPushButton::clicked, this,
            [this] { closeDialogWith(this, m_clear ? m_clear->isChecked() : false); });
    // The dialog opens on its first choice (the switch), else on the import button.
    setFocusProxy(m_clear ? static_cast<QWidget*>(m_clear) : buttons.main);
}

// The name is taken by value so that the coroutine's frame owns it across the wait; a reference
// could outlive the caller's string.
QCoro::Task<std::optional<bool>> askTemplateImport(QWidget* context, QString displayName)
{
    const bool canDelete = AppState::instance().can(L("pages.delete"));
    ModalBuilder builder = [displayName, canDelete](ModalLayer&) -> QWidget* {
        return new TemplateImportDialog(displayName, canDelete);
    };
    ModalOptions options;
    options.maxWidth = 440;
    options.showCloseButton = false;  // the header has its own
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> clear = co_await std::move(shown);
    // Passed on unchanged: folding a missing value into false would turn a cancelled question into
    // an import.
    co_return clear;
}

}  // namespace orvo
