#pragma once

// Reading the program's own sources, for the tests that check a rule over all of them (literal
// translation keys, task results that must be used, the order of the kit's layers).

#include <QList>
#include <QString>

namespace orvo::test {

struct SourceFile {
    QString path;  // relative to the folder that was read, with '/' between parts
    QString text;
};

// Every .h and .cpp file below `root`, ordered by path.
QList<SourceFile> sourceFiles(const QString& root);

// `source` with comments (and, when `strings` is set, string and character literals) replaced by
// blanks; line breaks stay, so offsets and line numbers are those of the original.
QString blankOut(const QString& source, bool strings);

// The line (from 1) of `offset` in `source`.
int lineAt(const QString& source, qsizetype offset);

}  // namespace orvo::test
