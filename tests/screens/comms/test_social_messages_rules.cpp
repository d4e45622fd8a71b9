// What the social inbox decides without the server: the name a conversation goes by, which
// conversations the platform filter and the search let through, an account's name, and the mark
// of each delivery state.

#include "screens/comms/social_messages_state.h"

#include <QJsonObject>
#include <QtTest>

using namespace orvo;

namespace {

// Wraps plain JSON rows as the shared records that the social functions take, in the order given.
ChatRecords records(const QList<QJsonObject>& rows)
{
    ChatRecords out;
    for (const QJsonObject& row : rows)
        out << makeChatRecord(row);
    return out;
}

// Reduces rows to their ids, so one comparison checks which rows are left and in what order, and a
// failure prints readable ids.
QStringList idsOf(const ChatRecords& rows)
{
    QStringList ids;
    for (const ChatRecord& r : rows)
        ids << r->value(QStringLiteral("conversation_id")).toString();
    return ids;
}

}  // namespace

// The functions under test get all their input as arguments, so there is no init slot and no
// application state to reset between rows.
class SocialMessagesRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The contact id decides which name comes first: the contact's when linked, the sender's when
    // not. Each falls back to the other, and then to a dash.
    void displayName_data()
    {
        QTest::addColumn<QJsonObject>("conversation");
        QTest::addColumn<QString>("name");
        QTest::newRow("linked: the contact's name")
            << QJsonObject{{"contact_id", 5}, {"contact_first_name", "Anna"}, {"contact_last_name", "Petrosyan"}, {"sender_name", "anna.p"}}
            << "Anna Petrosyan";
        // An id sent as text, "7", links just as a number does. With only one of the two names
        // there is no stray space around it.
        QTest::newRow("linked, first name only") << QJsonObject{{"contact_id", "7"}, {"contact_first_name", "Գոռ"}, {"sender_name", "x"}} << "Գոռ";
        QTest::newRow("linked without names: the sender's")
            << QJsonObject{{"contact_id", 5}, {"contact_first_name", QJsonValue::Null}, {"sender_name", "Дмитрий"}} << "Дмитрий";
        // A name made of spaces counts as missing, so the sender's name is used instead of a blank
        // title.
        QTest::newRow("linked, blank names: the sender's")
            << QJsonObject{{"contact_id", 5}, {"contact_first_name", " "}, {"sender_name", "Emily"}} << "Emily";
        // An id of 0 means not linked, and then the contact name still in the record must not win
        // over the sender's.
        QTest::newRow("unlinked: the sender's, not the stale contact's")
            << QJsonObject{{"contact_id", 0}, {"contact_first_name", "Old"}, {"sender_name", "Emily"}} << "Emily";
        QTest::newRow("unlinked without sender: the contact name left")
            << QJsonObject{{"contact_id", QJsonValue::Null}, {"contact_last_name", "Wilson"}} << "Wilson";
        QTest::newRow("nothing at all") << QJsonObject{{"contact_id", 0}} << "—";
        // The contact_id key is absent here, which reads as not linked, like 0 and null.
        QTest::newRow("a numeric sender name reads as text") << QJsonObject{{"sender_name", 37491}} << "37491";
    }
    void displayName()
    {
        QFETCH(QJsonObject, conversation);
        QFETCH(QString, name);
        QCOMPARE(social::displayName(conversation), name);
    }

    void filtered_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("everything") << "" << "" << QStringList{"a", "b", "c", "d"};
        // Row c is stored as "Telegram", so only b matches; platform names are compared as they
        // are, unlike the search text.
        QTest::newRow("exact platform: a capital letter is another platform") << "" << "telegram" << QStringList{"b"};
        QTest::newRow("a platform outside the list only under all") << "" << "facebook" << QStringList{"a"};
        QTest::newRow("name, trimmed and case-insensitive") << "  ANNA " << "" << QStringList{"a"};
        // Case is ignored for Cyrillic too: the search "доставка" finds "Доставка" in the middle
        // of the message of b.
        QTest::newRow("the last message") << "доставка" << "" << QStringList{"b"};
        // Row d has the platform "vk" and no last message. Finding nothing shows that the platform
        // isn't searched and that a missing message doesn't match.
        QTest::newRow("no last message: the name only") << "vk" << "" << QStringList{};
        QTest::newRow("search and platform together") << "дмит" << "telegram" << QStringList{"b"};
        // The search is trimmed first, so three spaces count as no search, and only the platform
        // filter is left to work.
        QTest::newRow("blank search keeps all of a platform") << "   " << "Telegram" << QStringList{"c"};
    }
    void filtered()
    {
        QFETCH(QString, search);
        QFETCH(QString, platform);
        QFETCH(QStringList, ids);
        const ChatRecords rows = records({
            {{"conversation_id", "a"}, {"platform", "facebook"}, {"sender_name", "Anna"}, {"last_message", "Hello"}},
            {{"conversation_id", "b"}, {"platform", "telegram"}, {"sender_name", "Дмитрий"}, {"last_message", "Есть ли Доставка?"}},
            {{"conversation_id", "c"}, {"platform", "Telegram"}, {"sender_name", "Grace"}, {"last_message", "hi"}},
            {{"conversation_id", "d"}, {"platform", "vk"}, {"sender_name", "Иван"}},
        });
        // An empty platform column stands for std::nullopt, which means all platforms.
        const std::optional<QString> chosen = platform.isEmpty() ? std::nullopt : std::optional(platform);
        QCOMPARE(idsOf(social::filtered(rows, search, chosen)), ids);
    }

    void accountAndStatus()
    {
        // account_name comes before name when both are there; name is only the fallback.
        QCOMPARE(social::accountName({{"account_name", "orvo.am"}, {"name", "x"}}), QStringLiteral("orvo.am"));
        QCOMPARE(social::accountName({{"name", "WhatsApp"}}), QStringLiteral("WhatsApp"));
        QCOMPARE(social::accountName({{"account_name", QJsonValue::Null}}), QStringLiteral("—"));
        QCOMPARE(social::accountId({{"id", "12"}}), 12);
        // A fraction is cut off, not rounded: 3.9 gives 3. Text that isn't a number gives 0, as
        // the next check shows.
        QCOMPARE(social::accountId({{"id", 3.9}}), 3);
        QCOMPARE(social::accountId({{"id", "x"}}), 0);
        QCOMPARE(social::statusIcon(QStringLiteral("pending")), std::optional(QStringLiteral("schedule")));
        // Compares two results with each other, so the shared icon may change without touching
        // this check, as long as both states keep the same one.
        QCOMPARE(social::statusIcon(QStringLiteral("delivered")), social::statusIcon(QStringLiteral("read")));
        QCOMPARE(social::statusIcon(QStringLiteral("failed")), std::optional(QStringLiteral("error_outline")));
        // An unknown state has no icon at all, so a state new to the app shows no mark.
        QCOMPARE(social::statusIcon(QStringLiteral("queued")), std::nullopt);
        // Pins the length of the list, so adding or removing a filter platform means changing this
        // number too.
        QCOMPARE(social::filterPlatforms().size(), 11);
    }
};

QTEST_MAIN(SocialMessagesRulesTest)
#include "test_social_messages_rules.moc"
