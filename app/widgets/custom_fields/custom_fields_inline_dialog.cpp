/*
 * Shows a custom-field definition in a form and turns the form back into a request body, with a
 * CfInlineEntry in between. The constructor fills the boxes from the entry, readBack() copies them
 * into it again, missing() tests it and request() builds the JSON. The chosen kind takes another
 * way: it is written to the entry as soon as the user picks it, and readBack() leaves it alone.
 * The check set on the save state and the dialog's request() both call readBack() first, so they
 * work on what the boxes show.
 */
#include "widgets/custom_fields/custom_fields_inline_dialog.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/custom_field.h"
#include "models/json_readers.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_field_changes.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_field_kind_names.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvo {

namespace {
// A default QJsonValue is null, so a text of nothing but spaces is sent as null, and " abc " as
// "abc".
QJsonValue textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue() : QJsonValue(trimmed);
}
}  // namespace

CfInlineEntry CfInlineEntry::fromDefinition(const std::optional<QJsonObject>& definition)
{
    CfInlineEntry e;
    // Assigns just the base part of the entry, which is complete as long as CfInlineEntry adds no
    // fields of its own. The line break given here must stay the one request() splits the options
    // at.
    static_cast<CfEntryBase&>(e) = CfEntryBase::read(definition, QStringLiteral("\n"));
    return e;
}

// The texts are trimmed as in request(), so one made of spaces counts as missing. The label comes
// first: with both missing, the message names the label alone. An existing definition is not
// tested for its key, since the user cannot change it.
std::optional<QString> CfInlineEntry::missing() const
{
    const QString suffix = QStringLiteral(": ") + i18n::tr(QStringLiteral("common.required"));
    if (label.trimmed().isEmpty())
        return i18n::tr(QStringLiteral("cf.fieldLabel")) + suffix;
    if (isNew && name.trimmed().isEmpty())
        return i18n::tr(QStringLiteral("cfx.key")) + suffix;
    return std::nullopt;
}

QJsonObject CfInlineEntry::request() const
{
    QJsonObject body;
    body.insert(QStringLiteral("field_label"), label.trimmed());
    if (isNew)
        body.insert(QStringLiteral("field_name"), name.trimmed());
    body.insert(QStringLiteral("field_type"), type);
    body.insert(QStringLiteral("placeholder"), textOrNull(placeholder));
    body.insert(QStringLiteral("default_value"), textOrNull(defaultValue));
    // The kind decides, not the text: options typed before switching to a kind without options
    // stay in the hidden box but are sent as null.
    body.insert(QStringLiteral("options"), hasOptions() ? QJsonValue(QJsonArray::fromStringList(splitOptions(options, QLatin1Char('\n'))))
                                                        : QJsonValue());
    body.insert(QStringLiteral("is_required"), required);
    body.insert(QStringLiteral("show_in_list"), showInList);
    body.insert(QStringLiteral("is_searchable"), searchable);
    body.insert(QStringLiteral("is_readonly"), readonly);
    body.insert(QStringLiteral("sort_order"), sortOrderOf(sort));
    return body;
}

