// The bulk message sheet's rules without widgets or server: SMS encoding and segments, the text
// and HTML conversions, editing at the caret, the preview query, local counting, the grouped
// drop-downs, templates, the campaign keys and the outcome headline.

#include "app_fixture.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "widgets/editors/bulk_message_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;
using test::json;
using test::object;

namespace {

// Entries as "value|label", headings marked with a leading "#".
QStringList describe(const QList<bulk::ChoiceEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries)
        out << (e.heading ? QStringLiteral("#") : QString()) + e.value + QLatin1Char('|') + e.label;
    return out;
}

// Reads a JSON array literal into its objects. Text that holds no array gives an empty list, and
// an element that is no object becomes an empty object, since QJsonValue converts a wrong type to
// an empty value instead of failing.
QList<QJsonObject> objects(const char* text)
{
    QList<QJsonObject> out;
    for (const QJsonValue& v : json(text).toArray())
        out << v.toObject();
    return out;
}

// Builds contacts through Contact::fromJson, so a recipient count made from them covers the
// parsing of null, missing and padded fields as well as the counting itself.
QList<Contact> contacts(const char* text)
{
    QList<Contact> out;
    for (const QJsonObject& o : objects(text))
        out << Contact::fromJson(o);
    return out;
}

}  // namespace

