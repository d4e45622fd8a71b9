/*
 * Builds an AutConditionInfo from independent regular-expression probes; no probe knows where
 * another one matched. Two texts are searched: a lower-cased copy for keywords, numbers and the
 * order status, and the original where a custom-field key or the value compared with it is
 * captured. The custom-field keys are collected first because the appointment flag is derived from
 * them, and that flag then decides whether the "today" sentence may appear. The checks are
 * appended as they are found, so the order of the steps is the order of the sentences.
 */
#include "screens/automation/condition_reader.h"

#include "i18n/automation_table.h"

#include <QRegularExpression>

namespace orvo {

namespace {

using i18n::auto2::tr2;
using i18n::auto2::tr2v;

// The patterns that search the stored text keep its case in what they capture; the others search
// the lower-cased text.
QRegularExpression pattern(const char* source, bool caseInsensitive = false)
{
    // The source is read as Latin-1, so a pattern must stay within that range. Compiling here and
    // optimizing once pays off because the result is kept for the life of the program.
    QRegularExpression re(QString::fromLatin1(source), caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                                       : QRegularExpression::NoPatternOption);
    re.optimize();
    return re;
}

// A pattern built without the flag is written in lower case and matches only the lower-cased text:
// "IS_ACTIVE = 1" is missed in the original. The three built with true are run over the original,
// so that "$.Birthday" is captured as "Birthday". A new pattern must be paired with the right text
// in describeAutCondition.
struct Patterns {
    QRegularExpression active = pattern(R"(\bis_active\s*=\s*1\b)");
    QRegularExpression customers = pattern(R"(contact_type\s*=\s*'customer')");
    QRegularExpression leads = pattern(R"(contact_type\s*=\s*'lead')");
    // The two alternatives have a capture group each, and a match fills just one of them: group 1
    // for JSON_EXTRACT(c.custom_fields, '$.city'), group 2 for custom_fields->>'$.city'.
    QRegularExpression customKeys = pattern(
        R"((?:json_extract\s*\(\s*[\w.]*custom_fields\s*,\s*'\$\.([a-z0-9_]+)'|custom_fields\s*->>?\s*'\$\.([a-z0-9_]+)'))",
        true);
    QRegularExpression daysAhead = pattern(R"(date_add\s*\(\s*now\(\)\s*,\s*interval\s+(\d+)\s+day)");
    QRegularExpression daysBack = pattern(R"(date_sub\s*\(\s*now\(\)\s*,\s*interval\s+(\d+)\s+day)");
    QRegularExpression converted = pattern(R"(converted_at\s*>=)");
    QRegularExpression minutesBack = pattern(R"(date_sub\s*\(\s*now\(\)\s*,\s*interval\s+(\d+)\s+minute)");
    QRegularExpression today = pattern(R"((date\(now\(\)\)|curdate\(\)))");
    // The summed expression may hold no closing parenthesis of its own. "having sum(t.amount) >=
    // 500" gives ">=" in group 1 and "500" in group 2.
    QRegularExpression sum = pattern(R"(having\s+sum\s*\([^)]*\)\s*([<>]=?)\s*([\d.]+))");
    QRegularExpression fieldCmp = pattern(
        R"(cast\s*\(\s*[\w.]*custom_fields\s*->>?\s*'\$\.([a-z0-9_]+)'\s*as\s+decimal\s*\)\s*([<>]=?|=)\s*([\d.]+))", true);
    QRegularExpression fieldEq =
        pattern(R"(json_extract\s*\(\s*[\w.]*custom_fields\s*,\s*'\$\.([a-z0-9_]+)'\s*\)\s*=\s*'([^']+)')", true);
    QRegularExpression orderStatus = pattern(R"(\bo\.status\s*=\s*'(\w+)')");
};

const Patterns& patterns()
{
    // Compiled on the first call and shared afterwards. The initialisation of a local static runs
    // once even when several threads arrive together.
    static const Patterns all;
    return all;
}

struct Source {
    QLatin1String table;
    const char16_t* labelKey;
};

// In the order the sources are listed.
constexpr Source kSources[] = {
    {QLatin1String("customers_interactions_transactions"), u"a2.src.transactions"},
    {QLatin1String("customers_interactions_orders"), u"a2.src.orders"},
    {QLatin1String("customers_interactions_communications"), u"a2.src.comms"},
    {QLatin1String("customers_interactions_requests"), u"a2.src.requests"},
    {QLatin1String("products"), u"a2.src.products"},
    {QLatin1String("company_users"), u"a2.src.users"},
};

QString operatorSign(const QString& op)
{
    if (op == QLatin1String(">="))
        return QStringLiteral("≥");
    if (op == QLatin1String("<="))
        return QStringLiteral("≤");
    return op;  // ">", "<" and "=" stand for themselves
}

}  // namespace

QString autDigitsAsNumber(QStringView digits)
{
    // Stopping one short of the end keeps the last digit even when it is a zero. For "0012" the
    // loop stops at index 2 and leaves "12"; for an empty view the bound is -1, so the loop never
    // runs and the result is empty.
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first).toString();
}

