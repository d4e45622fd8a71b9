// The timeline as data: the communications query, the social messages' filters and their
// entries, the merge, and what one card shows. The local zone is Yerevan (UTC+4), so that a
// message's local day differs from its UTC day.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/sales/communications_timeline.h"
#include "widgets/editors/comm_log_state.h"

#include <QJsonDocument>
#include <QtTest>

#include <ctime>

using namespace orvo;

namespace {

#define L QStringLiteral

// A map written with single quotes, which read as double ones.
QJsonObject json(const char* text)
{
    // Each single quote is replaced, so a text cannot hold an apostrophe. A backslash before one
    // gives an escaped double quote inside a JSON string. Text that does not parse gives an empty
    // object.
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// As json(), for a text whose outermost value is a list; anything else gives an empty array.
QJsonArray array(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).array();
}

// A company of one worker, with id 3. Any other id, such as 9 in the rows below, has no name to be
// found.
QList<User> company()
{
    User davit;
    davit.id = 3;
    davit.firstName = L("Davit");
    davit.lastName = L("Sargsyan");
    return {davit};
}

// An empty channel, type or day leaves that filter as a new TimelineFilters has it, which is how
// {} in the rows means "not chosen". The search text is passed on as it is, blanks included, so
// that trimming it is left to the code under test.
TimelineFilters filtersOf(const QString& search, const QString& channel, const QString& type, const QString& day)
{
    TimelineFilters filters;
    filters.search = search;
    if (!channel.isEmpty())
        filters.channel = channel;
    if (!type.isEmpty())
        filters.actionType = type;
    if (!day.isEmpty())
        filters.day = day;
    return filters;
}

// Goes through QVariant because logged entries have numbers as ids and social ones text such as
// "sm_10". QJsonValue::toString() alone would give an empty string for a number.
QStringList idsOf(const QList<QJsonObject>& entries)
{
    QStringList ids;
    for (const QJsonObject& entry : entries)
        ids << entry.value(L("id")).toVariant().toString();
    return ids;
}

}  // namespace

