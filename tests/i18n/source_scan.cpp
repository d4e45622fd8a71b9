/*
 * Finds translation calls and glued question marks in C++ text with regular expressions, without
 * parsing the language. Each function first masks the source with blankOut: literals are blanked
 * where only code matters and kept where their text is what is searched. lineAt can work on the
 * masked copy because its line breaks are those of the source.
 */
#include "source_scan.h"

#include "source_files.h"

#include <QRegularExpression>

namespace orvo::test {

QList<TrCall> foreignTrCalls(const QString& source)
{
    const QString code = blankOut(source, true);
    static const QRegularExpression call(QStringLiteral("(?<![A-Za-z0-9_])tr\\s*\\("));
    static const QRegularExpression qualifier(QStringLiteral("((?:[A-Za-z_][A-Za-z0-9_]*\\s*::\\s*)*)(::|->|\\.)?\\s*$"));
    QList<TrCall> found;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        // The qualifier is looked for in the last 80 characters before the call. For a.tr( it is
        // "."; a plain tr( gives an empty one and is reported.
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
        "(?<![A-Za-z0-9_])(tr|tr2|trM|tr2v|trW|trCount|trCounts)\\s*\\(\\s*"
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
        // In tr("a." + x) the plus follows the literal directly; in tr(QStringLiteral("a.") + x)
        // the wrapper's parenthesis comes first. tr("a") + x fits neither case, so "a" stays a
        // whole key.
        const bool prefix = m.captured(2).isEmpty() ? bare.match(after).hasMatch() : wrapped.match(after).hasMatch();
        if (prefix)
            continue;  // family prefix completed at run time
        found.append({lineAt(code, m.capturedStart()), m.captured(1), m.captured(3)});
    }
    return found;
}

QList<int> gluedQuestionMarks(const QString& source)
{
    const QString code = blankOut(source, false);
    // Matches a literal that is just a question mark, bare or inside one call such as
    // QLatin1Char('?'). The line reported is that of the plus sign.
    static const QRegularExpression glued(QStringLiteral(
        "\\+\\s*(?:[A-Za-z_][A-Za-z0-9_:]*\\s*\\(\\s*)?u?8?(?:\"\\?\"|'\\?')"));
    QList<int> lines;
    for (auto it = glued.globalMatch(code); it.hasNext();)
        lines.append(lineAt(code, it.next().capturedStart()));
    return lines;
}

}  // namespace orvo::test
