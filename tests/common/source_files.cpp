/*
 * Loads source files into memory and masks parts of their text, so that pattern searches can pass
 * over comments and, on request, literals. sourceFiles supplies path and text, blankOut returns a
 * masked copy, and lineAt turns an offset into a line number. Because blankOut swaps characters
 * one for one and keeps line breaks, an offset found in the copy also holds in the source.
 */
#include "source_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace orvo::test {

QList<SourceFile> sourceFiles(const QString& root)
{
    QList<SourceFile> files;
    const QDir base(root);
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.append({base.relativeFilePath(path), QString::fromUtf8(file.readAll())});
    }
    // QDirIterator promises no order, so sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

QString blankOut(const QString& source, bool strings)
{
    QString out = source;
    const qsizetype n = source.size();
    // The end is clamped to n because a backslash as the last character of an unclosed literal
    // pushes j to n + 1.
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < n; ++i) {
            if (out[i] != QLatin1Char('\n'))
                out[i] = QLatin1Char(' ');
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        const QChar next = i + 1 < n ? source[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !(source[i - 1].isLetterOrNumber() || source[i - 1] == QLatin1Char('_'))
                       || source.mid(i - 1, 1) == QLatin1String("u") || source.mid(i - 2, 2) == QLatin1String("u8"))) {
            // Raw string: R"delim( ... )delim"
            const qsizetype open = source.indexOf(QLatin1Char('('), i + 2);
            if (open < 0) {
                ++i;
                continue;
            }
            // For R"x(a)"b)x" the closing text is )x", so the )" after a does not end the literal.
            const QString closing = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = source.indexOf(closing, open + 1);
            const qsizetype stop = end < 0 ? n : end + closing.size();
            if (strings)
                blank(i + 2, stop - 1);
            i = stop;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            // A line break ends an unclosed literal, which keeps it from swallowing the lines
            // below; a backslash skips the character behind it, so an escaped quote does not close
            // the literal.
            while (j < n && source[j] != c && source[j] != QLatin1Char('\n')) {
                if (source[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            if (strings)
                blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

int lineAt(const QString& source, qsizetype offset)
{
    return int(source.left(offset).count(QLatin1Char('\n'))) + 1;
}

}  // namespace orvo::test
