// Custom-field definitions, the display text of values and the reader of "custom_fields".

#include "app_fixture.h"
#include "json_fixture.h"

#include "models/custom_field.h"

#include <QtTest>

// QTest keeps column values in QVariant, so the enum must be a known metatype before
// addColumn<CfType> and QFETCH can use it. The macro has to stand outside any namespace, which is
// why the type is written in full.
Q_DECLARE_METATYPE(orvo::CfType)

using namespace orvo;
using orvo::test::json;
using orvo::test::object;

namespace {

// Sets nothing but the type, so the display tests depend on that and the value alone.
CustomFieldDef definitionOf(CfType type)
{
    CustomFieldDef d;
    d.fieldType = type;
    return d;
}

}  // namespace

// Most tests here feed one JSON value into CustomFieldDef::fromJson, displayValue or
// readCustomFields and compare the result. The rows mix proper JSON with the same data wrapped in
// text, since the readers accept both, and with malformed input, which must end in a default
// rather than an error.
class CustomFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void options_data()
    {
        QTest::addColumn<QJsonValue>("options");
        QTest::addColumn<QStringList>("expected");

        // Plain text is split at commas, each part is trimmed and empty parts are dropped, so four
        // pieces give three options.
        QTest::newRow("comma text") << json(R"("Red, Green ,,Blue")") << QStringList{"Red", "Green", "Blue"};
        // For an object `value` goes before `label`: the second element gives "b", not "B", and
        // the third has only a label to offer.
        const char* mixed = R"(["A", {"value":"b","label":"B"}, {"label":"C"}])";
        QTest::newRow("list of texts and objects") << json(mixed) << QStringList{"A", "b", "C"};
        // The array arrives as a string here; it must be tried as JSON before being split at
        // commas, or the brackets and quotes would end up in the options.
        QTest::newRow("same list as JSON text") << QJsonValue(QString::fromUtf8(mixed)) << QStringList{"A", "b", "C"};
        QTest::newRow("value null takes label") << json(R"([{"value":null,"label":"L"}])") << QStringList{"L"};
        // With neither key to use, the element's compact JSON becomes the option, so the list
        // keeps its length.
        QTest::newRow("object without either") << json(R"([{"x":1}])") << QStringList{"{\"x\":1}"};
        // Unlike the parts of a comma text, list elements are neither trimmed nor dropped when
        // empty; a number becomes text.
        QTest::newRow("elements kept as they are") << json(R"([" a ", "", 3])") << QStringList{" a ", "", "3"};
        // Text that parses as a single JSON value, here 5, true or a quoted string, gives no
        // options; it is not taken for a comma list with one entry.
        QTest::newRow("text 5") << json(R"("5")") << QStringList{};
        QTest::newRow("text true") << json(R"("true")") << QStringList{};
        QTest::newRow("quoted JSON string") << json("\"\\\"Red\\\"\"") << QStringList{};
        QTest::newRow("blank text") << json(R"("   ")") << QStringList{};
        QTest::newRow("number") << json("5") << QStringList{};
        QTest::newRow("object") << json(R"({"a":"b"})") << QStringList{};
        QTest::newRow("null") << json("null") << QStringList{};
    }
    void options()
    {
        QFETCH(QJsonValue, options);
        QFETCH(QStringList, expected);
        QJsonObject def{{"field_type", "select"}};
        def.insert(QStringLiteral("options"), options);
        QCOMPARE(CustomFieldDef::fromJson(def).options, expected);
    }

    void fieldType_data()
    {
        QTest::addColumn<QJsonValue>("fieldType");
        QTest::addColumn<CfType>("expected");
        QTest::newRow("select") << json(R"("select")") << CfType::select;
        QTest::newRow("multiselect") << json(R"("multiselect")") << CfType::multiselect;
        QTest::newRow("file") << json(R"("file")") << CfType::file;
        // Type names match by exact case, and an unmatched name falls back to a text field.
        QTest::newRow("capital S") << json(R"("Select")") << CfType::text;
        QTest::newRow("empty") << json(R"("")") << CfType::text;
        QTest::newRow("unknown") << json(R"("rating")") << CfType::text;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << CfType::text;
        QTest::newRow("number") << json("6") << CfType::text;
    }
    void fieldType()
    {
        QFETCH(QJsonValue, fieldType);
        QFETCH(CfType, expected);
        QJsonObject def;
        // Undefined marks the row where the key is absent, so the object is left without it.
        if (!fieldType.isUndefined())
            def.insert(QStringLiteral("field_type"), fieldType);
        QCOMPARE(CustomFieldDef::fromJson(def).fieldType, expected);
    }

    void definitionFields()
    {
        // The two raw strings join into one JSON object. Flags and numbers are given partly as
        // text ("1", "7") to show they are still converted.
        const CustomFieldDef d = CustomFieldDef::fromJson(object(R"({"field_name":"vip_level","field_label":"VIP level",)"
            R"("default_value":"","placeholder":"Choose","is_required":"1","show_in_list":true,"sort_order":"7"})"));
        QCOMPARE(d.fieldName, QStringLiteral("vip_level"));
        // An empty text counts as no default value.
        QVERIFY(!d.defaultValue);
        QCOMPARE(d.placeholder, std::optional<QString>(QStringLiteral("Choose")));
        QVERIFY(d.isRequired);
        QVERIFY(d.showInList);
        // The JSON has no entry for this flag, so it shows the default.
        QVERIFY(!d.isSearchable);
        QCOMPARE(d.sortOrder, qint64(7));
        QCOMPARE(CustomFieldDef::fromJson(QJsonObject()).sortOrder, qint64(0));
    }

    // A field is active unless told otherwise: missing and null both give true, while 0, "0" and
    // "false" switch it off.
    void active_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("active");
        QTest::newRow("missing") << object("{}") << true;
        QTest::newRow("null") << object(R"({"is_active":null})") << true;
        QTest::newRow("0") << object(R"({"is_active":0})") << false;
        QTest::newRow("text 0") << object(R"({"is_active":"0"})") << false;
        QTest::newRow("text false") << object(R"({"is_active":"false"})") << false;
        QTest::newRow("1") << object(R"({"is_active":1})") << true;
    }
    void active()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, active);
        QCOMPARE(CustomFieldDef::fromJson(json).isActive, active);
    }

    // The words "yes" and "no" are passed in by the test, so these rows do not depend on the
    // default words.
    void displayValue_data()
    {
        QTest::addColumn<CfType>("type");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("null") << CfType::text << json("null") << "—";
        // No value is decided before the type is considered: an absent checkbox shows the dash,
        // not "no".
        QTest::newRow("missing") << CfType::checkbox << QJsonValue(QJsonValue::Undefined) << "—";
        QTest::newRow("empty text") << CfType::text << json(R"("")") << "—";
        // Only a truly empty text turns into the dash; a blank is shown untrimmed.
        QTest::newRow("one blank") << CfType::text << json(R"(" ")") << " ";
        QTest::newRow("number field") << CfType::number << json("42") << "42";
        QTest::newRow("checkbox 1") << CfType::checkbox << json("1") << "yes";
        QTest::newRow("checkbox text 1") << CfType::checkbox << json(R"("1")") << "yes";
        QTest::newRow("checkbox TRUE") << CfType::checkbox << json(R"("TRUE")") << "yes";
        QTest::newRow("checkbox true") << CfType::checkbox << json("true") << "yes";
        QTest::newRow("checkbox 0") << CfType::checkbox << json("0") << "no";
        // Text that is not one of the true words shows as "no".
        QTest::newRow("checkbox no") << CfType::checkbox << json(R"("no")") << "no";
        QTest::newRow("checkbox false") << CfType::checkbox << json("false") << "no";
        // A coordinate that cannot be found is shown as a question mark while the other is kept.
        QTest::newRow("gps latitude only") << CfType::gps << json(R"({"latitude":40.18})") << "40.18, ?";
        QTest::newRow("gps both") << CfType::gps << json(R"({"lat":40.1,"lng":44.5})") << "40.1, 44.5";
        // A null `lat` counts as absent, so `latitude` is used, and its text "40" is accepted; the
        // null `lng` has no second key, which leaves "?".
        QTest::newRow("gps null lat falls back")
            << CfType::gps << json(R"({"lat":null,"latitude":"40","lng":null})") << "40, ?";
        // Text is passed through as it stands: no blank is added after the comma.
        QTest::newRow("gps as text") << CfType::gps << json(R"("40.1,44.5")") << "40.1,44.5";
        QTest::newRow("multiselect list") << CfType::multiselect << json(R"(["a","b"])") << "a, b";
        // The comma text is split and joined again with ", ", so it looks the same as the list and
        // the JSON text.
        QTest::newRow("multiselect text") << CfType::multiselect << json(R"("a,b")") << "a, b";
        QTest::newRow("multiselect JSON text") << CfType::multiselect << json("\"[\\\"a\\\",\\\"b\\\"]\"") << "a, b";
        QTest::newRow("multiselect number") << CfType::multiselect << json("5") << "5";
        // Joining belongs to multiselect; any list under a plain select is shown as compact JSON.
        QTest::newRow("select list shown as JSON") << CfType::select << json(R"(["a"])") << "[\"a\"]";
    }
    void displayValue()
    {
        QFETCH(CfType, type);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(definitionOf(type).displayValue(value, QStringLiteral("yes"), QStringLiteral("no")), expected);
    }

    // When the caller gives no words, the Armenian ones for yes and no are used.
    void displayValueDefaultWords()
    {
        const CustomFieldDef checkbox = definitionOf(CfType::checkbox);
        QCOMPARE(checkbox.displayValue(QJsonValue(true)), QStringLiteral("Այո"));
        QCOMPARE(checkbox.displayValue(QJsonValue(false)), QStringLiteral("Ոչ"));
    }

    void readCustomFields_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("object") << json(R"({"vip":true,"1":"x"})") << object(R"({"vip":true,"1":"x"})");
        QTest::newRow("object text") << json("\"{\\\"vip\\\":true}\"") << object(R"({"vip":true})");
        // Parsing succeeds but gives a list, and only an object is accepted, whether it comes
        // directly or as text.
        QTest::newRow("list text") << json(R"("[1,2]")") << QJsonObject();
        QTest::newRow("not JSON") << json(R"("not json")") << QJsonObject();
        QTest::newRow("blank") << json(R"("   ")") << QJsonObject();
        QTest::newRow("number") << json("42") << QJsonObject();
        QTest::newRow("list") << json(R"([{"a":1}])") << QJsonObject();
        QTest::newRow("null") << json("null") << QJsonObject();
    }
    void readCustomFields()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonObject, expected);
        // The qualifier is needed: inside the class the bare name would find this test method, not
        // the function under test.
        QCOMPARE(orvo::readCustomFields(value), expected);
    }
};

QTEST_GUILESS_MAIN(CustomFieldTest)
#include "test_custom_field.moc"
