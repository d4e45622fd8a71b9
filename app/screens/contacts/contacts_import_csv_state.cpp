/*
 * Carries one contact import from picked bytes to a bulk request. Picking a file only stores it;
 * process() turns the bytes into rows with m_reader and the definitions loaded at that moment, and
 * the rows that pass isValid() become the selection. Toggles and edits then change the selection,
 * and importSelected() posts it. m_selected holds positions in m_rows, so code that replaces the
 * rows must clear or rebuild it too. Views learn of changes through changed(). The sample file is
 * built from the same definitions.
 */
#include "screens/contacts/contacts_import_csv_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/csv_writer.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_fields_cache.h"

#include <QJsonArray>

#include <algorithm>
#include <exception>

namespace orvo {

namespace {

#define L QStringLiteral

// Shared by editableDefinitions() and applyEdit(), so a field the editor doesn't offer can't be
// overwritten by an edit either.
bool editable(const CustomFieldDef& def)
{
    return def.fieldType != CfType::multiselect && def.fieldType != CfType::gps && def.fieldType != CfType::checkbox;
}

// Sends every key even when its text is empty. The contact type comes from the page, not from the
// row.
QJsonObject contactBody(const ImportRow& row, const QString& contactType)
{
    return {{L("first_name"), row.firstName},
            {L("last_name"), row.lastName},
            {L("email"), row.email},
            {L("phone"), row.phone},
            {L("mobile"), row.mobile},
            {L("contact_company_name"), row.companyName},
            {L("job_title"), row.jobTitle},
            {L("notes"), row.notes},
            {L("custom_fields"), row.customFields},
            {L("contact_type"), contactType}};
}

}  // namespace

QString sampleCustomValue(const CustomFieldDef& def)
{
    if (def.fieldType == CfType::select && !def.options.isEmpty())
        return def.options.first();
    // At most two options, joined with a bar: options A, B and C give "A|B". A choice field
    // without options falls through to the default text below.
    if (def.fieldType == CfType::multiselect && !def.options.isEmpty())
        return def.options.mid(0, 2).join(QLatin1Char('|'));
    switch (def.fieldType) {
    case CfType::number:
        return L("42");
    case CfType::decimal:
        return L("3.14");
    case CfType::date:
        return L("2025-12-31");
    case CfType::datetime:
        return L("2025-12-31 10:00");
    case CfType::checkbox:
        return L("true");
    case CfType::url:
        return L("https://example.com");
    case CfType::email:
        return L("info@example.com");
    case CfType::phone:
        return L("+37491000000");
    case CfType::gps:
        return L("40.1811,44.5136");
    default:
        return L("Orinakner");
    }
}

// Header labels and example values are collected in one loop, so column n of both example rows
// belongs to header n. With two definitions each line has ten fields: eight fixed ones and two
// custom ones.
QByteArray contactsSampleCsv(const QList<CustomFieldDef>& defs)
{
    CsvWriter csv(quotedLfCsvOptions());
    QStringList header{L("Անուն"), L("Ազգանուն"), L("Էլ․ փոստ"), L("Հեռախոս"), L("Բջջային"),
                       L("Կազմակերպություն"), L("Պաշտոն"), L("Նշումներ")};
    QStringList examples;
    for (const CustomFieldDef& def : defs) {
        header.append(def.fieldLabel);
        examples.append(sampleCustomValue(def));
    }
    csv.addRow(header);
    csv.addRow(QStringList{L("Արամ"), L("Պետրոսյան"), L("aram.petrosyan@example.com"), L("+37410123456"),
                           L("+37491123456"), L("Ararat Trade"), L("Sales manager"), L("Met at the trade fair")}
               + examples);
    // The empty last text keeps the notes column in place; without it the custom values would
    // shift one column to the left.
    csv.addRow(QStringList{L("Lilit"), L("Hakobyan"), L("lilit.hakobyan@example.com"), L("+37410654321"),
                           L("+37477654321"), L("Yerevan Soft"), L("Director"), QString()}
               + examples);
    return csv.toUtf8();
}

ContactsImportCsvState::ContactsImportCsvState(QString contactType, QObject* parent)
    : QObject(parent), m_contactType(std::move(contactType))
{
}

// The flag is set before the load starts, so repeated calls don't load the definitions again.
void ContactsImportCsvState::open()
{
    if (m_opened)
        return;
    m_opened = true;
    spawn(loadDefinitions());
}

QCoro::Task<> ContactsImportCsvState::loadDefinitions()
{
    // Taken before the wait: this object may be destroyed while the definitions load, and then no
    // member may be touched on resuming.
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<QList<CustomFieldDef>> loading = CustomFieldsCache::load(L("customer"));
    QList<CustomFieldDef> defs = co_await std::move(loading);
    if (!ticket.ownerAlive())
        co_return;
    setDefinitions(std::move(defs));
}

void ContactsImportCsvState::setDefinitions(QList<CustomFieldDef> defs)
{
    m_cfDefs = std::move(defs);
    Q_EMIT changed();
}

QList<CustomFieldDef> ContactsImportCsvState::editableDefinitions() const
{
    QList<CustomFieldDef> defs;
    for (const CustomFieldDef& def : m_cfDefs) {
        if (editable(def))
            defs.append(def);
    }
    return defs;
}

// Takes the first two in definition order; later ones are skipped even if they are marked for
// lists.
QList<CustomFieldDef> ContactsImportCsvState::previewDefinitions() const
{
    QList<CustomFieldDef> defs;
    for (const CustomFieldDef& def : m_cfDefs) {
        if (def.showInList && defs.size() < 2)
            defs.append(def);
    }
    return defs;
}

void ContactsImportCsvState::pickFile(ImportFile file)
{
    m_file = std::move(file);
    m_rows.clear();
    m_selected.clear();
    m_encodingWarning = false;
    Q_EMIT changed();
}

void ContactsImportCsvState::clearFile()
{
    m_file.reset();
    m_rows.clear();
    m_selected.clear();
    m_encodingWarning = false;
    Q_EMIT changed();
}

// Runs the reader synchronously and replaces the rows only when it delivers some. With three rows
// of which the second is invalid, the selection becomes 0 and 2.
ContactsImportCsvState::ProcessResult ContactsImportCsvState::process()
{
    if (!m_file || m_file->bytes.isEmpty() || m_processing)
        return ProcessResult::nothing;
    m_processing = true;
    ContactCsvReading reading;
    try {
        reading = m_reader(m_file->bytes, m_cfDefs);
    } catch (const std::exception& e) {
        // Out of memory on a huge file, or any other failure inside the reading: told, and
        // what was read before stays.
        m_processing = false;
        m_failure = QString::fromLocal8Bit(e.what());
        Q_EMIT changed();
        return ProcessResult::failed;
    }
    m_processing = false;
    // Set before the empty check, so the warning describes the file just read even when the
    // earlier rows stay.
    m_encodingWarning = reading.encodingWarning;
    if (reading.empty) {
        Q_EMIT changed();
        return ProcessResult::empty;
    }
    m_rows = std::move(reading.rows);
    // The old positions mean nothing for the new rows, so the selection starts again from the
    // valid ones.
    m_selected.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).isValid())
            m_selected.append(i);
    }
    Q_EMIT changed();
    return ProcessResult::read;
}

