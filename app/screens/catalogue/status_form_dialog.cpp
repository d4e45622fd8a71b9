/*
 * Edits a contact status through a form record, m_form, which is read from the item and filled by
 * the widgets' handlers. The save asks m_form for its body, so a widget's change counts only once
 * its handler has stored it there. The colour takes a longer way: pressing the bar starts
 * pickColor(), which waits for a second dialog and then updates both the record and the bar.
 */
#include "screens/catalogue/status_form_dialog.h"

#include "i18n/i18n.h"
#include "screens/catalogue/reference_list_view.h"
#include "screens/catalogue/status_color_bar.h"
#include "screens/catalogue/status_color_chooser.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

StatusFormDialog::StatusFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent)
    : SavingFormView(save, referenceFormLook(i18n::tr(item ? L("status.editTitle") : L("status.addTitle"))), parent),
      m_form(reference::StatusForm::read(item))
{
    setObjectName(L("statusForm"));
    // The body is produced by a callback, not fixed here, so it can include edits made after the
    // dialog was built.
    save->setBody([this] { return m_form.body(); });
    m_name = dialogLineEdit(m_form.name, L("statusName"), this);
    fields()->addWidget(captionedField(i18n::tr(L("status.statusName")), m_name, this));

    auto* type = new ElidedComboBox(this);
    type->setElides(false);  // the program's own words
    m_type = type;
    m_type->setObjectName(L("statusType"));
    for (const reference::RefChoice& choice : m_form.typeChoices())
        m_type->addItem(choice.label, choice.value);
    // findData() gives -1 for a type that is not among the choices, which leaves the box without a
    // selection. m_form.type keeps its value until the user picks an entry.
    m_type->setCurrentIndex(m_type->findData(m_form.type));
    fields()->addWidget(captionedField(i18n::tr(L("status.type")), m_type, this));

    auto* halves = new QHBoxLayout;
    halves->setSpacing(12);
    m_color = new StatusColorBar(this);
    m_color->setColor(m_form.color);
    halves->addWidget(captionedField(i18n::tr(L("status.color")), m_color, this), 1);
    m_sort = dialogLineEdit(m_form.sort, L("statusSort"), this);
    m_sort->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    halves->addWidget(captionedField(i18n::tr(L("status.sortOrder")), m_sort, this), 1);
    fields()->addLayout(halves);

    m_default = dialogCheck(i18n::tr(L("status.setAsDefault")), m_form.isDefault, L("statusDefault"), this);
    fields()->addWidget(m_default);

    // textEdited fires for the user's typing only, not for setText(), so setting the field from
    // code would not reach m_form.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    connect(m_sort, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.sort = t; });
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString value = m_type->itemData(index).toString();
        // An entry with empty data is stored as "both", so choosing from the box never leaves the
        // type empty.
        m_form.type = value.isEmpty() ? L("both") : value;
    });
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_form.isDefault = on; });
    onPress(m_color, [this] { spawn(pickColor()); });
}

QCoro::Task<> StatusFormDialog::pickColor()
{
    // The form may be closed while the chooser is open, so it is checked after the wait before any
    // member is used.
    QPointer<StatusFormDialog> self(this);
    const QString current = m_form.color;
    ModalBuilder builder = [current](ModalLayer&) -> QWidget* { return new StatusColorChooser(current); };
    ModalOptions options;
    options.maxWidth = 380;
    options.showCloseButton = false;
    auto shown = showAppModal<QString>(this, std::move(builder), options);
    const std::optional<QString> picked = co_await std::move(shown);
    // No value means the chooser closed without a result. Saving an empty field is treated the
    // same way, so the old colour stays.
    if (!self || !picked || picked->isEmpty())
        co_return;
    // The bar keeps its own copy of the colour for painting, while the save reads m_form, so both
    // must be set.
    m_form.color = *picked;
    m_color->setColor(*picked);
}

}  // namespace orvo
