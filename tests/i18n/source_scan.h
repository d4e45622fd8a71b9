#pragma once

// Where translation lookups are called in C++ sources and with which literal keys, for the checks
// of test_i18n_source_scan.

#include <QList>
#include <QString>

namespace orvo::test {

struct TrCall {
    int line = 0;
    QString qualifier;  // what stands before "tr(": "" (none), "i18n::", "QObject::", "->", "."
};

// Every call of a function named tr whose qualifier is not the project's i18n namespace: inside a
// QObject class such a call is Qt's own tr, which returns the key untranslated.
QList<TrCall> foreignTrCalls(const QString& source);

struct KeyUse {
    int line = 0;
    QString function;  // tr, tr2, trM, tr2v or trW
    QString key;
};

// Literal keys passed to the lookups. A literal followed by "+" is the prefix of a key family
// completed at run time and is left out.
QList<KeyUse> literalKeys(const QString& source);

// Lines where a question mark is appended to a text ("Delete" + "?"): a language writes its
// questions its own way (Armenian puts "՞" on the word asked about), so a question is one key.
QList<int> gluedQuestionMarks(const QString& source);

}  // namespace orvo::test
