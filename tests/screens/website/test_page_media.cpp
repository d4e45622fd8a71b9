// The editor's chosen media and instructions: order of choice and of first writing, a file chosen
// again keeping its place, files without an id sharing one entry; the summary the assistant gets;
// the seconds a running job reports and the made code read from a finished one.

#include "app_fixture.h"

#include "screens/website/page_ai_generation.h"
#include "screens/website/page_media.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Drives PageMedia directly and compares its ordered lists, then feeds ready-made JSON to the
// summary and to the two readers, PageAiGeneration::elapsedSeconds and PageAiResult::read. The two
// helpers keep the cases short: one builds a file's JSON object, the other reduces the selection
// to its ids, so that one comparison covers both membership and order. The tests share no
// PageMedia, and init() resets the app before each test and each data row. The *_data functions
// fill the tables that the functions of the same name fetch from.
QJsonObject file(const QJsonValue& id, const QJsonValue& url, const QJsonValue& name)
{
    QJsonObject o{{QStringLiteral("file_url"), url}, {QStringLiteral("original_name"), name}};
    // A null id is still inserted as a key, so a case can tell an id that is null from one that is
    // absent.
    if (!id.isUndefined())
        o.insert(QStringLiteral("id"), id);
    return o;
}

QList<qint64> ids(const PageMedia& media)
{
    QList<qint64> out;
    for (const PageMedia::File& f : media.selected())
        out.append(f.first);
    return out;
}

}  // namespace

class PageMediaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    void choiceKeepsItsOrder()
    {
        PageMedia media;
        media.toggle(file(7, "/a.png", "a.png"));
        media.toggle(file(3, "/b.png", "b.png"));
        // The id given as text is read as the number 12 and goes behind 7 and 3 in order of
        // choice.
        media.toggle(file("12", "/c.png", "c.png"));
        QCOMPARE(ids(media), (QList<qint64>{7, 3, 12}));
        // Chosen again ("All" over a list holding it): same place, the newer object.
        media.select(file(3, "/b-new.png", "b.png"));
        QCOMPARE(ids(media), (QList<qint64>{7, 3, 12}));
        // Index 1 is the place 3 got from the second toggle. The newer address there shows that
        // select() replaces the object and leaves the order alone.
        QCOMPARE(media.selected().at(1).second.value("file_url").toString(), QStringLiteral("/b-new.png"));
        // 7.9 is cut to 7, which is already chosen, so toggle() takes that entry out and 3 moves
        // to the front.
        media.toggle(file(7.9, "/a.png", "a.png"));
        QCOMPARE(ids(media), (QList<qint64>{3, 12}));
        // Without a readable id files share the entry of 0.
        media.toggle(file(QJsonValue::Undefined, "/x.png", "x.png"));
        media.toggle(file("abc", "/y.png", "y.png"));
        // Both ids read as 0: the first toggle adds entry 0 and the second removes it, although
        // the two files have different addresses.
        QCOMPARE(ids(media), (QList<qint64>{3, 12}));
        media.select(file(QJsonValue::Null, "/z.png", "z.png"));
        media.select(file(QJsonValue::Undefined, "/w.png", "w.png"));
        // Unlike toggle(), a repeated select() does not remove: the null id makes entry 0 at the
        // end, and the absent id then replaces its object, so /w.png is what remains.
        QCOMPARE(ids(media), (QList<qint64>{3, 12, 0}));
        QCOMPARE(media.selected().last().second.value("file_url").toString(), QStringLiteral("/w.png"));
        QCOMPARE(media.selectedCount(), 3);
    }

    void promptsKeepTheirFirstPlace()
    {
        PageMedia media;
        QCOMPARE(mediaPromptKey("image", 12), QStringLiteral("image_12"));
        QCOMPARE(mediaPromptKey("document", std::nullopt), QStringLiteral("document_0"));
        media.setPrompt("image_12", "Hero");
        media.setPrompt("video_2", "Loop");
        media.setPrompt("image_12", "");
        media.setPrompt("image_12", "Hero at the top");
        // Writing the empty text must keep the entry. If it were dropped, the third write of
        // image_12 would land behind video_2 and the check of first() would fail.
        QCOMPARE(media.prompts().size(), 2);
        QCOMPARE(media.prompts().first(), (PageMedia::Prompt{"image_12", "Hero at the top"}));
        QCOMPARE(media.prompt("video_2"), QStringLiteral("Loop"));
        QCOMPARE(media.prompt("other_1"), QString());
    }

    void summary_data()
    {
        QTest::addColumn<QJsonArray>("files");
        QTest::addColumn<QJsonArray>("prompts");  // [key, text] pairs in order of writing
        QTest::addColumn<QString>("expected");
        const QJsonArray none;
        const QJsonArray two{file(1, "/uploads/a.png", "a.png"), file(2, "https://cdn.example/b.jpg", "b.jpg")};
        QTest::newRow("nothing") << none << none << QString();
        // Instructions of blanks or of nothing give no line at all, so the summary is empty rather
        // than a bare label.
        QTest::newRow("blank instructions only") << none << QJsonArray{QJsonArray{"image_1", "   "}, QJsonArray{"video_2", ""}}
                                                 << QString();
        QTest::newRow("files only") << two << none
                                    << "Media files:\n- /uploads/a.png (a.png)\n- https://cdn.example/b.jpg (b.jpg)";
        // Null address and name read as empty strings, and "- " followed by " ()" leaves two
        // blanks in a row.
        QTest::newRow("null address and name") << QJsonArray{file(5, QJsonValue::Null, QJsonValue::Null)} << none
                                               << "Media files:\n-  ()";
        // The two leading blanks follow the one after the colon, which makes three. The trailing
        // blanks of image_12 stay because another line follows, and video_0 is skipped as blank.
        QTest::newRow("instructions only, as typed")
            << none << QJsonArray{QJsonArray{"image_12", "  Use as hero  "}, QJsonArray{"video_0", " "}, QJsonArray{"document_3", "Link it"}}
            << "Instruction [image_12]:   Use as hero  \nInstruction [document_3]: Link it";
        // Here the blanks and the line break end the whole text, so trimming the end removes them.
        // The row above keeps the same kind of blanks in the middle.
        QTest::newRow("files then instructions, trimmed at the end")
            << QJsonArray{file(1, "/uploads/a.png", "a.png")} << QJsonArray{QJsonArray{"image_1", "Big  \n"}}
            << "Media files:\n- /uploads/a.png (a.png)\nInstruction [image_1]: Big";
    }
    void summary()
    {
        QFETCH(QJsonArray, files);
        QFETCH(QJsonArray, prompts);
        QFETCH(QString, expected);
        PageMedia media;
        for (const QJsonValue& f : files)
            media.select(f.toObject());
        // Each pair holds the key at 0 and the text at 1. The order of these calls fixes the order
        // of the expected instruction lines.
        for (const QJsonValue& p : prompts)
            media.setPrompt(p.toArray().at(0).toString(), p.toArray().at(1).toString());
        QCOMPARE(buildMediaSummary(media), expected);
    }

    void elapsedSeconds_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("integer") << QJsonValue(14) << qint64(14);
        QTest::newRow("text") << QJsonValue("7") << qint64(7);
        // The fraction is cut, not rounded; rounding would give 8.
        QTest::newRow("real") << QJsonValue(7.9) << qint64(7);
        // Text is freed of surrounding blanks and read as a real number before the cut, so " 7.9 "
        // gives 7 as well.
        QTest::newRow("real text") << QJsonValue(" 7.9 ") << qint64(7);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("word") << QJsonValue("soon") << qint64(0);
        // True counts as no number and gives 0, not 1.
        QTest::newRow("boolean") << QJsonValue(true) << qint64(0);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"s", 3}}) << qint64(0);
    }
    void elapsedSeconds()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, seconds);
        QCOMPARE(PageAiGeneration::elapsedSeconds(value), seconds);
    }

    void resultRead_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("code");
        QTest::addColumn<QStringList>("style");  // empty: no global style
        QTest::newRow("all") << QByteArray(R"({"html":"<p>x</p>","css":"p{}","js":"1;","global_style":{"fonts_import":"@import x;","variables":":root{}","css_code":"body{}"}})")
                             << QStringList{"<p>x</p>", "p{}", "1;"} << QStringList{"@import x;", ":root{}", "body{}"};
        // A style given as text leaves globalStyle without a value while the html is still read;
        // the missing css and js become empty strings.
        QTest::newRow("missing code, style not an object") << QByteArray(R"({"html":"<p>x</p>","global_style":"bold"})")
                                                           << QStringList{"<p>x</p>", "", ""} << QStringList{};
        // One known key is enough for a style to exist. The keys it lacks are empty strings, so
        // the expected list has three entries and is not empty itself.
        QTest::newRow("style with missing keys") << QByteArray(R"({"global_style":{"css_code":"a{}"}})")
                                                 << QStringList{"", "", ""} << QStringList{"", "", "a{}"};
    }
    void resultRead()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, code);
        QFETCH(QStringList, style);
        const PageAiResult r = PageAiResult::read(QJsonDocument::fromJson(data).object());
        QCOMPARE((QStringList{r.html, r.css, r.js}), code);
        // The length of the list decides, not its strings: {"", "", "a{}"} expects a style, {}
        // expects none.
        QCOMPARE(r.globalStyle.has_value(), !style.isEmpty());
        if (r.globalStyle)
            QCOMPARE((QStringList{r.globalStyle->fontsImport, r.globalStyle->variables, r.globalStyle->cssCode}), style);
    }
};

// The class carrying Q_OBJECT is declared in this source file, so the code moc generates for it
// has to be included below, after the class.
QTEST_MAIN(PageMediaTest)
#include "test_page_media.moc"