// Needs no server: each test hands JSON or filters to the timeline's functions and compares what
// they return. The steps are tested in the order the data takes: the query that is sent, the
// filter on social messages, their conversion to entries, the merge with the logged ones, and the
// card made from one entry.
class CommunicationsTimelineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once, before any test converts a time. tzset() makes the C library take up the changed
    // TZ; without the fixed zone the rows about local days would depend on the machine.
    void initTestCase()
    {
        qputenv("TZ", "Asia/Yerevan");
        tzset();
    }

    // The expected titles, footers and lines are English texts, so the language is set before each
    // test function and row.
    void init()
    {
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(L("en")));
    }

    // The expected text lists the parameters in the map's own order, which puts "channel" ahead of
    // "contact_id". A blank search sends no parameter at all, and a single day is sent as both
    // ends of a range.
    void query_data()
    {
        QTest::addColumn<TimelineFilters>("filters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing chosen") << filtersOf({}, {}, {}, {}) << "contact_id=17";
        QTest::newRow("blank search") << filtersOf(L("   "), {}, {}, {}) << "contact_id=17";
        QTest::newRow("trimmed search") << filtersOf(L("  Hello "), {}, {}, {}) << "contact_id=17&search=Hello";
        QTest::newRow("channel and type") << filtersOf({}, L("sms"), L("inbound"), {})
                                          << "channel=sms&contact_id=17&type=inbound";
        QTest::newRow("one day") << filtersOf({}, {}, {}, L("2025-03-05"))
                                 << "contact_id=17&date_from=2025-03-05&date_to=2025-03-05";
    }

    void query()
    {
        QFETCH(TimelineFilters, filters);
        QFETCH(QString, expected);
        const QueryMap query = timelineQuery(17, filters);
        QStringList pairs;
        // Walks the iterators to have keys as well as values. All pairs are joined into one text,
        // so a missing, extra or changed parameter fails the comparison.
        for (auto it = query.cbegin(); it != query.cend(); ++it)
            pairs << it.key() + L("=") + it.value();
        QCOMPARE(pairs.join(L("&")), expected);
    }

    void socialFilters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<TimelineFilters>("filters");
        QTest::addColumn<bool>("passes");
        // Three messages serve all the rows: one with a direction but no time, one with neither,
        // and one sent late in the UTC evening.
        const QString facebook = L("{'platform':'facebook','direction':'inbound','content':'Hello there','sender_name':'Ani K'}");
        const QString undirected = L("{'platform':'instagram','content':'Nice'}");
        const QString late = L("{'platform':'telegram','direction':'inbound','created_at':'2025-03-05T22:30:00Z'}");
        // Facebook messages go under the channel "messenger", so the filter has to compare the
        // mapped channel and not the platform's name.
        QTest::newRow("facebook is messenger") << facebook << filtersOf({}, L("messenger"), {}, {}) << true;
        QTest::newRow("facebook is not telegram") << facebook << filtersOf({}, L("telegram"), {}, {}) << false;
        QTest::newRow("direction matches") << facebook << filtersOf({}, {}, L("inbound"), {}) << true;
        QTest::newRow("internal comments hide social") << facebook << filtersOf({}, {}, L("internal_comments"), {}) << false;
        QTest::newRow("no direction, no filter") << undirected << filtersOf({}, {}, {}, {}) << true;
        // Stricter than socialEntry(), which turns a missing direction into "inbound": the filter
        // looks at what the message itself says.
        QTest::newRow("no direction, inbound filter") << undirected << filtersOf({}, {}, L("inbound"), {}) << false;
        QTest::newRow("search in content, any case") << facebook << filtersOf(L("  HELLO "), {}, {}, {}) << true;
        QTest::newRow("search in sender") << facebook << filtersOf(L("ani k"), {}, {}, {}) << true;
        // Content and sender are searched as one text with a space between them, ignoring case:
        // "Hello there" and "Ani K" together contain "there ani".
        QTest::newRow("search spans content and sender") << facebook << filtersOf(L("there ani"), {}, {}, {}) << true;
        QTest::newRow("search misses") << facebook << filtersOf(L("invoice"), {}, {}, {}) << false;
        // 22:30 UTC on March 5 is 02:30 on March 6 in a zone four hours ahead, so the message
        // belongs to March 6 only.
        QTest::newRow("local day, not the UTC one") << late << filtersOf({}, {}, {}, L("2025-03-06")) << true;
        QTest::newRow("UTC day is another local day") << late << filtersOf({}, {}, {}, L("2025-03-05")) << false;
        // A message without a time cannot be placed on a day, so any day filter drops it.
        QTest::newRow("no time fails a day") << facebook << filtersOf({}, {}, {}, L("2025-03-05")) << false;
    }

    void socialFilters()
    {
        QFETCH(QString, message);
        QFETCH(TimelineFilters, filters);
        QFETCH(bool, passes);
        QCOMPARE(socialMessagePasses(json(message.toUtf8().constData()), filters), passes);
    }

    // The "sm_" prefix keeps the ids of social messages apart from those of logged entries, which
    // are plain numbers in the same list. The attachment is made from media_url, and its name is
    // the last part of that path.
    void socialEntries()
    {
        const QJsonObject undirected = socialEntry(
            json("{'id':'7','platform':'facebook','content':'Hi','sender_name':'Ani','account_name':'Shop',"
                 "'media_url':'/uploads/social/photo.jpg','message_type':'image','created_at':'2025-03-05T10:00:00'}"));
        QCOMPARE(undirected.value(L("_source")).toString(), L("social"));
        QCOMPARE(undirected.value(L("id")).toString(), L("sm_7"));
        QCOMPARE(undirected.value(L("action_type")).toString(), L("inbound"));
        QCOMPARE(undirected.value(L("channel")).toString(), L("messenger"));
        QCOMPARE(undirected.value(L("_platform")).toString(), L("facebook"));
        // Only a message that says it is inbound names its sender.
        QVERIFY(!undirected.contains(L("user_first_name")));
        const QJsonObject file = undirected.value(L("attachments")).toArray().first().toObject();
        QCOMPARE(file.value(L("file_name")).toString(), L("photo.jpg"));
        QCOMPARE(file.value(L("file_type")).toString(), L("image/jpeg"));

        // The fallbacks: without an id the entry becomes "sm_0", a platform without a channel of
        // its own goes under "other", and a file of unknown kind gets the general binary type.
        const QJsonObject inbound = socialEntry(json("{'platform':'viber','direction':'inbound','media_url':'/x/a.bin'}"));
        QCOMPARE(inbound.value(L("id")).toString(), L("sm_0"));
        QCOMPARE(inbound.value(L("channel")).toString(), L("other"));
        QCOMPARE(inbound.value(L("user_first_name")).toString(), QString());
        QCOMPARE(inbound.value(L("attachments")).toArray().first().toObject().value(L("file_type")).toString(),
                 L("application/octet-stream"));
        // Without a media_url the list of attachments is empty.
        QVERIFY(socialEntry(json("{'platform':'telegram'}")).value(L("attachments")).toArray().isEmpty());
    }

    void mergeSortsNewestFirst()
    {
        // The bare string here and the number among the social messages are not objects and must
        // be skipped. Were one kept, its empty id would show up among the ids compared below.
        const QJsonArray communications = array(
            "[{'id':1,'created_at':'2025-03-05T09:00:00'}, 'junk', {'id':2,'created_at':'not a time'},"
            " {'id':3,'created_at':'2025-03-07T09:00:00Z'}, {'id':4}]");
        const QJsonArray social = array(
            "[{'id':10,'platform':'telegram','direction':'inbound','created_at':'2025-03-06T12:00:00'},"
            " {'id':11,'platform':'facebook','direction':'outbound','created_at':'2025-03-08T12:00:00'}, 5]");
        const QList<QJsonObject> all = mergeTimeline(communications, social, {});
        const QStringList ids = idsOf(all);
        // Ordered by day over both sources: March 8, 7, 6 and 5. Times with and without a "Z" are
        // mixed on purpose, and the days lie far enough apart for the zone not to matter.
        QCOMPARE(ids.mid(0, 4), (QStringList{L("sm_11"), L("3"), L("sm_10"), L("1")}));
        // The two without a readable time come last, in either order.
        QCOMPARE(QSet<QString>(ids.begin() + 4, ids.end()), (QSet<QString>{L("2"), L("4")}));
        QCOMPARE(all.first().value(L("_source")).toString(), L("social"));
        QCOMPARE(all.at(1).value(L("_source")).toString(), L("manual"));

        // The filters reach the social messages only: the server already filtered its own.
        const QList<QJsonObject> inbound = mergeTimeline(communications, social, filtersOf({}, {}, L("inbound"), {}));
        // Entry 3 has no action_type and still stays under the inbound filter, while the outbound
        // social message sm_11 is dropped.
        QCOMPARE(idsOf(inbound).first(), L("3"));
        QVERIFY(idsOf(inbound).contains(L("sm_10")));
        QVERIFY(!idsOf(inbound).contains(L("sm_11")));
        QVERIFY(mergeTimeline({}, {}, {}).isEmpty());
    }

    // Who is notified may come as a list or as JSON text holding one, and ids as numbers or text.
    // The names keep the order of the ids, and an id not in the company is shown as "#9".
    void scheduledLines_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<QString>("notified");
        const char* base = "{'action_type':'scheduled_action','scheduled_at':'2025-03-05T09:30:00',%1}";
        // Puts the row's own fields in place of %1, so that the rows built with it differ only in
        // whom they notify.
        auto entry = [base](const char* extra) { return QString::fromLatin1(base).arg(QString::fromUtf8(extra)); };
        QTest::newRow("ids as JSON text") << entry("'notify_worker_ids':'[3, 9]'") << true << "Notified: Davit Sargsyan, #9";
        QTest::newRow("ids as a list") << entry("'notify_worker_ids':[9,'3']") << true << "Notified: #9, Davit Sargsyan";
        // The text "1" counts as true, and the flag wins over the list: worker 3 is not named.
        QTest::newRow("all workers win") << entry("'notify_all_workers':'1','notify_worker_ids':[3]") << true
                                         << "All workers notified";
        // Ids that cannot be read cost only the line about who is notified; the scheduled time is
        // still shown. The same holds for the next two rows.
        QTest::newRow("undecodable text") << entry("'notify_worker_ids':'[3,'") << true << "";
        QTest::newRow("text that is no list") << entry("'notify_worker_ids':'{\\'a\\':1}'") << true << "";
        QTest::newRow("empty list") << entry("'notify_worker_ids':[]") << true << "";
        // Without a readable time both lines are left out, even though all workers are to be
        // notified.
        QTest::newRow("unreadable time") << QString::fromLatin1("{'action_type':'scheduled_action','scheduled_at':'soon',"
                                                                "'notify_all_workers':true}")
                                         << false << "";
        // The scheduling fields count only for a scheduled action; on any other type they are
        // ignored.
        QTest::newRow("not a scheduled action") << QString::fromLatin1("{'action_type':'outbound','scheduled_at':"
                                                                       "'2025-03-05T09:30:00','notify_all_workers':true}")
                                                << false << "";
    }

    void scheduledLines()
    {
        QFETCH(QString, entry);
        QFETCH(bool, scheduled);
        QFETCH(QString, notified);
        const TimelineCard card = timelineCard(json(entry.toUtf8().constData()), company(), true);
        QCOMPARE(card.scheduledLine.has_value(), scheduled);
        // Only the start is compared, so what follows the day is left open here.
        if (scheduled)
            QVERIFY2(card.scheduledLine->startsWith(L("Scheduled: Mar 5")), qPrintable(*card.scheduledLine));
        QCOMPARE(card.notifiedLine.value_or(QString()), notified);
    }

    // The recording column holds the enum's number: 0 without a recording, 1 with one that has its
    // address, 2 with one still pending. Deletable needs both the right and a logged entry, so the
    // social rows expect false although the right is given.
    void cards_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("mayDelete");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<int>("recording");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("manual with a title") << "{'_source':'manual','id':5,'action_type':'inbound','channel':'phone',"
                                                "'message_title':'Call','user_first_name':'Anna','user_last_name':'P',"
                                                "'has_recording':'1','recording_url':'/uploads/r.mp3'}"
                                             << true << "Call" << "Anna P | Phone call" << 1 << true;
        // With neither a title nor an action type the card is titled "Outbound".
        QTest::newRow("manual without the right") << "{'_source':'manual','id':5,'channel':'sms'}" << false
                                                  << "Outbound" << "SMS" << 0 << false;
        // An action type or channel without a label of its own is shown as it came: "call" and
        // "webinar".
        QTest::newRow("recording without its address") << "{'_source':'manual','has_recording':true,'recording_pending':1,"
                                                          "'channel':'webinar','action_type':'call'}"
                                                       << true << "call" << "webinar" << 2 << true;
        // An empty sender name gives way to "Customer" with the platform in brackets.
        QTest::newRow("social inbound without a sender") << "{'_source':'social','action_type':'inbound','channel':'telegram',"
                                                            "'_platform':'telegram','_account_name':'Shop',"
                                                            "'user_first_name':''}"
                                                         << true << "Customer (Telegram)" << "Telegram | Shop" << 0 << false;
        // An empty account name is left out of the footer together with its separator.
        QTest::newRow("social outbound") << "{'_source':'social','action_type':'outbound','channel':'messenger',"
                                            "'_platform':'facebook','_account_name':''}"
                                         << true << "Outbound · Facebook" << "Facebook" << 0 << false;
    }

    void cards()
    {
        QFETCH(QString, entry);
        QFETCH(bool, mayDelete);
        QFETCH(QString, title);
        QFETCH(QString, footer);
        QFETCH(int, recording);
        QFETCH(bool, deletable);
        const TimelineCard card = timelineCard(json(entry.toUtf8().constData()), company(), mayDelete);
        QCOMPARE(card.title, title);
        QCOMPARE(card.footer, footer);
        QCOMPARE(int(card.recording), recording);
        QCOMPARE(card.deletable, deletable);
    }

    void cardDetails()
    {
        // Of the four attachments two remain: the one without a file_path and the bare 7 are
        // dropped. The first has no file_name and is called "file".
        const TimelineCard card = timelineCard(
            json("{'_source':'manual','id':'12','action_type':'inbound','channel':'messenger','created_at':'2025-03-05T09:30:00',"
                 "'attachments':[{'file_path':'/uploads/communications/a.png','file_type':'image/png'},"
                 "{'file_name':'b.pdf','file_path':'/f/b.pdf','file_type':'application/pdf'},{'file_name':'no path'},7]}"),
            {}, true);
        QVERIFY(card.inbound);
        QCOMPARE(card.channelIcon, commChannelIcon(L("messenger")));
        QCOMPARE(card.actionLabel, L("Inbound"));
        // The id arrives as the text "12" and must still be read as a number.
        QCOMPARE(card.id, 12);
        // The time has no zone and is shown with its clock unchanged, 09:30. Read as UTC it would
        // show 13:30 in this zone.
        QCOMPARE(card.footer, L("Messenger · Mar 5 09:30"));
        QCOMPARE(card.attachments, (QList<TimelineAttachment>{{L("file"), L("/uploads/communications/a.png"), true},
                                                              {L("b.pdf"), L("/f/b.pdf"), false}}));
    }
};

QTEST_MAIN(CommunicationsTimelineTest)
#include "test_communications_timeline.moc"
