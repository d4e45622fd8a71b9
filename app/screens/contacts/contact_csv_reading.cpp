/*
 * Turns the raw bytes of a contact list into import rows, with readContactCsv driving the stages
 * in order: decode, split into fields, map the header, build a row for each non-blank line. A cell
 * that cannot be read becomes an empty text or a missing custom key, not an error, so one bad cell
 * does not stop the import. The alias table is shared: its entries name the contact fields, its
 * texts recognise headers, and its order gives the positional fallback. Apart from such constant
 * tables nothing is kept between calls.
 */
#include "screens/contacts/contact_csv_reading.h"

#include "models/json_readers.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One contact field and the header texts that stand for it. Headers are lowercased before they are
// compared, so an alias has to be written in lower case to match.
struct AliasDef {
    const char* field;
    QStringList aliases;
};

// The order of the entries matters: when no header is recognised, entry i reads column i. Adding,
// removing or moving an entry therefore changes how files without known headers are read.
const QList<AliasDef>& aliasTable()
{
    static const QList<AliasDef> table = {
        {"first_name", {QStringLiteral("անուն"), QStringLiteral("first"), QStringLiteral("first_name")}},
        {"last_name", {QStringLiteral("ազգանուն"), QStringLiteral("last"), QStringLiteral("last_name")}},
        {"email", {QStringLiteral("փոստ"), QStringLiteral("email"), QStringLiteral("mail")}},
        {"phone", {QStringLiteral("հեռախոս"), QStringLiteral("phone"), QStringLiteral("herak")}},
        {"mobile", {QStringLiteral("բջջային"), QStringLiteral("mobile"), QStringLiteral("cell")}},
        {"contact_company_name",
         {QStringLiteral("կազմակերպություն"), QStringLiteral("company"), QStringLiteral("firm")}},
        {"job_title", {QStringLiteral("պաշտոն"), QStringLiteral("title"), QStringLiteral("position"), QStringLiteral("job")}},
        {"notes", {QStringLiteral("նշումներ"), QStringLiteral("note"), QStringLiteral("comment")}},
    };
    return table;
}

// The caller has already seen the two mark bytes, so reading starts at index 2. With FF FE in
// front, the bytes 41 00 give 0x0041, "A"; with FE FF the same letter is 00 41. A single byte left
// at the end is dropped.
QList<QChar> utf16Units(const QByteArray& bytes, bool littleEndian)
{
    QList<QChar> units;
    units.reserve((bytes.size() - 2) / 2);
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<uchar>(bytes[i]);
        const auto b = static_cast<uchar>(bytes[i + 1]);
        units.append(QChar(littleEndian ? char16_t(a | (b << 8)) : char16_t((a << 8) | b)));
    }
    return units;
}

// True for an empty text as well, which does no harm in cleanCsvCell, where the result is empty
// either way.
bool onlyQuestionMarks(QStringView text)
{
    for (QChar ch : text) {
        if (ch != u'?' && ch.unicode() != kReplacement)
            return false;
    }
    return true;
}

// A whole decimal number; nothing for fractions, words and values beyond 64 bits.
std::optional<qint64> readInteger(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]+$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    return parseIntText(text);
}

// A finite decimal number (sign, fraction, exponent); nothing otherwise.
std::optional<double> readDecimal(const QString& text)
{
    // Digits may be missing on one side of the point but not on both: "5." and ".5" pass, "." does
    // not. Words such as "nan" or "inf" are refused before any conversion.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    const std::optional<double> value = parseDoubleText(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

}  // namespace

// Built once from the alias table, so the names and their order cannot drift apart from the header
// mapping.
const QStringList& contactCsvFields()
{
    static const QStringList fields = [] {
        QStringList names;
        for (const AliasDef& def : aliasTable())
            names.append(QString::fromLatin1(def.field));
        return names;
    }();
    return fields;
}

// The UTF-16 marks are tested first and need two bytes; a shorter input goes straight to the UTF-8
// branch.
QString decodeContactCsv(const QByteArray& bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<uchar>(bytes[0]);
        const auto b1 = static_cast<uchar>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            const QList<QChar> units = utf16Units(bytes, b0 == 0xFF);
            return QString(units.constData(), units.size());
        }
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return QString::fromUtf8(bytes);
}

