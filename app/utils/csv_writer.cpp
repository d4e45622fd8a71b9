/*
 * Turns rows of cells into CSV text held in memory. addRow() passes each cell through field(),
 * which first defuses formula starts and then quotes, and stores the joined line; toUtf8() puts
 * the stored lines together with the chosen line ends. Quoting is therefore fixed when a row is
 * added, while the byte-order mark and line ends are applied at output.
 */
#include "utils/csv_writer.h"

#include <QRegularExpression>

namespace orvo {

CsvOptions quotedLfCsvOptions()
{
    CsvOptions options;
    options.byteOrderMark = true;
    options.quoting = CsvQuoting::all;
    options.lineEnd = CsvLineEnd::lf;
    options.finalLineEnd = false;
    return options;
}

CsvWriter::CsvWriter(CsvOptions options) : m_options(options) {}

CsvWriter& CsvWriter::addRow(const QStringList& cells)
{
    return addRow(cells, m_options.quoting);
}

CsvWriter& CsvWriter::addRow(const QStringList& cells, CsvQuoting quoting)
{
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString& cell : cells)
        fields.append(field(cell, quoting));
    // A line holding nothing would read back as no field at all.
    if (fields.size() == 1 && fields.first().isEmpty())
        fields.first() = QStringLiteral("\"\"");
    // An empty cell list still counts as a row and comes out as a blank line.
    m_rows.append(fields.join(QLatin1Char(',')));
    return *this;
}

QByteArray CsvWriter::toUtf8() const
{
    const QString lineEnd = m_options.lineEnd == CsvLineEnd::crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    if (m_options.byteOrderMark)
        text.append(QChar(0xFEFF));
    text.append(m_rows.join(lineEnd));
    // Without rows no line end is written, so the result is empty or just the byte-order mark.
    if (m_options.finalLineEnd && !m_rows.isEmpty())
        text.append(lineEnd);
    return text.toUtf8();
}

QString CsvWriter::neutralised(const QString& cell)
{
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        return QLatin1Char('\'') + cell;
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        // Phone numbers and negative amounts stay as they are; anything else could be a formula.
        static const QRegularExpression numberLike(QStringLiteral("^[+-]?[0-9 ().-]+$"));
        // "+1 (23) 45-67" matches and stays; "-5+3" has a plus past the start, so it becomes
        // "'-5+3".
        if (!numberLike.match(cell).hasMatch())
            return QLatin1Char('\'') + cell;
    }
    return cell;
}

QString CsvWriter::field(const QString& cell, CsvQuoting quoting)
{
    // The apostrophe must go in before quoting so that it lands inside the quotes: =A1,B1 becomes
    // '=A1,B1 and then "'=A1,B1".
    QString text = neutralised(cell);
    const bool needs = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'));
    if (quoting == CsvQuoting::needed && !needs)
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace orvo
