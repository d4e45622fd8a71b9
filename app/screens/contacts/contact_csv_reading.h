#pragma once

// The reading of a contact list file (CSV or TXT) into import rows, entirely on the client and
// without widgets: decode the bytes, decide the encoding warning, choose the delimiter, split
// into rows of fields, map the header to contact fields and custom fields, build the rows.
//
//     const ContactCsvReading read = readContactCsv(bytes, definitions);
//     if (read.empty) ...            // fewer than two rows: nothing to import
//     for (const ImportRow& row : read.rows) ...
//
// It depends on Qt Core and the custom-field definitions only, so the fuzz target and the
// benchmark run it as the import page does.

#include "models/custom_field.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One row of the import preview.
struct ImportRow {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString mobile;
    QString companyName;
    QString jobTitle;
    QString notes;
    QJsonObject customFields;  // field name -> value; a field without a value has no key

    // A first name, an e-mail or a phone; a mobile number alone does not make a contact.
    bool isValid() const { return !firstName.isEmpty() || !email.isEmpty() || !phone.isEmpty(); }
    bool operator==(const ImportRow&) const = default;
};

// The contact fields in the positional order of the header fallback ("first_name" first).
const QStringList& contactCsvFields();

// The bytes as text: UTF-16 after FF FE or FE FF, else UTF-8 (a leading EF BB BF skipped) with
// every malformed sequence as U+FFFD. Never fails.
QString decodeContactCsv(const QByteArray& bytes);

// Whether the text looks like a file saved in a one-byte code page: a run of three question
// marks without any Armenian letter, or a replacement character from malformed UTF-8.
bool contactCsvEncodingWarning(const QString& text);

// TAB, ";" or "," by their counts in the first line (ties to the earlier; none gives ",").
QChar csvDelimiterOf(const QString& text);

// The rows of fields; quotes switch quoting wherever they stand and are dropped, a doubled quote
// inside quotes is one quote, LF, CR LF and a lone CR end a row outside quotes.
QList<QStringList> parseContactCsv(const QString& text);

// The text trimmed; empty when it holds only "?" and U+FFFD.
QString cleanCsvCell(const QString& text);

// A spreadsheet's exponent form of a long number ("1.2E+10") written out in digits; any other
// text unchanged.
QString expandExponentNumber(const QString& text);

// The digits of a phone text, with a "+" in front when one stood before the first digit.
QString normalizeImportPhone(const QString& text);

// The value a custom field stores for a text (a cleaned cell, or an edited text trimmed); nothing
// when it makes no entry (empty, or a number, decimal or position that does not read as one).
std::optional<QJsonValue> importCustomValue(const CustomFieldDef& def, const QString& text);

// The columns the header gave: contact field name -> column, custom field name -> column.
struct ContactCsvColumns {
    QHash<QString, int> standard;
    QHash<QString, int> custom;
};

// Maps a header row (texts as in the file) in two passes: headers equal to an alias, a field name
// or a custom-field label first, then headers containing an alias (the longest contained alias
// decides) or a label; then the positional fallbacks.
ContactCsvColumns mapContactCsvHeader(const QStringList& header, const QList<CustomFieldDef>& defs);

// One import row from one data row.
ImportRow buildImportRow(const QStringList& fields, const ContactCsvColumns& columns,
                         const QList<CustomFieldDef>& defs);

struct ContactCsvReading {
    bool encodingWarning = false;  // decided before parsing; stands also for an empty file
    bool empty = false;            // fewer than two rows: the file is empty or in a bad format
    QList<ImportRow> rows;         // one per non-blank data row, in file order
};

ContactCsvReading readContactCsv(const QByteArray& bytes, const QList<CustomFieldDef>& defs);

}  // namespace orvo