bool contactCsvEncodingWarning(const QString& text)
{
    // Malformed UTF-8 garbles every letter it stood for, Armenian file or not.
    if (text.contains(QChar(kReplacement)))
        return true;
    if (!text.contains(QStringLiteral("???")))
        return false;
    for (QChar ch : text) {
        if (ch.unicode() >= 0x0531 && ch.unicode() <= 0x058F)
            return false;
    }
    return true;
}

QChar csvDelimiterOf(const QString& text)
{
    // Without a line feed the whole text counts as the first line, which is also the case for a
    // file whose rows end in a lone CR.
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QStringView firstLine = lineEnd < 0 ? QStringView(text) : QStringView(text).left(lineEnd);
    QChar best = u',';
    qsizetype bestCount = 0;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const qsizetype count = firstLine.count(candidate);
        // The comparison is strict, so on equal counts the earlier candidate stays. "Name;Phone,
        // home;City" has two semicolons and one comma and gives ";". Delimiters inside quotes are
        // counted too.
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

// A state machine over single characters, looking one ahead for doubled quotes and CR LF. For a
// comma file, the line a,"b ""x"", c" gives the two fields a and b "x", c. A quote that is not
// closed takes the rest of the text, line ends included, into its field.
QList<QStringList> parseContactCsv(const QString& text)
{
    const QChar delimiter = csvDelimiterOf(text);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool rowOpen = false;    // a character was read in the current row
    bool fieldOpen = false;  // ... and at the current field
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = text.at(i);
        const QChar y = i + 1 < n ? text.at(i + 1) : QChar();
        rowOpen = true;
        fieldOpen = true;
        // This test has to come before the plain quote test, or a doubled quote would close and
        // reopen the quoting and the character would be lost.
        if (x == u'"' && quoted && y == u'"') {
            field.append(u'"');
            ++i;
        } else if (x == u'"') {
            quoted = !quoted;
        } else if (x == delimiter && !quoted) {
            row.append(field);
            field.clear();
            fieldOpen = false;
        } else if (x == u'\r' && y == u'\n' && !quoted) {
            row.append(field);
            rows.append(row);
            field.clear();
            row.clear();
            rowOpen = fieldOpen = false;
            // Steps over the LF of the pair, which would otherwise end a second, empty row.
            ++i;
        } else if ((x != u'\n' && x != u'\r') || quoted) {
            field.append(x);
        } else {
            // An empty line also ends here and gives a row with one empty field; readContactCsv
            // skips such rows later.
            row.append(field);
            rows.append(row);
            field.clear();
            row.clear();
            rowOpen = fieldOpen = false;
        }
    }
    // Keeps a last row that has no line end. A text that stops right after a delimiter adds no
    // further field: "a," gives one field, "a,\n" gives two.
    if (rowOpen) {
        if (fieldOpen)
            row.append(field);
        rows.append(row);
    }
    return rows;
}

QString cleanCsvCell(const QString& text)
{
    const QString trimmed = text.trimmed();
    return onlyQuestionMarks(trimmed) ? QString() : trimmed;
}

QString expandExponentNumber(const QString& text)
{
    // The pattern is only a rough shape and lets "1.2.3e5" through; readDecimal then refuses it
    // and the text stays unchanged.
    static const QRegularExpression exponentForm(QStringLiteral("^[0-9.]+[eE][+-]?[0-9]+$"));
    // Most phones hold no exponent letter: no pattern to run.
    if (!text.contains(u'e', Qt::CaseInsensitive) || !exponentForm.match(text).hasMatch())
        return text;
    const std::optional<double> value = readDecimal(text);
    // Beyond 64 bits there is no phone number to recover: the text goes on as it came.
    if (!value || std::fabs(*value) >= 9.2e18)
        return text;
    // "3.75E+10" becomes "37500000000". The limit above lies below the largest qint64, about
    // 9.22e18, so the rounding cannot overflow. Digits the exponent form had already dropped come
    // out as zeros.
    return QString::number(std::llround(*value));
}

