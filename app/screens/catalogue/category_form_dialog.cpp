/*
 * Lays out the category fields on a SavingFormView and keeps their values in m_form. The widgets
 * are filled from m_form once, and from then on each edit is written straight back to it. Saving
 * therefore reads m_form alone and never asks the widgets.
 */
#include "screens/catalogue/category_form_dialog.h"

#include "i18n/i18n.h"
#include "screens/catalogue/lead_source_form_dialog.h"
#include "screens/catalogue/reference_list_view.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/saving_form_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

CategoryFormDialog::CategoryFormDialog(std::optional<QJsonObject> item, const QList<QJsonObject>& parentOptions,
                                       RecordSaveState* save, QWidget* parent)
    : SavingFormView(save, referenceFormLook(i18n::tr(item ? L("cat.edit") : L("cat.new"))), parent),
      m_form(reference::CategoryForm::read(item))
{
    setObjectName(L("categoryForm"));
    // A function and not a finished body: it reads m_form when it is called, so it includes the
    // edits made up to then.
    save->setBody([this] { return m_form.body(); });
    m_name = dialogLineEdit(m_form.name, L("catName"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.name")) + L(" *"), m_name, this));

    m_parent = new ElidedComboBox(this);
    m_parent->setObjectName(L("catParent"));
    // Sizes the box for about 12 characters instead of its longest entry, so a long category name
    // cannot widen the form.
    m_parent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_parent->setMinimumContentsLength(12);
    for (const reference::RefChoice& choice : reference::categoryParentChoices(parentOptions))
        m_parent->addItem(choice.label, choice.value);
    // A stored parent that is not offered shows "None" but is still what the form holds.
    const int shown = m_form.parentId ? m_parent->findData(QString::number(*m_form.parentId)) : 0;
    m_parent->setCurrentIndex(shown < 0 ? 0 : shown);
    fields()->addWidget(captionedField(i18n::tr(L("cat.parent")), m_parent, this));

    m_description = referenceTextBox(m_form.description, 2, L("catDescription"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.description")), m_description, this));
    m_image = dialogLineEdit(m_form.image, L("catImage"), this);
    fields()->addWidget(captionedField(i18n::tr(L("cat.imageUrl")), m_image, this));
    m_sort = dialogLineEdit(m_form.sort, L("catSort"), this);
    // Only a hint for on-screen keyboards. It checks nothing, and m_form.sort holds the text as
    // typed.
    m_sort->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    fields()->addWidget(captionedField(i18n::tr(L("status.sortOrder")), m_sort, this));
    m_active = dialogCheck(i18n::tr(L("cat.active")), m_form.isActive, L("catActive"), this);
    fields()->addWidget(m_active);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    connect(m_image, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.image = t; });
    connect(m_sort, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.sort = t; });
    // QPlainTextEdit has no textEdited, and its textChanged carries no text, so the text is read
    // from the box.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { m_form.description = m_description->toPlainText(); });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form.isActive = on; });
    // activated comes only from a pick by the user. A stored parent that is not offered thus stays
    // in m_form until another entry is chosen, even if the form is saved meanwhile.
    connect(m_parent, &QComboBox::activated, this, [this](int index) {
        const QString value = m_parent->itemData(index).toString();
        // The entry value is text: "42" becomes the id 42, and an empty value clears the parent.
        m_form.parentId = value.isEmpty() ? std::nullopt : std::optional<qint64>(value.toLongLong());
    });
}

}  // namespace orvo
