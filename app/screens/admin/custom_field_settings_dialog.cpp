/*
 * Turns a custom-field definition into a form and the form back into a request body.
 * fromDefinition() fills m_entry, the constructor builds the boxes from it, and readBack() copies
 * the boxes into it again before the save check or request() uses it. The kind takes another path:
 * its combo box writes m_entry.type at once, because the visibility of the options box depends on
 * it. Some boxes exist only for a new definition or only for an existing one, so their pointers
 * can be null.
 */
#include "screens/admin/custom_field_settings_dialog.h"

#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/custom_field.h"
#include "models/json_readers.h"
#include "widgets/custom_fields/custom_field_changes.h"
#include "widgets/custom_fields/custom_field_columns.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_field_kind_names.h"
#include "widgets/views/elided_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvo {

// The separator ", " given to the shared reader has to keep the comma, since request() splits the
// edited text at a comma. Without a definition the entry keeps its defaults, not unique and
// active.
CfSettingsEntry CfSettingsEntry::fromDefinition(const std::optional<QJsonObject>& definition)
{
    CfSettingsEntry e;
    static_cast<CfEntryBase&>(e) = CfEntryBase::read(definition, QStringLiteral(", "));
    if (definition) {
        e.unique = asBool(definition->value(QStringLiteral("is_unique")));
        e.active = cfRowActive(*definition);
    }
    return e;
}

std::optional<QJsonObject> CfSettingsEntry::request() const
{
    // A label of blanks only counts as empty. The key is tested only for a new definition, because
    // an existing one has no box for it and does not send it.
    if (label.trimmed().isEmpty() || (isNew && name.trimmed().isEmpty()))
        return std::nullopt;
    QJsonObject body;
    body.insert(QStringLiteral("field_label"), label.trimmed());
    if (isNew) {
        body.insert(QStringLiteral("field_name"), name.trimmed());
        body.insert(QStringLiteral("field_type"), type);
    }
    // Text left in the hidden options box is not sent: if the user types options and then picks a
    // kind without them, the body has no "options" key.
    if (hasOptions())
        body.insert(QStringLiteral("options"), QJsonArray::fromStringList(splitOptions(options, QLatin1Char(','))));
    // Default value and placeholder are sent even when empty, so that clearing a box reaches the
    // server as "" and not as a missing key.
    body.insert(QStringLiteral("default_value"), defaultValue.trimmed());
    body.insert(QStringLiteral("placeholder"), placeholder.trimmed());
    body.insert(QStringLiteral("is_required"), required);
    body.insert(QStringLiteral("is_unique"), unique);
    body.insert(QStringLiteral("is_searchable"), searchable);
    body.insert(QStringLiteral("show_in_list"), showInList);
    body.insert(QStringLiteral("is_readonly"), readonly);
    body.insert(QStringLiteral("sort_order"), sortOrderOf(sort));
    if (!isNew)
        body.insert(QStringLiteral("is_active"), active);
    return body;
}