QString normalizeImportPhone(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString digits;
    bool plus = false;
    for (QChar ch : trimmed) {
        if (ch >= u'0' && ch <= u'9')
            digits.append(ch);
        else if (ch == u'+' && digits.isEmpty())
            plus = true;
    }
    if (digits.isEmpty())
        return {};
    return plus ? QLatin1Char('+') + digits : digits;
}

// Returning nothing and returning an empty or false value differ: buildImportRow writes no key for
// the first, but stores the second.
std::optional<QJsonValue> importCustomValue(const CustomFieldDef& def, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    switch (def.fieldType) {
    case CfType::number:
        if (const std::optional<qint64> number = readInteger(text))
            return QJsonValue(*number);
        return std::nullopt;
    case CfType::decimal:
        if (const std::optional<double> number = readDecimal(text))
            return QJsonValue(*number);
        return std::nullopt;
    case CfType::multiselect: {
        // "a| |b" gives the two items a and b. A text of separators and blanks only still returns
        // a value, an empty array.
        QJsonArray items;
        for (const QString& piece : text.split(u'|')) {
            const QString item = piece.trimmed();
            if (!item.isEmpty())
                items.append(item);
        }
        return QJsonValue(items);
    }
    case CfType::checkbox:
        // A non-empty text other than "true" in any case or "1" is stored as false, so "yes" gives
        // false.
        return QJsonValue(text.toLower() == QLatin1String("true") || text == QLatin1String("1"));
    case CfType::gps: {
        // "40.5, 44.25" gives lat 40.5 and lng 44.25; pieces after the second are ignored. In a
        // comma-delimited file the cell has to be quoted, or the two halves land in different
        // columns.
        const QStringList pieces = text.split(u',');
        if (pieces.size() < 2)
            return std::nullopt;
        const std::optional<double> lat = readDecimal(pieces.at(0).trimmed());
        const std::optional<double> lng = readDecimal(pieces.at(1).trimmed());
        if (!lat || !lng)
            return std::nullopt;
        return QJsonValue(QJsonObject{{QStringLiteral("lat"), *lat}, {QStringLiteral("lng"), *lng}});
    }
    default:
        return QJsonValue(text);
    }
}

ContactCsvColumns mapContactCsvHeader(const QStringList& header, const QList<CustomFieldDef>& defs)
{
    ContactCsvColumns columns;
    const QList<AliasDef>& table = aliasTable();
    QStringList keys;
    keys.reserve(header.size());
    for (const QString& text : header)
        keys.append(text.trimmed().toLower());
    // Marks the columns already given to a field, so that the two passes do not use one column
    // twice.
    QList<bool> taken(keys.size(), false);

    // Gives column i to the first definition, in the order of `defs`, that has no column yet and
    // whose label fits. The inexact form also accepts a header that merely contains the label, and
    // skips empty labels there because every text contains an empty one.
    const auto takeCustom = [&](int i, bool exact) {
        for (const CustomFieldDef& def : defs) {
            if (columns.custom.contains(def.fieldName))
                continue;
            const QString label = def.fieldLabel.toLower();
            if (label == keys.at(i) || (!exact && !label.isEmpty() && keys.at(i).contains(label))) {
                columns.custom.insert(def.fieldName, i);
                taken[i] = true;
                return;
            }
        }
    };

    // Pass 1: a header that is exactly an alias, a field name or a label.
    for (int i = 0; i < keys.size(); ++i) {
        // Contact fields are tried before custom ones. A field keeps its first column, so of two
        // headers "Phone" the second does not replace the first.
        for (const AliasDef& def : table) {
            const QString field = QString::fromLatin1(def.field);
            if (!columns.standard.contains(field) && (field == keys.at(i) || def.aliases.contains(keys.at(i)))) {
                columns.standard.insert(field, i);
                taken[i] = true;
                break;
            }
        }
        if (!taken.at(i) && !keys.at(i).isEmpty())
            takeCustom(i, true);
    }
    // Pass 2: a header containing aliases goes to the field of the longest one, so "Mobile phone"
    // is the mobile and "Ազգանուն" the last name wherever they stand.
    for (int i = 0; i < keys.size(); ++i) {
        if (taken.at(i))
            continue;
        QString bestField;
        qsizetype bestLength = 0;
        for (const AliasDef& def : table) {
            const QString field = QString::fromLatin1(def.field);
            if (columns.standard.contains(field))
                continue;
            for (const QString& alias : def.aliases) {
                // For "mobile phone" the alias "mobile" has 6 letters and "phone" 5, so the mobile
                // wins. Fields that already have a column are passed over: if the mobile is
                // mapped, the same header goes to the phone.
                if (alias.size() > bestLength && keys.at(i).contains(alias)) {
                    bestField = field;
                    bestLength = alias.size();
                }
            }
        }
        if (!bestField.isEmpty()) {
            columns.standard.insert(bestField, i);
            taken[i] = true;
        } else {
            takeCustom(i, false);
        }
    }

    // Used only when not one contact header was recognised. The first row is still treated as a
    // header and not imported.
    if (columns.standard.isEmpty()) {
        for (int i = 0; i < table.size(); ++i)
            columns.standard.insert(QString::fromLatin1(table.at(i).field), i);
    }
    if (columns.custom.isEmpty()) {
        // The 8 is the number of entries in the alias table and has to follow it: the first
        // definition reads column 8, the third column 10. This fallback applies on its own, even
        // when the contact headers were recognised.
        for (int j = 0; j < defs.size(); ++j)
            columns.custom.insert(defs.at(j).fieldName, 8 + j);
    }
    return columns;
}

