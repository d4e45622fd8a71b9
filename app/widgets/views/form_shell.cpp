#include "widgets/views/form_shell.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/input_hold.h"

#include <QVBoxLayout>

namespace orvo {

FormShell buildFormShell(QWidget* form, const QString& title, QWidget* body)
{
    FormShell f;
    f.saveAction = new BusyButton(i18n::tr(QStringLiteral("common.save")), 14);
    f.saveAction->setObjectName(QStringLiteral("saveAction"));
    f.saveAction->setProperty("variant", QStringLiteral("text"));
    f.shell = new DialogShell(title, body, {f.saveAction}, nullptr, form);
    // Shown as a page too, the form is what its main button holds while it saves.
    markHeldForm(form);
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(f.shell);
    return f;
}

}  // namespace orvo
