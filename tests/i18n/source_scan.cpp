#include "source_scan.h"

#include <QRegularExpression>

namespace orvo::test {

QString blankOut(const QString& source, bool strings)
{
    QString out = source;
    const qsizetype n = source.size();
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
            const QString closing = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = source.indexOf(closing, open + 1);
            const qsizetype stop = end < 0 ? n : end + closing.size();
            if (strings)
                blank(i + 2, stop - 1);
            i = stop;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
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

namespace {

int lineAt(const QString& source, qsizetype offset)
{
    return int(source.left(offset).count(QLatin1Char('\n'))) + 1;
}

}  // namespace

QList<TrCall> foreignTrCalls(const QString& source)
{
    const QString code = blankOut(source, true);
    static const QRegularExpression call(QStringLiteral("(?<![A-Za-z0-9_])tr\\s*\\("));
    static const QRegularExpression qualifier(QStringLiteral("((?:[A-Za-z_][A-Za-z0-9_]*\\s*::\\s*)*)(::|->|\\.)?\\s*$"));
    QList<TrCall> found;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString before = code.left(m.capturedStart()).right(80);
        const auto q = qualifier.match(before);
        QString qual = q.captured(1) + q.captured(2);
        qual.remove(QRegularExpression(QStringLiteral("\\s")));
        if (qual == QLatin1String("i18n::") || qual == QLatin1String("orvo::i18n::")
            || qual == QLatin1String("::orvo::i18n::"))
            continue;
        found.append({lineAt(code, m.capturedStart()), qual});
    }
    return found;
}

QList<KeyUse> literalKeys(const QString& source)
{
    const QString code = blankOut(source, false);
    const QString bareCode = blankOut(source, true);  // tells a call from text inside a literal
    static const QRegularExpression use(QStringLiteral(
        "(?<![A-Za-z0-9_])(tr|tr2|trM|tr2v|trW)\\s*\\(\\s*"
        "((?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString)\\s*\\(\\s*)?u?8?"
        "\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression wrapped(QStringLiteral("^\\s*\\)\\s*\\+"));
    static const QRegularExpression bare(QStringLiteral("^\\s*\\+"));
    QList<KeyUse> found;
    for (auto it = use.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        if (bareCode[m.capturedStart(1)] != code[m.capturedStart(1)])
            continue;  // inside a string literal
        const QString after = code.mid(m.capturedEnd(), 40);
        const bool prefix = m.captured(2).isEmpty() ? bare.match(after).hasMatch() : wrapped.match(after).hasMatch();
        if (prefix)
            continue;  // family prefix completed at run time
        found.append({lineAt(code, m.capturedStart()), m.captured(1), m.captured(3)});
    }
    return found;
}

}  // namespace orvo::test