ImportRow buildImportRow(const QStringList& fields, const ContactCsvColumns& columns,
                         const QList<CustomFieldDef>& defs)
{
    // A field without a column, or a row too short to reach it, gives an empty text, so rows of
    // uneven length need no padding.
    const auto value = [&](const char* field) {
        const int column = columns.standard.value(QString::fromLatin1(field), -1);
        return column >= 0 && column < fields.size() ? cleanCsvCell(fields.at(column)) : QString();
    };
    ImportRow row;
    row.firstName = value("first_name");
    row.lastName = value("last_name");
    row.email = value("email");
    // The exponent form has to be expanded first. Taken directly, "1.2E+10" would lose its point
    // and letter and become "1210" instead of "12000000000".
    row.phone = normalizeImportPhone(expandExponentNumber(value("phone")));
    row.mobile = normalizeImportPhone(expandExponentNumber(value("mobile")));
    row.companyName = value("contact_company_name");
    row.jobTitle = value("job_title");
    row.notes = value("notes");
    for (const CustomFieldDef& def : defs) {
        const int column = columns.custom.value(def.fieldName, -1);
        if (column < 0 || column >= fields.size())
            continue;
        if (const std::optional<QJsonValue> stored = importCustomValue(def, cleanCsvCell(fields.at(column))))
            row.customFields.insert(def.fieldName, *stored);
    }
    return row;
}

ContactCsvReading readContactCsv(const QByteArray& bytes, const QList<CustomFieldDef>& defs)
{
    ContactCsvReading reading;
    const QString text = decodeContactCsv(bytes);
    reading.encodingWarning = contactCsvEncodingWarning(text);
    const QList<QStringList> rows = parseContactCsv(text);
    // Blank lines count here, so a header followed by one empty line is not `empty` but has no
    // rows.
    if (rows.size() < 2) {
        reading.empty = true;
        return reading;
    }
    const ContactCsvColumns columns = mapContactCsvHeader(rows.first(), defs);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        const bool blank = std::all_of(fields.cbegin(), fields.cend(),
                                       [](const QString& f) { return f.trimmed().isEmpty(); });
        // Rows that fail ImportRow::isValid are kept, so code that sends them has to test that
        // itself.
        if (!blank)
            reading.rows.append(buildImportRow(fields, columns, defs));
    }
    return reading;
}

}  // namespace orvo
