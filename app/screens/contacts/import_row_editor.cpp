/*
 * Lets the user correct one row of a contacts import in a modal form and hands back the texts.
 * editImportRow() gives showAppModal a builder that makes the form, and the constructor fills line
 * edits from the row and the custom field definitions. Pressing save reads all of them through
 * edit() and closes the dialog with that result, which resumes the waiting coroutine. The row
 * passed in is not changed here, so applying the edit is up to the caller.
 */
#include "screens/contacts/import_row_editor.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

QLineEdit* addField(QVBoxLayout* column, const QString& label, const QString& text, const QString& name, QWidget* parent)
{
    auto* caption = new QLabel(label, parent);
    // Custom field labels come through here too; as plain text, anything in them that looks like
    // HTML is not rendered as markup.
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("tone", L("muted"));
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

}  // namespace

ImportRowEditor::ImportRowEditor(const ImportRow& row, const QList<CustomFieldDef>& editableDefs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(L("importRowEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(new DialogHeader(i18n::tr(L("importcsv.editRow")), this));
    m_firstName = addField(column, i18n::tr(L("contacts.firstName")), row.firstName, L("firstName"), this);
    m_lastName = addField(column, i18n::tr(L("contacts.lastName")), row.lastName, L("lastName"), this);
    m_email = addField(column, i18n::tr(L("contacts.email")), row.email, L("email"), this);
    m_phone = addField(column, i18n::tr(L("contacts.phone")), row.phone, L("phone"), this);
    m_mobile = addField(column, i18n::tr(L("contacts.mobile")), row.mobile, L("mobile"), this);
    m_company = addField(column, i18n::tr(L("contacts.company")), row.companyName, L("company"), this);
    for (const CustomFieldDef& def : editableDefs) {
        QLineEdit* field = addField(column, def.fieldLabel, ContactsImportCsvState::editText(row, def),
                                    L("cf_") + def.fieldName, this);
        if (def.fieldType == CfType::number || def.fieldType == CfType::decimal) {
            // Digits with a decimal point; a text that still does not read makes no entry.
            auto* numbers = new QDoubleValidator(field);
            // The C locale fixes the decimal sign to a point whatever the system language, so 2.5
            // is typed the same everywhere; standard notation refuses exponents such as 1e5.
            numbers->setLocale(QLocale::c());
            numbers->setNotation(QDoubleValidator::StandardNotation);
            field->setValidator(numbers);
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        } else if (def.fieldType == CfType::date) {
            field->setPlaceholderText(L("YYYY-MM-DD"));
        }
        // Keyed by fieldName, not by the label shown, because edit() returns the texts under the
        // same keys. The names must be unique: a second insert under one name replaces the first.
        m_custom.insert(def.fieldName, field);
    }
    auto* save = new QPushButton(i18n::tr(L("common.save")), this);
    save->setObjectName(L("save"));
    column->addSpacing(10);
    column->addWidget(save);
    markMainButton(save);
    connect(save, &QPushButton::clicked, this, [this] { closeDialogWith(this, edit()); });
    m_firstName->setFocus();
}

// Texts are returned untrimmed and unparsed. A number field can still hold an unfinished entry
// such as a lone minus sign, which its validator lets stand.
ImportRowEdit ImportRowEditor::edit() const
{
    ImportRowEdit edit;
    edit.firstName = m_firstName->text();
    edit.lastName = m_lastName->text();
    edit.email = m_email->text();
    edit.phone = m_phone->text();
    edit.mobile = m_mobile->text();
    edit.companyName = m_company->text();
    for (auto it = m_custom.cbegin(); it != m_custom.cend(); ++it)
        edit.custom.insert(it.key(), it.value()->text());
    return edit;
}

// The row and definitions are taken by value so that the coroutine owns them while suspended; the
// builder holds copies of its own.
QCoro::Task<std::optional<ImportRowEdit>> editImportRow(QWidget* context, ImportRow row, QList<CustomFieldDef> editableDefs)
{
    ModalBuilder builder = [row, editableDefs](ModalLayer&) -> QWidget* { return new ImportRowEditor(row, editableDefs); };
    ModalOptions options;
    options.maxWidth = 520;
    options.showCloseButton = false;  // the header has its own
    auto shown = showAppModal<ImportRowEdit>(context, std::move(builder), options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
