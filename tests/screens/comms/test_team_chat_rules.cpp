// Team chat's rules without widgets or server: the reaction summary of a message, where a local
// day begins, a shared contact's name, the titles and search filters of the two tabs, the typing
// line, text put into the composer and what a send leaves there, and the newest page joined to
// the messages loaded.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/comms/team_chat_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <ctime>

using namespace orvo;

namespace {

// Text that does not parse gives an empty object and no failure, so a typo in a literal shows up
// as missing fields in the result.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Wraps a bare array as {"data": [...]}, the shape chatRecordsOf() reads, so the rows for the
// filter tests are built by the same function that recordsOfAnswers() checks.
ChatRecords records(const char* array)
{
    return chatRecordsOf(QJsonObject{{"data", QJsonDocument::fromJson(QByteArray(array)).array()}});
}

// Reduces rows to their ids in order, so one comparison checks which rows are there, how many and
// in what order. A row without a numeric id would count as 0.
QList<qint64> idsOf(const ChatRecords& rows)
{
    QList<qint64> ids;
    for (const ChatRecord& r : rows)
        ids << r->value("id").toInteger();
    return ids;
}

}  // namespace

// The macro specializes a template of Qt's, so it has to stand at global scope, outside the
// unnamed namespace. The "expected" column of reactions_data() carries this type.
Q_DECLARE_METATYPE(QList<orvo::ChatReaction>)

class TeamChatRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Yerevan is four hours ahead of UTC all year: 20:30 UTC is already the next local day.
        qputenv("TZ", "Asia/Yerevan");
        // The C library may keep the zone it read earlier; this makes it read TZ again, before any
        // row turns a time into a local date.
        tzset();
    }
    // Qt Test calls this before every data row, not only once per test function.
    void init() { test::resetApp(); }

    // Qt Test pairs slots by name: reactions_data() fills the table and reactions() then runs once
    // for each row. The other _data() slots work the same way.
    void reactions_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qint64>("me");
        QTest::addColumn<QList<ChatReaction>>("expected");
        // The last user_id is the text "7", which must count as the number 7. The thumb thus has
        // two people, 5 and 7, and the flame one.
        const QByteArray three = R"({"reactions":[{"emoji":"👍","user_id":5},{"emoji":"🔥","user_id":7},{"emoji":"👍","user_id":"7"}]})";
        QTest::newRow("seen by 7: both mine, first appearance order")
            << three << qint64(7) << QList<ChatReaction>{{"👍", 2, true}, {"🔥", 1, true}};
        QTest::newRow("seen by 9: none mine") << three << qint64(9) << QList<ChatReaction>{{"👍", 2, false}, {"🔥", 1, false}};
        // An empty emoji, a missing one and items that are no objects are all passed over without
        // spoiling the rest. The user_id 7.9 is cut to 7, so the heart counts as the viewer's own.
        QTest::newRow("skipped items") << QByteArray(R"({"reactions":[{"emoji":""},{"user_id":7},"👍",5,{"emoji":"❤️","user_id":7.9}]})")
                                       << qint64(7) << QList<ChatReaction>{{"❤️", 1, true}};
        QTest::newRow("no reactions") << QByteArray(R"({"body":"x"})") << qint64(7) << QList<ChatReaction>{};
        QTest::newRow("not a list") << QByteArray(R"({"reactions":{"emoji":"👍"}})") << qint64(7) << QList<ChatReaction>{};
        // The id -1 gets no special treatment: a reaction that carries -1 equals a viewer of -1
        // and is marked as theirs.
        QTest::newRow("nobody signed in") << QByteArray(R"({"reactions":[{"emoji":"👍","user_id":-1}]})") << qint64(-1)
                                          << QList<ChatReaction>{{"👍", 1, true}};
    }
    void reactions()
    {
        QFETCH(QByteArray, message);
        QFETCH(qint64, me);
        QFETCH(QList<ChatReaction>, expected);
        QCOMPARE(aggregateChatReactions(QJsonDocument::fromJson(message).object(), me), expected);
    }

    void daySeparators_data()
    {
        QTest::addColumn<QByteArray>("previous");  // empty: the first message
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QDate>("expected");       // null: no separator
        QTest::newRow("first message") << QByteArray() << QByteArray(R"({"created_at":"2025-03-05T08:00:00Z"})")
                                       << QDate(2025, 3, 5);
        // 19:30 UTC is 23:30 on the 5th and 20:30 UTC is 00:30 on the 6th. Both share a UTC date,
        // so comparing UTC days would miss this separator.
        QTest::newRow("23:30 then 00:30 local") << QByteArray(R"({"created_at":"2025-03-05T19:30:00Z"})")
                                                << QByteArray(R"({"created_at":"2025-03-05T20:30:00Z"})") << QDate(2025, 3, 6);
        // 21:00 UTC on the 4th and 02:00 UTC on the 5th are both the 5th in Yerevan.
        QTest::newRow("one local day, two UTC days") << QByteArray(R"({"created_at":"2025-03-04T21:00:00Z"})")
                                                     << QByteArray(R"({"created_at":"2025-03-05T02:00:00Z"})") << QDate();
        // A previous message whose day is unknown cannot prove that the day is the same, so the
        // separator is shown.
        QTest::newRow("previous without a time") << QByteArray(R"({"body":"x"})")
                                                 << QByteArray(R"({"created_at":"2025-03-05T08:00:00Z"})") << QDate(2025, 3, 5);
        // Without a time of its own a message has no day to announce, even after one that has a
        // date.
        QTest::newRow("own time missing") << QByteArray(R"({"created_at":"2025-03-04T08:00:00Z"})") << QByteArray(R"({"body":"x"})")
                                          << QDate();
        // Text that is no date counts as a missing time, so even a first message gets no
        // separator.
        QTest::newRow("unreadable time") << QByteArray() << QByteArray(R"({"created_at":"yesterday"})") << QDate();
    }
    void daySeparators()
    {
        QFETCH(QByteArray, previous);
        QFETCH(QByteArray, message);
        QFETCH(QDate, expected);
        const QJsonObject before = QJsonDocument::fromJson(previous).object();
        // Only the empty column becomes a null pointer, meaning that no message comes before. The
        // row with {"body":"x"} passes a real object that merely lacks a time.
        const std::optional<QDate> day =
            chatDaySeparator(previous.isEmpty() ? nullptr : &before, QJsonDocument::fromJson(message).object());
        // "No separator" is folded into a null QDate, so that one date column can express both
        // outcomes.
        QCOMPARE(day.value_or(QDate()), expected);
    }

    void contactName_data()
    {
        QTest::addColumn<QByteArray>("contact");
        QTest::addColumn<QString>("expected");
        // Each part is trimmed before the two are joined with a single space.
        QTest::newRow("names") << QByteArray(R"({"first_name":" Anna","last_name":"Sahakyan ","phone":"1"})") << "Anna Sahakyan";
        QTest::newRow("last name only") << QByteArray(R"({"first_name":null,"last_name":"Sahakyan"})") << "Sahakyan";
        QTest::newRow("snapshot") << QByteArray(R"({"first_name":"","snapshot_name":"  Гюмри Текстиль "})") << "Гюмри Текстиль";
        QTest::newRow("mobile only") << QByteArray(R"({"mobile":"+374 93 000000"})") << "+374 93 000000";
        // A null phone lets the mobile number through, while in the next rows an empty one does
        // not: "" counts as a given phone, so the mobile is passed over and the result comes from
        // the name or the dash.
        QTest::newRow("phone null, mobile") << QByteArray(R"({"phone":null,"mobile":"+374 77"})") << "+374 77";
        QTest::newRow("empty phone hides mobile") << QByteArray(R"({"phone":"","mobile":"+374 77","name":"Office"})") << "Office";
        QTest::newRow("empty phone, no name") << QByteArray(R"({"phone":"","mobile":"+374 77"})") << "—";
        QTest::newRow("nothing") << QByteArray("{}") << "—";
    }
    void contactName()
    {
        QFETCH(QByteArray, contact);
        QFETCH(QString, expected);
        QCOMPARE(chatContactName(QJsonDocument::fromJson(contact).object()), expected);
    }

    void titles_data()
    {
        QTest::addColumn<QByteArray>("conversation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("display name") << QByteArray(R"({"display_name":"Davit Sargsyan","name":null})") << "Davit Sargsyan";
        // Only a null or absent display name gives way to "name". An empty string is a value and
        // stays as the title.
        QTest::newRow("empty display name is kept") << QByteArray(R"({"display_name":"","name":"Sales"})") << "";
        QTest::newRow("null display name") << QByteArray(R"({"display_name":null,"name":"Sales"})") << "Sales";
        QTest::newRow("neither") << QByteArray("{}") << "—";
    }
    void titles()
    {
        QFETCH(QByteArray, conversation);
        QFETCH(QString, expected);
        QCOMPARE(chatConversationTitle(QJsonDocument::fromJson(conversation).object()), expected);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("conversations");
        QTest::addColumn<QList<qint64>>("users");
        QTest::newRow("blank keeps all") << "  " << QList<qint64>{1, 2, 3, 4} << QList<qint64>{10, 11, 12};
        // "ship" is only in the preview of 2; nobody is called so.
        QTest::newRow("preview only") << "SHIP" << QList<qint64>{2} << QList<qint64>{};
        QTest::newRow("name, trimmed") << " sales " << QList<qint64>{1} << QList<qint64>{};
        // The search looks at the title the user sees, so "name" is matched where display_name is
        // null.
        QTest::newRow("name falls back when display name is null") << "warehouse" << QList<qint64>{3} << QList<qint64>{};
        // Ignoring case has to work beyond ASCII: the capitals typed here find "Иван" in both
        // lists.
        QTest::newRow("cyrillic") << "ИВАН" << QList<qint64>{4} << QList<qint64>{11};
        QTest::newRow("e-mail") << "emily@" << QList<qint64>{} << QList<qint64>{12};
        // Person 10 has only an e-mail and is shown as a dash, and the search matches that shown
        // name too.
        QTest::newRow("dash of an unnamed person") << "—" << QList<qint64>{} << QList<qint64>{10};
    }
    void filters()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, conversations);
        QFETCH(QList<qint64>, users);
        const ChatRecords c = records(R"([
            {"id":1,"display_name":"Sales team","last_message_preview":"Targets"},
            {"id":2,"display_name":"All hands","last_message_preview":"The shipment left"},
            {"id":3,"display_name":null,"name":"Warehouse"},
            {"id":4,"display_name":"Иван Петров","last_message_preview":null}])");
        const ChatRecords u = records(R"([
            {"id":10,"email":"x@orvo.example"},
            {"id":11,"first_name":"Иван","last_name":"Петров","email":"ivan@orvo.example"},
            {"id":12,"first_name":"Emily","last_name":"Carter","email":"emily@orvo.example"}])");
        QCOMPARE(idsOf(filterChatConversations(c, search)), conversations);
        QCOMPARE(idsOf(filterChatUsers(u, search)), users);
        // The records are the very same objects.
        if (!search.trimmed().isEmpty())
            return;
        // Comparing the pointers proves that the filter passes on the shared records and does not
        // copy them. Only the blank search is checked, because a search without matches leaves an
        // empty list, on which first() must not be called.
        QCOMPARE(filterChatConversations(c, search).first().get(), c.first().get());
    }

    // One person types, two or more type: the verb agrees in every language.
    void typingText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::newRow("en") << "en" << "Anna is typing…" << "Anna, Davit are typing…";
        QTest::newRow("ru") << "ru" << QStringLiteral("Anna печатает…") << QStringLiteral("Anna, Davit печатают…");
        QTest::newRow("hy") << "hy" << QStringLiteral("Anna գրում է…") << QStringLiteral("Anna, Davit գրում են…");
    }
    void typingText()
    {
        QFETCH(QString, lang);
        QFETCH(QString, one);
        QFETCH(QString, two);
        // chatTypingText() takes no language, so the language has to be set before the calls
        // below.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        // With nobody typing there is no value at all, which differs from an empty line.
        QCOMPARE(chatTypingText({}), std::nullopt);
        QCOMPARE(chatTypingText({{7, "Anna"}}), std::optional<QString>(one));
        // Anna has id 7 and Davit id 3, yet Anna comes first: the names are not ordered by id.
        QCOMPARE(chatTypingText({{7, "Anna"}, {3, "Davit"}}), std::optional<QString>(two));
    }

    void composerInsertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursor");
        // Cursor positions count UTF-16 units, as QString does, and an emoji can take more than
        // one. The rows therefore use thumb.size() and not 1.
        const QString thumb = chatReactionSet().first();
        QTest::newRow("cursor inside") << "ab" << 1 << 1 << thumb << "a" + thumb + "b" << 1 + int(thumb.size());
        QTest::newRow("all selected") << "ab" << 0 << 2 << thumb << thumb << int(thumb.size());
        // The start may lie behind the end. Here 3 and 1 mean the range from 1 to 3, so "bc" gives
        // way to "X" and the cursor lands at 1 + 1 = 2.
        QTest::newRow("selected backwards") << "abcd" << 3 << 1 << "X" << "aXd" << 2;
        QTest::newRow("never placed: at the end") << "ab" << -1 << -1 << thumb << "ab" + thumb << 2 + int(thumb.size());
        // Positions beyond the text are pulled back to its length: 7 and 9 both become 2, so "c"
        // is appended and the cursor stands at 3.
        QTest::newRow("past the end") << "ab" << 7 << 9 << "c" << "abc" << 3;
        QTest::newRow("pasted text") << "Hi !" << 3 << 3 << "Anna" << "Hi Anna!" << 7;
    }
    void composerInsertion()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        QFETCH(int, cursor);
        const ComposerText after = insertIntoComposer({text, start, end}, inserted);
        QCOMPARE(after.text, expected);
        // Both ends must be equal: after an insertion nothing stays selected, and the cursor
        // stands right behind the new text.
        QCOMPARE(after.selectionStart, cursor);
        QCOMPARE(after.selectionEnd, cursor);
    }

    // The newest page read again over the loaded messages: the older ones stay in front of it,
    // the page stands for its own range (an edit, a deletion, a new message); a page that does
    // not reach back to them is no join, and a short page is the whole conversation.
    void newestPageJoins_data()
    {
        QTest::addColumn<QList<qint64>>("loaded");
        QTest::addColumn<QList<qint64>>("page");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("joins");
        QTest::addColumn<QList<qint64>>("expected");
        // The page starts at 3, which is among the loaded ids, so 1 and 2 are kept and everything
        // from 3 on is taken from the page.
        QTest::newRow("one more") << QList<qint64>{1, 2, 3, 4, 5} << QList<qint64>{3, 4, 5, 6} << 4 << true << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("nothing new") << QList<qint64>{1, 2, 3, 4} << QList<qint64>{2, 3, 4} << 3 << true << QList<qint64>{1, 2, 3, 4};
        // Id 4 lies within the page's range but is not in it, so it counts as deleted and must not
        // survive from the loaded rows.
        QTest::newRow("one gone from the page") << QList<qint64>{1, 2, 3, 4, 5} << QList<qint64>{3, 5, 6} << 3 << true << QList<qint64>{1, 2, 3, 5, 6};
        // Ids 3 and 4 look adjacent, but without a shared message nothing shows that the two
        // ranges meet, so a full page like this is refused.
        QTest::newRow("the page begins right after") << QList<qint64>{1, 2, 3} << QList<qint64>{4, 5} << 2 << false << QList<qint64>{};
        QTest::newRow("a gap") << QList<qint64>{1, 2, 3} << QList<qint64>{7, 8} << 2 << false << QList<qint64>{};
        // Three rows where five were asked for mean there is nothing older. Message 1, though
        // loaded, is therefore dropped.
        QTest::newRow("short page: everything there is") << QList<qint64>{1, 2, 3} << QList<qint64>{2, 3, 4} << 5 << true << QList<qint64>{2, 3, 4};
        QTest::newRow("nothing loaded") << QList<qint64>{} << QList<qint64>{4, 5} << 2 << true << QList<qint64>{4, 5};
        // An empty page is the extreme short page: the conversation has no messages left. The
        // result is a join that holds an empty list, not a refusal.
        QTest::newRow("empty page") << QList<qint64>{1, 2} << QList<qint64>{} << 2 << true << QList<qint64>{};
    }
    void newestPageJoins()
    {
        QFETCH(QList<qint64>, loaded);
        QFETCH(QList<qint64>, page);
        QFETCH(int, pageSize);
        QFETCH(bool, joins);
        QFETCH(QList<qint64>, expected);
        // Marks each record with where it came from. Ids alone could not tell whether an
        // overlapping message was taken from the page or left over from the loaded rows.
        const auto make = [](const QList<qint64>& ids, const char* tag) {
            ChatRecords rows;
            for (const qint64 id : ids)
                rows << makeChatRecord({{"id", id}, {"from", QString::fromLatin1(tag)}});
            return rows;
        };
        const ChatRecords old = make(loaded, "loaded");
        const std::optional<ChatRecords> merged = mergeNewestChatPage(old, make(page, "page"), pageSize);
        QCOMPARE(merged.has_value(), joins);
        if (!merged)
            return;
        QCOMPARE(idsOf(*merged), expected);
        // What the page holds comes from the page; what is older keeps the loaded records.
        const qint64 first = page.isEmpty() ? 0 : page.first();
        // In "one more" the page starts at 3, so 1 and 2 must say "loaded" and 3 to 6 "page". With
        // an empty page the merged list is empty as well, and the loop has nothing to check.
        for (const ChatRecord& row : *merged)
            QCOMPARE(row->value("from").toString(), QString(row->value("id").toInteger() >= first ? "page" : "loaded"));
    }

    // What a send leaves in the composer: what was typed after the sent text, or all of a
    // rewritten one.
    void composerAfterASend_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("leftCursor");
        // When nothing is left, the cursor goes back to -1, the value for "never placed", and not
        // to 5 - 5 = 0.
        QTest::newRow("unchanged") << "Hello" << 5 << "Hello" << "" << -1;
        // The cursor moves back by the length of the sent text: 11 - 5 = 6, the end of " there".
        // The space typed after the sent text is kept.
        QTest::newRow("typed on") << "Hello there" << 11 << "Hello" << " there" << 6;
        // 2 - 5 would be negative, so the cursor stops at 0, the start of what is left.
        QTest::newRow("cursor inside what went") << "Hello there" << 2 << "Hello" << " there" << 0;
        // "Help" does not begin with "Hello", so nothing is cut and the cursor stays.
        QTest::newRow("rewritten") << "Help" << 4 << "Hello" << "Help" << 4;
        QTest::newRow("nothing was typed for it") << "Later" << 5 << "" << "Later" << 5;
        // -1 is a marker and no position, so it is neither shifted nor raised to 0.
        QTest::newRow("cursor never placed") << "Hello!" << -1 << "Hello" << "!" << -1;
    }
    void composerAfterASend()
    {
        QFETCH(QString, now);
        QFETCH(int, cursor);
        QFETCH(QString, sent);
        QFETCH(QString, left);
        QFETCH(int, leftCursor);
        const ComposerText after = composerWithoutSent({now, cursor, cursor}, sent);
        QCOMPARE(after.text, left);
        QCOMPARE(after.selectionStart, leftCursor);
        QCOMPARE(after.selectionEnd, leftCursor);
    }

    void reactionSet()
    {
        const QStringList& set = chatReactionSet();
        QCOMPARE(set.size(), 16);
        // The heart is the one entry made of two code points: the variation selector U+FE0F asks
        // for its emoji form. The loop below skips it for that reason.
        QCOMPARE(set.at(1), QString::fromUtf8("\u2764\uFE0F"));
        for (int i = 0; i < set.size(); ++i) {
            if (i != 1)
                QCOMPARE(set.at(i).toUcs4().size(), 1);
        }
        // Turning the list into a set drops duplicates, so a size of 16 proves that all entries
        // differ.
        QCOMPARE(QSet<QString>(set.begin(), set.end()).size(), 16);
    }

    void presence_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("presence");
        QTest::addColumn<QString>("label");
        QTest::newRow("online") << QByteArray(R"({"presence_status":"online"})") << "online" << "Online";
        QTest::newRow("away") << QByteArray(R"({"presence_status":"away"})") << "away" << "Away";
        QTest::newRow("absent") << QByteArray("{}") << "offline" << "Offline";
        // A status the program does not know is passed on unchanged. Its label has no translation,
        // so the key itself is shown.
        QTest::newRow("unknown value shows its key") << QByteArray(R"({"presence_status":"busy"})") << "busy" << "chat.presence.busy";
    }
    void presence()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, presence);
        QFETCH(QString, label);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        const QString value = chatPresenceOf(QJsonDocument::fromJson(person).object());
        QCOMPARE(value, presence);
        QCOMPARE(chatPresenceLabel(value), label);
        // An arbitrary colour, unlike the two fixed ones, which shows that every other status
        // takes the colour passed in by the caller.
        const QColor muted(1, 2, 3);
        const QColor expected = presence == "online" ? QColor(0x22C55E) : presence == "away" ? QColor(0xF59E0B) : muted;
        QCOMPARE(chatPresenceColour(value, muted), expected);
    }

    void recordsOfAnswers()
    {
        // A null list and an absent one both read as no records, without an error.
        QCOMPARE(chatRecordsOf(json(R"({"data":null})")).size(), 0);
        QCOMPARE(chatRecordsOf(json("{}")).size(), 0);
        // Items that are no objects are left out, and the remaining ones keep their order.
        QCOMPARE(idsOf(chatRecordsOf(json(R"({"data":[{"id":1},2,"x",null,{"id":3}]})"))), (QList<qint64>{1, 3}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the output of moc has to be included after
// it, as the next line does.
QTEST_MAIN(TeamChatRulesTest)
#include "test_team_chat_rules.moc"
