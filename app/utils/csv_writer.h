#pragma once

// The one writer of CSV files the program makes itself (list exports, import samples): fields
// quoted as RFC 4180 says (a double quote inside doubled), UTF-8, and the choices in which the
// files differ (byte-order mark, every field quoted or only where needed, the line end, a line
// end after the last row).
//
// Every cell is made safe for spreadsheets first: one that a spreadsheet would run as a formula
// (beginning with "=", "@", a tab or a carriage return, or with "+" or "-" when the cell is not
// a number or a phone number) gets a leading apostrophe.
//
//     CsvOptions options;
//     options.byteOrderMark = true;           // spreadsheets then read it as UTF-8
//     options.quoting = CsvQuoting::all;
//     options.lineEnd = CsvLineEnd::lf;
//     options.finalLineEnd = false;
//     CsvWriter csv(options);
//     csv.addRow({i18n::tr(QStringLiteral("contacts.firstName")), i18n::tr(QStringLiteral("contacts.lastName"))});
//     for (const Contact& c : contacts)
//         csv.addRow({c.firstName, c.lastName});
//     const QByteArray bytes = csv.toUtf8();  // handed to the save dialog
//
// A file the server makes (an export answered by a download) is saved byte for byte as it came:
// it never goes through this writer.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvo {

enum class CsvQuoting {
    needed,  // only fields holding a comma, a double quote or a line break
    all,     // every field
};

enum class CsvLineEnd {
    crlf,  // "\r\n", as RFC 4180 writes it
    lf,    // "\n"
};

struct CsvOptions {
    bool byteOrderMark = false;  // U+FEFF first (the file begins EF BB BF)
    CsvQuoting quoting = CsvQuoting::needed;
    CsvLineEnd lineEnd = CsvLineEnd::crlf;
    bool finalLineEnd = true;    // a line end after the last row
};

// The layout of the files the screens write for spreadsheets: a byte-order mark, every field
// quoted, "\n" between rows and none after the last.
CsvOptions quotedLfCsvOptions();

class CsvWriter {
public:
    explicit CsvWriter(CsvOptions options = {});

    // One row of cells, quoted as the options say.
    CsvWriter& addRow(const QStringList& cells);
    // One row quoted otherwise (a header line written bare above quoted rows).
    CsvWriter& addRow(const QStringList& cells, CsvQuoting quoting);

    qsizetype rowCount() const { return m_rows.size(); }
    // The whole file as UTF-8 bytes.
    QByteArray toUtf8() const;

    // A cell as a spreadsheet may safely read it: a formula start gets a leading apostrophe.
    static QString neutralised(const QString& cell);
    // One field as written: neutralised, then quoted when `quoting` asks for it.
    static QString field(const QString& cell, CsvQuoting quoting);

private:
    CsvOptions m_options;
    QStringList m_rows;
};

}  // namespace orvo