// The tests call plain functions of the bulk namespace and compare what they return. Most come as
// a pair: the `_data` slot fills a table and the slot of the same name runs once for each row. A
// new column therefore needs a value in each row, in the same position and of the declared type.
class BulkMessageRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row
    // depends on what an earlier one left behind.
    void init()
    {
        test::resetApp();
        // Several tests compare translated text, such as "Company accounts" or "Delivery failed".
        // The language change is a coroutine and has to be run to its end here, before the test
        // body asks for a text.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void smsEncoding_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<int>("segments");
        const QString gsm160(160, QLatin1Char('a'));
        const QString ucs70(70, QChar(0x0561));  // Armenian small letter ayb
        // Empty text needs no message at all, so it counts 0 segments and not 1.
        QTest::newRow("empty") << QString() << false << 0;
        // A single message holds 160 GSM letters. One letter more and the text is sent in parts,
        // each of which gives up some room to the header that joins them.
        QTest::newRow("160 GSM letters") << gsm160 << false << 1;
        QTest::newRow("161 GSM letters") << gsm160 + QLatin1Char('a') << false << 2;
        // In a text of several parts each one holds 153 GSM letters: 306 = 2 × 153 still fits two,
        // and 307 needs a third.
        QTest::newRow("306 GSM letters") << QString(306, QLatin1Char('b')) << false << 2;
        QTest::newRow("307 GSM letters") << QString(307, QLatin1Char('b')) << false << 3;
        // One character outside the accepted set turns the whole text to UCS-2, not just the part
        // it stands in. The 161 units then go at 67 to a part: 161 / 67 is a little over 2, so 3
        // segments.
        QTest::newRow("160 letters and a bracket") << gsm160 + QLatin1Char('[') << true << 3;
        // The GSM alphabet does have é and £, but the rule under test accepts only its ASCII
        // members and counts the rest as UCS-2. Widening the set would change both the flag and
        // the segment count users see.
        QTest::newRow("e acute belongs to the table, still UCS-2") << QStringLiteral("abcé") << true << 1;
        QTest::newRow("pound sign") << QStringLiteral("£5") << true << 1;
        QTest::newRow("tab") << QStringLiteral("a\tb") << true << 1;
        // The emoji is a surrogate pair in UTF-16, so the text is 3 + 2 = 5 units long, well
        // inside the 70 of a single UCS-2 message.
        QTest::newRow("emoji counts two units") << QStringLiteral("Hi 😀") << true << 1;
        QTest::newRow("70 UCS-2") << ucs70 << true << 1;
        QTest::newRow("71 UCS-2") << ucs70 + QChar(0x0561) << true << 2;
        // UCS-2 text of several parts holds 67 units in each: 134 = 2 × 67 fits two, and 135 needs
        // a third.
        QTest::newRow("134 UCS-2") << QString(134, QChar(0x0561)) << true << 2;
        QTest::newRow("135 UCS-2") << QString(135, QChar(0x0561)) << true << 3;
        // Carriage return and line feed belong to the accepted set, unlike the tab above, so a
        // text of several lines can stay GSM.
        QTest::newRow("ASCII members of the table") << QStringLiteral("@$_ !\"#%&'()*+,-./09:;<=>?AZaz\r\n") << false << 1;
        // GSM 7-bit reaches these characters through an escape and would count each as two
        // letters. The rule sends them as UCS-2 instead, so each has to give `unicode` true. The
        // opening bracket has its own row above.
        for (const char* extension : {"^", "{", "}", "\\", "|", "~", "`", "]"})
            QTest::newRow(qPrintable(QStringLiteral("extension character ") + QLatin1String(extension)))
                << QStringLiteral("ab") + QLatin1String(extension) << true << 1;
    }

    void smsEncoding()
    {
        QFETCH(QString, body);
        QFETCH(bool, unicode);
        QFETCH(int, segments);
        QCOMPARE(bulk::isUnicode(body), unicode);
        QCOMPARE(bulk::segments(body), segments);
    }

    // The limit counts UTF-16 units, as QString does. A text within the limit comes back
    // unchanged, and a limit of 0 means there is none, so "abc" stays whole.
    void clipToLimit()
    {
        QCOMPARE(bulk::clipToLimit(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
        QCOMPARE(bulk::clipToLimit(QStringLiteral("abc"), 4), QStringLiteral("abc"));
        QCOMPARE(bulk::clipToLimit(QStringLiteral("abc"), 0), QStringLiteral("abc"));
        // Never half an emoji.
        QCOMPARE(bulk::clipToLimit(QStringLiteral("abc😀"), 4), QStringLiteral("abc"));
        // At 5 the whole pair fits: three letters and two units. At 4 the cut would fall between
        // the two halves, so the result drops back to 3 units.
        QCOMPARE(bulk::clipToLimit(QStringLiteral("abc😀"), 5), QStringLiteral("abc😀"));
    }

    // The text is trimmed, its markup characters are escaped and its line feeds become <br>, all
    // inside one <p>. Escaping has to come before the tags are added, or the added tags would be
    // escaped too.
    void textToHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("two lines") << QStringLiteral("Hello\nWorld") << QStringLiteral("<p>Hello<br>World</p>");
        QTest::newRow("trimmed") << QStringLiteral("  Hi \n") << QStringLiteral("<p>Hi</p>");
        QTest::newRow("markup characters escaped")
            << QStringLiteral("a < b & c > d") << QStringLiteral("<p>a &lt; b &amp; c &gt; d</p>");
        QTest::newRow("typed tags stay text") << QStringLiteral("<b>x</b>") << QStringLiteral("<p>&lt;b&gt;x&lt;/b&gt;</p>");
        // The paragraph is written even around nothing, so empty text does not give an empty
        // string.
        QTest::newRow("empty") << QString() << QStringLiteral("<p></p>");
    }

    void textToHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(bulk::textToHtml(text), html);
        // What goes in as text comes back as the same (trimmed) text.
        QCOMPARE(bulk::stripHtml(bulk::textToHtml(text)), text.trimmed());
    }

    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // An opening paragraph tag leaves nothing behind, while a closing one and a line break
        // each leave a line feed: "one", then one for the closing tag and one for the break, then
        // "two&three".
        QTest::newRow("upper case tags, blank in the closing tag")
            << QStringLiteral("<P>one</p ><BR/>two&amp;three") << QStringLiteral("one\n\ntwo&three");
        QTest::newRow("line break forms") << QStringLiteral("a<br>b<br />c<Br\t/>d") << QStringLiteral("a\nb\nc\nd");
        // The ampersand entity is decoded before the angle brackets: "&amp;lt;" first becomes
        // "&lt;" and then "<". In the other order the result would keep a literal "&lt;".
        QTest::newRow("entities in order") << QStringLiteral("&amp;lt;x&nbsp;y&gt;") << QStringLiteral("<x y>");
        QTest::newRow("other entities stay") << QStringLiteral("&quot;q&quot; &copy;") << QStringLiteral("&quot;q&quot; &copy;");
        // With the tags gone only blanks and line feeds remain, and the result is trimmed, so
        // markup without any words counts as empty text.
        QTest::newRow("tags only") << QStringLiteral(" <p> </p>\n<div><br></div> ") << QString();
        // Line feeds inside the text are not collapsed: three closing tags leave three of them.
        // Only the outer ends are trimmed.
        QTest::newRow("blank lines kept") << QStringLiteral("a</p></p></p>b") << QStringLiteral("a\n\n\nb");
        // Only the tags are removed, not what stands between them, so the style rules end up in
        // the text.
        QTest::newRow("a style element's content stays text") << QStringLiteral("<STYLE>b{}</Style>x") << QStringLiteral("b{}x");
        QTest::newRow("link") << QStringLiteral("<a href=\"https://x.am\">site</a>") << QStringLiteral("site");
    }

    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(bulk::stripHtml(html), text);
    }

    void editing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("open");   // empty: insert `close` as a placeholder
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        const QString b = QStringLiteral("<b>"), cb = QStringLiteral("</b>");
        // A start and end of -1 mean that the field has no selection yet; the edit then goes to
        // the end of the text. The caret lands between the tags, after the three characters of
        // "<b>".
        QTest::newRow("bold, empty field, no selection") << QString() << -1 << -1 << b << cb << QStringLiteral("<b></b>") << 3;
        // Around a selection the caret goes behind the closing tag: 4 before it, 3 for the opening
        // tag, 5 for the word and 4 for the closing tag make 16.
        QTest::newRow("bold around a word")
            << QStringLiteral("say hello now") << 4 << 9 << b << cb << QStringLiteral("say <b>hello</b> now") << 16;
        // With nothing selected the caret stays inside the pair, ready for typing: 4 + 3 = 7.
        QTest::newRow("bold at a caret") << QStringLiteral("say hello") << 4 << 4 << b << cb << QStringLiteral("say <b></b>hello") << 7;
        // The end may lie before the start, as when the user selects from right to left. The two
        // are put in order first, so the result matches the forward selection.
        QTest::newRow("backward selection") << QStringLiteral("say hello now") << 9 << 4 << b << cb
                                            << QStringLiteral("say <b>hello</b> now") << 16;
        // Positions past the end are brought back to the length of the text: 7 and 9 both become
        // 2, which leaves an empty selection, and the caret goes to 2 + 3 = 5.
        QTest::newRow("selection past the end") << QStringLiteral("ab") << 7 << 9 << b << cb << QStringLiteral("ab<b></b>") << 5;
        QTest::newRow("list pair with line feeds")
            << QStringLiteral("x") << 0 << 1 << QStringLiteral("<ul>\n<li>") << QStringLiteral("</li>\n</ul>")
            << QStringLiteral("<ul>\n<li>x</li>\n</ul>") << 21;
        // A placeholder leaves the caret right behind it: 3 for "Hi " and 12 for the placeholder
        // make 15.
        QTest::newRow("placeholder at the end without selection")
            << QStringLiteral("Hi ") << -1 << -1 << QString() << QStringLiteral("{first_name}") << QStringLiteral("Hi {first_name}") << 15;
        QTest::newRow("placeholder replaces the selection")
            << QStringLiteral("Hi NAME!") << 3 << 7 << QString() << QStringLiteral("{first_name}") << QStringLiteral("Hi {first_name}!") << 15;
        QTest::newRow("placeholder at the start")
            << QStringLiteral("x") << 0 << 0 << QString() << QStringLiteral("{company}") << QStringLiteral("{company}x") << 9;
    }

    void editing()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        const bulk::TextValue before{text, start, end};
        const bulk::TextValue after = open.isEmpty() ? bulk::replaceSelection(before, close)
                                                     : bulk::wrapSelection(before, open, close);
        QCOMPARE(after.text, expected);
        // Both ends have to equal the caret, so an edit leaves no selection that the next key
        // would overwrite.
        QCOMPARE(after.selectionStart, caret);
        QCOMPARE(after.selectionEnd, caret);
    }

    void previewQuery_data()
    {
        QTest::addColumn<QJsonObject>("filters");
        QTest::addColumn<QJsonObject>("query");
        // The contact ids do not go into the query, a null filter is dropped, and each entry of
        // the `cf` map becomes a key of its own in the form cf[name].
        QTest::newRow("ids left out, cf flattened, absent values left out")
            << object(R"({"search":"anna","cf":{"vip_level":"Gold"},"contact_ids":[3,1],"status_id":null})")
            << object(R"({"search":"anna","cf[vip_level]":"Gold"})");
        // Inside `cf` the dropping rule does not hold: an empty or null value is still sent, as
        // empty text, and numbers and booleans are written out as text.
        QTest::newRow("cf entries kept even when empty")
            << object(R"({"cf":{"a":"","b":null,"c":3,"d":true}})")
            << object(R"({"cf[a]":"","cf[b]":"","cf[c]":"3","cf[d]":"true"})");
        // Outside `cf` an empty string is dropped but one of blanks is kept, since the test for
        // emptiness does not trim.
        QTest::newRow("values as text, empty ones left out")
            << object(R"({"status_id":7,"campaign_days":"","assigned_to":"12","search":"  "})")
            << object(R"({"status_id":"7","assigned_to":"12","search":"  "})");
        QTest::newRow("a cf that is no map is copied") << object(R"({"cf":"vip"})") << object(R"({"cf":"vip"})");
        QTest::newRow("nothing") << QJsonObject() << QJsonObject();
    }

    void previewQuery()
    {
        QFETCH(QJsonObject, filters);
        QFETCH(QJsonObject, query);
        // The expected map is built with QJsonValue::toString, which gives empty text for anything
        // but a string. The `query` column therefore has to write its values as strings, "7" and
        // not 7, or the row would expect an empty value.
        QueryMap expected;
        for (auto it = query.begin(); it != query.end(); ++it)
            expected.insert(it.key(), it.value().toString());
        QCOMPARE(bulk::previewQuery(filters), expected);
    }

    // Only an array with at least one id counts as naming contacts. An empty array, an id given as
    // plain text and a missing key do not.
    void namesContacts()
    {
        QVERIFY(bulk::namesContacts(object(R"({"contact_ids":[4]})")));
        QVERIFY(!bulk::namesContacts(object(R"({"contact_ids":[]})")));
        QVERIFY(!bulk::namesContacts(object(R"({"contact_ids":"4"})")));
        QVERIFY(!bulk::namesContacts(object(R"({"search":"x"})")));
    }

    void localCount_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("email");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("withAddress");
        QTest::addColumn<qint64>("unique");
        // The rows cover a shared mobile, the same address in other case, surrounding blanks,
        // blanks inside a number, empty text, null and a missing key.
        const QString people = QStringLiteral(R"([
            {"id":1,"mobile":"+37491000001","email":"Ann@Mail.am"},
            {"id":2,"mobile":"+37491000001","email":"ann@mail.am "},
            {"id":3,"mobile":" +37491000002 ","email":"no-at-sign"},
            {"id":4,"mobile":"","email":""},
            {"id":5,"mobile":null},
            {"id":6,"mobile":"+374 91 000001","email":"  bob@x.am"}])");
        // Rows 1, 2, 3 and 6 have a mobile, which gives 4. Rows 1 and 2 share one, which leaves 3:
        // blanks around a number are ignored, but "+374 91 000001" with blanks inside it counts as
        // another number. The qint64 casts are needed because Qt Test requires a value of exactly
        // the column's type.
        QTest::newRow("sms: shared mobile counted once") << people << false << qint64(6) << qint64(4) << qint64(3);
        // Rows 1, 2 and 6 have an address with an @, which gives 3. The first two are equal once
        // trimmed and compared without regard to case, which leaves 2.
        QTest::newRow("email: case and blanks, no @ not counted") << people << true << qint64(6) << qint64(3) << qint64(2);
        QTest::newRow("nobody") << QStringLiteral("[]") << true << qint64(0) << qint64(0) << qint64(0);
    }

    void localCount()
    {
        QFETCH(QString, rows);
        QFETCH(bool, email);
        QFETCH(qint64, total);
        QFETCH(qint64, withAddress);
        QFETCH(qint64, unique);
        // The bytes from toUtf8 live until the end of this whole expression, long enough for
        // contacts() to parse them. A pointer to them kept in a variable of its own would dangle.
        const bulk::RecipientCounts counts = bulk::countRecipients(contacts(rows.toUtf8().constData()), email);
        QCOMPARE(counts.total, total);
        QCOMPARE(counts.withAddress, withAddress);
        QCOMPARE(counts.unique, unique);
    }

    void previewAnswer_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("email");
        QTest::addColumn<qint64>("unique");
        QTest::addColumn<qint64>("max");
        // The answer carries both unique counts, 30 and 2, so this row fails if the channel flag
        // picks the wrong key. Numbers sent as text are read as numbers.
        QTest::newRow("email keys, numbers as text")
            << object(R"({"total":"40","with_email":31,"unique_emails":30,"unique_mobiles":2,"max_recipients":"800"})")
            << true << qint64(30) << qint64(800);
        QTest::newRow("mobile keys") << object(R"({"total":40,"with_mobile":12,"unique_mobiles":11,"max_recipients":200})")
                                     << false << qint64(11) << qint64(200);
        // A limit that is zero, negative, missing or unreadable falls back to 500, so the sheet
        // never works with a limit that lets nobody through.
        QTest::newRow("max 0 means 500") << object(R"({"max_recipients":0})") << false << qint64(0) << qint64(500);
        QTest::newRow("negative max means 500") << object(R"({"max_recipients":-3})") << false << qint64(0) << qint64(500);
        QTest::newRow("no max means 500") << QJsonObject() << false << qint64(0) << qint64(500);
        QTest::newRow("unreadable max means 500") << object(R"({"max_recipients":"many"})") << true << qint64(0) << qint64(500);
    }

    void previewAnswer()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, email);
        QFETCH(qint64, unique);
        QFETCH(qint64, max);
        QCOMPARE(bulk::countsFromPreview(data, email).unique, unique);
        QCOMPARE(bulk::maxRecipientsFromPreview(data), max);
    }

    void senderChoices()
    {
        // The accounts stand out of group order on purpose: the result runs system, company,
        // personal, whatever the order of the answer. Account 9 has an owner type of no known
        // group and goes to the company ones, without its owner's name, which only personal
        // accounts show. Account 3 has no label and gets the channel's name, and account 4 has
        // neither address nor owner, so no separators are left hanging.
        const QList<QJsonObject> accounts = objects(R"([
            {"id":7,"account_label":"Sales","email_address":"sales@orvo.am","owner_type":"company"},
            {"id":3,"account_label":"","email_address":"me@orvo.am","owner_type":"user","owner_user_name":"Lilit A."},
            {"id":1,"account_label":"ORVO mailer","email_address":"noreply@orvo.am","owner_type":"system"},
            {"id":9,"account_label":"Support","owner_type":"team","owner_user_name":"Hidden"},
            {"id":4,"account_label":"Mine","email_address":"","owner_type":"user","owner_user_name":""}])");
        QCOMPARE(describe(bulk::senderChoices(accounts, true)),
                 QStringList({QStringLiteral("#__group_system|System"), QStringLiteral("1|ORVO mailer — noreply@orvo.am"),
                              QStringLiteral("#__group_company|Company accounts"), QStringLiteral("7|Sales — sales@orvo.am"),
                              QStringLiteral("9|Support"), QStringLiteral("#__group_user|Personal accounts"),
                              QStringLiteral("3|Email — me@orvo.am · Lilit A."), QStringLiteral("4|Mine")}));

        // A Viber account shows its sender id in place of an address, and without an owner type it
        // falls into the company group. Groups without accounts get no heading.
        const QList<QJsonObject> viber = objects(R"([{"id":"5","account_label":"","sender_id":"OrvoShop"}])");
        QCOMPARE(describe(bulk::senderChoices(viber, false)),
                 QStringList({QStringLiteral("#__group_company|Company accounts"), QStringLiteral("5|Viber — OrvoShop")}));
        QVERIFY(bulk::senderChoices({}, true).isEmpty());
    }

    void templateChoices()
    {
        // Categories are trimmed before grouping, so " Sales " joins "Sales", and a blank or
        // missing one goes to "Other". Template 5 has only `name`, which stands in for the missing
        // `template_name`. Inside a group the entries follow their names, not the order of the
        // answer.
        const QList<QJsonObject> templates = objects(R"([
            {"id":1,"template_name":"Welcome","category":"onboarding"},
            {"id":2,"template_name":"Promo","category":"Sales"},
            {"id":3,"template_name":"B","category":"  "},
            {"id":4,"template_name":"A"},
            {"id":5,"name":"Legacy","category":" Sales "},
            {"id":6,"template_name":"Zeta","category":"onboarding"},
            {"id":8,"template_name":"Apology","category":"onboarding"}])");
        // Capital letters sort before small ones; "Other" sorts by its translated text.
        QCOMPARE(describe(bulk::templateChoices(templates)),
                 QStringList({QStringLiteral("#__cat_Other|Other"), QStringLiteral("4|A"), QStringLiteral("3|B"),
                              QStringLiteral("#__cat_Sales|Sales"), QStringLiteral("5|Legacy"), QStringLiteral("2|Promo"),
                              QStringLiteral("#__cat_onboarding|onboarding"), QStringLiteral("8|Apology"),
                              QStringLiteral("1|Welcome"), QStringLiteral("6|Zeta")}));
    }

    void activeTemplates()
    {
        // A template without the flag counts as active, and the text "1" does too; false and 0 do
        // not. Elements that are no objects are skipped.
        const QJsonObject answer = object(R"({"data":[{"id":1,"is_active":false},{"id":2},{"id":3,"is_active":"1"},
                                               {"id":4,"is_active":0},7,"x"]})");
        QStringList ids;
        // The ids are numbers here, and QJsonValue::toString would give empty text for them, hence
        // the way through QVariant.
        for (const QJsonObject& t : bulk::activeTemplates(answer))
            ids << t.value(QLatin1String("id")).toVariant().toString();
        QCOMPARE(ids, QStringList({QStringLiteral("2"), QStringLiteral("3")}));
        // A missing `data` key means no rows, but one that holds something other than an array
        // throws, so a malformed answer is not taken for an empty list.
        QVERIFY(bulk::rowsOf(QJsonObject()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::exception, bulk::rowsOf(object(R"({"data":{"rows":[]}})")));
    }

    void templateFill_data()
    {
        QTest::addColumn<QJsonObject>("tpl");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("htmlMode");
        QTest::addColumn<QVariant>("subject");  // invalid: not touched
        QTest::addColumn<QVariant>("body");
        QTest::addColumn<QVariant>("html");
        // An invalid variant stands for a field the template leaves alone. It differs from
        // QVariant(QString()), which means that the field is set to empty text.
        const QVariant untouched;
        const QJsonObject mail = object(R"({"subject":"Spring sale","body_html":"<p>Hi&nbsp;{first_name}</p>","body_text":""})");
        QTest::newRow("email, text mode, empty text: the HTML as text")
            << mail << "email" << false << QVariant(QStringLiteral("Spring sale")) << QVariant(QStringLiteral("Hi {first_name}")) << untouched;
        QTest::newRow("email, HTML mode") << mail << "email" << true << QVariant(QStringLiteral("Spring sale")) << untouched
                                          << QVariant(QStringLiteral("<p>Hi&nbsp;{first_name}</p>"));
        // An email template without a subject sets the subject to empty text, while the SMS and
        // Viber rows do not touch it at all.
        QTest::newRow("email, HTML mode, no HTML: the text")
            << object(R"({"body_text":"plain"})") << "email" << true << QVariant(QString()) << untouched << QVariant(QStringLiteral("plain"));
        QTest::newRow("sms: content first") << object(R"({"content":"A","body_text":"B","message":"C"})") << "sms" << false
                                            << untouched << QVariant(QStringLiteral("A")) << untouched;
        // The first key that is present and not null decides, even when its text is empty, so "D"
        // is not used. A null, as in the next row, counts as missing.
        QTest::newRow("viber: a present empty content wins") << object(R"({"content":"","body":"D"})") << "viber" << false
                                                             << untouched << QVariant(QString()) << untouched;
        QTest::newRow("sms: null content skipped") << object(R"({"content":null,"message":"C"})") << "sms" << false
                                                   << untouched << QVariant(QStringLiteral("C")) << untouched;
        QTest::newRow("sms: nothing") << QJsonObject() << "sms" << false << untouched << QVariant(QString()) << untouched;
    }

    void templateFill()
    {
        QFETCH(QJsonObject, tpl);
        QFETCH(QString, channel);
        QFETCH(bool, htmlMode);
        QFETCH(QVariant, subject);
        QFETCH(QVariant, body);
        QFETCH(QVariant, html);
        const bulk::TemplateFill fill = bulk::templateFill(tpl, channel, htmlMode);
        // A failed QCOMPARE returns from the lambda and not from the test, so the other two fields
        // are still checked. The first comparison also makes sure that `got` and `want` agree on
        // being set before `got` is read.
        const auto check = [](const std::optional<QString>& got, const QVariant& want) {
            QCOMPARE(got.has_value(), want.isValid());
            if (got)
                QCOMPARE(*got, want.toString());
        };
        check(fill.subject, subject);
        check(fill.body, body);
        check(fill.html, html);
    }

    void orderedBody()
    {
        OrderedJsonObject body;
        body.insert(QStringLiteral("viber_account_id"), QStringLiteral("12"));
        body.insert(QStringLiteral("message"), QStringLiteral("Hi \"you\""));
        body.insert(QStringLiteral("filters"), object(R"({"contact_ids":[3,1]})"));
        bulk::CampaignFields campaign;
        campaign.excludeReceived = true;  // without a name it does not hold
        bulk::appendCampaignFields(body, campaign);
        // The comparison is made on the bytes, so it fixes the order of the keys as well as their
        // values: the keys inserted by hand first, then the four campaign keys, which are written
        // even when they hold nothing.
        const QByteArray expected = "{\"viber_account_id\":\"12\",\"message\":\"Hi \\\"you\\\"\",\"filters\":{\"contact_ids\":[3,1]},"
                                    "\"campaign_name\":\"\",\"exclude_received\":false,\"exclude_scope\":\"same_channel\","
                                    "\"freq_cap_days\":\"\"}";
        QCOMPARE(body.toJson(), expected);
        QVERIFY(!QJsonDocument::fromJson(body.toJson()).isNull());

        campaign.name = QStringLiteral("Spring");
        campaign.excludeScope = QStringLiteral("any_channel");
        campaign.freqCapDays = QStringLiteral("0");
        bulk::appendCampaignFields(body, campaign);  // replaces in place
        // Three keys of its own and four campaign keys make 7; a second append that added instead
        // of replacing would give 11.
        QCOMPARE(body.keys().size(), 7);
        QCOMPARE(body.toObject().value(QLatin1String("exclude_received")), QJsonValue(true));
        QCOMPARE(body.toObject().value(QLatin1String("freq_cap_days")), QJsonValue(QStringLiteral("0")));
    }

    void outcome_data()
    {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QString>("jobStatus");  // empty: no job
        QTest::addColumn<QString>("headline");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QList<qint64>>("figures");
        QTest::addColumn<bool>("inProgress");
        using F = QList<qint64>;
        QTest::newRow("partial with failures")
            << object(R"({"queued":95,"failed":5,"total":100})") << QString() << "Delivery partially completed"
            << int(bulk::Tone::warning) << "warning_amber" << F{95, 5, 100} << false;
        QTest::newRow("all queued") << object(R"({"queued":"12","failed":0,"total":12})") << QString()
                                    << "The sending process has started" << int(bulk::Tone::success) << "check_circle" << F{12, 0, 12} << false;
        QTest::newRow("sent instead of queued") << object(R"({"sent":4,"total":4})") << QString()
                                                << "The sending process has started" << int(bulk::Tone::success) << "check_circle" << F{4, 0, 4} << false;
        // Nothing failed: the send has started, whatever else was counted.
        QTest::newRow("nothing queued, nothing failed, nobody")
            << object(R"({"queued":0,"failed":0,"total":0})") << QString() << "The sending process has started"
            << int(bulk::Tone::success) << "check_circle" << F{0, 0, 0} << false;
        QTest::newRow("nothing queued, nothing failed, some recipients")
            << object(R"({"queued":0,"failed":0,"total":5})") << QString() << "The sending process has started"
            << int(bulk::Tone::success) << "check_circle" << F{0, 0, 5} << false;
        QTest::newRow("accepted without counts") << QJsonObject() << QString() << "The sending process has started"
                                                 << int(bulk::Tone::success) << "check_circle" << F{0, 0, 0} << false;
        // The total is taken as sent and not worked out from the failures, so it stays 0 beside 2
        // failed.
        QTest::newRow("only failures counted") << object(R"({"failed":2})") << QString() << "Delivery failed"
                                               << int(bulk::Tone::danger) << "cancel" << F{0, 2, 0} << false;
        QTest::newRow("all failed") << object(R"({"queued":0,"failed":3,"total":3})") << QString() << "Delivery failed"
                                    << int(bulk::Tone::danger) << "cancel" << F{0, 3, 3} << false;
        QTest::newRow("quota text replaces the headline")
            << object(R"({"queued":7,"failed":0,"total":10,"quota_rejected":3,"quota_message":"Daily SMS limit reached"})")
            << QString() << "Daily SMS limit reached" << int(bulk::Tone::warning) << "warning_amber" << F{7, 0, 10} << false;
        // A quota rejection turns the tone to warning by itself, but the headline changes only
        // when the server sends a text for it.
        QTest::newRow("quota without text") << object(R"({"queued":7,"failed":0,"total":10,"quota_rejected":"3"})") << QString()
                                            << "The sending process has started" << int(bulk::Tone::warning) << "warning_amber"
                                            << F{7, 0, 10} << false;
        // In the job rows the figures 1, 0 and 10 come from the job built in outcome(), not from
        // the result.
        QTest::newRow("job pending") << object(R"({"job_id":42})") << "pending" << "Waiting to start" << int(bulk::Tone::accent)
                                     << "hourglass_empty" << F{1, 0, 10} << true;
        QTest::newRow("job processing") << QJsonObject() << "processing" << "Sending…" << int(bulk::Tone::accent) << "send"
                                        << F{1, 0, 10} << true;
        QTest::newRow("job completed") << QJsonObject() << "completed" << "Delivery completed" << int(bulk::Tone::success)
                                       << "check_circle" << F{1, 0, 10} << false;
        QTest::newRow("job partial") << QJsonObject() << "partial" << "Delivery partially completed" << int(bulk::Tone::warning)
                                     << "warning_amber" << F{1, 0, 10} << false;
        QTest::newRow("job failed") << QJsonObject() << "failed" << "Delivery failed" << int(bulk::Tone::danger) << "cancel"
                                    << F{1, 0, 10} << false;
        QTest::newRow("job cancelled") << QJsonObject() << "cancelled" << "Cancelled" << int(bulk::Tone::muted) << "block"
                                       << F{1, 0, 10} << false;
        // A timeout ends the waiting in the window and not the job, so `inProgress` is false
        // although the headline says it is still running.
        QTest::newRow("job timeout") << QJsonObject() << "timeout" << "Still running — you may close this window"
                                     << int(bulk::Tone::accent) << "schedule" << F{1, 0, 10} << false;
        // An unknown status is shown as queued and not as a failure, and it does not count as in
        // progress.
        QTest::newRow("job unknown status") << QJsonObject() << "queued_remote" << "Queued" << int(bulk::Tone::accent)
                                            << "schedule_send" << F{1, 0, 10} << false;
    }

    void outcome()
    {
        QFETCH(QJsonObject, result);
        QFETCH(QString, jobStatus);
        QFETCH(QString, headline);
        QFETCH(int, tone);
        QFETCH(QString, icon);
        QFETCH(QList<qint64>, figures);
        QFETCH(bool, inProgress);
        std::optional<bulk::JobProgress> job;
        if (!jobStatus.isEmpty())
            job = bulk::JobProgress{42, jobStatus, 1, 0, 10};
        const bulk::SendOutcome out = bulk::sendOutcome(result, job);
        QCOMPARE(out.headline, headline);
        QCOMPARE(int(out.tone), tone);
        QCOMPARE(out.icon, icon);
        QCOMPARE(QList<qint64>({out.sent, out.failed, out.total}), figures);
        // Whether the outcome follows a job depends on the job passed in, not on a `job_id` in the
        // result: most job rows have an empty result.
        QCOMPARE(out.followsJob, job.has_value());
        QCOMPARE(out.inProgress, inProgress);
    }

    void jobRecipientAsFailure()
    {
        // The address goes under the `mobile` key whatever the channel, so failures from a job
        // have the same shape as the others. The blank last name adds nothing, not even a trailing
        // space.
        const QJsonObject recipient = object(
            R"({"recipient_email":"a@b.am","recipient_first_name":"Ani","recipient_last_name":" ","last_error":"Mailbox full"})");
        QCOMPARE(bulk::failureFromJobRecipient(recipient), object(R"({"mobile":"a@b.am","name":"Ani","error":"Mailbox full"})"));
        QCOMPARE(bulk::failureFromJobRecipient(QJsonObject()), object(R"({"mobile":"","name":"","error":"Unknown error"})"));
    }
};

// This main creates a QCoreApplication only, so the tests run without a display, and a test added
// here must not create a widget.
QTEST_GUILESS_MAIN(BulkMessageRulesTest)
#include "test_bulk_message_rules.moc"
