#include "i18n/lookup_record.h"

#include "i18n/automation_table.h"
#include "i18n/contacts_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "i18n/website_table.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orvo::i18n {

namespace {

struct Origin {
    QString key;
    detail::LookupTable table = detail::LookupTable::main;
    QList<std::pair<QString, qint64>> counts;
    bool counted = false;
    bool single = false;
};

// A noted text with placeholders its caller filled ("{n} selected"), read back from a shown text.
struct Template {
    QRegularExpression pattern;  // one group per placeholder
    QStringList names;
    QString longestPiece;  // a shown text holds it, else the pattern cannot match
    qsizetype wordsLength = 0;
    Origin origin;
};

struct Record {
    QHash<QString, Origin> current;  // noted in the language in effect
    QHash<QString, Origin> previous;
    std::vector<Template> previousTemplates;  // the longest words first
};

Record& record()
{
    static Record r;
    return r;
}

bool hasLetter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The template `text` stands for; nothing for a text without "{name}"s, one with braces of
// another kind (a count's message) or one whose own words are no letters ("{name} ({n})").
std::optional<Template> templateOf(const QString& text, const Origin& origin)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    Template t;
    QString pattern = QStringLiteral("^");
    QString words;
    qsizetype at = 0;
    const auto piece = [&](QStringView between) {
        words += between;
        pattern += QRegularExpression::escape(between.toString());
        if (between.size() > t.longestPiece.size())
            t.longestPiece = between.toString();
    };
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        piece(QStringView(text).mid(at, m.capturedStart() - at));
        pattern += QStringLiteral("(.+?)");
        t.names << m.captured(1);
        at = m.capturedEnd();
    }
    piece(QStringView(text).mid(at));
    if (t.names.isEmpty() || words.contains(QLatin1Char('{')) || words.contains(QLatin1Char('}')) || !hasLetter(words))
        return std::nullopt;
    t.pattern = QRegularExpression(pattern + QLatin1Char('$'), QRegularExpression::DotMatchesEverythingOption);
    t.wordsLength = words.size();
    t.origin = origin;
    return t;
}

QString remade(const Origin& o)
{
    using detail::LookupTable;
    if (o.counted)
        return o.single && !o.counts.isEmpty() ? trCount(o.key, o.counts.first().second) : trCounts(o.key, o.counts);
    switch (o.table) {
    case LookupTable::contacts:
        return contacts2::tr2(o.key);
    case LookupTable::marketing:
        return trM(o.key);
    case LookupTable::automation:
        return auto2::tr2(o.key);
    case LookupTable::website:
        return trW(o.key);
    case LookupTable::main:
        break;
    }
    return tr(o.key);
}

}  // namespace

std::optional<QString> retranslated(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const Record& r = record();
    if (const auto it = r.previous.constFind(text); it != r.previous.cend())
        return remade(*it);
    // A caption with a mark after it ("Name *", "Code:").
    for (qsizetype end = text.size() - 1; end > 0 && !text.at(end).isLetter(); --end) {
        if (const auto it = r.previous.constFind(text.left(end)); it != r.previous.cend())
            return remade(*it) + text.mid(end);
    }
    for (const Template& t : r.previousTemplates) {
        if (!text.contains(t.longestPiece))
            continue;
        const QRegularExpressionMatch m = t.pattern.match(text);
        if (!m.hasMatch())
            continue;
        QString again = remade(t.origin);
        for (int i = 0; i < t.names.size(); ++i)
            again.replace(QLatin1Char('{') + t.names.at(i) + QLatin1Char('}'), m.captured(i + 1));
        return again;
    }
    return std::nullopt;
}

namespace detail {

void noteLookup(const QString& text, const QString& key, LookupTable table)
{
    // Called by every lookup: one insert into the current language's record.
    record().current.insert(text, Origin{key, table, {}, false, false});
}

void noteCounted(const QString& text, const QString& key, const QList<std::pair<QString, qint64>>& counts, bool single)
{
    // The texts of the keys are bounded, a count's texts are not (every figure a long session
    // shows): past a bound the record starts again, and what is on screen is noted anew as it
    // is looked up.
    constexpr qsizetype kMostNoted = 50000;
    Record& r = record();
    if (r.current.size() >= kMostNoted)
        r.current.clear();
    r.current.insert(text, Origin{key, LookupTable::main, counts, true, single});
}

void turnLookupRecord()
{
    Record& r = record();
    r.previousTemplates.clear();
    for (auto it = r.current.cbegin(); it != r.current.cend(); ++it) {
        if (!it.key().contains(QLatin1Char('{')))
            continue;
        if (std::optional<Template> t = templateOf(it.key(), it.value()))
            r.previousTemplates.push_back(std::move(*t));
    }
    std::stable_sort(r.previousTemplates.begin(), r.previousTemplates.end(),
                     [](const Template& a, const Template& b) { return a.wordsLength > b.wordsLength; });
    r.previous = std::move(r.current);
    r.current.clear();
}

void clearLookupRecord()
{
    Record& r = record();
    r.current.clear();
    r.previous.clear();
    r.previousTemplates.clear();
}

}  // namespace detail

}  // namespace orvo::i18n