// Deselecting needs no check, but an invalid row can't be selected. The signal goes out even then,
// so a view can redraw the row as unselected.
void ContactsImportCsvState::toggleRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    if (m_selected.contains(index))
        m_selected.removeAll(index);
    else if (m_rows.at(index).isValid())
        m_selected.append(index);
    Q_EMIT changed();
}

// Selects the missing valid rows, or clears them when all are selected. With 0, 2 and 3 valid and
// only 2 selected, the order becomes 2, 0, 3; the next call empties it.
void ContactsImportCsvState::toggleAll()
{
    QList<int> valid;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).isValid())
            valid.append(i);
    }
    // all_of is true for an empty list, so without this return a signal would go out though
    // nothing changed.
    if (valid.isEmpty())
        return;
    const bool allSelected = std::all_of(valid.cbegin(), valid.cend(), [this](int i) { return m_selected.contains(i); });
    for (int i : valid) {
        if (allSelected)
            m_selected.removeAll(i);
        else if (!m_selected.contains(i))
            m_selected.append(i);
    }
    Q_EMIT changed();
}

QString ContactsImportCsvState::editText(const ImportRow& row, const CustomFieldDef& def)
{
    const QJsonValue value = row.customFields.value(def.fieldName);
    return isAbsent(value) ? QString() : asString(value);
}

