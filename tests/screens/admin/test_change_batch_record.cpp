// Reading the change history's records for display: decoding values that come as JSON text, the
// key-value rows of parameters and results, the SQL block, masking, the counts line and the item
// subtitle.

#include <QtTest>

#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/admin/change_batch_record.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvo;
using namespace orvo::change_batches;

namespace {

// Feeds JSON straight to the functions that turn change records into display text and compares the
// strings they return; no window or server takes part. One helper builds a JSON value of any kind,
// the other flattens key-value rows into strings. Much of the data concerns fields that may hold
// either a JSON value or text containing JSON, and both must read alike.
QJsonValue value(const char* json)
{
    // A JSON document holds an array or an object, so a bare number, string or null is wrapped in
    // a list and taken out again.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// Keeps the order of the rows, so a comparison checks the order too, and a failure names the first
// row that differs.
QStringList rowTexts(const Rows& rows)
{
    QStringList out;
    for (const auto& [key, text] : rows)
        out << key + QStringLiteral("=") + text;
    return out;
}

}  // namespace

class ChangeBatchRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A map gives one row per key; anything else that has content gives a single row under
    // "params".
    void params_data()
    {
        QTest::addColumn<QJsonValue>("params");
        QTest::addColumn<QStringList>("rows");
        // Null and empty text both read "null", so a parameter that was sent without a value still
        // has a visible row.
        QTest::newRow("map with null, empty text and a number")
            << value(R"({"a":null,"b":"","c":12,"d":true,"e":"x"})") << QStringList{"a=null", "b=null", "c=12", "d=true", "e=x"};
        // Two spaces per level, where Qt's own indented JSON output uses four.
        QTest::newRow("nested values indented by two")
            << value(R"({"f":{"k":[1,2]}})") << QStringList{"f={\n  \"k\": [\n    1,\n    2\n  ]\n}"};
        // The text is decoded first and then treated as a map. The rows come in key order, name
        // before product_id, not in the order of the text.
        QTest::newRow("JSON text") << QJsonValue(QStringLiteral("{\"product_id\":12,\"name\":\"A\"}")) << QStringList{"name=A", "product_id=12"};
        // Text that is not JSON is kept whole, not dropped.
        QTest::newRow("plain text") << value(R"("task 904, the supplier call")") << QStringList{"params=task 904, the supplier call"};
        QTest::newRow("a list") << value("[1,2]") << QStringList{"params=[1,2]"};
        QTest::newRow("null") << value("null") << QStringList{};
        QTest::newRow("empty text") << value(R"("")") << QStringList{};
        // Key names match whatever their case and with a dash or an underscore: Password, api_key
        // and API-Key are all masked, the last two inside a nested map. A null token stays "null",
        // as there is no value to hide.
        QTest::newRow("secrets masked at any depth")
            << value(R"({"Password":"p","settings":{"api_key":"k","API-Key":"k2","lang":"hy"},"token":null})")
            << QStringList{"Password=••••••", "settings={\n  \"API-Key\": \"••••••\",\n  \"api_key\": \"••••••\",\n  \"lang\": \"hy\"\n}",
                           "token=null"};
    }
    void params()
    {
        QFETCH(QJsonValue, params);
        QFETCH(QStringList, rows);
        QCOMPARE(rowTexts(paramRows(params)), rows);
    }

    // A result's null entries are left out; a result that is no map shows nothing.
    void results()
    {
        // The null merged_into disappears here, while paramRows() would show it as "null". Masking
        // applies to results as well, and invite_token falls under it.
        QCOMPARE(rowTexts(resultRows(value(R"({"id":12,"merged_into":null,"invite_token":"inv"})"))),
                 (QStringList{"id=12", "invite_token=••••••"}));
        QCOMPARE(rowTexts(resultRows(QJsonValue(QStringLiteral("{\"affected_rows\":1}")))), QStringList{"affected_rows=1"});
        // Unlike parameters, plain text and lists get no row of their own.
        QVERIFY(resultRows(value(R"("not json")")).isEmpty());
        QVERIFY(resultRows(value("[1]")).isEmpty());
    }

