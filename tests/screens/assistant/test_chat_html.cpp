// The assistant's reply markup: what each construct becomes as text and emphasis, how tables are
// read, and that the views insert the reply as text (no tag of it is ever read as markup).

#include "app_fixture.h"

#include <QtTest>

#include "screens/assistant/chat_html.h"
#include "screens/assistant/chat_message_view.h"
#include "screens/assistant/chat_text_block.h"
#include "screens/assistant/html_table_view.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace orvo;
using namespace orvo::assistant;

// Qt Test cases that take the reply parser bottom up: flattenTextBlock, inlineSpans,
// decodeEntities and parseChatTable on their own, then parseChatHtml cutting a whole reply into
// blocks, and last the widgets. Runs are compared as strings made by describe(), both those the
// parser returns and those documentRuns() reads back from a shown document, so both sides share
// one notation. A slot ending in _data fills the rows that the slot of the same name fetches by
// column name. The metatype declaration is what lets QList<ChatRun> be such a column.
Q_DECLARE_METATYPE(QList<orvo::assistant::ChatRun>)

namespace {

// The braces fill text, bold, italic in that order. Both flags are bool, so swapping them in
// ChatRun would still compile and turn bold into italic in these helpers.
ChatRun plain(const QString& text) { return {text, false, false}; }
ChatRun bold(const QString& text) { return {text, true, false}; }
ChatRun italic(const QString& text) { return {text, false, true}; }
ChatRun both(const QString& text) { return {text, true, true}; }

// Writes the flags in brackets and then the text, joined with bars: bold "a" followed by plain "b"
// gives "[b]a|[]b". Comparing strings lets a failed QCOMPARE print both sides.
QString describe(const QList<ChatRun>& runs)
{
    QStringList parts;
    // All three values go into one arg() call, which substitutes in a single pass, so a run whose
    // text holds "%1" comes out unchanged.
    for (const ChatRun& r : runs)
        parts << QStringLiteral("[%1%2]%3").arg(r.bold ? "b" : "", r.italic ? "i" : "", r.text);
    return parts.join(QLatin1Char('|'));
}

// The formats a text block's document holds, run by run (the empty block ends are left out).
QList<ChatRun> documentRuns(const QTextDocument* document)
{
    QList<ChatRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block boundary counts as a newline and belongs to the run before it: bold "a" above
        // plain "b" gives "[b]a\n|[]b". Empty blocks ahead of the first run add nothing.
        if (block != document->begin() && !runs.isEmpty())
            runs.last().text += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Weights above Bold count as bold too.
            const bool isBold = fragment.charFormat().fontWeight() >= QFont::Bold;
            const bool isItalic = fragment.charFormat().fontItalic();
            // Qt starts a new fragment whenever any character property differs, not only weight or
            // slant, so neighbours with equal flags are joined here.
            if (!runs.isEmpty() && runs.last().bold == isBold && runs.last().italic == isItalic)
                runs.last().text += fragment.text();
            else
                runs.append({fragment.text(), isBold, isItalic});
        }
    }
    return runs;
}

}  // namespace

class ChatHtmlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row as well, so no row depends on what an earlier one
    // left behind.
    void init() { test::resetApp(); }

    void textBlocks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("flat");
        QTest::newRow("br joins two lines") << "one<br>two<BR/>three<br />four" << "one\ntwo\nthree\nfour";
        QTest::newRow("paragraphs on their own lines") << "<p>first</p><p class=\"x\">second</p>" << "first\nsecond";
        // Breaks beyond the second are dropped, so the five newlines become two.
        QTest::newRow("five breaks show one empty line") << "a<br><br><br><br><br>b" << "a\n\nb";
        // The counter starts again at 1 with each list, and an empty line sets the second list off
        // from the first.
        QTest::newRow("lists numbered per list")
            << "<ol><li>a</li><li>b</li></ol><ol><li>c</li></ol>" << "1. a\n2. b\n\n1. c";
        QTest::newRow("bullets") << "<ul><li>x</li><li>y</li></ul>" << "• x\n• y";
        QTest::newRow("upper-case tags") << "<P>A<BR>B</P><OL><LI>C</LI></OL>" << "A\nB\n\n1. C";
        // Without ol or ul around it an li gives neither a marker nor a line break.
        QTest::newRow("items outside a list run on") << "<li>a</li><li>b</li>" << "ab";
        QTest::newRow("other tags go, content stays") << "<div><span>kept</span> <a href=\"x\">link</a></div>" << "kept link";
        QTest::newRow("emphasis tags stay for the runs") << "<b>x</b> <i class=\"c\">y</i>" << "<b>x</b> <i class=\"c\">y</i>";
        // Entities have to stay encoded at this step. Decoded here, they would become a real <b>
        // that inlineSpans() then reads as markup.
        QTest::newRow("an encoded tag is no tag") << "&lt;b&gt;x&lt;/b&gt;" << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("trimmed") << "<p>  </p>\n x \n" << "x";
    }

    void textBlocks()
    {
        QFETCH(QString, html);
        QFETCH(QString, flat);
        QCOMPARE(flattenTextBlock(html), flat);
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ChatRun>>("runs");
        QTest::newRow("bold, bold italic, plain")
            << "<b>bold <i>both</i></b> plain" << QList<ChatRun>{bold("bold "), both("both"), plain(" plain")};
        // The expected result is that of a signed depth: the closing tag takes it to -1, the
        // opening one back to 0, and only a depth above 0 is bold.
        QTest::newRow("a stray closing tag keeps x and y plain") << "</b>x<b>y" << QList<ChatRun>{plain("x"), plain("y")};
        QTest::newRow("strong and em, any case")
            << "<STRONG>s</Strong><EM>e</em>" << QList<ChatRun>{bold("s"), italic("e")};
        QTest::newRow("a tag with attributes counts as that tag")
            << "<b class=\"x\">b</b> <i style=\"a\">i</i>" << QList<ChatRun>{bold("b"), plain(" "), italic("i")};
        // Tags are found before entities are decoded, and decoding happens once, so &amp;lt; ends
        // as the four characters &lt; inside the bold run.
        QTest::newRow("entities decoded in each run")
            << "&lt;<b>&amp;lt;</b>&nbsp;&quot;&#39;&gt;" << QList<ChatRun>{plain("<"), bold("&lt;"), plain(" \"'>")};
        QTest::newRow("an unknown entity stays as written") << "&copy; &euro;" << QList<ChatRun>{plain("&copy; &euro;")};
        // The inner closing tag takes the depth from 2 to 1, so y is still bold. x and y stay
        // separate runs: unlike documentRuns(), the parser does not join equal neighbours.
        QTest::newRow("nested bold counts") << "<b><b>x</b>y</b>z" << QList<ChatRun>{bold("x"), bold("y"), plain("z")};
    }

    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QList<ChatRun>, runs);
        QCOMPARE(describe(inlineSpans(text)), describe(runs));
    }

    void entities()
    {
        QCOMPARE(decodeEntities(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
        // Entity names are matched by case, so &LT; is left as written.
        QCOMPARE(decodeEntities(QStringLiteral("a&nbsp;b &LT;")), QStringLiteral("a b &LT;"));
    }

    void tables_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("header row")
            << "<tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr>" << true
            << QList<QStringList>{{"A", "B"}, {"1", "2"}};
        // The header is decided by the first row alone.
        QTest::newRow("th only in a later row: no header")
            << "<tr><td>1</td><td>2</td></tr><tr><th>A</th><th>B</th></tr>" << false
            << QList<QStringList>{{"1", "2"}, {"A", "B"}};
        // Short rows are padded with empty strings up to the widest row.
        QTest::newRow("2 and 4 cells give 4 columns")
            << "<tr><td>a</td><td>b</td></tr><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr>" << false
            << QList<QStringList>{{"a", "b", "", ""}, {"1", "2", "3", "4"}};
        // Empty rows go before the header is decided, so the TH row counts as the first. Cell text
        // loses its tags, is decoded and trimmed.
        QTest::newRow("a row without cells is dropped; the next is the first")
            << "<tr></tr><TR><TH> <b>Name</b> </TH></TR><tr><td>&amp;co</td></tr>" << true
            << QList<QStringList>{{"Name"}, {"&co"}};
        // A td ends only at </td>, so the cell runs from x over </th><td> up to y, and the tags
        // within are stripped.
        QTest::newRow("a cell closed by the other name is no cell")
            << "<tr><td>x</th><td>y</td></tr>" << false << QList<QStringList>{{"xy"}};
        QTest::newRow("no tr: nothing") << "<td>a</td><td>b</td>" << false << QList<QStringList>{};
    }

    void tables()
    {
        QFETCH(QString, html);
        QFETCH(bool, header);
        QFETCH(QList<QStringList>, rows);
        const ChatTable table = parseChatTable(html);
        QCOMPARE(table.rows, rows);
        QCOMPARE(table.hasHeader, header);
    }

    void blocksAroundTables()
    {
        QList<ChatBlock> blocks = parseChatHtml(QStringLiteral("<p>before</p><TABLE border=1><tr><td>x</td></tr></TABLE>after"));
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks.at(0).kind, ChatBlock::Kind::text);
        QCOMPARE(blocks.at(1).kind, ChatBlock::Kind::table);
        QCOMPARE(blocks.at(2).runs, (QList<ChatRun>{plain("after")}));

        // The blanks around the table make no text blocks.
        blocks = parseChatHtml(QStringLiteral("  <table><tr><th>only</th></tr></table>\n"));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.at(0).table.rows, (QList<QStringList>{{"only"}}));
        // A reply of nothing but breaks shows nothing.
        QVERIFY(parseChatHtml(QStringLiteral(" <br><p></p> ")).isEmpty());
        QVERIFY(parseChatHtml(QStringLiteral("  \n\t")).isEmpty());
        // A blank stretch between two tables makes no block.
        QCOMPARE(parseChatHtml(QStringLiteral("<table><tr><td>a</td></tr></table><br><table><tr><td>b</td></tr></table>")).size(), 2);
    }

    // The views: a table without rows takes no space; the text is inserted as text, run by run.
    void views()
    {
        QWidget parent;
        // There is a cell but no tr, so the parsed table has no rows.
        QList<QWidget*> views = renderChatHtml(QStringLiteral("<table><td>no rows</td></table>"), &parent);
        QVERIFY(views.isEmpty());

        // One reply holds an encoded img and a real one: the first must appear as characters, the
        // second must vanish, and the link must leave only its text.
        views = renderChatHtml(QStringLiteral("Look: &lt;img src=&quot;http://x/y.png&quot;&gt; <img src=\"http://x/z.png\">"
                                              "<a href=\"http://x\">link</a> <b>now <i>then</i></b>"
                                              "<table><tr><th>H</th></tr><tr><td>v</td></tr></table>"),
                               &parent);
        QCOMPARE(views.size(), 2);
        auto* text = qobject_cast<ChatTextBlock*>(views.at(0));
        QVERIFY(text);
        QCOMPARE(text->plainText(), QStringLiteral("Look: <img src=\"http://x/y.png\"> link now then"));
        QCOMPARE(describe(documentRuns(text->document())),
                 describe({plain("Look: <img src=\"http://x/y.png\"> link "), bold("now "), both("then")}));
        // Nothing in the document is an image or a link.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().isImageFormat());
                // The text comparison above cannot show an anchor, since that changes the format
                // and not the characters.
                QVERIFY(!it.fragment().charFormat().isAnchor());
            }
        }
        // findChild() looks only at descendants, so the table view sits inside the widget returned
        // and is not that widget itself.
        auto* table = views.at(1)->findChild<HtmlTableView*>();
        QVERIFY(table);
        // The outer parentheses keep the commas between the braces from splitting the macro's
        // arguments.
        QCOMPARE(table->table().rows, (QList<QStringList>{{"H"}, {"v"}}));
        QVERIFY(table->tableSize().width() > 0);
    }

    // A long line wraps to the width given and grows in height; a short one asks only for its own.
    void textBlockSize()
    {
        ChatTextBlock shortText({{QStringLiteral("Hi")}});
        ChatTextBlock longText({{QString(QStringLiteral("word ")).repeated(80)}});
        QVERIFY(shortText.sizeHint().width() < 60);
        // At a width of 100000 the 400 characters fit on one line, which makes that height the
        // measure for a single line.
        QVERIFY(longText.heightForWidth(200) > 3 * longText.heightForWidth(100000));
        QCOMPARE(longText.minimumSizeHint().height(), shortText.minimumSizeHint().height());
        // One word longer than the bubble breaks instead of running out of it.
        ChatTextBlock word({{QString(300, QLatin1Char('x'))}});
        QVERIFY(word.heightForWidth(200) > 2 * word.heightForWidth(100000));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(ChatHtmlTest)
#include "test_chat_html.moc"