// The title is chosen from the parameter because the base class is constructed before m_entry
// exists. The boxes are then filled from m_entry, whose isNew also decides whether the key can be
// typed.
CustomFieldsInlineDialog::CustomFieldsInlineDialog(const std::optional<QJsonObject>& definition, CfInlineDialogKeys keys,
                                                   QWidget* parent)
    : SavingFormView(new SavingFormState,
                     definitionFormLook(i18n::tr(definition ? QStringLiteral("cfx.editField") : QStringLiteral("cfx.addField")), 12),
                     parent),
      m_entry(CfInlineEntry::fromDefinition(definition))
{
    setObjectName(QStringLiteral("cfInlineDialog"));
    // The boxes are read first, as missing() looks at the entry and would otherwise judge the
    // values from before the user's typing. A refusal gives its message and then returns false, so
    // that nothing is sent.
    saveState()->setCheck([this] {
        readBack();
        if (const std::optional<QString> missing = m_entry.missing()) {
            saveState()->refuse(*missing);
            return false;
        }
        return true;
    });
    QVBoxLayout* column = fields();

    // Two fields a line, one under the other where the two do not fit side by side.
    auto* names = new FieldRowLayout(nullptr, 12);
    auto* kinds = new FieldRowLayout(nullptr, 12);
    m_label = dialogLineEdit(m_entry.label, QStringLiteral("cfLabel"), this);
    m_label->setPlaceholderText(i18n::tr(keys.labelPlaceholderKey));
    names->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.label")) + QStringLiteral(" *"), m_label, this), 1, Qt::AlignTop);

    auto* keyBox = new QWidget(this);
    auto* keyColumn = new QVBoxLayout(keyBox);
    keyColumn->setContentsMargins(0, 0, 0, 0);
    keyColumn->setSpacing(4);
    m_name = dialogLineEdit(m_entry.name, QStringLiteral("cfName"), keyBox);
    m_name->setPlaceholderText(i18n::tr(keys.keyPlaceholderKey));
    m_name->setValidator(new InputFormatterValidator(&fieldKeyFormatter, m_name));
    // The key of an existing definition is shown but locked; readBack() and the request body leave
    // it out as well.
    m_name->setEnabled(m_entry.isNew);
    keyColumn->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.key")) + QStringLiteral(" *"), m_name, keyBox));
    QLabel* keyHint = ui::plainLabel(i18n::tr(QStringLiteral("cfx.keyHint")), keyBox);
    keyHint->setProperty("tone", QStringLiteral("muted"));
    keyHint->setFont(ui::sizedFont(keyHint->font(), 11.5));
    keyHint->setWordWrap(true);
    keyColumn->addWidget(keyHint);
    names->addWidget(keyBox, 1, Qt::AlignTop);
    column->addLayout(names);

    const QString language = i18n::L10n::instance().lang();
    // An item shows the translated name and carries the kind itself as its data. The handler below
    // reads the data, so the entry does not depend on the language.
    m_type = new ElidedComboBox(this);
    m_type->setObjectName(QStringLiteral("cfType"));
    for (const QString& kind : cfInlineKinds())
        m_type->addItem(cfKindName(language, kind), kind);
    // A kind the list does not offer (colour, file) shows nothing chosen and is sent unchanged.
    m_type->setCurrentIndex(int(cfInlineKinds().indexOf(m_entry.type)));
    kinds->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.type")) + QStringLiteral(" *"), m_type, this), 1, Qt::AlignTop);
    m_placeholder = dialogLineEdit(m_entry.placeholder, QStringLiteral("cfPlaceholder"), this);
    m_placeholder->setPlaceholderText(i18n::tr(QStringLiteral("cfx.hintPlaceholder")));
    ui::keepPlaceholderWhole(m_placeholder);
    kinds->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cf.placeholder")), m_placeholder, this), 1, Qt::AlignTop);
    column->addLayout(kinds);

    m_options = new QPlainTextEdit(m_entry.options, this);
    m_options->setObjectName(QStringLiteral("cfOptions"));
    m_options->setPlaceholderText(i18n::tr(QStringLiteral("cfx.optionsPlaceholder")));
    // Otherwise Tab would type a tab character into the options and the keyboard could not move on
    // to the next box.
    m_options->setTabChangesFocus(true);
    const int line = m_options->fontMetrics().lineSpacing();
    // Between three and five lines of text plus 18 pixels: a line spacing of 16 gives 66 to 98.
    // Longer lists scroll inside the box.
    m_options->setMinimumHeight(line * 3 + 18);
    m_options->setMaximumHeight(line * 5 + 18);
    m_optionsBox = wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.options")) + QStringLiteral("  ") + i18n::tr(QStringLiteral("cfx.onePerLine")),
                                  m_options, this);
    column->addWidget(m_optionsBox);
    // Sets the first state; the handler below repeats it after a choice, as a new kind can gain or
    // lose the options.
    m_optionsBox->setVisible(m_entry.hasOptions());
    // This signal comes from a choice by the user and not from setCurrentIndex(). A kind missing
    // from the list therefore stays in the entry until the user picks another.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString kind = m_type->itemData(index).toString();
        m_entry.type = kind.isEmpty() ? QStringLiteral("text") : kind;
        m_optionsBox->setVisible(m_entry.hasOptions());
    });

    m_default = dialogLineEdit(m_entry.defaultValue, QStringLiteral("cfDefault"), this);
    m_default->setPlaceholderText(i18n::tr(QStringLiteral("cfx.defaultPlaceholder")));
    ui::keepPlaceholderWhole(m_default);
    column->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.defaultValue")), m_default, this));

    auto* flags = new QFrame(this);
    flags->setObjectName(QStringLiteral("cfFlags"));
    flags->setFrameShape(QFrame::StyledPanel);
    auto* flagColumn = new QVBoxLayout(flags);
    flagColumn->setContentsMargins(12, 8, 12, 8);
    flagColumn->setSpacing(6);
    m_required = dialogCheck(i18n::tr(QStringLiteral("cfx.requiredField")), m_entry.required, QStringLiteral("cfRequired"), flags);
    // The caption of this box comes from the section, since it names the list of the entity type,
    // customers or products.
    m_showInList = dialogCheck(i18n::tr(keys.showInListKey), m_entry.showInList, QStringLiteral("cfShowInList"), flags);
    m_searchable = dialogCheck(i18n::tr(QStringLiteral("cfx.searchable")), m_entry.searchable, QStringLiteral("cfSearchable"), flags);
    m_readonly = dialogCheck(i18n::tr(QStringLiteral("cfx.readonly")), m_entry.readonly, QStringLiteral("cfReadonly"), flags);
    for (QCheckBox* check : {m_required, m_showInList, m_searchable, m_readonly})
        flagColumn->addWidget(check);
    column->addWidget(flags);

    m_sort = dialogLineEdit(m_entry.sort, QStringLiteral("cfSort"), this);
    m_sort->setValidator(new InputFormatterValidator(&digitsFormatter, m_sort));
    // The hint merely asks an on-screen keyboard for digits; what may be typed is up to the
    // validator.
    m_sort->setInputMethodHints(Qt::ImhDigitsOnly);
    m_sort->setFixedWidth(120);
    // The field and the empty stretch share the row equally, so the caption has half the width to
    // wrap in while the box stays 120 wide.
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(wrappingCaptionedField(i18n::tr(QStringLiteral("cfx.sortOrder")), m_sort, this), 1);
    sortRow->addStretch(1);
    column->addLayout(sortRow);
}

// Overwrites the entry from the boxes, so it can run any number of times. A box added to the form
// needs a line here, or what the user enters in it is never sent.
void CustomFieldsInlineDialog::readBack()
{
    m_entry.label = m_label->text();
    if (m_entry.isNew)
        m_entry.name = m_name->text();
    m_entry.placeholder = m_placeholder->text();
    m_entry.options = m_options->toPlainText();
    m_entry.defaultValue = m_default->text();
    m_entry.sort = m_sort->text();
    m_entry.required = m_required->isChecked();
    m_entry.showInList = m_showInList->isChecked();
    m_entry.searchable = m_searchable->isChecked();
    m_entry.readonly = m_readonly->isChecked();
}

QJsonObject CustomFieldsInlineDialog::request()
{
    // Read again here, so the body is right even when the check has not run before. Missing fields
    // are not tested at this point.
    readBack();
    return m_entry.request();
}

}  // namespace orvo
