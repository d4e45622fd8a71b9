#pragma once

// The assistant answers in a small subset of HTML: paragraphs, line breaks, ordered and bulleted
// lists, bold and italic, tables and six character entities. These functions turn such a reply
// into plain runs of text with their emphasis and into tables of cell texts. They work on the
// text with patterns, not with a document parser, so a reply that is not well formed still
// renders tag by tag; the views then insert each run as text, never as markup.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::assistant {

// One stretch of text with one emphasis.
struct ChatRun {
    QString text;
    bool bold = false;
    bool italic = false;

    bool operator==(const ChatRun&) const = default;
};

// The cells of one table, row by row, every row as long as the longest (short rows are filled
// with empty cells at the end). `hasHeader`: the first row is a header row.
struct ChatTable {
    QList<QStringList> rows;
    bool hasHeader = false;

    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    bool isEmpty() const { return rows.isEmpty(); }
};

// One block of a reply: a text (its runs) or a table.
struct ChatBlock {
    enum class Kind { text, table };
    Kind kind = Kind::text;
    QList<ChatRun> runs;
    ChatTable table;
};

// The blocks of a reply, text blocks and tables in their order; nothing for a blank reply.
// Text around a table becomes a block before it and one after it; a table without rows is still
// a block (it takes no space).
QList<ChatBlock> parseChatHtml(const QString& html);

// A stretch of the reply without tables, reduced to text in which only the emphasis tags remain:
// lists become numbered or bulleted lines, breaks and paragraph ends line breaks, other tags go,
// three or more line breaks in a row become two, and the result is trimmed. Entities are still
// encoded.
QString flattenTextBlock(const QString& html);

// The runs of a text that still holds b, strong, em and i tags (with or without attributes).
// Unbalanced tags are tolerated: text is bold (italic) only while more of its opening tags than
// closing ones stand before it.
QList<ChatRun> inlineSpans(const QString& text);

// "&nbsp;", "&lt;", "&gt;", "&quot;", "&#39;" and last "&amp;" replaced; no other entity.
QString decodeEntities(QString text);

// The rows and cells of one table's inner HTML (between its opening and closing tags).
ChatTable parseChatTable(const QString& html);

}  // namespace orvo::assistant
