/*
 * Turns a message's HTML into blocks for display, using regular expressions and no full HTML
 * parser. parseChatHtml cuts the text at its tables: each table goes through parseChatTable, and
 * the stretches around them go through flattenTextBlock, which reduces markup to line breaks, and
 * then inlineSpans, which splits the result into bold and italic runs. Entities are decoded after
 * the tags are dealt with on both paths, so escaped angle brackets show as text and are not taken
 * for tags.
 */
#include "screens/assistant/chat_html.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace orvo::assistant {

namespace {

QRegularExpression caseless(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// `text` with every match of `re` replaced by what `replace` makes of it.
QString replaceEach(const QString& text, const QRegularExpression& re,
                    const std::function<QString(const QRegularExpressionMatch&)>& replace)
{
    QString out;
    qsizetype at = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between two matches is copied unchanged, as is the tail after the loop. What
        // replace returns is not searched again.
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += replace(m);
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

// Every list of `listRe` becomes a line break, its items each after a line break and their mark,
// and a line break; items are numbered from 1 in each list.
QString flattenLists(const QString& text, const QRegularExpression& listRe, bool numbered)
{
    static const QRegularExpression item = caseless(QStringLiteral("<li[^>]*>([\\s\\S]*?)</li>"));
    return replaceEach(text, listRe, [numbered](const QRegularExpressionMatch& list) {
        // Declared per list, so numbering restarts. Items A and B give "\n\n1. A\n2. B\n"; text
        // between the items is kept as it is.
        int number = 0;
        const QString items = replaceEach(list.captured(1), item, [&number, numbered](const QRegularExpressionMatch& m) {
            const QString mark = numbered ? QString::number(++number) + QStringLiteral(". ") : QStringLiteral("• ");
            return QLatin1Char('\n') + mark + m.captured(1);
        });
        return QLatin1Char('\n') + items + QLatin1Char('\n');
    });
}

void appendTextBlock(QList<ChatBlock>& blocks, const QString& html)
{
    // Blank space or bare tags flatten to nothing and add no block, so a gap between two tables
    // leaves no empty entry.
    const QString flat = flattenTextBlock(html);
    if (flat.isEmpty())
        return;
    ChatBlock block;
    block.runs = inlineSpans(flat);
    blocks.append(std::move(block));
}

}  // namespace

QList<ChatBlock> parseChatHtml(const QString& html)
{
    QList<ChatBlock> blocks;
    if (html.trimmed().isEmpty())
        return blocks;
    static const QRegularExpression table = caseless(QStringLiteral("<table[^>]*>([\\s\\S]*?)</table>"));
    qsizetype at = 0;
    for (auto it = table.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at)
            appendTextBlock(blocks, html.mid(at, m.capturedStart() - at));
        ChatBlock block;
        block.kind = ChatBlock::Kind::table;
        // Only the inside of the table element is passed on. A table without usable rows still
        // adds its block, with an empty row list.
        block.table = parseChatTable(m.captured(1));
        blocks.append(std::move(block));
        at = m.capturedEnd();
    }
    if (at < html.size())
        appendTextBlock(blocks, html.mid(at));
    return blocks;
}

QString flattenTextBlock(const QString& html)
{
    static const QRegularExpression ol = caseless(QStringLiteral("<ol[^>]*>([\\s\\S]*?)</ol>"));
    static const QRegularExpression ul = caseless(QStringLiteral("<ul[^>]*>([\\s\\S]*?)</ul>"));
    static const QRegularExpression br = caseless(QStringLiteral("<br\\s*/?>"));
    static const QRegularExpression pEnd = caseless(QStringLiteral("</p>"));
    static const QRegularExpression pStart = caseless(QStringLiteral("<p[^>]*>"));
    // Every tag but the emphasis tags that inlineSpans reads (those with attributes included).
    static const QRegularExpression other =
        caseless(QStringLiteral("<(?!/?(b|strong|em|i)(\\s[^>]*)?>)[^>]*>"));
    static const QRegularExpression manyBreaks(QStringLiteral("\\n{3,}"));

    // The order matters. Lists and paragraph ends must become line breaks while their tags are
    // still there, since the general removal would drop them without a trace. Breaks are collapsed
    // after that, because the earlier steps pile them up: a paragraph followed by a list gives
    // three in a row, one from the paragraph and two from the list, cut down to two.
    QString text = flattenLists(html, ol, true);
    text = flattenLists(text, ul, false);
    text.replace(br, QStringLiteral("\n"));
    text.replace(pEnd, QStringLiteral("\n"));
    text.remove(pStart);
    text.remove(other);
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

QList<ChatRun> inlineSpans(const QString& text)
{
    static const QRegularExpression tag = caseless(QStringLiteral("<(/?)(b|strong|em|i)(\\s[^>]*)?>"));
    QList<ChatRun> runs;
    // Depth counters instead of flags, so nested tags work: b inside strong brings bold to 2, and
    // the inner closing tag takes it back to 1, still bold.
    int bold = 0;
    int italic = 0;
    qsizetype at = 0;
    const auto addRun = [&](qsizetype end) {
        if (end > at)
            runs.append({decodeEntities(text.mid(at, end - at)), bold >= 1, italic >= 1});
    };
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Called before the counters change, so the text ahead of a tag keeps the style it stood
        // in. Adjacent tags leave an empty stretch, which adds no run.
        addRun(m.capturedStart());
        const int step = m.capturedLength(1) > 0 ? -1 : 1;
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("b") || name == QLatin1String("strong"))
            bold += step;
        else
            italic += step;
        at = m.capturedEnd();
    }
    addRun(text.size());
    return runs;
}

QString decodeEntities(QString text)
{
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Ampersands come last so that nothing is decoded twice: "&amp;lt;" ends as "&lt;", whereas
    // decoding them first would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

ChatTable parseChatTable(const QString& html)
{
    static const QRegularExpression row = caseless(QStringLiteral("<tr[^>]*>([\\s\\S]*?)</tr>"));
    // The back-reference makes a cell end at a closing tag of its own kind, th with th and td with
    // td.
    static const QRegularExpression cell = caseless(QStringLiteral("<(th|td)[^>]*>([\\s\\S]*?)</\\1>"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"));
    ChatTable table;
    int columns = 0;
    for (auto rows = row.globalMatch(html); rows.hasNext();) {
        const QString content = rows.next().captured(1);
        QStringList cells;
        bool header = false;
        for (auto it = cell.globalMatch(content); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            header = header || m.captured(1).compare(QLatin1String("th"), Qt::CaseInsensitive) == 0;
            // Tags go before entities are decoded; otherwise an escaped "<" in a cell could be
            // removed as the start of a tag. Cells lose bold and italics here, unlike text blocks.
            cells.append(decodeEntities(QString(m.captured(2)).remove(anyTag).trimmed()));
        }
        if (cells.isEmpty())
            continue;
        // Only the first row that has cells decides this, and one th in it is enough.
        if (table.rows.isEmpty())
            table.hasHeader = header;
        columns = std::max(columns, int(cells.size()));
        table.rows.append(cells);
    }
    // The widest row is known only after all are read, hence a second pass. Rows of 3, 2 and 1
    // cells get 0, 1 and 2 empty ones, so all rows end up equally long.
    for (QStringList& cells : table.rows) {
        while (cells.size() < columns)
            cells.append(QString());
    }
    return table;
}

}  // namespace orvo::assistant
