// The custom-field logic without widgets or server: the controller's start values, its check and
// what it sends; the editors' value rules; list-cell texts; the character filters; the kind names;
// and the request bodies of the two definition dialogs.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "screens/admin/custom_field_settings_dialog.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_field_cells.h"
#include "widgets/custom_fields/custom_field_kind_names.h"
#include "widgets/custom_fields/custom_fields_controller.h"
#include "widgets/custom_fields/custom_fields_inline_dialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

// Lets CfType be used as a data column with addColumn and QFETCH. The macro has to stand at global
// scope, which is why it is outside the unnamed namespace below.
Q_DECLARE_METATYPE(CfType)

namespace {

// The text is wrapped in brackets and the first element is taken out again, so a list such as
// ["x", 2] and a lone value take the same path. Text that can't be parsed gives an undefined
// value, not an error.
QJsonValue json(const char* text)
{
    // A bare scalar or a container, written as JSON.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Malformed text gives an empty object without any warning, so a slip in a literal shows up only
// as a failed comparison.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Builds a definition with just the properties the controller reads here. The label is "Label "
// plus the name, which is why the validation rows expect "Label a" and "Label b". Leaving out the
// default value means the field has none.
CustomFieldDef def(const char* name, CfType type, bool required = false, std::optional<QString> defaultValue = std::nullopt)
{
    CustomFieldDef d;
    d.fieldName = QString::fromLatin1(name);
    d.fieldLabel = QStringLiteral("Label ") + d.fieldName;
    d.fieldType = type;
    d.isRequired = required;
    d.defaultValue = std::move(defaultValue);
    return d;
}

}  // namespace

// Mostly table-driven: a function ending in _data lists the cases, and its namesake runs once for
// each row. The values go straight into the controller, the free functions and the two dialog
// entry types, so no window is built and no request is sent.
class CustomFieldsLogicTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so no row depends on what an earlier one left in the
    // application.
    void init() { test::resetApp(); }

    // ----- controller ----------------------------------------------------------------------

    void startValues_data()
    {
        QTest::addColumn<QJsonObject>("record");
        // Says whether the controller keeps a value under the key at all. Where it is false, the
        // expected column is not used.
        QTest::addColumn<bool>("held");
        QTest::addColumn<QJsonValue>("expected");
        // Only a key that is absent from the record brings in the default.
        QTest::newRow("missing key takes the default") << QJsonObject() << true << QJsonValue(QStringLiteral("dflt"));
        // An empty text or a null in the record is an answer the user gave, so the default must
        // not replace it. The controller then holds no value for the field.
        QTest::newRow("empty text stays empty") << object(R"({"f": ""})") << false << QJsonValue();
        QTest::newRow("null stays empty") << object(R"({"f": null})") << false << QJsonValue();
        QTest::newRow("record value wins") << object(R"({"f": "mine"})") << true << QJsonValue(QStringLiteral("mine"));
        // Unlike empty text, an empty list is held as a value, and so is false in the next row.
        QTest::newRow("empty list is kept") << object(R"({"f": []})") << true << QJsonValue(QJsonArray());
        QTest::newRow("false is kept") << object(R"({"f": false})") << true << QJsonValue(false);
    }