// Overwrites the row with the trimmed texts and normalized phone numbers. Job title, notes and the
// custom fields that can't be edited aren't part of the edit and keep their values.
void ContactsImportCsvState::applyEdit(int index, const ImportRowEdit& edit)
{
    if (index < 0 || index >= m_rows.size())
        return;
    ImportRow& row = m_rows[index];
    row.firstName = edit.firstName.trimmed();
    row.lastName = edit.lastName.trimmed();
    row.email = edit.email.trimmed();
    row.companyName = edit.companyName.trimmed();
    row.phone = normalizeImportPhone(edit.phone);
    row.mobile = normalizeImportPhone(edit.mobile);
    for (const CustomFieldDef& def : m_cfDefs) {
        // A field missing from the edit is left alone; one that is present but yields no value is
        // removed from the row below.
        if (!editable(def) || !edit.custom.contains(def.fieldName))
            continue;
        if (const std::optional<QJsonValue> value = importCustomValue(def, edit.custom.value(def.fieldName).trimmed()))
            row.customFields.insert(def.fieldName, *value);
        else
            row.customFields.remove(def.fieldName);
    }
    setSelectedByValidity(index);
    Q_EMIT changed();
}

// A valid row is selected after an edit even if it was deselected before. It joins at the end:
// with 0 and 2 selected, a corrected row 1 gives 0, 2, 1 and is sent last.
void ContactsImportCsvState::setSelectedByValidity(int index)
{
    if (!m_rows.at(index).isValid())
        m_selected.removeAll(index);
    else if (!m_selected.contains(index))
        m_selected.append(index);
}

QJsonObject ContactsImportCsvState::importBody() const
{
    QJsonArray contacts;
    for (int index : m_selected)
        contacts.append(contactBody(m_rows.at(index), m_contactType));
    return {{L("contacts"), contacts}};
}

// One request at a time: m_importing blocks a second call until a refusal clears it. After a
// success it stays set, so the same rows can't be sent twice from this state.
QCoro::Task<std::optional<ImportOutcome>> ContactsImportCsvState::importSelected()
{
    if (m_selected.isEmpty() || m_importing)
        co_return std::nullopt;
    const LoadTicket ticket = m_guard.current();
    m_importing = true;
    Q_EMIT changed();
    // Built before the wait, so edits made while the request runs don't change what is sent.
    const QJsonValue body = importBody();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(L("/contacts/bulk"), body);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return std::nullopt;
        const QString message = asString(answer.value(L("message")));
        co_return ImportOutcome{true, message.isEmpty() ? i18n::tr(L("importcsv.success")) : message};
    } catch (const ApiException& failure) {
        // A refusal also arrives after the wait, so the owner is checked here as well before a
        // member is touched.
        if (!ticket.ownerAlive())
            co_return std::nullopt;
        m_importing = false;
        Q_EMIT changed();
        co_return ImportOutcome{false, failure.error()};
    }
}

}  // namespace orvo
