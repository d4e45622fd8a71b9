/*
 * Turns titles, page HTML and timestamps into the plain strings that the website screens use,
 * without any state but regular expressions built once on first use.
 */
#include "screens/website/website_text.h"

#include "i18n/i18n.h"

#include "models/json_readers.h"
#include "utils/html_text.h"

#include <QDateTime>
#include <QRegularExpression>

#define L QStringLiteral

namespace orvo::website {

QString slugify(const QString& text)
{
    static const QRegularExpression kept(L("[^a-z0-9\\s-]"));
    static const QRegularExpression blanks(L("\\s+"));
    static const QRegularExpression hyphens(L("-+"));
    QString slug = text.toLower().trimmed();
    // Dropping comes before joining, so a sign between two blanks leaves one hyphen: "Tips &
    // Tricks" becomes "tips  tricks" and then "tips-tricks". The hyphen pass comes last because "a
    // - b" has turned into "a---b" by then.
    slug.remove(kept);
    slug.replace(blanks, L("-"));
    slug.replace(hyphens, L("-"));
    return slug;
}

bool slugValid(const QString& slug)
{
    static const QRegularExpression pattern(L("^[a-z0-9-]+$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(slug).hasMatch();
}

QString stripHtmlToText(const QString& html)
{
    HtmlTextOptions options;
    options.droppedAs = QString();
    options.blockEnds = QStringList{L("p"), L("div"), L("h[1-6]"), L("li"), L("tr"), L("section"), L("header"), L("footer")};
    return htmlToText(html, options);
}

QString dayText(const QJsonValue& value)
{
    // For example, 23:30 on March 5 at offset -05:00 is 04:30 UTC on March 6, and March 6 is
    // shown.
    const std::optional<QDateTime> parsed = asDate(value);
    if (!parsed || !parsed->isValid())
        return {};
    // A zoned value reads as a UTC instant, an unzoned one as written: either way its own date.
    const QDate day = parsed->timeSpec() == Qt::LocalTime ? parsed->date() : parsed->toUTC().date();
    return i18n::fmtDay(day);
}

}  // namespace orvo::website
