// The record readers of every area: session, contacts, catalogue, tasks, calls, sales, team,
// posts and e-mail (with the plain-text rendering of mail bodies).

#include "app_fixture.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"

#include "models/catalogue.h"
#include "models/contacts.h"
#include "models/email.h"
#include "models/marketing.h"
#include "models/sales.h"
#include "models/session.h"
#include "models/tasks.h"
#include "models/team.h"
#include "models/telephony.h"

#include <QtTest>

#include <ctime>

using namespace orvo;
using orvo::test::object;

namespace {

// Parses small JSON texts into the records and compares fields, derived labels and the JSON
// written back. This text is a complete start-up answer with deliberate oddities: a repeated
// permission, one that is a number, ids and counters sent as text, and a status without a type.
// The time zone is set once before the first test, because several expectations are local times,
// and the application state is reset before each test and each data row. Paired slots work as a
// table and its check: the _data slot fills the columns and its namesake fetches them by name.
const char* kBootstrap = R"({)"
  R"("user": {"id": 3, "email": "ani@orvo.example", "first_name": "Ani", "last_name": "Hakobyan", "role": "manager"},)"
  R"("company": {"company_name": "Ararat Trade", "logo_url": "/uploads/logo.png"},)"
  R"("permissions": ["contacts.view", 42, "contacts.view", "leads.create"],)"
  R"("contact_statuses": [{"id": 1, "status_name": "New", "status_type": "lead"}, {"id": "2", "status_name": "VIP"}],)"
  R"("users": [{"id": 3, "email": "ani@orvo.example"}, {"id": 4, "email": "ivan@orvo.example"}],)"
  R"("counters": {"unread_notifications": "5"})"
R"(})";

// Gives a copy of the full answer with a single member changed, so a failing row can be blamed on
// that member alone. An undefined value removes the key, while a null value stays in the object as
// null; the two cases are tested separately.
QJsonObject bootstrapWith(const char* key, const QJsonValue& value)
{
    QJsonObject o = object(kBootstrap);
    if (value.isUndefined())
        o.remove(QLatin1String(key));
    else
        o.insert(QLatin1String(key), value);
    return o;
}

// Builds a time in the zone chosen by initTestCase, so results depend on that slot having run
// first, which Qt Test guarantees.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

}  // namespace

class RecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // POSIX counts the offset westwards, so UTC-4 means four hours ahead of UTC: 07:30 UTC is
        // 11:30 local. Fixing the zone makes the local-time checks give the same result on any
        // machine.
        qputenv("TZ", "UTC-4");
        // Makes the C library take up the changed variable before any local time is computed.
        tzset();
    }
    void init() { test::resetApp(); }

    // ----- Bootstrap -----

    void bootstrapReadsEverything()
    {
        const Bootstrap b = Bootstrap::fromJson(object(kBootstrap));
        QCOMPARE(b.user.id, qint64(3));
        QCOMPARE(b.user.role, std::optional<QString>(QStringLiteral("manager")));
        QCOMPARE(b.company.name, QStringLiteral("Ararat Trade"));
        // Four entries become three: the repeated one merges in the set, and the number 42 is kept
        // as the text "42", which can() then finds.
        QCOMPARE(b.permissions, (QSet<QString>{"contacts.view", "42", "leads.create"}));
        QVERIFY(b.can(QStringLiteral("contacts.view")));
        QVERIFY(b.can(QStringLiteral("42")));
        // Permissions are matched exactly, so a different letter case must not grant anything.
        QVERIFY(!b.can(QStringLiteral("Contacts.View")));
        QCOMPARE(b.contactStatuses.size(), 2);
        QCOMPARE(b.contactStatuses[0].statusType, QStringLiteral("lead"));
        QCOMPARE(b.contactStatuses[1].id, qint64(2));
        // The second status has no status_type and gets "both"; its id came as text.
        QCOMPARE(b.contactStatuses[1].statusType, QStringLiteral("both"));
        QCOMPARE(b.users.size(), 2);
        QCOMPARE(b.users[1].email, QStringLiteral("ivan@orvo.example"));
        // Counters stay raw JSON in the record, so the text "5" becomes a number only when asInt
        // reads it.
        QCOMPARE(asInt(b.counters.value(QLatin1String("unread_notifications"))), qint64(5));
    }

    void bootstrapOptionalMembers()
    {
        // User and company have to be present but may be empty objects. The other members may be
        // left out and then read as empty.
        const Bootstrap b = Bootstrap::fromJson(object(R"({"user":{},"company":{}})"));
        QVERIFY(b.permissions.isEmpty());
        QVERIFY(!b.can(QStringLiteral("contacts.view")));
        QVERIFY(b.contactStatuses.isEmpty());
        QVERIFY(b.users.isEmpty());
        QVERIFY(b.counters.isEmpty());
        // Looking up an absent counter gives an undefined value, which asInt must turn into 0 so
        // that callers need no check of their own.
        QCOMPARE(asInt(b.counters.value(QLatin1String("unread_notifications"))), qint64(0));
    }

    void bootstrapFailsOnWrongShapes_data()
    {
        QTest::addColumn<QJsonObject>("json");
        // An undefined value makes bootstrapWith drop the key. The default QJsonValue() used two
        // rows further on is null, which is a different case.
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("no user") << bootstrapWith("user", missing);
        QTest::newRow("null user") << bootstrapWith("user", QJsonValue());
        QTest::newRow("user as text") << bootstrapWith("user", QStringLiteral("ani"));
        QTest::newRow("no company") << bootstrapWith("company", missing);
        // The optional lists may be absent, but once present they need the right shape: a single
        // permission as bare text is refused, not wrapped into a list.
        QTest::newRow("permissions as text") << bootstrapWith("permissions", QStringLiteral("contacts.view"));
        QTest::newRow("statuses as object") << bootstrapWith("contact_statuses", QJsonObject());
        QTest::newRow("status as number") << bootstrapWith("contact_statuses", QJsonArray{1});
        QTest::newRow("user element as text") << bootstrapWith("users", QJsonArray{QStringLiteral("x")});
        QTest::newRow("counters as list") << bootstrapWith("counters", QJsonArray());
    }
    void bootstrapFailsOnWrongShapes()
    {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Bootstrap::fromJson(json));
    }

    // ----- Names and initials -----

    void userNames_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initials");

        QTest::newRow("both names") << object(R"({"first_name":"ani","last_name":"hakobyan","email":"a@x"})")
                                    << "ani hakobyan" << "AH";
        QTest::newRow("first name only") << object(R"({"first_name":"Ani","last_name":"","email":"a@x"})")
                                         << "Ani" << "A";
        QTest::newRow("no names") << object(R"({"email":"a@x"})") << "a@x" << "?";
        // Initials are upper-cased beyond Latin letters as well, while the full name keeps the
        // case it was sent in.
        QTest::newRow("Armenian and Russian") << object(R"({"first_name":"արամ","last_name":"иванов"})")
                                              << "արամ иванов" << "ԱИ";
        // This letter takes two UTF-16 units. Cutting the first QChar would leave half a pair, so
        // the initial has to be taken as a whole code point.
        QTest::newRow("outside the basic plane") << object(R"({"first_name":"𝒜lex"})") << "𝒜lex" << "𝒜";
    }
    void userNames()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, fullName);
        QFETCH(QString, initials);
        QCOMPARE(User::fromJson(json).fullName(), fullName);
        QCOMPARE(User::fromJson(json).initials(), initials);
    }

    void contactNames_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initials");

        // The parts are joined first and the result trimmed afterwards: the outer blank goes, but
        // the one after Gor stays beside the joining blank. The initials use the untrimmed first
        // name, so their first character is a blank.
        QTest::newRow("names") << object(R"({"id":1,"first_name":" Gor ","last_name":"Sargsyan"})")
                               << "Gor  Sargsyan" << " S";
        // Without names the contact is called by its e-mail, then its mobile, then its phone. The
        // initials do not follow that chain and show a number sign, where a user would get a
        // question mark.
        QTest::newRow("e-mail before mobile") << object(R"({"id":1,"email":"g@x","mobile":"+37491000000"})")
                                              << "g@x" << "#";
        QTest::newRow("mobile before phone") << object(R"({"id":1,"mobile":"+37491000000","phone":"010000000"})")
                                             << "+37491000000" << "#";
        // The empty e-mail counts as absent here, so the search goes on to the phone.
        QTest::newRow("phone") << object(R"({"id":1,"phone":"010000000","email":""})") << "010000000" << "#";
        // In the tables' first language, Armenian.
        QTest::newRow("nothing") << object(R"({"id":"12"})") << QStringLiteral("Կոնտակտ №12") << "#";
        // An absent id reads as 0, and the label still shows it.
        QTest::newRow("nothing, no id") << object("{}") << QStringLiteral("Կոնտակտ №0") << "#";
    }
    void contactNames()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, fullName);
        QFETCH(QString, initials);
        const Contact c = Contact::fromJson(json);
        QCOMPARE(c.fullName(), fullName);
        QCOMPARE(c.initials(), initials);
    }

    // A contact with nothing to be called by is named in the page's language, its id kept whole.
    void anUnnamedContactInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("ru") << "ru" << QStringLiteral("Контакт №12045");
        QTest::newRow("hy") << "hy" << QStringLiteral("Կոնտակտ №12045");
        QTest::newRow("en") << "en" << QStringLiteral("Contact #12045");
    }
    void anUnnamedContactInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, fullName);
        // The language is shared by the whole application, so the current one is remembered for
        // putting back below.
        const QString before = i18n::L10n::instance().lang();
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        // The label is built while the chosen language is active, and the text is kept for the
        // comparison after the switch back.
        const QString name = Contact::fromJson(object(R"({"id":12045})")).fullName();
        test::runTask(i18n::L10n::instance().setLanguage(before));
        // Compared last on purpose: a failing QCOMPARE returns at once, and before the restore it
        // would leave the wrong language set.
        QCOMPARE(name, fullName);
    }

    void joinedNamesAreNotTrimmed_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first only") << object(R"({"assigned_first_name":"Ani"})") << "Ani";
        QTest::newRow("last only") << object(R"({"assigned_last_name":"Petrova"})") << "Petrova";
        QTest::newRow("both") << object(R"({"assigned_first_name":"Ani","assigned_last_name":"Petrova"})")
                              << "Ani Petrova";
        // A part that is a single blank is still a part, so the result is that blank, the joining
        // blank and P. A contact's own full name, by contrast, is trimmed after joining.
        QTest::newRow("blank part counts") << object(R"({"assigned_first_name":" ","assigned_last_name":"P"})")
                                           << "  P";
        QTest::newRow("neither") << object(R"({"assigned_first_name":null})") << "";
    }
    void joinedNamesAreNotTrimmed()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, expected);
        // The same keys feed the assignee of contacts and tasks, so one table holds both readers
        // to the same joining rule.
        QCOMPARE(Contact::fromJson(json).assigneeName, expected);
        QCOMPARE(TaskItem::fromJson(json).assigneeName, expected);
    }

    // ----- Contacts and catalogue -----

    void contactFields()
    {
        const QJsonObject json = object(R"({"id":"5","first_name":"Lilit","email":"","lead_score":"80",)"
            R"("status_id":null,"created_at":"2025-01-02T03:04:05Z","custom_fields":{"vip":true}})");
        const Contact c = Contact::fromJson(json);
        // No contact_type is given, so a contact counts as a lead by default; the last check shows
        // that "customer" is not one.
        QVERIFY(c.isLead());
        QCOMPARE(c.id, qint64(5));
        QVERIFY(!c.email);  // an empty text is no e-mail
        QCOMPARE(c.leadScore, std::optional<qint64>(80));
        QVERIFY(!c.statusId);
        QCOMPARE(c.createdAt, std::optional<QDateTime>(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC)));
        // The received object is kept unchanged beside the typed fields, so members without a
        // field of their own, such as custom_fields, are not lost.
        QCOMPARE(c.raw, json);
        QVERIFY(!Contact::fromJson(object(R"({"contact_type":"customer"})")).isLead());
    }

    void productSalePrice_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("hasSalePrice");
        QTest::addColumn<double>("salePrice");
        QTest::newRow("absent") << object("{}") << false << 0.0;
        QTest::newRow("null") << object(R"({"sale_price":null})") << false << 0.0;
        // Zero is a real sale price and must not be taken for "no sale price", so the field is
        // optional instead of using 0 as a marker.
        QTest::newRow("zero") << object(R"({"sale_price":0})") << true << 0.0;
        QTest::newRow("text number") << object(R"({"sale_price":"1990.50"})") << true << 1990.5;
        // A value that is present but cannot be read still counts as a sale price, with the amount
        // 0. Absent and null are what leave the field empty.
        QTest::newRow("unreadable text") << object(R"({"sale_price":""})") << true << 0.0;
    }
    void productSalePrice()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, hasSalePrice);
        QFETCH(double, salePrice);
        const Product p = Product::fromJson(json);
        QCOMPARE(p.salePrice.has_value(), hasSalePrice);
        // The optional may be read only when it holds a value, hence the check before
        // dereferencing.
        if (hasSalePrice)
            QCOMPARE(*p.salePrice, salePrice);
    }

    void productDefaults()
    {
        const Product p = Product::fromJson(object(R"({"price":"12500.00","is_featured":"1","currency":null})"));
        QCOMPARE(p.price, 12500.0);
        // A null currency takes the default, while the empty text checked below stays empty.
        // Orders have a default of their own, AMD.
        QCOMPARE(p.currency, QStringLiteral("USD"));
        QCOMPARE(p.stockStatus, QStringLiteral("in_stock"));
        QVERIFY(p.isFeatured);
        // A product without is_active is inactive, as a team user is, and unlike a location or an
        // e-mail account.
        QVERIFY(!p.isActive);
        QCOMPARE(Product::fromJson(object(R"({"currency":""})")).currency, QString());
        QCOMPARE(ProductCategory::fromJson(object(R"({"products_count":"4"})")).productsCount, qint64(4));
        QCOMPARE(Interaction::fromJson(object("{}")).direction, QStringLiteral("outbound"));
    }

    // ----- Tasks and scheduled actions: two different "overdue" rules -----

    void taskOverdue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("due");  // empty: no due date
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("overdue");

        // The present moment is handed to isOverdue as an argument, so no row depends on the clock
        // of the machine.
        const QDateTime noon = local(2024, 5, 10, 12, 0);
        QTest::newRow("in progress, a minute ago") << "in_progress" << "2024-05-10 11:59:00" << noon << true;
        QTest::newRow("pending, a minute ago") << "pending" << "2024-05-10 11:59:00" << noon << true;
        QTest::newRow("completed, a minute ago") << "completed" << "2024-05-10 11:59:00" << noon << false;
        QTest::newRow("cancelled, yesterday") << "cancelled" << "2024-05-09" << noon << false;
        QTest::newRow("due in a minute") << "pending" << "2024-05-10 12:01:00" << noon << false;
        QTest::newRow("no due date") << "pending" << "" << noon << false;
        // A date without a time means midnight at the start of that day, so one minute past
        // midnight is already late.
        QTest::newRow("date-only due: overdue once the day begins")
            << "pending" << "2024-05-10" << local(2024, 5, 10, 0, 1) << true;
        // The comparison is between moments, not clock readings: 07:30 UTC is 11:30 in the zone
        // set above, half an hour before noon.
        QTest::newRow("UTC due date against local now")
            << "pending" << "2024-05-10T07:30:00Z" << noon << true;  // 11:30 local
    }
    void taskOverdue()
    {
        QFETCH(QString, status);
        QFETCH(QString, due);
        QFETCH(QDateTime, now);
        QFETCH(bool, overdue);
        QJsonObject json{{"status", status}};
        // An empty text in the table means the key is left out, so the reader meets an absent date
        // and not an empty one.
        if (!due.isEmpty())
            json.insert(QStringLiteral("due_date"), due);
        QCOMPARE(TaskItem::fromJson(json).isOverdue(now), overdue);
    }

    void scheduledActionOverdue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("scheduledAt");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("overdue");

        // Scheduled actions are judged by the day: one minute before midnight yesterday is
        // overdue, while 08:00 today is not, although it is four hours past. A task due at that
        // time would be overdue.
        QTest::newRow("pending, yesterday 23:59") << "pending" << "2024-05-09 23:59:00" << false << true;
        QTest::newRow("pending, this morning") << "pending" << "2024-05-10 08:00:00" << false << false;
        QTest::newRow("pending, today's date only") << "pending" << "2024-05-10" << false << false;
        // A closed action is done and therefore never overdue, however old it is. Rejected belongs
        // to the closed statuses along with cancelled and completed.
        QTest::newRow("cancelled, last week") << "cancelled" << "2024-05-03 10:00:00" << true << false;
        QTest::newRow("rejected, last week") << "rejected" << "2024-05-03 10:00:00" << true << false;
        QTest::newRow("completed, last week") << "completed" << "2024-05-03 10:00:00" << true << false;
        QTest::newRow("not scheduled") << "pending" << "" << false << false;
    }
    void scheduledActionOverdue()
    {
        QFETCH(QString, status);
        QFETCH(QString, scheduledAt);
        QFETCH(bool, done);
        QFETCH(bool, overdue);
        QJsonObject json{{"status", status}};
        if (!scheduledAt.isEmpty())
            json.insert(QStringLiteral("scheduled_at"), scheduledAt);
        const ScheduledAction a = ScheduledAction::fromJson(json);
        QCOMPARE(a.isDone(), done);
        QCOMPARE(a.isOverdue(local(2024, 5, 10, 12, 0)), overdue);
    }

    void workerIds_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("list") << object(R"({"notify_worker_ids":[3,5]})") << QList<qint64>{3, 5};
        QTest::newRow("text holding a list") << object(R"({"notify_worker_ids":"[3,5]"})") << QList<qint64>{3, 5};
        QTest::newRow("same with blanks") << object(R"({"notify_worker_ids":"  [3, 5]  "})") << QList<qint64>{3, 5};
        // The text has to be a JSON list. Bare "3,5" does not parse and gives no ids rather than a
        // guess at them.
        QTest::newRow("not JSON") << object(R"({"notify_worker_ids":"3,5"})") << QList<qint64>{};
        // An element that cannot be read becomes 0 and keeps its place, so the result is as long
        // as the list sent.
        QTest::newRow("unreadable element") << object(R"({"notify_worker_ids":["3","x"]})") << QList<qint64>{3, 0};
        QTest::newRow("single number") << object(R"({"notify_worker_ids":3})") << QList<qint64>{};
        QTest::newRow("text holding a number") << object(R"({"notify_worker_ids":"3"})") << QList<qint64>{};
        QTest::newRow("blank text") << object(R"({"notify_worker_ids":"   "})") << QList<qint64>{};
        QTest::newRow("null") << object(R"({"notify_worker_ids":null})") << QList<qint64>{};
    }
    void workerIds()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(ScheduledAction::fromJson(json).notifyWorkerIds, ids);
    }

    void scheduledActionBody_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("body");
        QTest::newRow("body absent") << object(R"({"message_content":"Call back"})") << "Call back";
        QTest::newRow("body null") << object(R"({"message_body":null,"message_content":"Call back"})") << "Call back";
        // Only an absent or null body gives way to message_content. An empty body is taken as sent
        // and stays empty.
        QTest::newRow("body empty") << object(R"({"message_body":"","message_content":"Call back"})") << "";
        QTest::newRow("body") << object(R"({"message_body":"Hi","message_content":"Call back"})") << "Hi";
    }
    void scheduledActionBody()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, body);
        const ScheduledAction a = ScheduledAction::fromJson(json);
        QCOMPARE(a.messageBody, body);
        QCOMPARE(a.channel, QStringLiteral("other"));
    }

    // ----- Calls -----

    void durationLabel_data()
    {
        QTest::addColumn<QJsonValue>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << QJsonValue(0) << "0:00";
        QTest::newRow("59") << QJsonValue(59) << "0:59";
        QTest::newRow("65") << QJsonValue(65) << "1:05";
        QTest::newRow("600") << QJsonValue(600) << "10:00";
        // Minutes are not carried into hours: 3600 / 60 gives 60 minutes and no seconds. Seconds
        // are padded to two digits, so 65 reads 1:05.
        QTest::newRow("3600, no hour part") << QJsonValue(3600) << "60:00";
        QTest::newRow("text") << QJsonValue(QStringLiteral("125")) << "2:05";
        // A negative length is shown as zero instead of a label with a minus sign.
        QTest::newRow("negative is no time") << QJsonValue(-65) << "0:00";
    }
    void durationLabel()
    {
        QFETCH(QJsonValue, seconds);
        QFETCH(QString, label);
        QCOMPARE(CallItem::fromJson(QJsonObject{{"call_duration_seconds", seconds}}).durationLabel(), label);
    }

    void callParties()
    {
        // Without a direction the call is not treated as outbound, so phone_to is not used, and
        // with no phone_from the label is a question mark.
        QCOMPARE(CallItem::fromJson(object(R"({"phone_to":"+37410000000"})")).otherParty(), QStringLiteral("?"));
        QCOMPARE(CallItem::fromJson(object(R"({"direction":"outbound","phone_from":"1","phone_to":"2"})")).otherParty(),
                 QStringLiteral("2"));
        const CallItem c = CallItem::fromJson(object(
            R"({"recording_local_path":"","call_recording_url":"https://x/r.mp3","call_status":"no_answer",)"
                R"("first_name":"Ani","user_first_name":"Gor","user_last_name":"Petrosyan"})"));
        // The empty local path does not count, so it is the recording URL that makes this true.
        // The later check with the empty path alone gives false.
        QVERIFY(c.hasRecording);
        QVERIFY(c.isMissed());
        QCOMPARE(c.contactName, QStringLiteral("Ani"));
        QCOMPARE(c.userName, QStringLiteral("Gor Petrosyan"));
        QVERIFY(!CallItem::fromJson(object(R"({"recording_local_path":""})")).hasRecording);
        // The average is cut to whole seconds, not rounded: 31.7 gives 31.
        QCOMPARE(CallStats::fromJson(object(R"({"total":"12","avg_seconds":31.7})")).avgSeconds, qint64(31));
    }

    // ----- Orders and requests -----

    void orderContactName_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("contact keys only")
            << object(R"({"contact_first_name":"Narek","contact_last_name":"Avagyan"})") << "Narek Avagyan";
        // Each part falls back by itself: the null first name takes contact_first_name, while the
        // last name is used as sent.
        QTest::newRow("null falls back")
            << object(R"({"first_name":null,"contact_first_name":"Narek","last_name":"A"})") << "Narek A";
        // An empty first name blocks the fallback, yet joining then skips it, so no blank stands
        // before Avagyan.
        QTest::newRow("empty does not fall back")
            << object(R"({"first_name":"","contact_first_name":"Narek","last_name":"Avagyan"})") << "Avagyan";
    }
    void orderContactName()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, name);
        QCOMPARE(OrderRecord::fromJson(json).contactName, name);
        QCOMPARE(RequestRecord::fromJson(json).contactName, name);
    }

    void orderDefaultsAndLines()
    {
        const OrderRecord o = OrderRecord::fromJson(object(R"({"id":9,"total_amount":"316.00",)"
            R"("items":[5,"text",{"product_name":"Lavash","unit_price":"150","quantity":2,"discount_amount":20,"tax_amount":"36"},)"
                     R"({"item_name":"Gift wrap","product_name":"x","quantity":0}]})"));
        QCOMPARE(o.currency, QStringLiteral("AMD"));
        QCOMPARE(o.orderType, QStringLiteral("standard"));
        QCOMPARE(o.status, QStringLiteral("pending"));
        QCOMPARE(o.totalAmount, 316.0);
        // Four elements are sent, but the number and the text are skipped, which leaves the two
        // objects in their order.
        QCOMPARE(o.items.size(), 2);
        QCOMPARE(o.items[0].itemName, std::optional<QString>(QStringLiteral("Lavash")));
        // 150 × 2 gives 300, less the discount of 20 and plus the tax of 36 makes 316. Discount
        // and tax apply once to the line, not to each piece.
        QCOMPARE(o.items[0].lineTotal(), 316.0);
        // Here both names are sent and item_name wins; the line before had product_name alone,
        // which stood in for it.
        QCOMPARE(o.items[1].itemName, std::optional<QString>(QStringLiteral("Gift wrap")));
        // A quantity of 0 is kept as sent; 1 is used when the key is absent, as the next check
        // shows.
        QCOMPARE(o.items[1].quantity, 0.0);
        QCOMPARE(OrderItem::fromJson(QJsonObject()).quantity, 1.0);

        const RequestRecord r = RequestRecord::fromJson(object(R"({"desired_date":"2025-06-01","items":null})"));
        QCOMPARE(r.requestType, QStringLiteral("product"));
        QCOMPARE(r.priority, QStringLiteral("medium"));
        QVERIFY(r.items.isEmpty());
        // A date without a time is read as local midnight.
        QCOMPARE(r.desiredDate, std::optional<QDateTime>(local(2025, 6, 1)));
    }

    void itemsMustBeAList()
    {
        // Elements of the wrong kind are skipped, but a wrong container is an error. Even the text
        // "[]" is refused, although hashtags and worker ids accept a list held in text.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, OrderRecord::fromJson(object(R"({"items":{"a":1}})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, RequestRecord::fromJson(object(R"({"items":"[]"})")));
    }

    void lineToJson()
    {
        const OrderItem fresh;
        // Unset product and name are written as null instead of being left out, so each key is
        // present even for a fresh line.
        QCOMPARE(fresh.toJson(), object(R"({"product_id":null,"item_name":null,"quantity":1,)"
            R"("unit_price":0,"discount_amount":0,"tax_amount":0})"));

        OrderItem line;
        line.productId = 12;
        line.itemName = QStringLiteral("Coffee");
        line.quantity = 2.5;
        line.unitPrice = 1800;
        line.discountAmount = 100;
        line.taxAmount = 0;
        QCOMPARE(line.toJson(), object(R"({"product_id":12,"item_name":"Coffee","quantity":2.5,)"
            R"("unit_price":1800,"discount_amount":100,"tax_amount":0})"));
        // What the form sends reads back as the same line.
        const OrderItem back = OrderItem::fromJson(line.toJson());
        QCOMPARE(back.productId, line.productId);
        // 2.5 × 1800 less 100 is 4400 on both sides, which shows that quantity, price, discount
        // and tax survive the round trip.
        QCOMPARE(back.lineTotal(), line.lineTotal());

        RequestItem request;
        request.itemName = QStringLiteral("Custom cake");
        request.unit = QStringLiteral("kg");
        // A request line carries no price, discount or tax, but has a unit and special
        // requirements, the latter null when unset.
        QCOMPARE(request.toJson(), object(R"({"product_id":null,"item_name":"Custom cake","quantity":1,)"
            R"("unit":"kg","special_requirements":null})"));
    }

    // ----- Team, locations, posts, e-mail -----

    void activeDefaultsDiffer()
    {
        // Three records, three rules for a missing "is_active".
        QVERIFY(LocationItem::fromJson(object("{}")).isActive);
        QVERIFY(LocationItem::fromJson(object(R"({"is_active":null})")).isActive);
        QVERIFY(!LocationItem::fromJson(object(R"({"is_active":"0"})")).isActive);
        // The user is inactive unless the answer says otherwise, so a reader that shared one
        // default among the records would fail here.
        QVERIFY(!TeamUser::fromJson(object("{}")).isActive);
        QVERIFY(EmailAccount::fromJson(object("{}")).isActive);
        QVERIFY(!EmailAccount::fromJson(object(R"({"is_active":null})")).isActive);
    }

    void teamUser()
    {
        const TeamUser u = TeamUser::fromJson(object(R"({"id":"4","first_name":"sona","last_name":"","role":"author",)"
            R"("company_role_id":"2","pbx_extension":"","email":"s@x"})"));
        // The role that makes isOwner true in this record is spelled "author".
        QVERIFY(u.isOwner());
        QCOMPARE(u.companyRoleId, std::optional<qint64>(2));
        // An empty extension is the same as none, so callers need not test for empty text.
        QVERIFY(!u.pbxExtension);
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
        QTest::newRow("line 1 and country") << object(R"({"address_line1":"1 Abovyan St","address_line2":"",)"
            R"("city":null,"country":"Armenia","postal_code":"0001"})") << "1 Abovyan St, Armenia" << false;
        QTest::newRow("everything") << object(R"({"address_line1":"a","address_line2":"b","city":"c","country":"d",)"
            R"("latitude":40.1776,"longitude":"44.5126"})") << "a, b, c, d" << true;
        // An address with no parts is empty text. The pair of coordinates is incomplete, because
        // an empty longitude counts as none.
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
        QCOMPARE(l.latitude, std::optional<QString>(QStringLiteral("40.5")));
        QCOMPARE(l.phones.size(), 2);
        QCOMPARE(l.phones[0].id, std::optional<qint64>(1));
        QVERIFY(l.phones[0].isPrimary);
        // The second phone was sent without an id, and the field stays empty instead of reading as
        // 0.
        QVERIFY(!l.phones[1].id);
        QCOMPARE(l.phones[1].phoneType, QStringLiteral("main"));

        // What is written is not a copy of what was read: the id is dropped, and the number 1
        // becomes true.
        QCOMPARE(l.phones[0].toJson(), object(R"({"phone_number":"010000000","phone_type":"main",)"
            R"("extension":"12","is_primary":true})"));
        LocationPhone added;
        added.phoneNumber = QStringLiteral("+37491000001");
        added.extension = QString();  // the form's empty extension field
        QCOMPARE(added.toJson(), object(R"({"phone_number":"+37491000001","phone_type":"main","is_primary":false})"));
    }

    void locationPhonesMustBeObjects()
    {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocationItem::fromJson(object(R"({"phones":"010000000"})")));
        // One wrong element fails the whole location. Order lines and attachments skip such
        // elements instead.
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
        QTest::newRow("plain words") << object(R"({"hashtags":"summer sale"})") << QStringList{"summer sale"};
        QTest::newRow("empty text") << object(R"({"hashtags":""})") << QStringList{};
        // The text 5 is valid JSON but no list, so it gives nothing, while "summer sale" fails to
        // parse and is kept as one tag.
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
        QTest::newRow("text that is not JSON") << object(R"({"attachments":"invoice.pdf"})") << 0;
        // Elements that are not objects are dropped without an error, so three entries give a
        // count of two.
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
        QCOMPARE(m.sentAt, std::optional<QDateTime>(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6), Qt::UTC)));
        QCOMPARE(m.toAddresses, (QStringList{"a@x", "b@x"}));
        QCOMPARE(m.senderLabel(), QStringLiteral("c@x"));
        QCOMPARE(m.direction, QStringLiteral("inbound"));
        // Text that is no date is treated like null: created_at supplies the time, here from a
        // date alone.
        QVERIFY(EmailMessage::fromJson(object(R"({"sent_at":"later","created_at":"2025-02-03"})")).sentAt);
        // A bare address is not JSON, so it is kept as a list of one.
        QCOMPARE(EmailMessage::fromJson(object(R"({"to_addresses":"a@x"})")).toAddresses, QStringList{"a@x"});
    }

    void accounts()
    {
        const EmailAccount a = EmailAccount::fromJson(object(R"({"label":"Sales","email":"sales@x",)"
            R"("smtp_host":"smtp.x"})"));
        QCOMPARE(a.accountLabel, std::optional<QString>(QStringLiteral("Sales")));
        QCOMPARE(a.emailAddress, QStringLiteral("sales@x"));
        QVERIFY(a.canSend());
        QVERIFY(!EmailAccount::fromJson(object(R"({"smtp_host":"smtp.x","is_active":0})")).canSend());
        // The host must be non-empty as well as present. The account itself is active by default,
        // so nothing else stops it from sending.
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
        // Without the final trim the closing tag of the second paragraph would leave two newlines
        // at the end.
        QTest::newRow("two paragraphs") << object(R"({"body_html":"<p>One</p><p>Two</p>"})") << "One\n\nTwo";
        QTest::newRow("line breaks") << object(R"({"body_html":"a<br>b<BR/>c<br  />d"})") << "a\nb\nc\nd";
        QTest::newRow("runs of breaks collapse") << object(R"({"body_html":"a<br><br><br><br>b"})") << "a\n\nb";
        QTest::newRow("style block removed")
            << object("{\"body_html\":\"<style type=\\\"text/css\\\">p{color:red}</style>Hello\"}") << "Hello";
        QTest::newRow("script block removed")
            << object(R"({"body_html":"A<script>alert(1)</script>B"})") << "A B";
        // Blocks are recognised in any letter case. If the tags alone were stripped, the style
        // rules would show up in the text.
        QTest::newRow("upper-case STYLE removed")
            << object(R"({"body_html":"<STYLE>p{}</STYLE>Hi"})") << "Hi";
        // The opening and closing tags differ in case and still belong together; the space left
        // for the block separates A from B.
        QTest::newRow("mixed-case Script removed")
            << object(R"({"body_html":"A<Script type=x>steal()</sCRIPT>B"})") << "A B";
        // A blank before the closing bracket still ends a paragraph, and the upper-case break
        // gives a single newline.
        QTest::newRow("upper-case paragraphs and breaks")
            << object(R"({"body_html":"<P>One</P><P>Two<BR>Three</P >"})") << "One\n\nTwo\nThree";
        // Tags are gone before entities are decoded, so the decoded b pair stays visible. The last
        // entity loses one layer of escaping and no more, because the result is not scanned again
        // for ampersands.
        QTest::newRow("markup written as entities shows as text")
            << object(R"({"body_html":"R&amp;D &lt;b&gt;bold&lt;/b&gt; &amp;amp;"})") << "R&D <b>bold</b> &amp;";
        QTest::newRow("shortest block")
            << object(R"({"body_html":"<style>a</style>mid<style>b</style>end"})") << "mid end";
        // With no closing tag there is no block to remove, so just the tags go and the text after
        // the opening one is kept.
        QTest::newRow("unclosed style stays text")
            << object(R"({"body_html":"<style>a{}<p>x</p>"})") << "a{}x";
        QTest::newRow("escaped tag shows as text")
            << object(R"({"body_html":"Use &lt;b&gt; for bold"})") << "Use <b> for bold";
        QTest::newRow("entity order") << object(R"({"body_html":"&amp;lt;&nbsp;x"})") << "< x";
        QTest::newRow("other entities kept") << object(R"({"body_html":"&copy; &quot;"})") << "&copy; &quot;";
        // The newline inside the tag must not stop the match, or the div would be left in the
        // text.
        QTest::newRow("tag spanning lines") << object("{\"body_html\":\"a<div\\nclass=\\\"x\\\">b\"}") << "ab";
        // A tag needs at least one character between the brackets, so an empty pair is ordinary
        // text.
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
        // Assigned directly to the field, without JSON parsing, so the time measured is that of
        // rendering. The sole closing bracket is the last character, so the text is one long tag
        // and the result is empty.
        m.bodyHtml = QStringLiteral("<style").repeated(200000) + QStringLiteral("<").repeated(200000)
            + QStringLiteral(">");
        QVERIFY(m.displayBody().isEmpty());
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The generated
// include after it has to stay, because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(RecordsTest)
#include "test_records.moc"
