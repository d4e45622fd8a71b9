// The message template rules without a server: SMS segments, the two HTML conversions, the card
// preview, the variables as the view and the editor show them and as they are sent, the counts,
// and the editor's state (placeholder insertion, the e-mail body's presentations, the body's key
// order per channel, the checks before a save).

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"

#include "screens/marketing/template_form_state.h"
#include "screens/marketing/templates_rules.h"
#include "screens/marketing/templates_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;
using templates::Channel;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object instead of
// an error, so a typo in a literal here shows up only as a failed comparison.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// A save call that counts its calls and is accepted.
QCoro::Task<QJsonObject> accepted(int* calls)
{
    // The pointer is copied into the coroutine, but the integer behind it stays in the test, so it
    // must live until the task has ended.
    ++*calls;
    co_return QJsonObject{{"success", true}};
}

// Builds a row that carries only what the date count needs; callers insert the other fields they
// test.
QJsonObject withDate(const QDateTime& created)
{
    // The rows built here share one id, so the total of 4 expected in counts() also shows that
    // rows are counted, not distinct ids.
    return {{"id", 1}, {"created_at", created.toUTC().toString(Qt::ISODateWithMs)}};
}

}  // namespace

// Each slot ending in _data fills the table for the slot of the same name, and Qt Test runs init()
// before every row, so no row may rely on state left by the one before it.
class TemplatesRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The reset comes first and the language load is run to its end, because the titles and
        // the variables message below are compared with their English wording.
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void segmentCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("segments");
        // One character above code 127 makes the whole text wide, which lowers the limit from 160
        // to 70 for a single segment and from 153 to 67 for each part of a longer text.
        const QString wide = QString(QChar(0x0531));  // Armenian capital Ayb
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("160 ascii") << QString(160, 'a') << 160 << 1;
        QTest::newRow("161 ascii") << QString(161, 'a') << 161 << 2;
        // Parts of a split narrow text hold 153 characters: 306 is exactly 2 × 153, and the next
        // character opens a third segment.
        QTest::newRow("306 ascii") << QString(306, 'a') << 306 << 2;
        QTest::newRow("307 ascii") << QString(307, 'a') << 307 << 3;
        QTest::newRow("70 with one wide") << wide + QString(69, 'a') << 70 << 1;
        QTest::newRow("71 with one wide") << wide + QString(70, 'a') << 71 << 2;
        // The same edge for wide text: 134 is 2 × 67, so 135 needs three segments.
        QTest::newRow("134 with one wide") << wide + QString(133, 'a') << 134 << 2;
        QTest::newRow("135 with one wide") << wide + QString(134, 'a') << 135 << 3;
        // If 127 counted as wide, these 161 characters would take three parts of 67 instead of two
        // parts of 153.
        QTest::newRow("code point 127 is narrow") << QString(161, QChar(127)) << 161 << 2;
        // An emoji is two UTF-16 units and makes the text wide.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001F600") + QString(68, 'a') << 70 << 1;
        // 2 units plus 69 letters make 71, one over the wide limit. Counting code points would
        // give 70 and a single segment.
        QTest::newRow("outside the basic plane, 71") << QString::fromUcs4(U"\U0001F600") + QString(69, 'a') << 71 << 2;
    }
    void segmentCounts()
    {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(int, segments);
        // The outer parentheses keep the preprocessor from splitting the braced value at its comma
        // into extra macro arguments.
        QCOMPARE(templates::segments(text), (templates::SegmentCount{chars, segments}));
    }

    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // The blocks go together with what they contain, and opening and closing tags match in any
        // mix of case.
        QTest::newRow("style and script blocks") << "<STYLE>p{color:red}</style>Hi<script type=x>alert(1)</SCRIPT> there"
                                                 << "Hi there";
        // Every break or block end gives one line feed, and the one left by the final list item is
        // trimmed from the end.
        QTest::newRow("breaks and block ends") << "<p>One</p><div>Two<br/>Three<BR >Four</div><h2>Five</h2><li>Six</li>"
                                               << "One\nTwo\nThree\nFour\nFive\nSix";
        // A break takes in one line feed that follows it. After the second break there are two, so
        // one is left over and a blank line shows before the c. The round trip of plainToHtml
        // depends on this.
        QTest::newRow("a line feed after a break is the same break") << "a<br>\nb<br/>\n\nc" << "a\nb\n\nc";
        QTest::newRow("entities after the tags") << "a &amp;lt; b &nbsp;&quot;q&quot; &#039;s&#039; &gt; &copy;"
                                                 << "a < b  \"q\" 's' > &copy;";
        // Were entities decoded before tags are removed, the bare less-than sign would open a
        // false tag running to the end of the closing b, and the 2 would be lost.
        QTest::newRow("escaped lt survives") << "<b>1 &lt; 2</b>" << "1 < 2";
        // Anything between angle brackets is dropped even when it was meant as a comparison; the
        // spaces on both sides stay, hence two in the result.
        QTest::newRow("a < b > c is a tag") << "a < b > c" << "a  c";
        QTest::newRow("three line feeds or more become two") << "a<br><br><br><br>b\n\n\nc" << "a\n\nb\n\nc";
        QTest::newRow("mixed-case style and block ends") << "<Style>b{}</sTyLe><DIV>One</Div><TR>Two</tr><Script>x()</Script>"
                                                         << "One\nTwo";
        QTest::newRow("only markup") << "  <p> </p>\n<div></div> " << "";
    }
    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(templates::stripHtml(html), text);
    }

    void plainToHtmlRoundTrip()
    {
        // Empty input must stay empty, with no markup added around it.
        QCOMPARE(templates::plainToHtml(QString()), QString());
        const QString html = templates::plainToHtml(QStringLiteral("a < b & \"c\"\nd > e"));
        // Quotes are left alone, and each line feed gets a break in front of it while staying in
        // the HTML. Stripping reads that pair as one line end, so the text comes back unchanged.
        QCOMPARE(html, QStringLiteral("a &lt; b &amp; \"c\"<br>\nd &gt; e"));
        QCOMPARE(templates::stripHtml(html), QStringLiteral("a < b & \"c\"\nd > e"));
    }

    void previewCut_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QJsonObject>("tpl");
        QTest::addColumn<QString>("preview");
        const QString exact(140, 'x');
        QTest::newRow("140 shown whole") << "sms" << QJsonObject{{"content", exact}} << exact;
        // The ellipsis is added after 140 kept characters, so a cut preview is 141 long.
        QTest::newRow("141 cut") << "viber" << QJsonObject{{"content", exact + "y"}} << exact + QStringLiteral("…");
        QTest::newRow("e-mail subject first") << "email" << QJsonObject{{"subject", "S"}, {"body_text", "B"}} << "S";
        // An empty subject counts as missing and the plain body takes its place.
        QTest::newRow("e-mail body without subject") << "email" << QJsonObject{{"subject", ""}, {"body_text", "B"}} << "B";
        QTest::newRow("e-mail html is no preview") << "email" << QJsonObject{{"body_html", "<p>H</p>"}} << "";
    }
    void previewCut()
    {
        QFETCH(QString, mode);
        QFETCH(QJsonObject, tpl);
        QFETCH(QString, preview);
        QCOMPARE(templates::previewText(tpl, Channel{mode}), preview);
    }

    // The view is for reading, so text that holds JSON is parsed and indented there. The editor
    // must hold valid JSON that can be sent again, so it gets the compact form.
    void variablesShown_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("editor");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "" << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "" << "";
        QTest::newRow("object") << QJsonValue(parsed(R"({"a":1,"b":{"c":"x"}})"))
                                << "{\n  \"a\": 1,\n  \"b\": {\n    \"c\": \"x\"\n  }\n}" << R"({"a":1,"b":{"c":"x"}})";
        QTest::newRow("text holding an object") << QJsonValue(R"({"first_name":"Anna"})")
                                                << "{\n  \"first_name\": \"Anna\"\n}" << R"({"first_name":"Anna"})";
        // The view shows the bare words, while the editor quotes them: unquoted they would be
        // refused on saving, as the "a word" row of variablesSent shows.
        QTest::newRow("text that is no JSON") << QJsonValue("not json") << "not json" << "\"not json\"";
        // The editor shows a pair of quotes rather than nothing, because a blank field is sent as
        // null and the stored empty text would change on a save.
        QTest::newRow("empty text") << QJsonValue("") << "" << "\"\"";
        QTest::newRow("number") << QJsonValue(5) << "5" << "5";
        QTest::newRow("list in text") << QJsonValue("[1, 2]") << "[\n  1,\n  2\n]" << "[1,2]";
    }
    void variablesShown()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, view);
        QFETCH(QString, editor);
        QCOMPARE(templates::variablesForView(stored), view);
        QCOMPARE(templates::variablesForEditor(stored), editor);
    }

    // An empty optional means the typed text is invalid, which differs from a present value that
    // is JSON null.
    void variablesSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("blank is null") << " \n " << true << QJsonValue(QJsonValue::Null);
        QTest::newRow("a number") << "5" << true << QJsonValue(5);
        QTest::newRow("an object") << R"({"a": [1, true]})" << true << QJsonValue(parsed(R"({"a":[1,true]})"));
        QTest::newRow("a text") << "\"\"" << true << QJsonValue("");
        QTest::newRow("null typed") << "null" << true << QJsonValue(QJsonValue::Null);
        // The value column is a mere filler in the invalid rows; variablesSent() does not compare
        // it.
        QTest::newRow("broken") << "{\"a\":" << false << QJsonValue();
        QTest::newRow("two values") << "1, 2" << false << QJsonValue();
        QTest::newRow("a word") << "hello" << false << QJsonValue();
    }
    void variablesSent()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QJsonValue, sent);
        const std::optional<QJsonValue> value = templates::parseVariables(typed);
        // QCOMPARE leaves the slot on a mismatch, so a valid row reaches the dereference below
        // only when there is a value.
        QCOMPARE(value.has_value(), valid);
        if (valid)
            QCOMPARE(*value, sent);
    }

    void counts()
    {
        const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        // 604800 seconds are seven days. The row one second younger counts as recent and the row
        // exactly a week old does not, nor does the one with an unreadable date.
        const QDateTime weekAgo = now.addSecs(-604800);
        QList<QJsonObject> rows{withDate(weekAgo.addSecs(1)), withDate(weekAgo), withDate(now.addDays(-30)),
                                QJsonObject{{"created_at", "not a date"}}};
        // Categories are compared trimmed and without case, so the first three rows form one
        // category, and the blank one in the last row adds none.
        rows[0].insert("category", "Promo");
        rows[1].insert("category", " Promo ");
        rows[2].insert("category", "promo");
        rows[3].insert("category", "  ");
        rows[0].insert("is_active", true);
        // The flag also counts as text in any case, which makes two active rows together with the
        // true above.
        rows[1].insert("is_active", "TRUE");
        rows[2].insert("is_active", 0);  // and rows[3] has none: inactive
        // Lengths 1 + 2 + 0 + 3 = 6 over 4 is 1.5: a half rounds away from zero.
        rows[0].insert("content", "a");
        rows[1].insert("content", "bb");
        rows[3].insert("content", "ccc");
        // This long body must not affect the SMS average, which measures only the content field.
        rows[3].insert("body_text", QString(100, 'x'));
        const TemplateStats sms = TemplatesState::computeStats(rows, Channel{"sms"}, now);
        QCOMPARE(sms, (TemplateStats{4, 2, 1, 1, 2}));
        // E-mail measures the plain body: 100 over 4 is 25.
        QCOMPARE(TemplatesState::computeStats(rows, Channel{"email"}, now).avgLength, 25);
        // No rows must give plain zeros, although the average is a division by the number of rows.
        QCOMPARE(TemplatesState::computeStats({}, Channel{"sms"}, now), TemplateStats{});
    }

    void insertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // The placeholder is 12 characters long and the caret lands right behind it: 6 + 12 = 18.
        QTest::newRow("at the caret") << "Hello there" << 6 << 6 << "Hello {first_name}there" << 18;
        // The selected range from 6 to 11, the word "there", is replaced, so the caret is counted
        // from the start of the selection.
        QTest::newRow("over a selection") << "Hello there" << 6 << 11 << "Hello {first_name}" << 18;
        QTest::newRow("no caret: at the end") << "Hi " << -1 << -1 << "Hi {first_name}" << 15;
        QTest::newRow("empty") << "" << 0 << 0 << "{first_name}" << 12;
    }
    void insertion()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, caret);
        QCOMPARE(TemplateFormState::insertInto(text, start, end, QStringLiteral("{first_name}")), (InsertedText{result, caret}));
    }

    // The editor's title names the channel's template, for a new one and a stored one alike.
    void titlesNameTheTemplate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<QString>("editTitle");
        QTest::newRow("sms") << "sms" << "New SMS template" << "Edit SMS template";
        QTest::newRow("viber") << "viber" << "New Viber template" << "Edit Viber template";
        QTest::newRow("email") << "email" << "New email template" << "Edit email template";
    }
    void titlesNameTheTemplate()
    {
        QFETCH(QString, mode);
        QTEST(i18n::tr(Channel{mode}.newTitleKey()), "newTitle");
        QTEST(i18n::tr(Channel{mode}.editTitleKey()), "editTitle");
    }

    // The expected bodies are compared as bytes, because a QJsonObject sorts its keys and would
    // hide a wrong order.
    void bodyKeyOrderPerChannel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("sms") << "sms"
                             << QByteArray(R"({"template_name":"N","content":" c ","category":"K","variables":null,"is_active":true})");
        QTest::newRow("viber") << "viber"
                               << QByteArray(R"({"template_name":"N","content":" c ","variables":null,"category":"K","is_active":true})");
        // The same typed content goes out as body_text here, and the HTML is sent as an empty text
        // when there is none, not left out.
        QTest::newRow("email") << "email"
                               << QByteArray(R"({"template_name":"N","subject":"S","body_text":" c ","body_html":"","variables":null,"category":"K","is_active":true})");
    }
    void bodyKeyOrderPerChannel()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, body);
        TemplateFormState state(Channel{mode}, std::nullopt);
        QVERIFY(state.active);  // a new template starts active
        // Name, category and subject are typed with spaces around them and must come out trimmed.
        state.name = QStringLiteral("  N ");
        state.category = QStringLiteral(" K ");
        state.subject = QStringLiteral(" S ");
        state.content = QStringLiteral(" c ");  // sent as typed
        QCOMPARE(state.body()->toJson(), body);
    }

    // Opening, switching and saving without typing in the visual text keeps the stored HTML
    // byte for byte; one letter typed there rebuilds it; a source edit shows in the visual text.
    void htmlPresentations()
    {
        // The style block and the class cannot be recovered from the visual text, so any needless
        // rebuild changes this HTML and fails the comparison.
        const QString styled = QStringLiteral("<style>p{color:red}</style><p class=\"x\">Hello <b>you</b></p>");
        const QJsonObject tpl{{"id", 51}, {"template_name", "W"}, {"body_html", styled}, {"variables", ""}};
        {
            TemplateFormState state(Channel{"email"}, tpl);
            QVERIFY(!state.active);  // no "is_active": off
            QCOMPARE(state.visual, QStringLiteral("Hello you"));
            QCOMPARE(state.variables, QStringLiteral("\"\""));
            state.setMode(TemplateFormState::Mode::source);
            state.setMode(TemplateFormState::Mode::preview);
            state.setMode(TemplateFormState::Mode::visual);
            // With nothing typed this must do nothing; writing the visual text back would leave
            // only "Hello you".
            state.syncVisualToHtml();
            QCOMPARE(state.html, styled);
            // The stored empty text went to the editor as a pair of quotes and is parsed back to
            // an empty text, not to null.
            QCOMPARE(state.body()->toObject().value("variables"), QJsonValue(""));
        }
        {
            TemplateFormState state(Channel{"email"}, tpl);
            state.setVisual(QStringLiteral("Hello you!\na < b"));
            QVERIFY(state.visualDirty());
            // Leaving the visual text is what writes it into the HTML; until then the change is
            // only marked.
            state.setMode(TemplateFormState::Mode::preview);
            QCOMPARE(state.html, QStringLiteral("Hello you!<br>\na &lt; b"));
            QVERIFY(!state.visualDirty());
        }
        {
            TemplateFormState state(Channel{"email"}, tpl);
            state.setMode(TemplateFormState::Mode::source);
            state.html = QStringLiteral("<p>Edited</p><p>twice</p>");
            state.setMode(TemplateFormState::Mode::visual);
            QCOMPARE(state.visual, QStringLiteral("Edited\ntwice"));
            // Refilling the visual text from the HTML must not count as typing, or the next sync
            // would replace the edited paragraphs with HTML rebuilt from plain text.
            QVERIFY(!state.visualDirty());
        }
    }

    // Variables that are not JSON keep the form with their message, typing clears it; a blank
    // name is refused at its field; nothing is sent either way.
    void checksBeforeSaving()
    {
        TemplateFormState state(Channel{"sms"}, std::nullopt);
        int calls = 0;
        int* counter = &calls;
        // The lambda holds a copy of the pointer and hands it to the coroutine as an argument, so
        // the running task does not depend on the lambda's captures.
        state.setSaveCall([counter] { return accepted(counter); });
        state.name = QStringLiteral("Promo");
        state.setVariables(QStringLiteral("{oops"));
        QCOMPARE(test::runTask(state.save()), false);
        QCOMPARE(state.varsError(), std::optional<QString>(QStringLiteral("Invalid JSON format for variables")));
        state.setVariables(QStringLiteral("{\"a\": 1}"));
        QVERIFY(!state.varsError());
        // The variables are valid by now, so the refusal below can come only from the name, which
        // is blank once trimmed.
        state.name = QStringLiteral("   ");
        QCOMPARE(test::runTask(state.save()), false);
        QCOMPARE(state.refusedFields(), QStringList{QStringLiteral("template_name")});
        QCOMPARE(calls, 0);
        state.name = QStringLiteral("Promo");
        // Earlier refusals must not block the same state: once both fields are right, the save
        // goes through with exactly one call.
        QCOMPARE(test::runTask(state.save()), true);
        QCOMPARE(calls, 1);
    }
};

// Supplies main() with an application object for the tests. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TemplatesRulesTest)
#include "test_templates_rules.moc"
