// Team, location, post and e-mail records, and the plain-text rendering of mail bodies.

#include "json_fixture.h"

#include "models/models_extra.h"

#include <QtTest>

using namespace orvo;
using orvo::test::object;

// Feeds small JSON objects to the static fromJson readers of the team, location, post and e-mail
// records and checks the fields, labels and written JSON that come out. Tables of cases live in
// the _data slots: Qt Test runs such a slot first and then calls its namesake once for each row,
// where QFETCH picks values by column name, so names and types must agree on both sides. Values
// that arrive as text, as null or not at all get the most attention, because the fields differ in
// their defaults and fallbacks. The last slot fills a message directly and checks that rendering
// it ends in time.
class ModelsExtraTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activeDefaultsDiffer()
    {
        // Three records, three rules for a missing "is_active".
        QVERIFY(LocationItem::fromJson(object("{}")).isActive);
        QVERIFY(LocationItem::fromJson(object(R"({"is_active":null})")).isActive);
        QVERIFY(!LocationItem::fromJson(object(R"({"is_active":"0"})")).isActive);
        // With no key at all a team user counts as inactive, while a location and an e-mail
        // account count as active. Null then separates those two: it leaves the location active
        // but switches the account off.
        QVERIFY(!TeamUser::fromJson(object("{}")).isActive);
        QVERIFY(EmailAccount::fromJson(object("{}")).isActive);
        QVERIFY(!EmailAccount::fromJson(object(R"({"is_active":null})")).isActive);
    }

    void teamUser()
    {
        const TeamUser u = TeamUser::fromJson(object(R"({"id":"4","first_name":"sona","last_name":"","role":"author",)"
            R"("company_role_id":"2","pbx_extension":"","email":"s@x"})"));
        QVERIFY(u.isOwner());
        QCOMPARE(u.companyRoleId, std::optional<qint64>(2));
        QVERIFY(!u.pbxExtension);
        // An empty last name must add no trailing space here and no second letter to the initials
        // below. The e-mail stands in for the full name but not for the initials, which become a
        // question mark when there is no name.
        QCOMPARE(u.fullName(), QStringLiteral("sona"));
        QCOMPARE(u.initials(), QStringLiteral("S"));
        QCOMPARE(TeamUser::fromJson(object(R"({"email":"s@x"})")).fullName(), QStringLiteral("s@x"));
        QCOMPARE(TeamUser::fromJson(object(R"({"email":"s@x"})")).initials(), QStringLiteral("?"));
    }

    void locationAddress_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("hasCoords");
        // Empty and null parts are skipped before joining, so no stray comma appears, and the
        // postal code is not part of the address.
        QTest::newRow("line 1 and country") << object(R"({"address_line1":"1 Abovyan St","address_line2":"",)"
            R"("city":null,"country":"Armenia","postal_code":"0001"})") << "1 Abovyan St, Armenia" << false;
        QTest::newRow("everything") << object(R"({"address_line1":"a","address_line2":"b","city":"c","country":"d",)"
            R"("latitude":40.1776,"longitude":"44.5126"})") << "a, b, c, d" << true;
        // A latitude alone is not enough: the empty longitude counts as absent, so hasCoords must
        // be false.
        QTest::newRow("nothing") << object(R"({"latitude":"40.1","longitude":""})") << "" << false;
    }
    void locationAddress()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, address);
        QFETCH(bool, hasCoords);
        const LocationItem l = LocationItem::fromJson(json);
        QCOMPARE(l.address(), address);
        QCOMPARE(l.hasCoords(), hasCoords);
    }

    void locationPhones()
    {
        const LocationItem l = LocationItem::fromJson(object(R"({"latitude":40.5,"phones":[)"
            R"({"id":1,"phone_number":"010000000","extension":"12","is_primary":1},{"phone_number":"+37491000000"}]})"));
        // Coordinates are held as text, so the JSON number 40.5 must come back as those four
        // characters.
        QCOMPARE(l.latitude, std::optional<QString>(QStringLiteral("40.5")));
        QCOMPARE(l.phones.size(), 2);
        QCOMPARE(l.phones[0].id, std::optional<qint64>(1));
        QVERIFY(l.phones[0].isPrimary);
        QVERIFY(!l.phones[1].id);
        QCOMPARE(l.phones[1].phoneType, QStringLiteral("main"));

        // The written form leaves out the id, turns the 1 that was read for is_primary into a real
        // boolean, and carries the default phone type.
        QCOMPARE(l.phones[0].toJson(), object(R"({"phone_number":"010000000","phone_type":"main",)"
            R"("extension":"12","is_primary":true})"));
        LocationPhone added;
        added.phoneNumber = QStringLiteral("+37491000001");
        added.extension = QString();  // the form's empty extension field
        // An empty extension is left out of the object altogether instead of being sent as empty
        // text or null.
        QCOMPARE(added.toJson(), object(R"({"phone_number":"+37491000001","phone_type":"main","is_primary":false})"));
    }

    void locationPhonesMustBeObjects()
    {
        // A phones value that is neither a list nor null must throw, and so must a list holding
        // anything but objects. Attachments follow a softer rule and drop such elements.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocationItem::fromJson(object(R"({"phones":"010000000"})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocationItem::fromJson(object(R"({"phones":["010000000"]})")));
        QVERIFY(LocationItem::fromJson(object(R"({"phones":null})")).phones.isEmpty());
    }

    void hashtags_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("list") << object(R"({"hashtags":["sale","yerevan"]})") << QStringList{"sale", "yerevan"};
        QTest::newRow("text holding a list") << object("{\"hashtags\":\"[\\\"sale\\\",\\\"yerevan\\\"]\"}")
                                             << QStringList{"sale", "yerevan"};
        // Text that does not parse as JSON becomes one tag, blanks included. Text that parses to
        // something other than a list, such as 5, gives no tags.
        QTest::newRow("plain words") << object(R"({"hashtags":"summer sale"})") << QStringList{"summer sale"};
        QTest::newRow("empty text") << object(R"({"hashtags":""})") << QStringList{};
        QTest::newRow("text holding a number") << object(R"({"hashtags":"5"})") << QStringList{};
        QTest::newRow("numbers in a list") << object(R"({"hashtags":[1,"a"]})") << QStringList{"1", "a"};
        QTest::newRow("object") << object(R"({"hashtags":{"a":1}})") << QStringList{};
    }
    void hashtags()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, tags);
        QCOMPARE(MarketingPost::fromJson(json).hashtags, tags);
    }

    void postDefaults()
    {
        const MarketingPost p = MarketingPost::fromJson(object(R"({"total_reach":"3000000000",)"
            R"("creator_first_name":"Ani","creator_last_name":"Petrosyan"})"));
        QCOMPARE(p.postType, QStringLiteral("text"));
        QCOMPARE(p.status, QStringLiteral("draft"));
        QCOMPARE(p.totalReach, qint64(3000000000));  // beyond 32 bits, kept whole
        QCOMPARE(p.creatorName, QStringLiteral("Ani Petrosyan"));
    }

    void attachments_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("count");
        // Hashtags keep unparsable text as a single entry; attachments do not, since an entry here
        // has to be an object.
        QTest::newRow("text that is not JSON") << object(R"({"attachments":"invoice.pdf"})") << 0;
        QTest::newRow("two objects and a text") << object(R"({"attachments":[{"name":"a"},{"name":"b"},"c"]})") << 2;
        QTest::newRow("text holding a list") << object("{\"attachments\":\"[{\\\"name\\\":\\\"a\\\"}]\"}") << 1;
        QTest::newRow("blank text") << object(R"({"attachments":"  "})") << 0;
        QTest::newRow("object") << object(R"({"attachments":{"name":"a"}})") << 0;
    }
    void attachments()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, count);
        QCOMPARE(EmailMessage::fromJson(json).attachments.size(), count);
    }

    void messageFields()
    {
        const EmailMessage m = EmailMessage::fromJson(object(R"({"sent_at":null,"created_at":"2025-02-03T04:05:06Z",)"
            "\"to_addresses\":\"[\\\"a@x\\\",\\\"b@x\\\"]\",\"from_address\":\"c@x\",\"from_name\":\"\"}"));
        // A null sent_at falls back to created_at, and the trailing Z makes the result a UTC time.
        QCOMPARE(m.sentAt, std::optional<QDateTime>(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6), Qt::UTC)));
        QCOMPARE(m.toAddresses, (QStringList{"a@x", "b@x"}));
        QCOMPARE(m.senderLabel(), QStringLiteral("c@x"));
        QCOMPARE(m.direction, QStringLiteral("inbound"));
        // A sent_at that cannot be read as a date must fall back just as null does, so the message
        // still has a time.
        QVERIFY(EmailMessage::fromJson(object(R"({"sent_at":"later","created_at":"2025-02-03"})")).sentAt);
        QCOMPARE(EmailMessage::fromJson(object(R"({"to_addresses":"a@x"})")).toAddresses, QStringList{"a@x"});
    }

    void accounts()
    {
        const EmailAccount a = EmailAccount::fromJson(object(R"({"label":"Sales","email":"sales@x",)"
            R"("smtp_host":"smtp.x"})"));
        // The keys label and email also feed accountLabel and emailAddress. When account_label is
        // present as well, it wins over label, as the last check of this test shows.
        QCOMPARE(a.accountLabel, std::optional<QString>(QStringLiteral("Sales")));
        QCOMPARE(a.emailAddress, QStringLiteral("sales@x"));
        QVERIFY(a.canSend());
        QVERIFY(!EmailAccount::fromJson(object(R"({"smtp_host":"smtp.x","is_active":0})")).canSend());
        // An account without is_active counts as active, so it is the empty host alone that
        // forbids sending here.
        QVERIFY(!EmailAccount::fromJson(object(R"({"smtp_host":""})")).canSend());
        QCOMPARE(EmailAccount::fromJson(object(R"({"account_label":"Main","label":"x"})")).accountLabel,
                 std::optional<QString>(QStringLiteral("Main")));
    }

    void threadSender_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << object(R"({"last_from_name":"Ani","last_from_address":"a@x"})") << "Ani";
        QTest::newRow("empty name") << object(R"({"last_from_name":"","last_from_address":"a@x"})") << "a@x";
        QTest::newRow("neither") << object("{}") << "?";
    }
    void threadSender()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, label);
        QCOMPARE(EmailThread::fromJson(json).senderLabel(), label);
    }

    void displayBody_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("body");

        QTest::newRow("text body trimmed, HTML ignored")
            << object(R"({"body_text":"  Hello  ","body_html":"<p>Other</p>"})") << "Hello";
        QTest::newRow("blank text body uses HTML") << object(R"({"body_text":"   ","body_html":"<b>Hi</b>"})") << "Hi";
        // A closing paragraph tag turns into two newlines; the pair after Two disappears in the
        // final trim.
        QTest::newRow("two paragraphs") << object(R"({"body_html":"<p>One</p><p>Two</p>"})") << "One\n\nTwo";
        QTest::newRow("line breaks") << object(R"({"body_html":"a<br>b<BR/>c<br  />d"})") << "a\nb\nc\nd";
        // Four breaks first give four newlines, which are then cut down to two, leaving at most
        // one blank line between texts.
        QTest::newRow("runs of breaks collapse") << object(R"({"body_html":"a<br><br><br><br>b"})") << "a\n\nb";
        QTest::newRow("style block removed")
            << object("{\"body_html\":\"<style type=\\\"text/css\\\">p{color:red}</style>Hello\"}") << "Hello";
        // A removed block leaves a space behind, so that the words on its two sides do not run
        // together. In the row above, the block opens the body and trimming takes that space away.
        QTest::newRow("script block removed")
            << object(R"({"body_html":"A<script>alert(1)</script>B"})") << "A B";
        QTest::newRow("upper-case STYLE keeps its content")
            << object(R"({"body_html":"<STYLE>p{}</STYLE>Hi"})") << "p{}Hi";
        // Each block must end at its nearest closing tag. A match that reached to the last one
        // would swallow "mid" and leave just "end".
        QTest::newRow("shortest block")
            << object(R"({"body_html":"<style>a</style>mid<style>b</style>end"})") << "mid end";
        QTest::newRow("unclosed style stays text")
            << object(R"({"body_html":"<style>a{}<p>x</p>"})") << "a{}x";
        // Entities have to be decoded after the tags are stripped. In the opposite order the
        // decoded b would look like a tag and vanish.
        QTest::newRow("escaped tag shows as text")
            << object(R"({"body_html":"Use &lt;b&gt; for bold"})") << "Use <b> for bold";
        QTest::newRow("entity order") << object(R"({"body_html":"&amp;lt;&nbsp;x"})") << "< x";
        QTest::newRow("other entities kept") << object(R"({"body_html":"&copy; &quot;"})") << "&copy; &quot;";
        QTest::newRow("tag spanning lines") << object("{\"body_html\":\"a<div\\nclass=\\\"x\\\">b\"}") << "ab";
        QTest::newRow("no tag in <>") << object(R"({"body_html":"a <> b"})") << "a <> b";
        QTest::newRow("nothing") << object("{}") << "";
    }
    void displayBody()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, body);
        QCOMPARE(EmailMessage::fromJson(json).displayBody(), body);
    }

    void displayBodyOfHostileHtmlFinishes()
    {
        // Bodies come from strangers: many unclosed tags must not take quadratic time. A quadratic
        // scan of this body (about 10^11 steps) does not finish within the test's time limit.
        EmailMessage m;
        // The first opening bracket meets a closing one only at the very end, so the whole text of
        // 1,400,001 characters counts as one tag and nothing remains.
        m.bodyHtml = QStringLiteral("<style").repeated(200000) + QStringLiteral("<").repeated(200000)
            + QStringLiteral(">");
        QVERIFY(m.displayBody().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ModelsExtraTest)
#include "test_models_extra.moc"
