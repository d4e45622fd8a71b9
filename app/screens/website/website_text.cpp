#include "screens/website/website_text.h"

#include "models/json_readers.h"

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
    using Re = QRegularExpression;
    static const Re style(L("<style[\\s\\S]*?</style>"), Re::CaseInsensitiveOption);
    static const Re script(L("<script[\\s\\S]*?</script>"), Re::CaseInsensitiveOption);
    static const Re lineBreak(L("<br\\s*/?>"), Re::CaseInsensitiveOption);
    static const Re blockEnd(L("</(p|div|h[1-6]|li|tr|section|header|footer)>"), Re::CaseInsensitiveOption);
    static const Re tag(L("<[^>]+>"));
    static const Re newlines(L("\\n{3,}"));
    QString text = html;
    text.remove(style);
    text.remove(script);
    text.replace(lineBreak, L("\n"));
    text.replace(blockEnd, L("\n"));
    text.remove(tag);
    text.replace(L("&nbsp;"), L(" "));
    text.replace(L("&amp;"), L("&"));
    text.replace(L("&lt;"), L("<"));
    text.replace(L("&gt;"), L(">"));
    text.replace(L("&quot;"), L("\""));
    text.replace(L("&#039;"), L("'"));
    text.replace(newlines, L("\n\n"));
    return text.trimmed();
}

QString dottedDate(const QJsonValue& value)
{
    const std::optional<QDateTime> parsed = asDate(value);
    if (!parsed || !parsed->isValid())
        return {};
    // A zoned value reads as a UTC instant, an unzoned one as written: either way its own date.
    const QDate day = parsed->timeSpec() == Qt::LocalTime ? parsed->date() : parsed->toUTC().date();
    return QString::asprintf("%04d.%02d.%02d", day.year(), day.month(), day.day());
}

}  // namespace orvo::website