AutConditionInfo describeAutCondition(const QString& conditionSql)
{
    const Patterns& re = patterns();
    const QString& raw = conditionSql;
    // For matching only: literals are lowered along with the keywords, so what is captured from
    // this copy has lost its case.
    const QString lower = conditionSql.toLower();
    AutConditionInfo info;

    const bool active = re.active.match(lower).hasMatch();
    QString word;
    // The first match wins: a condition that names both contact types is described as customers,
    // and one that names neither falls back to the general word.
    if (re.customers.match(lower).hasMatch())
        word = tr2(QStringLiteral("a2.aud.customers"));
    else if (re.leads.match(lower).hasMatch())
        word = tr2(QStringLiteral("a2.aud.leads"));
    else
        word = tr2(QStringLiteral("a2.aud.contacts"));
    info.audience = active ? tr2(QStringLiteral("a2.aud.active")) + QLatin1Char(' ') + word : word;

    for (auto it = re.customKeys.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A group that took no part in the match starts at -1, which tells the two spellings of a
        // field access apart.
        const QString key = m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
        if (!info.customFields.contains(key))
            info.customFields.append(key);
    }

    // Either sign is enough: the appointment_date key itself, or a scheduled action looked up in
    // the communications table. The second needs both words, though they may stand anywhere in the
    // text.
    info.appointmentBased = info.customFields.contains(QStringLiteral("appointment_date"))
        || (lower.contains(QLatin1String("scheduled_action"))
            && lower.contains(QLatin1String("customers_interactions_communications")));

    // The day count is shown as the number it stands for, at any length: never parsed into an
    // integer type, so no count can overflow.
    if (const QRegularExpressionMatch m = re.daysAhead.match(lower); m.hasMatch()) {
        // Stripping the zeros first lets "01" count as "1" and read as tomorrow, while "03" gives
        // the sentence for 3 days.
        const QString days = autDigitsAsNumber(m.capturedView(1));
        if (days == QLatin1String("1"))
            info.checks.append(tr2(QStringLiteral("a2.chk.tomorrow")));
        else
            info.checks.append(tr2v(QStringLiteral("a2.chk.inDays"), {{QStringLiteral("n"), days}}));
    }

    if (const QRegularExpressionMatch m = re.daysBack.match(lower); m.hasMatch()) {
        // The same interval reads as time without contact when the text mentions last_contacted_at
        // anywhere, otherwise as something that happened within those days.
        const QString key = lower.contains(QLatin1String("last_contacted_at")) ? QStringLiteral("a2.chk.noContact")
                                                                                : QStringLiteral("a2.chk.withinDays");
        info.checks.append(tr2v(key, {{QStringLiteral("n"), m.captured(1)}}));
    }

    // A lower bound on converted_at has its own sentence and takes the place of the one about
    // minutes, so the two never appear together.
    if (re.converted.match(lower).hasMatch()) {
        info.checks.append(tr2(QStringLiteral("a2.chk.converted")));
    } else if (const QRegularExpressionMatch m = re.minutesBack.match(lower); m.hasMatch()) {
        info.checks.append(tr2v(QStringLiteral("a2.chk.recentMin"), {{QStringLiteral("n"), m.captured(1)}}));
    }

    // "Today" is the reading left when no interval shifts the date: with "interval 3 day" in the
    // text, curdate() alone does not produce this sentence.
    if (info.appointmentBased && !lower.contains(QLatin1String("interval")) && re.today.match(lower).hasMatch())
        info.checks.append(tr2(QStringLiteral("a2.chk.today")));

    if (const QRegularExpressionMatch m = re.sum.match(lower); m.hasMatch()) {
        // The first character decides, so ">" and ">=" share one sentence, and "<" and "<=" the
        // other.
        const QString key = m.capturedView(1).startsWith(QLatin1Char('>')) ? QStringLiteral("a2.chk.sumGt")
                                                                          : QStringLiteral("a2.chk.sumLt");
        info.checks.append(tr2v(key, {{QStringLiteral("v"), m.captured(2)}}));
    }

    // Each comparison gives a sentence of its own. CAST(custom_fields->>'$.Total' AS DECIMAL) >=
    // 1000 yields "Total", "≥" and "1000".
    for (auto it = re.fieldCmp.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        info.checks.append(tr2v(QStringLiteral("a2.chk.fieldCmp"), {{QStringLiteral("f"), m.captured(1)},
                                                                    {QStringLiteral("op"), operatorSign(m.captured(2))},
                                                                    {QStringLiteral("v"), m.captured(3)}}));
    }

    // The appointment key is passed over here because it has already set appointmentBased above,
    // which the view shows as a separate note.
    for (auto it = re.fieldEq.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("appointment_date"))
            continue;
        info.checks.append(tr2v(QStringLiteral("a2.chk.fieldEq"),
                                {{QStringLiteral("f"), m.captured(1)}, {QStringLiteral("v"), m.captured(2)}}));
    }

    if (const QRegularExpressionMatch m = re.orderStatus.match(lower); m.hasMatch())
        info.checks.append(tr2v(QStringLiteral("a2.chk.orderStatus"), {{QStringLiteral("v"), m.captured(1)}}));

    // Walking the table rather than the text gives each source at most once and in a fixed order,
    // however often or where it is mentioned.
    for (const Source& source : kSources) {
        if (lower.contains(source.table))
            info.sources.append(tr2(QString::fromUtf16(source.labelKey)));
    }
    return info;
}

}  // namespace orvo