CustomFieldSettingsDialog::CustomFieldSettingsDialog(const std::optional<QJsonObject>& definition, QWidget* parent)
    : SavingFormView(new SavingFormState,
                     definitionFormLook(i18n::tr(definition ? QStringLiteral("cfx.editField") : QStringLiteral("cfx.addField")), 10),
                     parent),
      m_entry(CfSettingsEntry::fromDefinition(definition))
{
    setObjectName(QStringLiteral("cfSettingsDialog"));
    // A blank label or key is silently not accepted: the dialog stays open as it is.
    saveState()->setCheck([this] {
        // Until this runs, m_entry holds the texts of the previous reading, and the check would
        // judge those instead of what is on screen.
        readBack();
        return m_entry.request().has_value();
    });
    QVBoxLayout* column = fields();

    m_label = dialogLineEdit(m_entry.label, QStringLiteral("cfLabel"), this);
    column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.fieldLabel")) + QStringLiteral(" *"), m_label, this));
    if (m_entry.isNew) {
        m_name = dialogLineEdit(m_entry.name, QStringLiteral("cfName"), this);
        column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.fieldName")) + QStringLiteral(" *"), m_name, this));
        m_type = new ElidedComboBox(this);
        m_type->setObjectName(QStringLiteral("cfType"));
        for (const QString& kind : cfInlineKinds())
            m_type->addItem(cfKindName(i18n::L10n::instance().lang(), kind), kind);
        m_type->setCurrentIndex(int(cfInlineKinds().indexOf(m_entry.type)));
        // Connected only after the items and the index are set: a change signalled earlier would
        // call showOptions() while m_optionsBox is still null.
        connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
            const QString kind = m_type->itemData(index).toString();
            // With no item selected the index is -1 and itemData() gives an empty text, so the
            // kind falls back to "text".
            m_entry.type = kind.isEmpty() ? QStringLiteral("text") : kind;
            showOptions();
        });
        column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.fieldType")), m_type, this));
    }
    m_options = dialogLineEdit(m_entry.options, QStringLiteral("cfOptions"), this);
    m_optionsBox = wrappingCaptionedField(i18n::tr(QStringLiteral("cf.options")), m_options, this);
    column->addWidget(m_optionsBox);
    m_default = dialogLineEdit(m_entry.defaultValue, QStringLiteral("cfDefault"), this);
    column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.defaultValue")), m_default, this));
    m_placeholder = dialogLineEdit(m_entry.placeholder, QStringLiteral("cfPlaceholder"), this);
    column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.placeholder")), m_placeholder, this));
    m_sort = dialogLineEdit(m_entry.sort, QStringLiteral("cfSort"), this);
    // The hint only steers on-screen keyboards and rejects nothing, so sortOrderOf() can still be
    // handed any text.
    m_sort->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("status.sortOrder")), m_sort, this));

    m_required = dialogCheck(i18n::tr(QStringLiteral("cf.required")), m_entry.required, QStringLiteral("cfRequired"), this);
    m_unique = dialogCheck(i18n::tr(QStringLiteral("cf.unique")), m_entry.unique, QStringLiteral("cfUnique"), this);
    m_searchable = dialogCheck(i18n::tr(QStringLiteral("cf.searchable")), m_entry.searchable, QStringLiteral("cfSearchable"), this);
    m_showInList = dialogCheck(i18n::tr(QStringLiteral("cf.showInList")), m_entry.showInList, QStringLiteral("cfShowInList"), this);
    m_readonly = dialogCheck(i18n::tr(QStringLiteral("cf.readonly")), m_entry.readonly, QStringLiteral("cfReadonly"), this);
    for (QCheckBox* check : {m_required, m_unique, m_searchable, m_showInList, m_readonly})
        column->addWidget(check);
    if (!m_entry.isNew) {
        m_active = dialogCheck(i18n::contacts2::tr2(QStringLiteral("c2.active")), m_entry.active, QStringLiteral("cfActive"), this);
        column->addWidget(m_active);
    }
    // Sets the first visibility of the options box; it has to come after m_optionsBox is built.
    showOptions();
}

// Only hides the box and leaves its text alone, so options already typed are there again when the
// user switches to another kind and back.
void CustomFieldSettingsDialog::showOptions()
{
    m_optionsBox->setVisible(m_entry.hasOptions());
}

// Must be extended with every new box, or its edits never reach the body. The kind is not read
// here because the combo box has already stored it.
void CustomFieldSettingsDialog::readBack()
{
    m_entry.label = m_label->text();
    if (m_name)
        m_entry.name = m_name->text();
    m_entry.options = m_options->text();
    m_entry.defaultValue = m_default->text();
    m_entry.placeholder = m_placeholder->text();
    m_entry.sort = m_sort->text();
    m_entry.required = m_required->isChecked();
    m_entry.unique = m_unique->isChecked();
    m_entry.searchable = m_searchable->isChecked();
    m_entry.showInList = m_showInList->isChecked();
    m_entry.readonly = m_readonly->isChecked();
    if (m_active)
        m_entry.active = m_active->isChecked();
}

// The empty object stands for an entry that cannot be sent, under the same condition that makes
// the save check refuse.
QJsonObject CustomFieldSettingsDialog::request()
{
    readBack();
    return m_entry.request().value_or(QJsonObject());
}

}  // namespace orvo
