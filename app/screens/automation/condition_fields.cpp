#include "screens/automation/condition_fields.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvo {

namespace {

// A character that may continue a MySQL name: letters, digits, "_", "$" and everything beyond
// ASCII.
bool isNameChar(QChar ch)
{
    return ch.unicode() >= 0x80 || ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$');
}

struct Pass {
    QRegularExpression pattern;
    QLatin1String kind;
};

const QList<Pass>& passes()
{
    static const QList<Pass> all = [] {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        QList<Pass> list{
            {QRegularExpression(QStringLiteral(R"((?:c\.)?custom_fields\s*->>?\s*'\$\.([a-z0-9_]+)')"), ci),
             QLatin1String("custom")},
            {QRegularExpression(
                 QStringLiteral(R"(json_extract\s*\(\s*(?:c\.)?custom_fields\s*,\s*'\$\.([a-z0-9_]+)'\s*\))"), ci),
             QLatin1String("custom")},
            {QRegularExpression(QStringLiteral(R"(\bc\.([a-z_][a-z0-9_]*)\b)"), ci), QLatin1String("column")},
        };
        for (Pass& pass : list)
            pass.pattern.optimize();
        return list;
    }();
    return all;
}

// Columns every condition uses for its own bookkeeping; they are never offered for remapping.
bool isExcludedColumn(const QString& key)
{
    static const QStringList excluded{QStringLiteral("id"), QStringLiteral("company_id"), QStringLiteral("is_active"),
                                      QStringLiteral("contact_type"), QStringLiteral("custom_fields")};
    return excluded.contains(key);
}

// Whether a match at [start, end) names a field: it starts in code and is not the tail or the
// head of a longer name ("abc.city", "o.custom_fields", "c.city_code").
bool countsAsField(const QString& sql, const QList<bool>& code, qsizetype start, qsizetype end)
{
    if (!code.at(start))
        return false;
    if (start > 0) {
        const QChar before = sql.at(start - 1);
        if (isNameChar(before) || before == QLatin1Char('.'))
            return false;
    }
    if (end < sql.size() && isNameChar(sql.at(end - 1)) && isNameChar(sql.at(end)))
        return false;
    return true;
}

}  // namespace

QList<bool> autSqlCodeMask(const QString& sql)
{
    const qsizetype n = sql.size();
    QList<bool> code(n, true);
    qsizetype i = 0;
    auto mark = [&code](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            code[k] = false;
    };
    while (i < n) {
        const QChar ch = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            // A quoted literal or name; the quote doubled stands for itself, and in texts a
            // backslash takes the next character with it.
            const bool backslash = ch != QLatin1Char('`');
            qsizetype j = i + 1;
            while (j < n) {
                if (backslash && sql.at(j) == QLatin1Char('\\')) {
                    j += 2;
                } else if (sql.at(j) == ch) {
                    if (j + 1 < n && sql.at(j + 1) == ch)
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            const qsizetype end = std::min(j + 1, n);  // an unclosed literal runs to the end
            mark(i, end);
            i = end;
        } else if (ch == QLatin1Char('#')
                   || (ch == QLatin1Char('-') && next == QLatin1Char('-')
                       && (i + 2 >= n || sql.at(i + 2).isSpace() || sql.at(i + 2).unicode() < 0x20))) {
            // "--" starts a comment only when a blank or a control character follows it.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            mark(i, j);
            i = j;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            mark(i, j);
            i = j;
        } else {
            ++i;
        }
    }
    return code;
}

QList<AutFieldRef> autParseConditionFields(const QString& conditionSql)
{
    QList<AutFieldRef> refs;
    // Text that is not valid UTF-16 (a lone surrogate) names no field. Valid text is checked
    // here once instead of at every match below, which would make the search quadratic.
    if (!QStringView(conditionSql).isValidUtf16())
        return refs;
    const QList<bool> code = autSqlCodeMask(conditionSql);
    QHash<QString, qsizetype> bySelectionKey;
    for (const Pass& pass : passes()) {
        qsizetype offset = 0;
        while (offset < conditionSql.size()) {
            const QRegularExpressionMatch m = pass.pattern.match(conditionSql, offset, QRegularExpression::NormalMatch,
                                                                 QRegularExpression::DontCheckSubjectStringMatchOption);
            if (!m.hasMatch())
                break;
            const qsizetype start = m.capturedStart(0);
            const qsizetype end = m.capturedEnd(0);
            const QString key = m.captured(1).toLower();
            if (!countsAsField(conditionSql, code, start, end)
                || (pass.kind == QLatin1String("column") && isExcludedColumn(key))) {
                // A rejected match may hide one that starts inside it.
                offset = start + 1;
                continue;
            }
            const QString selectionKey = pass.kind + QLatin1Char(':') + key;
            auto found = bySelectionKey.constFind(selectionKey);
            if (found == bySelectionKey.cend()) {
                found = bySelectionKey.insert(selectionKey, refs.size());
                refs.append({pass.kind, key, {}, {}});
            }
            AutFieldRef& ref = refs[*found];
            const QString fragment = m.captured(0);
            if (!ref.fragments.contains(fragment))
                ref.fragments.append(fragment);
            ref.spans.append({start, end - start});
            offset = end;
        }
    }
    return refs;
}

std::optional<QString> autRewriteCondition(const QString& conditionSql, const QHash<QString, QString>& selection,
                                           const AutAvailableFields& fields)
{
    struct Edit {
        AutFragmentSpan span;
        QString replacement;
    };
    QList<Edit> edits;
    int rewritten = 0;
    for (const AutFieldRef& ref : autParseConditionFields(conditionSql)) {
        const QString own = ref.selectionKey();
        const QString chosen = selection.value(own, own);
        const qsizetype colon = chosen.indexOf(QLatin1Char(':'));
        if (chosen == own || colon < 0)
            continue;
        const AutFieldDescriptor* target = fields.find(chosen.left(colon), chosen.mid(colon + 1));
        if (!target || target->sql.isEmpty())
            continue;
        for (const AutFragmentSpan& span : ref.spans)
            edits.append({span, target->sql});
        ++rewritten;
    }
    if (rewritten == 0)
        return std::nullopt;

    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.span.start < b.span.start; });
    QString result;
    result.reserve(conditionSql.size());
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        if (edit.span.start < copied)
            continue;  // overlaps a place already replaced
        result += QStringView(conditionSql).mid(copied, edit.span.start - copied);
        result += edit.replacement;
        copied = edit.span.start + edit.span.length;
    }
    result += QStringView(conditionSql).mid(copied);
    if (result == conditionSql)
        return std::nullopt;
    return result;
}

}  // namespace orvo
