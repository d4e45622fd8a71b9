// The social posts page's rules without the server: reading "target_platforms", the platform
// icons, the CSV file, the form's body (hashtags, status, schedule, a failed detail read), the
// accounts that count as active, the id of a generated post and the detail's layout and texts.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"

#include "models/marketing.h"
#include "screens/social/post_detail.h"
#include "screens/social/post_form_state.h"
#include "screens/social/posts_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/pill.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest>

using namespace orvo;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here and no
// error. A typing slip in a literal therefore shows up later, as a comparison against default
// values.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Goes through the same decoding as a row from the server, so a key left out of the text tests the
// default: a post without "post_type" shows as "Text" in detailTexts.
MarketingPost postFrom(const char* text)
{
    return MarketingPost::fromJson(json(text));
}

// Compares the written text because a QJsonObject does not keep the order in which keys were put
// in. Tests that look at single values use toObject() instead.
QString bodyText(const PostFormState& form)
{
    return QString::fromUtf8(form.body().toJson());
}

}  // namespace

// Qt Test calls each private slot by itself and pairs it with the slot of the same name ending in
// "_data", running it once per row. The class has no fields, so no test depends on what another
// left in it.
class PostsRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row too, not just once per test function.
    void init() { test::resetApp(); }

    // Two shapes count as a list: a real array, and text that holds a JSON array. Everything else
    // gives an empty list, and the names keep their case.
    void decodeList_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("list") << QJsonValue(QJsonArray{"facebook", "Instagram"}) << QStringList{"facebook", "Instagram"};
        QTest::newRow("json text") << QJsonValue(R"(["linkedin","twitter"])") << QStringList{"linkedin", "twitter"};
        // A bare word is not JSON, so it is dropped and not taken as a list of one.
        QTest::newRow("plain word") << QJsonValue("facebook") << QStringList{};
        // This text does parse, but to an object, so parsing alone is not enough to be accepted.
        QTest::newRow("json object text") << QJsonValue(R"({"a":1})") << QStringList{};
        QTest::newRow("blank text") << QJsonValue("  ") << QStringList{};
        QTest::newRow("number") << QJsonValue(42) << QStringList{};
        // Undefined is what QJsonObject::value() returns for a missing key. It differs from an
        // explicit null, so both have a row.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringList{};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringList{};
    }
    void decodeList()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QStringList, expected);
        QCOMPARE(posts::decodeList(value), expected);
    }

    // Of two rows with one id, the later one's platforms stand; malformed ones give none.
    void platformsByIdLaterWins()
    {
        // The ids come as a number and as text, and the platforms as an array and as text holding
        // one. In the third row the field's value, once unescaped, is the text
        // ["youtube","TikTok"].
        const QList<QJsonObject> rows{json(R"({"id":4,"target_platforms":["facebook"]})"),
                                      json(R"({"id":"5","target_platforms":"not json"})"),
                                      json("{\"id\":4,\"target_platforms\":\"[\\\"youtube\\\",\\\"TikTok\\\"]\"}")};
        const QHash<qint64, QStringList> platforms = posts::platformsById(rows);
        // The later list replaces the earlier one and is not joined to it: "facebook" from the
        // first row is gone.
        QCOMPARE(platforms.value(4), (QStringList{"youtube", "TikTok"}));
        // value(5) would return an empty list for a missing key as well, so contains() is what
        // proves that the row with malformed platforms still has its entry.
        QVERIFY(platforms.contains(5));
        QVERIFY(platforms.value(5).isEmpty());
    }

    // The platform is matched in any case, and a name without an icon of its own falls back to
    // "public", as "telegram" does.
    void platformIcon_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("icon");
        QTest::newRow("facebook") << "facebook" << "facebook";
        QTest::newRow("capitals") << "Instagram" << "photo_camera";
        QTest::newRow("upper") << "TIKTOK" << "music_note";
        QTest::newRow("linkedin") << "linkedin" << "business_center";
        QTest::newRow("other") << "telegram" << "public";
    }
    void platformIcon()
    {
        QFETCH(QString, platform);
        QFETCH(QString, icon);
        QCOMPARE(posts::platformIcon(platform), icon);
    }

    // The header alone, bare, without a line end or a byte-order mark.
    void csvHeaderOnly()
    {
        QCOMPARE(posts::csvBytes({}), QByteArray("title,type,status,scheduled_at,created_at"));
    }

    // Quotes doubled, formula starts neutralised (phone numbers and numbers kept), times in
    // UTC with "Z" when read with a zone and as read without one, UTF-8 text as it is.
    void csvCells_data()
    {
        // "line" is the whole record expected for "row". A missing type reads "text", a missing
        // status "draft", and a missing time is an empty quoted cell, so the short rows still give
        // five cells.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("quote") << "{\"title\":\"Say \\\"hi\\\", all\",\"post_type\":\"text\",\"status\":\"draft\"}"
                               << R"("Say ""hi"", all","text","draft","","")";
        QTest::newRow("formula") << R"({"title":"=1+1"})" << "\"'=1+1\",\"text\",\"draft\",\"\",\"\"";
        // A leading minus alone does not decide it: "-50% off" is not a number and gets the
        // apostrophe, while "-5" and "+37491000000" in the rows below stay as they are.
        QTest::newRow("minus text") << R"({"title":"-50% off"})" << "\"'-50% off\",\"text\",\"draft\",\"\",\"\"";
        QTest::newRow("phone") << R"({"title":"+37491000000"})" << R"("+37491000000","text","draft","","")";
        QTest::newRow("negative number") << R"({"title":"-5"})" << R"("-5","text","draft","","")";
        // 18:00 at +04:00 is 14:00 in UTC. Three digits of milliseconds are always written, so a
        // whole second ends in ".000" and the ".250" of the other time survives.
        QTest::newRow("zoned times") << R"({"title":"A","scheduled_at":"2025-03-05T18:00:00+04:00","created_at":"2025-03-01T09:30:15.250Z"})"
                                     << R"("A","text","draft","2025-03-05T14:00:00.000Z","2025-03-01T09:30:15.250Z")";
        // Without a zone nothing is shifted and no "Z" is added. Only the form changes: "T" for
        // the space, and the milliseconds.
        QTest::newRow("local time") << R"({"title":"B","scheduled_at":"2025-03-05 18:00:00"})"
                                    << R"("B","text","draft","2025-03-05T18:00:00.000","")";
        QTest::newRow("armenian") << R"({"title":"Գարուն, նոր"})" << R"("Գարուն, նոր","text","draft","","")";
    }
    void csvCells()
    {
        QFETCH(QString, row);
        QFETCH(QString, line);
        // The second row makes the tested record a middle line, so the break after it is checked
        // as well as its cells.
        const QByteArray bytes = posts::csvBytes({json(row.toUtf8().constData()), json(R"({"title":"last"})")});
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.endsWith('\n'));
        // Splitting at "\n" alone would leave a "\r" at the end of the tested line, so the
        // comparison below also settles which line end is used. No title here contains a line
        // break, which would upset the count of three.
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1), line);
        QCOMPARE(lines.at(2), QStringLiteral(R"("last","text","draft","","")"));
    }

    void csvFileName()
    {
        // Month and day are padded to two digits, 2 becoming "02" and 7 becoming "07".
        QCOMPARE(posts::csvFileName(QDate(2026, 2, 7)), QStringLiteral("posts-2026-02-07.csv"));
    }

    void hashtags_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("tags");
        // The text is cut at commas, every "#" is removed and not just the first, and blank pieces
        // are dropped. So "#new#year" is the single tag "newyear" and the lone space between two
        // commas gives nothing.
        QTest::newRow("mixed") << "#summer, sale , ,#new#year" << QStringList{"summer", "sale", "newyear"};
        QTest::newRow("empty") << "" << QStringList{};
        // The blank test has to come after the marks are removed, or "##" would leave an empty
        // tag.
        QTest::newRow("only marks") << " # , ## " << QStringList{};
    }
    void hashtags()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, tags);
        QCOMPARE(PostFormState::parseHashtags(typed), tags);
    }

    // A new post: every key in order; content as typed, links trimmed, no schedule.
    void newPostBody()
    {
        // The first argument is the post and the second its detail. No post means a new one; a
        // post with no detail means the read failed; a post with an empty object means the read
        // succeeded but brought no fields.
        PostFormState form(std::nullopt, std::nullopt);
        form.title = QStringLiteral("  Spring  ");
        form.content = QStringLiteral("  two\nlines ");
        form.hashtags = QStringLiteral("#summer, sale , ,#new#year");
        form.linkUrl = QStringLiteral(" https://shop.example/a ");
        // For a new post the untouched link fields are sent as empty text, unlike an edit whose
        // detail read failed. The "\\n" is the JSON escape of the line break in the content.
        const QString expected = QStringLiteral(
            "{\"title\":\"Spring\",\"content\":\"  two\\nlines \",\"post_type\":\"text\",\"status\":\"draft\","
            "\"scheduled_at\":null,\"hashtags\":[\"summer\",\"sale\",\"newyear\"],"
            "\"link_url\":\"https://shop.example/a\",\"link_title\":\"\",\"link_description\":\"\"}");
        QCOMPARE(bodyText(form), expected);
    }

    // A post of another status shows "Draft" yet sends its own status until one is picked.
    void statusKeptUnlessPicked_data()
    {
        // An empty "picked" means that the user never touched the status.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("published kept") << "published" << "" << "draft" << "published";
        // Picking the status already on show still counts as a pick: the form shows "draft" for a
        // failed post, and choosing "draft" changes what is sent from "failed" to "draft".
        QTest::newRow("failed picked draft") << "failed" << "draft" << "draft" << "draft";
        QTest::newRow("cancelled picked scheduled") << "cancelled" << "scheduled" << "scheduled" << "scheduled";
        QTest::newRow("scheduled kept") << "scheduled" << "" << "scheduled" << "scheduled";
    }
    void statusKeptUnlessPicked()
    {
        QFETCH(QString, stored);
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        MarketingPost post;
        post.id = 3;
        post.title = QStringLiteral("T");
        post.status = stored;
        PostFormState form(post, QJsonObject());
        // pickStatus() must not be called for the rows without a pick, since the call itself is
        // what replaces the stored status.
        if (!picked.isEmpty())
            form.pickStatus(picked);
        QCOMPARE(form.shownStatus(), shown);
        QCOMPARE(form.body().toObject().value("status").toString(), sent);
    }

    // A schedule read with a zone goes back as the same instant in UTC, one without as it was
    // read; a picked one as local time without a zone; a cancelled time picker gives midnight.
    void scheduleSentBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");
        QTest::newRow("offset") << "2025-03-05T18:00:00+04:00" << "2025-03-05T14:00:00.000Z";
        QTest::newRow("utc") << "2025-03-05T18:00:00.000Z" << "2025-03-05T18:00:00.000Z";
        QTest::newRow("zone-less") << "2025-03-05 18:00:00" << "2025-03-05T18:00:00.000";
    }
    void scheduleSentBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, sent);
        const QByteArray row = QStringLiteral(R"({"id":2,"title":"T","scheduled_at":"%1"})").arg(stored).toUtf8();
        PostFormState form(postFrom(row.constData()), QJsonObject());
        QCOMPARE(form.body().toObject().value("scheduled_at").toString(), sent);
        // "scheduled" is optional and may be read here because every row stores a time. Comparing
        // milliseconds since the epoch proves the same instant whatever the zone of each side;
        // text without a zone is read as local time, so the test does not depend on the machine's
        // time zone.
        const QDateTime read = *form.scheduled;
        QCOMPARE(QDateTime::fromString(sent, Qt::ISODateWithMs).toMSecsSinceEpoch(), read.toMSecsSinceEpoch());
    }
    void schedulePicked()
    {
        PostFormState form(std::nullopt, std::nullopt);
        // The picked time is cut to the minute: 9:45:30 goes out as 09:45:00.
        form.setSchedule(PostFormState::pickedDateTime(QDate(2026, 4, 1), QTime(9, 45, 30)));
        QCOMPARE(form.body().toObject().value("scheduled_at").toString(), QStringLiteral("2026-04-01T09:45:00.000"));
        form.setSchedule(PostFormState::pickedDateTime(QDate(2026, 4, 2), std::nullopt));
        QCOMPARE(form.body().toObject().value("scheduled_at").toString(), QStringLiteral("2026-04-02T00:00:00.000"));
        const QDateTime now(QDate(2026, 12, 19), QTime(15, 0));
        // The range starts one day before today, so 19 December gives the 18th. It ends on a first
        // of January and not on a day counted from today: 2026 gives 1 January 2029.
        QCOMPARE(PostFormState::firstPickDay(now), QDate(2026, 12, 18));
        QCOMPARE(PostFormState::lastPickDay(now), QDate(2029, 1, 1));
    }

    // The detail read gives hashtags and links; without it the row's hashtags stand in and the
    // links are sent only when typed, so nothing stored is wiped.
    void failedDetailReadKeepsStoredFields()
    {
        const MarketingPost post = postFrom("{\"id\":7,\"title\":\"T\",\"hashtags\":[\"#orvo\",\"shop\"]}");
        // The detail's hashtags win over the row's and may come as text holding a list. They are
        // joined with ", ", the form in which the user edits them.
        PostFormState read(post, json("{\"hashtags\":\"[\\\"a\\\",\\\"b\\\"]\",\"link_url\":\"https://x.example\",\"link_title\":\"X\"}"));
        QCOMPARE(read.hashtags, QStringLiteral("a, b"));
        QCOMPARE(read.linkUrl, QStringLiteral("https://x.example"));
        // The detail had no description, yet the key is sent: after a successful read all the link
        // fields belong to the form, even empty ones.
        QVERIFY(read.body().toObject().contains("link_description"));

        PostFormState failed(post, std::nullopt);
        // The field shows the row's tags as stored, "#" included; the mark is removed only when
        // the body is built.
        QCOMPARE(failed.hashtags, QStringLiteral("#orvo, shop"));
        QCOMPARE(failed.body().toObject().value("hashtags").toArray(), (QJsonArray{"orvo", "shop"}));
        // The shared start of the three link keys is looked for in the whole text, so one check
        // covers them all.
        QVERIFY(!bodyText(failed).contains("link_"));
        // Each link field is judged by itself: typing the title sends the title, trimmed, and
        // still leaves the address and description out.
        failed.linkTitle = QStringLiteral(" Typed ");
        const QJsonObject sent = failed.body().toObject();
        QCOMPARE(sent.value("link_title").toString(), QStringLiteral("Typed"));
        QVERIFY(!sent.contains("link_url"));
        QVERIFY(!sent.contains("link_description"));
    }

    // Active are true, 1, "1" and the word "true" in any case. Other values, "yes" and a missing
    // flag included, count as inactive, so an account is not offered on an unclear answer.
    void activeFlag_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("active");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("one") << QJsonValue(1) << true;
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("TRUE") << QJsonValue("TRUE") << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("zero") << QJsonValue(0) << false;
        QTest::newRow("text 0") << QJsonValue("0") << false;
        QTest::newRow("yes") << QJsonValue("yes") << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void activeFlag()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, active);
        QCOMPARE(posts::isActiveFlag(value), active);
    }
    void activeAccountsInServerOrder()
    {
        // One entry is not an object, one is switched off and one has no flag; all three are
        // skipped. 5 stands before 1 to show that the result is not sorted by id.
        const QJsonObject answer = json(R"({"data":[{"id":5,"is_active":"TRUE"},"not an account",{"id":2,"is_active":0},)"
                                        R"({"id":1,"is_active":true},{"id":9}]})");
        QList<qint64> ids;
        for (const QJsonObject& account : posts::activeAccounts(answer))
            ids.append(account.value("id").toInteger());
        QCOMPARE(ids, (QList<qint64>{5, 1}));
    }

    // 0 means that there is no post to open. A server id of 0 therefore reads the same as no id,
    // and an id inside a list is not searched for.
    void generatedId_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::newRow("number") << R"({"data":{"id":41}})" << qint64(41);
        QTest::newRow("text") << R"({"data":{"id":"42"}})" << qint64(42);
        QTest::newRow("zero") << R"({"data":{"id":0}})" << qint64(0);
        QTest::newRow("no data") << R"({"success":true})" << qint64(0);
        QTest::newRow("data a list") << R"({"data":[{"id":3}]})" << qint64(0);
    }
    void generatedId()
    {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QCOMPARE(posts::generatedId(json(answer.toUtf8().constData())), id);
    }

    // The two first sections stand side by side from 520 on, one above the other below.
    void detailLayoutByWidth_data()
    {
        // 519 and 520 lie on either side of the limit, so a comparison off by one fails.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("519") << 519 << false;
        QTest::newRow("520") << 520 << true;
        QTest::newRow("700") << 700 << true;
    }
    void detailLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        PostDetail detail(postFrom(R"({"id":1,"title":"T"})"), false);
        detail.resize(width, 600);
        detail.show();
        // The arrangement is checked straight after show(), without waiting. The positions below
        // come from the layout, so the test waits for a width before it reads them.
        QCOMPARE(detail.sideBySide(), sideBySide);
        QWidget* info = detail.findChild<QWidget*>("infoSection");
        QWidget* performance = detail.findChild<QWidget*>("performanceSection");
        QTRY_VERIFY(info->width() > 0);
        if (sideBySide) {
            QCOMPARE(info->y(), performance->y());
            QCOMPARE(info->height(), performance->height());
        } else {
            // QRect::bottom() is the last row inside the rectangle: a section 100 high at 0 ends
            // at 99. Sections that touch, the second starting at 100, therefore pass.
            QVERIFY(performance->y() >= info->geometry().bottom());
        }
    }

    // In a narrow, low window the sections scroll and Close and Edit stay whole inside the
    // dialog's frame.
    void detailButtonsInSight()
    {
        // The language is set before the dialog is built, because the texts decide how wide the
        // buttons want to be.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        QWidget window;
        window.resize(380, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MarketingPost post = postFrom(R"({"id":2,"title":"New store in Gyumri","status":"published","content":"New store\n\nVisit us.",)"
                                            R"("hashtags":["spring","new"],"created_at":"2025-03-01T09:00:00Z"})");
        // The dialog opens without the task being waited for. Its handle is kept so that the
        // result can be read once the dialog has closed.
        auto shown = showPostDetail(&window, post, true);
        ModalLayer* layer = nullptr;
        // The assignment sits inside the macro so that each try looks the layer up again, leaving
        // the found one in "layer".
        QTRY_VERIFY((layer = ModalLayer::topmost(&window)) != nullptr);
        // The frame takes its place once the layouts it asked for have run.
        QTRY_VERIFY(layer->panel()->isVisible() && layer->findChild<QPushButton*>("detailEdit"));
        // Handling one layout request can post another for the parent, so a single pass may leave
        // the frame unsettled. The number of rounds is fixed so that the loop ends in any case.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        for (const char* name : {"detailDone", "detailEdit"}) {
            auto* button = layer->findChild<QPushButton*>(name);
            QVERIFY(button && button->isVisible());
            // The button's rectangle is moved into the panel's coordinates, so contains() fails if
            // even one edge sticks out.
            const QRect inPanel(button->mapTo(layer->panel(), QPoint(0, 0)), button->size());
            QVERIFY2(layer->panel()->rect().contains(inPanel), name);
            // Nothing that holds it clips it (a scroll view under the frame).
            for (const QWidget* p = button->parentWidget(); p != layer->panel(); p = p->parentWidget())
                QVERIFY2(QRect(QPoint(0, 0), p->size()).contains(QRect(button->mapTo(p, QPoint(0, 0)), button->size())), name);
        }
        // The dialog has to be closed before the task is waited for, as nothing else here would
        // end it. Closed without a value, it gives an empty optional.
        layer->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(shown)), std::optional<QString>());
    }

    // A missing schedule reads "N/A", a missing creation "—"; without content and hashtags the
    // detail holds the two sections only; a tag keeps one "#"; an unknown status is grey; "Edit
    // Post" only for an editor.
    void detailTexts()
    {
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        PostDetail bare(postFrom(R"({"id":1,"title":"T","status":"archived"})"), false);
        QStringList values;
        for (QLabel* value : bare.findChild<QWidget*>("infoSection")->findChildren<QLabel*>("rowValue"))
            values.append(value->text());
        // The order is title, type, creation and schedule, so the dash belongs to the creation and
        // "N/A" to the schedule.
        QCOMPARE(values, (QStringList{"T", "Text", "—", "N/A"}));
        // findChild() finds hidden widgets too, so a null result means that the section was never
        // built, not just that it is out of sight.
        QVERIFY(!bare.findChild<QWidget*>("contentSection"));
        QVERIFY(!bare.findChild<QWidget*>("hashtagsSection"));
        QVERIFY(!bare.findChild<QPushButton*>("detailEdit"));
        QCOMPARE(bare.findChild<Pill*>("rowChip")->colour(), QColor(0x9E9E9E));

        PostDetail full(postFrom(R"({"id":2,"title":"T","status":"published","content":"Hello","hashtags":["#sale","new"],)"
                                 R"("scheduled_at":"2025-03-05T18:00:00Z","created_at":"2025-03-01T09:00:00Z"})"),
                        true);
        QVERIFY(full.findChild<QWidget*>("contentSection"));
        QStringList tags;
        for (Pill* chip : full.findChildren<Pill*>("hashtagChip"))
            tags.append(chip->label());
        // One tag is stored with its mark and one without, and both come out with exactly one.
        QCOMPARE(tags, (QStringList{"#sale", "#new"}));
        QCOMPARE(full.findChild<Pill*>("rowChip")->colour(), QColor(0x4CAF50));
        QVERIFY(full.findChild<QPushButton*>("detailEdit"));
    }
};

// Supplies main() with the application object that widgets need. The include below it is required
// because a class with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(PostsRulesTest)
#include "test_posts_rules.moc"
