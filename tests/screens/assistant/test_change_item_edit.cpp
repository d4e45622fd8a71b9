// Correcting an item of a pending change batch: the fixed head of a description, the customer
// line, reading contact details out of a corrected text, what saving does per action, the badges,
// and the lines that sum up an execution.

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "i18n/l10n.h"
#include "screens/assistant/ai_chat_changes.h"
#include "screens/assistant/change_item_edit.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvo;
using namespace orvo::assistant;

namespace {

// Text that fails to parse, or that holds an array, gives an empty object and no error, so a typo
// in a row's JSON shows up as a failed comparison, not as a parse message.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The default description has the head "Item: ", the same one saving() hands to savedEdit(), so
// the expected descriptions there read "Item: " plus the new text.
QJsonObject item(const QString& action, const QJsonObject& params, const QString& description = QStringLiteral("Item: old"))
{
    return {{QStringLiteral("index"), 0}, {QStringLiteral("action"), action}, {QStringLiteral("params"), params},
            {QStringLiteral("description"), description}};
}

// Each result carries a status and nothing else, so the lines compared in summaries() can rest
// only on the statuses and on how many there are.
QJsonArray results(const QStringList& statuses)
{
    QJsonArray out;
    for (const QString& status : statuses)
        out.append(QJsonObject{{QStringLiteral("status"), status}});
    return out;
}

}  // namespace