    // Runs one text field "f" with the default "dflt" against each record.
    void startValues()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, held);
        QFETCH(QJsonValue, expected);
        const CustomFieldsController controller({def("f", CfType::text, false, QStringLiteral("dflt"))}, record);
        QCOMPARE(controller.values().contains(QStringLiteral("f")), held);
        // A field without a value reads as undefined, which differs from a stored null.
        QCOMPARE(controller.value(QStringLiteral("f")), held ? expected : QJsonValue(QJsonValue::Undefined));
    }

    void validate_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("expected");  // "" for none
        // Fields "a" and "b" are required. When both lack a value, the one defined first is
        // reported.
        QTest::newRow("both missing: first in order") << QJsonObject() << "Label a";
        // Text made up of blanks is as good as missing, although "b" is filled.
        QTest::newRow("first blank text") << object(R"({"a": "   ", "b": "x"})") << "Label a";
        QTest::newRow("first empty list, second missing") << object(R"({"a": [], "b": 1})") << "Label a";
        // Being filled is not the same as being true: an unticked box and the number 0 both
        // satisfy a required field.
        QTest::newRow("false and 0 count as filled") << object(R"({"a": false, "b": 0})") << "";
        // The object itself is the value, so null coordinates inside it do not make the field
        // missing.
        QTest::newRow("gps without coordinates counts as filled") << object(R"({"a": {"lat": null, "lng": null}, "b": "x"})") << "";
        QTest::newRow("only the second missing") << object(R"({"a": "x"})") << "Label b";
    }

    // Checks which label, if any, is reported as missing.
    void validate()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, expected);
        // "opt" is not required and stands between the other two, so a check that ignored the flag
        // would report it in the row where just "b" is missing.
        const CustomFieldsController controller({def("a", CfType::text, true), def("opt", CfType::text), def("b", CfType::number, true)}, record);
        // The absence of a missing field is turned into empty text, so that one string column
        // covers both outcomes.
        QCOMPARE(controller.validate().value_or(QString()), expected);
    }

    // A field the user cleared stays in the collected values as empty text, so the server learns
    // of the change. The check still counts it as missing.
    void clearedRequiredTextIsSentEmptyAndMissing()
    {
        CustomFieldsController controller({def("a", CfType::text, true)}, object(R"({"a": "x"})"));
        QVERIFY(!controller.validate());
        controller.setValue(QStringLiteral("a"), QString());
        QCOMPARE(controller.collect().value(QStringLiteral("a")), QJsonValue(QString()));
        QCOMPARE(controller.validate(), std::optional<QString>(QStringLiteral("Label a")));
    }

    // Saving sends back the whole record, not just the fields on the form. Keys without a
    // definition here, such as "inactive_field" and "deleted", would otherwise be lost on each
    // save.
    void collectKeepsWhatTheFormDoesNotShowAndIsACopy()
    {
        const QJsonObject record = object(R"({"shown": "old", "inactive_field": 7, "deleted": {"x": 1}, "blank": ""})");
        CustomFieldsController controller({def("shown", CfType::text), def("blank", CfType::text)}, record);
        controller.setValue(QStringLiteral("shown"), QStringLiteral("new"));
        QJsonObject collected = controller.collect();
        // "blank" comes back as empty text although an empty start value is not held by the
        // controller, so it has to be taken from the record.
        QCOMPARE(collected, object(R"({"shown": "new", "inactive_field": 7, "deleted": {"x": 1}, "blank": ""})"));
        // A change made after collecting must not reach the object that was handed out earlier.
        controller.setValue(QStringLiteral("shown"), QStringLiteral("later"));
        QCOMPARE(collected.value(QStringLiteral("shown")), QJsonValue(QStringLiteral("new")));

        // Definitions that failed to load: the record's values go back unchanged.
        const CustomFieldsController none({}, record);
        // Without definitions nothing is laid over the record, so a save in that state can't wipe
        // values.
        QCOMPARE(none.collect(), record);
    }

    // ----- editor value rules --------------------------------------------------------------

    void checkboxTicked_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("true") << QJsonValue(true) << true;
        // The number 1 and the texts "1" and "true" count as ticked beside a real true.
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("'1'") << QJsonValue(QStringLiteral("1")) << true;
        QTest::newRow("'true'") << QJsonValue(QStringLiteral("true")) << true;
        // The editor compares the text exactly. The list cell is more lenient and shows a tick for
        // the same "TRUE".
        QTest::newRow("'TRUE' is not") << QJsonValue(QStringLiteral("TRUE")) << false;
        // A number has to be 1; being non-zero is not enough.
        QTest::newRow("2 is not") << QJsonValue(2) << false;
        QTest::newRow("null") << QJsonValue() << false;
    }

    void checkboxTicked()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, ticked);
        QCOMPARE(cfCheckboxTicked(value), ticked);
    }

    // The chosen options keep the order in which they were ticked, not the order of the
    // definition.
    void multiSelectKeepsOrder()
    {
        // Stored text is split at the commas and the blanks around each part are removed.
        QCOMPARE(cfChosenOptions(QJsonValue(QStringLiteral("a, b"))), (QStringList{"a", "b"}));
        // List elements that are not text are turned into it, so the number 2 becomes "2".
        QCOMPARE(cfChosenOptions(json(R"(["x", 2])")), (QStringList{"x", "2"}));
        QStringList chosen = cfToggleOption(cfChosenOptions(QJsonValue(QStringLiteral("a, b"))), QStringLiteral("c"), true);
        QCOMPARE(chosen, (QStringList{"a", "b", "c"}));
        chosen = cfToggleOption(chosen, QStringLiteral("a"), false);
        QCOMPARE(chosen, (QStringList{"b", "c"}));
        // An option that is removed and ticked again goes to the end, not back to its old place.
        QCOMPARE(cfToggleOption(chosen, QStringLiteral("a"), true), (QStringList{"b", "c", "a"}));
    }

    // Lists the shapes a stored position can have, and the two texts the editor shows for each.
    void gps_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lng");
        QTest::newRow("text with comma") << QJsonValue(QStringLiteral("40.18, 44.51")) << "40.18" << "44.51";
        // A number and a numeric text are both read. A whole number is shown with one decimal, so
        // 40 becomes "40.0".
        QTest::newRow("object") << json(R"({"lat": 40, "lng": "44.5"})") << "40.0" << "44.5";
        QTest::newRow("long names") << json(R"({"latitude": 1.5, "longitude": 2})") << "1.5" << "2.0";
        // The two halves are read independently: "north" gives no latitude, yet 44 is kept as the
        // longitude.
        QTest::newRow("unreadable part") << QJsonValue(QStringLiteral("north, 44")) << "" << "44.0";
        // A single number can't be split into two coordinates, so neither is set.
        QTest::newRow("plain number") << QJsonValue(40) << "" << "";
    }

    void gps()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, lat);
        QFETCH(QString, lng);
        const CfGps gps = cfGpsOf(value);
        // A coordinate that is absent is shown as empty text.
        QCOMPARE(cfGpsText(gps.lat), lat);
        QCOMPARE(cfGpsText(gps.lng), lng);
    }

    // Clearing one coordinate must leave the other alone.
    void gpsValueKeepsNullForACleared()
    {
        CfGps gps = cfGpsOf(QJsonValue(QStringLiteral("40.18, 44.51")));
        gps.lat = cfGpsCoordinate(QString());
        // The cleared half stays in the object as null instead of dropping its key, so both keys
        // are sent.
        QCOMPARE(cfGpsValue(gps), object(R"({"lat": null, "lng": 44.51})"));
        // Text that is no number gives no coordinate rather than 0, which would be a real place.
        QCOMPARE(cfGpsCoordinate(QStringLiteral("abc")), std::nullopt);
    }

    // Covers the text a picked date and time is stored as, the range of days on offer and where
    // the picker opens.
    void pickedValue()
    {
        const QDate day(2026, 3, 5);
        // The picker works in whole minutes, so the 33 seconds are stored as 00.
        QCOMPARE(cfPickedValue(day, QTime(9, 7, 33), true), QStringLiteral("2026-03-05 09:07:00"));
        // A date and time field for which no time was picked is stored as midnight.
        QCOMPARE(cfPickedValue(day, std::nullopt, true), QStringLiteral("2026-03-05 00:00:00"));
        // With the last argument false the time is left out, even though one is passed.
        QCOMPARE(cfPickedValue(day, QTime(9, 7), false), QStringLiteral("2026-03-05"));
        // The range starts on 1 January ten years back: 2026 gives 2016, whatever the month and
        // day.
        QCOMPARE(cfFirstPickableDay(QDate(2026, 7, 9)), QDate(2016, 1, 1));
        // The last day is a 1 January as well, so the remainder of 2036 lies outside the range.
        QCOMPARE(cfLastPickableDay(QDate(2026, 7, 9)), QDate(2036, 1, 1));
        // A fixed moment is passed in place of the clock, so the fallback below has a known
        // result.
        const QDateTime now(QDate(2026, 1, 2), QTime(3, 4));
        QCOMPARE(cfPickerStart(QJsonValue(QStringLiteral("2024-05-01 14:30:00")), now), QDateTime(QDate(2024, 5, 1), QTime(14, 30)));
        // A stored value that can't be read as a date opens the picker at the current moment.
        QCOMPARE(cfPickerStart(QJsonValue(QStringLiteral("soon")), now), now);
    }

    // ----- list cells ----------------------------------------------------------------------

    void listCell_data()
    {
        // The kind is part of each row because the same stored value reads differently from kind
        // to kind.
        QTest::addColumn<CfType>("type");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        // Null and empty text are both shown as a dash.
        QTest::newRow("null") << CfType::text << QJsonValue() << "-";
        QTest::newRow("empty text") << CfType::select << QJsonValue(QString()) << "-";
        // A lone blank is not empty, and for a text field it is shown as it is. The date row
        // further down has its blanks trimmed.
        QTest::newRow("blank is kept") << CfType::text << QJsonValue(QStringLiteral(" ")) << " ";
        QTest::newRow("checkbox TRUE") << CfType::checkbox << QJsonValue(QStringLiteral("TRUE")) << "✓";
        QTest::newRow("checkbox false") << CfType::checkbox << QJsonValue(false) << "✗";
        QTest::newRow("date") << CfType::date << QJsonValue(QStringLiteral("2024-05-01")) << "01/05/2024";
        // The kind decides on the format: a date field drops a stored time, while a date and time
        // field shows it to the minute.
        QTest::newRow("date ignores a time") << CfType::date << QJsonValue(QStringLiteral("2024-05-01 14:30:00")) << "01/05/2024";
        QTest::newRow("datetime") << CfType::datetime << QJsonValue(QStringLiteral("2024-05-01 14:30:00")) << "01/05/2024 14:30";
        // The hour is shown as stored. Converting to local time would make the result depend on
        // the machine's time zone.
        QTest::newRow("datetime zoned, no conversion") << CfType::datetime << QJsonValue(QStringLiteral("2024-05-01T10:00:00Z"))
                                                       << "01/05/2024 10:00";
        // No time was stored, so none is shown; a midnight of 00:00 would be made up.
        QTest::newRow("datetime of a day") << CfType::datetime << QJsonValue(QStringLiteral("2024-05-01")) << "01/05/2024";
        // A date is picked out of the surrounding words, which are then dropped.
        QTest::newRow("date found inside text") << CfType::date << QJsonValue(QStringLiteral("due 2024-12-31!")) << "31/12/2024";
        QTest::newRow("compact ISO parsed") << CfType::datetime << QJsonValue(QStringLiteral("20240501T0930")) << "01/05/2024 09:30";
        // Where no date can be found, the text itself is shown without the blanks around it.
        QTest::newRow("not a date stays") << CfType::date << QJsonValue(QStringLiteral(" someday ")) << "someday";
        QTest::newRow("multiselect list") << CfType::multiselect << json(R"(["a", "b"])") << "a, b";
        // Stored text is split and joined again, so "a,b" gets the same spacing as a real list.
        QTest::newRow("multiselect text") << CfType::multiselect << QJsonValue(QStringLiteral("a,b")) << "a, b";
        QTest::newRow("gps object") << CfType::gps << json(R"({"lat": 40.1, "lng": 44.5})") << "40.1, 44.5";
        QTest::newRow("select") << CfType::select << QJsonValue(QStringLiteral("Gold")) << "Gold";
        // A whole number gets no decimal here, unlike the coordinates in the position editor.
        QTest::newRow("number as number") << CfType::number << QJsonValue(12) << "12";
    }

    void listCell()
    {
        QFETCH(CfType, type);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        // The definition supplies the kind; the name "f" has no bearing on the result.
        QCOMPARE(cfListCellValue(def("f", type), value), expected);
    }

    // ----- character filters ---------------------------------------------------------------

    void filters_data()
    {
        QTest::addColumn<int>("which");  // 0 signed digits, 1 signed decimal, 2 field key
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The filters drop characters but do not check that the rest is a number, so "12-3" passes
        // with its minus in the middle.
        QTest::newRow("number drops letters") << 0 << "12a-3" << "12-3";
        QTest::newRow("number drops the point") << 0 << "1.5" << "15";
        // The comma and the "e" are dropped and what remains closes up, so "-1,5.2e3" turns into
        // "-15.23".
        QTest::newRow("decimal keeps . and -") << 1 << "-1,5.2e3" << "-15.23";
        QTest::newRow("key lower-cased and stripped") << 2 << "Birth Date!" << "birthdate";
        QTest::newRow("key unchanged") << 2 << "birth_date_2" << "birth_date_2";
        // Letters outside the Latin alphabet are dropped, not transliterated, leaving "_x" of the
        // whole word.
        QTest::newRow("key drops other scripts") << 2 << "ԾնունդДата_x" << "_x";
    }

    void filters()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The order has to match the numbers in the "which" column.
        const InputFormatterValidator::Formatter formatters[] = {&signedDigitsFormatter, &signedDecimalFormatter, &fieldKeyFormatter};
        InputFormatterValidator validator(formatters[which]);
        QString text = typed;
        // The cursor starts behind the last character, as it does after typing.
        int pos = int(text.size());
        // The validator rewrites both arguments in place, which is how the filtered text gets back
        // to the input field.
        validator.validate(text, pos);
        QCOMPARE(text, kept);
        // The cursor has to move with the shortened text: for "12a-3" it goes from 5 to 4. A
        // position left at 5 would lie beyond the end.
        QCOMPARE(pos, int(kept.size()));
    }

    // ----- kind names ----------------------------------------------------------------------

    void kindNames()
    {
        // These are the kinds the inline dialog offers. "color" and "file" are not among them, yet
        // both have display names below.
        QCOMPARE(cfInlineKinds().size(), 13);
        QVERIFY(!cfInlineKinds().contains(QStringLiteral("color")));
        // The badge is the short form of a kind's name; cfKindName gives the longer one.
        QCOMPARE(cfKindBadge(QStringLiteral("ru"), QStringLiteral("textarea")), QStringLiteral("Многостр."));
        QCOMPARE(cfKindName(QStringLiteral("hy"), QStringLiteral("select")), QStringLiteral("Ընտրացանկ (մեկ)"));
        // For "de" the English text is returned.
        QCOMPARE(cfKindName(QStringLiteral("de"), QStringLiteral("gps")), QStringLiteral("GPS coords"));
        QVERIFY(!cfInlineKinds().contains(QStringLiteral("file")));
        // kinds the inline editor cannot make still read in the page's language
        QCOMPARE(cfKindBadge(QStringLiteral("ru"), QStringLiteral("color")), QStringLiteral("Цвет"));
        QCOMPARE(cfKindName(QStringLiteral("hy"), QStringLiteral("file")), QStringLiteral("Ֆայլ"));
        // A kind without any display name is shown by its raw key instead of as an empty badge.
        QCOMPARE(cfKindBadge(QStringLiteral("en"), QStringLiteral("signature")), QStringLiteral("signature"));
        // a yes/no field says so in the page's language
        QCOMPARE(cfKindBadge(QStringLiteral("ru"), QStringLiteral("checkbox")), QStringLiteral("Да/Нет"));
        QCOMPARE(cfKindName(QStringLiteral("hy"), QStringLiteral("checkbox")), QStringLiteral("Նշանակ (այո/ոչ)"));
    }

    // ----- the settings page's dialog ------------------------------------------------------

    void settingsEntryStart()
    {
        // No definition means the dialog is adding one, so the entry is marked as new and gets the
        // start values checked below.
        const CfSettingsEntry fresh = CfSettingsEntry::fromDefinition(std::nullopt);
        QVERIFY(fresh.isNew && fresh.searchable && !fresh.required && !fresh.unique && !fresh.showInList && !fresh.readonly);
        QCOMPARE(fresh.type, QStringLiteral("text"));
        // The sort order is held as text, as typed, and becomes a number only in the request.
        QCOMPARE(fresh.sort, QStringLiteral("0"));
        // A definition without "is_active" reads as active here, as everywhere else.
        const CfSettingsEntry edited = CfSettingsEntry::fromDefinition(
            object(R"({"id": 4, "field_label": "Tier", "field_name": "tier", "field_type": "select", "options": "A, B", "sort_order": "7"})"));
        QVERIFY(!edited.isNew);
        QVERIFY(edited.active);
        // Options stored as one text are taken over as they are; splitting them is left to the
        // request.
        QCOMPARE(edited.options, QStringLiteral("A, B"));
        // A sort order that the server sends as text is accepted as well.
        QCOMPARE(edited.sort, QStringLiteral("7"));
    }

    // Each row is what the user entered plus the exact body expected, so a key that is added or
    // lost fails the comparison.
    void settingsRequest_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("expected");  // JSON, or "" for none
        // A label made up of blanks counts as empty, and no request is built at all.
        QTest::newRow("blank label: nothing") << true << " " << "k" << "text" << "" << "1" << "";
        // The key is needed only for a new definition; the edit row below passes with an empty
        // one.
        QTest::newRow("new without key: nothing") << true << "L" << "  " << "text" << "" << "1" << "";
        // The label is trimmed, but the key keeps its capitals and its space, unlike in the inline
        // dialog, whose input field filters it. The options split at the commas lose their blanks
        // and the empty part, and "x1" is no number, so the sort order becomes 0.
        QTest::newRow("new keeps the key as typed")
            << true << " Birth " << "Birth Date" << "select" << "A, B,,C " << "x1"
            << R"({"field_label":"Birth","field_name":"Birth Date","field_type":"select","options":["A","B","C"],
                  "default_value":"","placeholder":"","is_required":false,"is_unique":false,"is_searchable":true,
                  "show_in_list":false,"is_readonly":false,"sort_order":0})";
        // Key and kind are left out of an update, and so are the options here, where the kind is
        // text. The activity flag is sent only in this case, and " 12 " is trimmed to 12.
        QTest::newRow("edit sends activity, not key or kind")
            << false << "Tier" << "" << "text" << "A" << " 12 "
            << R"({"field_label":"Tier","default_value":"","placeholder":"","is_required":false,"is_unique":false,
                  "is_searchable":true,"show_in_list":false,"is_readonly":false,"sort_order":12,"is_active":true})";
    }

    void settingsRequest()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(QString, sort);
        QFETCH(QString, expected);
        // Properties that are not set below keep the defaults of the type, which is where the true
        // values of "is_searchable" and "is_active" in the expected bodies come from.
        CfSettingsEntry e;
        e.isNew = isNew;
        e.label = label;
        e.name = name;
        e.type = type;
        e.options = options;
        e.sort = sort;
        const std::optional<QJsonObject> body = e.request();
        // Empty text stands for no request. It is tested apart, because parsing it would give an
        // empty object, which is not the same as none.
        if (expected.isEmpty())
            QCOMPARE(body, std::nullopt);
        else
            QCOMPARE(body, std::optional<QJsonObject>(object(expected.toUtf8().constData())));
    }

    // ----- the inline section's dialog -----------------------------------------------------

    void inlineEntry()
    {
        const CfInlineEntry fresh = CfInlineEntry::fromDefinition(std::nullopt);
        QVERIFY(fresh.searchable && !fresh.required && !fresh.showInList && !fresh.readonly);
        QCOMPARE(fresh.type, QStringLiteral("text"));
        QCOMPARE(fresh.sort, QStringLiteral("0"));
        // A stored list is joined with line breaks, since this dialog edits one option on each
        // line.
        QCOMPARE(CfInlineEntry::fromDefinition(object(R"({"field_type": "select", "options": ["a", "b"]})")).options, QStringLiteral("a\nb"));
        // A kind this dialog doesn't offer is kept in the entry, so that saving can send it back.
        QCOMPARE(CfInlineEntry::fromDefinition(object(R"({"field_type": "color"})")).type, QStringLiteral("color"));
    }

    // Covers both the refusals and the bodies; the expected column holds either a text key or
    // JSON.
    void inlineRequest_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("expected");  // JSON body, or the snack text's key
        // The label is blank while the key is filled, so the message has to name the label.
        QTest::newRow("no label") << true << " " << "k" << "text" << "" << "cf.fieldLabel";
        QTest::newRow("no key") << true << "L" << "" << "text" << "" << "cfx.key";
        // Each line is trimmed and empty lines are dropped, giving S, M and L. A blank placeholder
        // and default value are sent as null here, where the settings page's dialog sends empty
        // text.
        QTest::newRow("new select, blank line dropped")
            << true << " Size " << "size" << "select" << "S\n\n M \nL"
            << R"({"field_label":"Size","field_name":"size","field_type":"select","placeholder":null,"default_value":null,
                  "options":["S","M","L"],"is_required":false,"show_in_list":false,"is_searchable":true,"is_readonly":false,
                  "sort_order":0})";
        // The entry still carries two options, but the kind is text now, so null is sent in their
        // place. Unlike the settings page's dialog, this one sends the kind on an edit and leaves
        // out the activity flag.
        QTest::newRow("edit of text: kind sent, key not, options null")
            << false << "Size" << "size" << "text" << "S\nM"
            << R"({"field_label":"Size","field_type":"text","placeholder":null,"default_value":null,"options":null,
                  "is_required":false,"show_in_list":false,"is_searchable":true,"is_readonly":false,"sort_order":0})";
    }

    void inlineRequest()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(QString, expected);
        CfInlineEntry e;
        e.isNew = isNew;
        e.label = label;
        e.name = name;
        e.type = type;
        e.options = options;
        // An empty sort order is sent as 0, as the expected bodies show.
        e.sort = QString();
        // A JSON body starts with a brace and a text key doesn't, which tells the two sorts of row
        // apart.
        if (!expected.startsWith(QLatin1Char('{'))) {
            // missing() returns the finished snack bar text: the translated field name, a colon
            // and the word for required.
            QCOMPARE(e.missing(), std::optional<QString>(i18n::tr(expected) + QStringLiteral(": ") + i18n::tr(QStringLiteral("common.required"))));
            return;
        }
        // The check comes first, as it does in the dialog, where a missing entry keeps the request
        // from being sent.
        QCOMPARE(e.missing(), std::nullopt);
        QCOMPARE(e.request(), object(expected.toUtf8().constData()));
    }
};

// As the class is defined in this source file, its moc output is included right below and has to
// stay there.
QTEST_MAIN(CustomFieldsLogicTest)
#include "test_custom_fields_logic.moc"