    // The block is the statement, followed by a comment line with its bound values when there are
    // some.
    void sql_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("block");
        const QString insert = QStringLiteral("INSERT INTO t (a) VALUES (?)");
        QTest::newRow("bound list") << QJsonObject{{"sql_executed", insert}, {"sql_params", value(R"(["A",1])")}}
                                    << insert + "\n-- Params: [\"A\",1]";
        // The text is decoded and written out again, so the space after the comma is gone and the
        // result equals the row above.
        QTest::newRow("bound JSON text") << QJsonObject{{"sql_executed", insert}, {"sql_params", "[\"A\", 1]"}}
                                         << insert + "\n-- Params: [\"A\",1]";
        // Masking reaches the bound values too. Keys come out sorted, e before password.
        QTest::newRow("keyed, masked") << QJsonObject{{"sql_executed", insert}, {"sql_params", value(R"({"password":"p","e":"x"})")}}
                                       << insert + "\n-- Params: {\"e\":\"x\",\"password\":\"••••••\"}";
        QTest::newRow("no bound values") << QJsonObject{{"sql_executed", insert}, {"sql_params", QJsonValue()}} << insert;
        // Without a statement there is no block, even though values are present.
        QTest::newRow("no statement") << QJsonObject{{"sql_executed", ""}, {"sql_params", value("[1]")}} << QString();
    }
    void sql()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, block);
        QCOMPARE(sqlBlock(item), block);
    }

    // The failure part appears only for a count above zero, and the name is made of the parts that
    // are there, without a stray space.
    void countsLine_data()
    {
        QTest::addColumn<QJsonObject>("batch");
        QTest::addColumn<QString>("line");
        QTest::newRow("no failures") << QJsonObject{{"success_items", 3}, {"total_items", 3}, {"failed_items", 0},
                                                    {"first_name", "Anna"}, {"last_name", "Petrosyan"}}
                                     << "3/3 ✓ · Anna Petrosyan";
        // Counts that come as text are read as numbers: "1" of "2" gives 1/2, and "1" failure adds
        // its own part.
        QTest::newRow("a failure, counts as text") << QJsonObject{{"success_items", "1"}, {"total_items", "2"}, {"failed_items", "1"},
                                                                  {"first_name", ""}, {"last_name", "Sargsyan"}}
                                                   << "1/2 ✓ · 1 ✗ · Sargsyan";
        // Missing counts read as zero, and without a name the last separator goes as well.
        QTest::newRow("no names, no counts") << QJsonObject{{"first_name", QJsonValue()}} << "0/0 ✓";
    }
    void countsLine()
    {
        QFETCH(QJsonObject, batch);
        QFETCH(QString, line);
        // The namespace is needed: inside the class the plain name would find this test method
        // instead.
        QCOMPARE(change_batches::countsLine(batch).joined(), line);
    }

    // Description, then the kind of entity with its number. The expected kinds are Russian because
    // subtitle() sets that language, which shows that the names come from the translations.
    void subtitle_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << QJsonObject{{"description", "New customer"}, {"entity_type", "customer"}, {"entity_id", 12}}
                             << QStringLiteral("New customer · Клиент #12");
        // An id that is not a number is left out together with its sign; the kind stays.
        QTest::newRow("id no number") << QJsonObject{{"description", "Delete"}, {"entity_type", "task"}, {"entity_id", "T-904"}}
                                      << QStringLiteral("Delete · Задача");
        QTest::newRow("a kind the app does not know")
            << QJsonObject{{"description", "Sync"}, {"entity_type", "webhook"}, {"entity_id", 3}} << "Sync · webhook #3";
        // An id means nothing without its kind, so both are dropped.
        QTest::newRow("no entity type") << QJsonObject{{"description", "Check"}, {"entity_type", ""}, {"entity_id", 5}} << "Check";
        QTest::newRow("nothing") << QJsonObject{} << "";
    }
    void subtitle()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, text);
        // Run to its end before the subtitle is built, so the text is already looked up in the new
        // language.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(itemSubtitle(item), text);
    }
};

QTEST_MAIN(ChangeBatchRecordTest)
#include "test_change_batch_record.moc"