// The functions under test take JSON or text and return values, so no window is built here. Qt
// Test pairs a slot with the _data slot of the same name and runs it once per row; initialText()
// has no table and runs once.
class ChangeItemEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each row, not just before each slot. badges() compares English
    // labels and summaries() can leave Russian or Armenian behind, so a row has to start from a
    // known language.
    void init()
    {
        test::resetApp();
        // Set after the reset, so that English holds whatever language the reset leaves.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // In each row prefix and rest joined give the description back unchanged, blanks included. A
    // new row should keep to that, because saving puts the corrected text behind the old head.
    void splitsTheHead_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("rest");
        QTest::newRow("colon and a space") << "New customer: Lilit Sargsyan" << "New customer: " << "Lilit Sargsyan";
        QTest::newRow("Armenian comma") << "Նոր հաճախորդ՝ Լիլիթ" << "Նոր հաճախորդ՝ " << "Լիլիթ";
        // The cut falls at the first colon; the second one stays in the editable part, "a: b".
        QTest::newRow("first separator only") << "Rename: a: b" << "Rename: " << "a: b";
        QTest::newRow("no separator") << "Check the stock" << "" << "Check the stock";
        // A separator with nothing before it makes no head, so the whole text stays in the rest,
        // colon included.
        QTest::newRow("leading separator") << ": Lilit" << "" << ": Lilit";
        // The colon alone would give the head "Note: ", but the line break further on rules the
        // split out.
        QTest::newRow("line break after it") << "Note: first\nsecond" << "" << "Note: first\nsecond";
        // All three blanks go to the head, so the rest starts at "X" and the spacing survives when
        // the two are joined again.
        QTest::newRow("blanks kept with the head") << "Name:   X" << "Name:   " << "X";
    }
    void splitsTheHead()
    {
        QFETCH(QString, description);
        QFETCH(QString, prefix);
        QFETCH(QString, rest);
        const DescriptionParts parts = splitPrefix(description);
        QCOMPARE(parts.prefix, prefix);
        QCOMPARE(parts.rest, rest);
    }

    void customerLine_data()
    {
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("line");
        // With both numbers present mobile is shown and phone "010" is left out. The blanks round
        // " Lilit " are trimmed, so single spaces separate the parts.
        QTest::newRow("all three") << json(R"({"first_name":" Lilit ","last_name":"Sargsyan","mobile":"+37499","phone":"010","email":"l@x.am"})")
                                   << "Lilit Sargsyan +37499 l@x.am";
        // An empty mobile counts as absent and lets phone through.
        QTest::newRow("phone without mobile") << json(R"({"first_name":"A","mobile":"","phone":"010"})") << "A 010";
        QTest::newRow("nulls and blanks left out") << json(R"({"first_name":null,"last_name":"  ","email":null})") << "";
        // QJsonValue::toString() returns an empty string for a number, so a numeric phone needs
        // its own conversion to appear as 123456.
        QTest::newRow("a number as phone") << json(R"({"last_name":"B","phone":123456})") << "B 123456";
    }
    void customerLine()
    {
        QFETCH(QJsonObject, params);
        QFETCH(QString, line);
        QCOMPARE(customerEditValue(params), line);
    }

    // A row gives the params before, the corrected text and the complete object after. Whole
    // objects are compared, so a key that is added, dropped or left stale fails the row.
    void contactDetails_data()
    {
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("three words") << json(R"({"first_name":"x"})") << "A B C" << json(R"({"first_name":"A","last_name":"B C"})");
        // The params already hold a last name, so a text without one has to clear "y"; otherwise a
        // surname deleted from the text would stay in the item.
        QTest::newRow("one word, last name held") << json(R"({"first_name":"x","last_name":"y"})") << "A"
                                                  << json(R"({"first_name":"A","last_name":""})");
        // With no last_name key to begin with, none is added.
        QTest::newRow("one word, no last name") << json(R"({"first_name":"x"})") << "A" << json(R"({"first_name":"A"})");
        // A number goes to mobile when neither key exists, and its hyphens are dropped:
        // 091-12-34-56 becomes 091123456.
        QTest::newRow("phone to mobile") << json(R"({"first_name":"x"})") << "A B 091-12-34-56"
                                         << json(R"({"first_name":"A","last_name":"B","mobile":"091123456"})");
        // A phone key without a mobile key keeps the number under phone, and no mobile key
        // appears.
        QTest::newRow("phone kept as phone") << json(R"({"first_name":"x","phone":"1"})") << "A B 091-12-34-56"
                                             << json(R"({"first_name":"A","last_name":"B","phone":"091123456"})");
        // The new number replaces mobile "2" while phone stays "1". The leading plus survives,
        // brackets and blanks go: (+374) 91 123 456 becomes +37491123456.
        QTest::newRow("mobile wins when both") << json(R"({"first_name":"x","phone":"1","mobile":"2"})") << "A (+374) 91 123 456"
                                               << json(R"({"first_name":"A","phone":"1","mobile":"+37491123456"})");
        QTest::newRow("e-mail") << json(R"({"first_name":"x"})") << "Ani, ani.h@mail.am"
                                << json(R"({"first_name":"Ani","email":"ani.h@mail.am"})");
        // Labels and semicolons must not reach the names, or "Tel:" would be read as part of the
        // last name.
        QTest::newRow("labels go") << json(R"({"first_name":"x"})") << "Ani Hovhannisyan; Tel: 091 123 456; Email: a@b.am"
                                   << json(R"({"first_name":"Ani","last_name":"Hovhannisyan","mobile":"091123456","email":"a@b.am"})");
        QTest::newRow("Armenian labels go") << json(R"({"first_name":"x"})") << "Անի Հովհաննիսյան, բջջային: 091 12 34 56"
                                            << json(R"({"first_name":"Անի","last_name":"Հովհաննիսյան","mobile":"091123456"})");
        // "tel" is a label only as a whole word: it goes from before the number, even without a
        // colon, but the start of "Telyan" stays.
        QTest::newRow("a surname holding tel") << json(R"({"first_name":"x"})") << "Anna Telyan tel 091123456"
                                               << json(R"({"first_name":"Anna","last_name":"Telyan","mobile":"091123456"})");
        // Once label and number are taken out no name words are left, and both names stay. A lone
        // first name, by contrast, clears the last name.
        QTest::newRow("nothing but a phone keeps the names") << json(R"({"first_name":"x","last_name":"y"})") << "mobile: 091123456"
                                                             << json(R"({"first_name":"x","last_name":"y","mobile":"091123456"})");
    }
    void contactDetails()
    {
        QFETCH(QJsonObject, params);
        QFETCH(QString, text);
        QFETCH(QJsonObject, expected);
        QCOMPARE(parseContactDetails(params, text), expected);
    }

    void saving_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QJsonObject>("params");
        const QJsonObject customer = json(R"({"first_name":"Lilit","last_name":"S"})");
        QTest::newRow("customer") << item(QStringLiteral("create_customer"), customer) << " Ani Hovhannisyan " << true
                                  << "Item: Ani Hovhannisyan" << json(R"({"first_name":"Ani","last_name":"Hovhannisyan"})");
        // isEditable() does not gate savedEdit(): the item offers no edit, yet savedEdit() still
        // returns it with the new description and with its params untouched.
        QTest::newRow("customer without names is read-only")
            << item(QStringLiteral("update_customer"), json(R"({"customer_id":4,"email":"a@b.am"})")) << "x" << false
            << "Item: x" << json(R"({"customer_id":4,"email":"a@b.am"})");
        QTest::newRow("product") << item(QStringLiteral("update_product"), json(R"({"product_id":12,"product_name":"A"})")) << "X"
                                 << true << "Item: X" << json(R"({"product_id":12,"product_name":"X"})");
        // Two descriptions are in play: the one in params takes the bare "Deposit", the item's own
        // gets the head in front. The amount must come through unchanged.
        QTest::newRow("transaction") << item(QStringLiteral("create_transaction"), json(R"({"amount":5,"description":"a"})"))
                                     << "Deposit" << true << "Item: Deposit" << json(R"({"amount":5,"description":"Deposit"})");
        // The title stays "T" while the description changes, so an edit offered here would alter
        // the wording but not the params.
        QTest::newRow("task is read-only") << item(QStringLiteral("create_task"), json(R"({"title":"T"})")) << "X" << false
                                           << "Item: X" << json(R"({"title":"T"})");
    }
    void saving()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, text);
        QFETCH(bool, editable);
        QFETCH(QString, description);
        QFETCH(QJsonObject, params);
        QCOMPARE(isEditable(item), editable);
        const std::optional<QJsonObject> saved = savedEdit(item, QStringLiteral("Item: "), text);
        // QVERIFY leaves the slot when it fails, so an empty optional is not dereferenced below.
        QVERIFY(saved);
        QCOMPARE(saved->value(QStringLiteral("description")).toString(), description);
        QCOMPARE(saved->value(QStringLiteral("params")).toObject(), params);
        // Blanks alone give no saved item, so a description cannot shrink to its bare head.
        QVERIFY(!savedEdit(item, QStringLiteral("Item: "), QStringLiteral("  ")));
    }

    // The customer line opens a customer's edit; other items open on the description's rest.
    void initialText()
    {
        // The params hold no last name while the description does, so "Lilit +374" can come only
        // from the params.
        const QJsonObject customer = item(QStringLiteral("create_customer"), json(R"({"first_name":"Lilit","mobile":"+374"})"),
                                          QStringLiteral("New: Lilit Sargsyan"));
        QCOMPARE(editInitialText(customer), QStringLiteral("Lilit +374"));
        QCOMPARE(editInitialText(item(QStringLiteral("update_product"), {}, QStringLiteral("Rename: Arabica"))), QStringLiteral("Arabica"));
    }

    void badges_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ink");
        QTest::newRow("create") << "create_customer" << "Create" << "#15803d";
        QTest::newRow("update") << "update_product" << "Update" << "#1d4ed8";
        QTest::newRow("delete") << "delete_task" << "Delete" << "#b91c1c";
        QTest::newRow("check") << "check_stock" << "Check" << "#a16207";
        QTest::newRow("query") << "query_sales" << "Query" << "#7e22ce";
        // An action with an unlisted first word shows its full name as the label and gets no
        // colours.
        QTest::newRow("other") << "send_report" << "send_report" << "";
    }
    void badges()
    {
        QFETCH(QString, action);
        QFETCH(QString, label);
        QFETCH(QString, ink);
        const ActionBadge badge = actionBadge(action);
        QCOMPARE(badge.label, label);
        QCOMPARE(badge.text ? badge.text->name() : QString(), ink);
        // Ink and background go together: both are set or neither is.
        QCOMPARE(badge.background.has_value(), !ink.isEmpty());
    }

    // The result line and the dialog's summary say what each count is, in every language.
    void summaries_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("summary");
        // Four results: two successes, one failure, one skip. The line names the skip; the summary
        // does not, but counts it in its total of 4.
        const QStringList mixed{"success", "failed", "skipped", "success"};
        QTest::newRow("mixed") << "en" << mixed << "Applied changes (2 succeeded, 1 failed, 1 skipped)" << "2 of 4 succeeded · 1 failed";
        // Zero counts drop out of the line, while the summary keeps its "0 failed".
        QTest::newRow("all good") << "en" << QStringList{"success", "success", "success"} << "Applied changes (3 succeeded)"
                                  << "3 of 3 succeeded · 0 failed";
        // "queued" is named in neither text, yet it raises the summary's total to 3.
        QTest::newRow("other statuses") << "en" << QStringList{"success", "failed", "queued"} << "Applied changes (1 succeeded, 1 failed)"
                                        << "1 of 3 succeeded · 1 failed";
        QTest::newRow("mixed, ru") << "ru" << mixed << QStringLiteral("Применённые изменения (успешно: 2, с ошибкой: 1, пропущено: 1)")
                                   << QStringLiteral("Успешно: 2 из 4 · с ошибкой: 1");
        QTest::newRow("mixed, hy") << "hy" << mixed << QStringLiteral("Կիրառված փոփոխություններ (հաջող՝ 2, ձախողված՝ 1, բաց թողնված՝ 1)")
                                   << QStringLiteral("Հաջող՝ 2-ը 4-ից · ձախողված՝ 1");
    }
    void summaries()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, statuses);
        QFETCH(QString, line);
        QFETCH(QString, summary);
        // The switch comes before the calls below, because both texts are built in the language
        // current at that moment.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        QCOMPARE(execResultLine(results(statuses)), line);
        QCOMPARE(execSummary(results(statuses)), summary);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the class.
QTEST_MAIN(ChangeItemEditTest)
#include "test_change_item_edit.moc"
