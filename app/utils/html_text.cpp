#include "utils/html_text.h"

#include <QRegularExpression>

namespace orvo {

namespace {

// The first '>' at or after `from`, remembered so that a run of '<' without a '>' of its own is
// scanned once rather than once per '<' (bodies come from strangers).
class NextGreater {
public:
    explicit NextGreater(const QString& text) : m_text(text) {}
    qsizetype at(qsizetype from)
    {
        if (m_found == -1 || (m_found >= 0 && m_found < from))
            m_found = m_text.indexOf(u'>', from);
        if (m_found < 0)
            m_found = -2;  // none further on: stays so
        return m_found == -2 ? -1 : m_found;
    }

private:
    const QString& m_text;
    qsizetype m_found = -1;  // -1: not searched yet, -2: no '>' left
};

// Replaces each <style ...>...</style> and <script ...>...</script> element, in any case (the
// shortest run up to the closing tag of the same name), by `replacement`. Written as a scan because the
// equivalent backtracking pattern takes quadratic time on many unclosed opening tags.
QString removeStyleAndScript(const QString& html, const QString& replacement)
{
    static const QLatin1String names[2] = {QLatin1String("style"), QLatin1String("script")};
    bool unclosed[2] = {false, false};
    NextGreater nextGreater(html);
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype lt = html.indexOf(u'<', from);
        if (lt < 0)
            break;
        from = lt + 1;
        const QStringView after = QStringView(html).mid(lt + 1);
        int which = -1;
        for (int k = 0; k < 2; ++k) {
            if (after.startsWith(names[k], Qt::CaseInsensitive))
                which = k;
        }
        if (which < 0 || unclosed[which])
            continue;
        const qsizetype gt = nextGreater.at(lt + 1 + names[which].size());
        if (gt < 0)
            break;
        const QString closing = QLatin1String("</") + names[which] + QLatin1Char('>');
        const qsizetype end = html.indexOf(closing, gt + 1, Qt::CaseInsensitive);
        if (end < 0) {
            unclosed[which] = true;  // no later opening tag of this name can be closed either
            continue;
        }
        out += QStringView(html).mid(copied, lt - copied);
        out += replacement;
        copied = end + closing.size();
        from = copied;
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

// Removes every remaining tag: '<', at least one character other than '>', then '>'.
QString removeTags(const QString& html)
{
    NextGreater nextGreater(html);
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype lt = html.indexOf(u'<', from);
        if (lt < 0)
            break;
        const qsizetype gt = nextGreater.at(lt + 1);
        if (gt < 0)
            break;
        if (gt == lt + 1) {  // "<>" is no tag
            from = lt + 1;
            continue;
        }
        out += QStringView(html).mid(copied, lt - copied);
        copied = gt + 1;
        from = copied;
    }
    out += QStringView(html).mid(copied);
    return out;
}

}  // namespace

QString htmlToText(const QString& html, const HtmlTextOptions& options)
{
    constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), caseless);
    static const QRegularExpression lineBreakAndFeed(QStringLiteral("<br\\s*/?>\\n?"), caseless);
    static const QRegularExpression blankLines(QStringLiteral("\n{3,}"));
    QString text = options.dropStyleAndScript ? removeStyleAndScript(html, options.droppedAs) : html;
    text.replace(options.breakTakesLineFeed ? lineBreakAndFeed : lineBreak, QStringLiteral("\n"));
    if (!options.blockEnds.isEmpty()) {
        const QRegularExpression blockEnd(QStringLiteral("</(%1)\\s*>").arg(options.blockEnds.join(QLatin1Char('|'))), caseless);
        text.replace(blockEnd, options.blockEndText);
    }
    text = removeTags(text);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    if (options.quoteEntities) {
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&#039;"), QLatin1String("'"));
    }
    if (options.squeezeBlankLines)
        text.replace(blankLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace orvo
