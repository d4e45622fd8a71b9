// The stock screens' rules without a server: the journal's and the stock list's queries, a
// movement's change as shown, the low-stock rule, the reorder editor's and the manual movement's
// bodies (with the fields they refuse), and the reading of typed numbers.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "screens/warehouse/adjust_stock_state.h"
#include "screens/warehouse/reorder_form_state.h"
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_items_screen.h"
#include "screens/warehouse/warehouse_items_state.h"
#include "screens/warehouse/warehouse_movements_state.h"
#include "widgets/list/entity_list_view.h"

#include <QLabel>
#include <QtTest>

using namespace orvo;

// Lets a table column carry the expected request body through addColumn and QFETCH. In the tables
// below an empty optional stands for input from which the state builds no body at all.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

namespace {

using Query = QMap<QString, QString>;

// Warehouses come first, products second. The ids differ from the positions on purpose of the
// check: index 1 must come out as warehouse 9 and product 12, so a body that carried the index
// instead of the id would fail.
const AdjustmentChoices kChoices{{{{"id", 4}, {"warehouse_name", "Main"}}, {{"id", 9}, {"warehouse_name", "Gyumri"}}},
                                 {{{"id", 11}, {"product_name", "Tea"}}, {{"id", 12}, {"product_name", "Coffee"}}}};

}  // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. Queries and bodies are compared whole, so a key too many fails the same as a missing
// one. Most rules are reached through static functions fed with plain JSON; only the items page
// test builds a screen.
class StockRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and again before each data row, so the reset also
    // falls between the rows of one table.
    void init() { test::resetApp(); }

    void journalQuery()
    {
        WarehouseMovementsState state;
        // With no filter set only the paging keys go out; an unset filter must leave no key
        // behind, not an empty value.
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}}));
        state.setFrom(QDate(2024, 3, 5));
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}, {"from", "2024-03-05"}}));
        state.setTo(QDate(2024, 1, 2));  // nothing ties the two days
        state.setType(QStringLiteral("damage"));
        state.setWarehouseId(3);
        // The page comes from the argument and the filters from the state. The end day lies before
        // the start day here, and both are still sent exactly as set, neither swapped nor dropped.
        QCOMPARE(state.list()->queryFor(2), (Query{{"page", "2"}, {"limit", "25"}, {"from", "2024-03-05"},
                                                   {"to", "2024-01-02"}, {"type", "damage"}, {"warehouse_id", "3"}}));
        // A null value takes the filter's key out of the query again. The end day is left set to
        // show that clearing three filters does not touch the fourth.
        state.setFrom(std::nullopt);
        state.setType(std::nullopt);
        state.setWarehouseId(std::nullopt);
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}, {"to", "2024-01-02"}}));
        // Pins the number of types the journal can be filtered by. It is larger than the five that
        // adjustBody expects for a manual movement, so the two lists must not be merged.
        QCOMPARE(WarehouseMovementsState::journalTypes().size(), 7);
    }

    void dateKey_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("key");
        QTest::newRow("padded month and day") << QDate(2024, 3, 5) << "2024-03-05";
        QTest::newRow("last day of the range") << QDate(2100, 1, 1) << "2100-01-01";
        // Only month and day are padded to two digits. Qt::ISODate would write this day as
        // 0999-12-31, so replacing the formatting with it would change the key and fail this row.
        QTest::newRow("year not padded") << QDate(999, 12, 31) << "999-12-31";
    }
    void dateKey()
    {
        QFETCH(QDate, day);
        QFETCH(QString, key);
        QCOMPARE(WarehouseMovementsState::dateKey(day), key);
    }

    // The first five rows keep the span at 10 → 7 even where the change does not match it, such as
    // +30. That shows that text, colour and icon come from quantity_delta alone and the span from
    // the two stored quantities, with neither worked out from the other.
    void movementChange_data()
    {
        QTest::addColumn<QJsonValue>("delta");
        QTest::addColumn<QJsonValue>("before");
        QTest::addColumn<QJsonValue>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("span");
        const QJsonValue ten(10);
        // Text on purpose, next to a numeric ten: the span has to read a number and a number held
        // in a string alike.
        const QJsonValue seven("7");
        // Zero belongs to the non-negative side and gets the plus sign and the green. The arrow
        // runs against the sign: 30 goes with arrow_downward and -3 with arrow_upward, so
        // "correcting" it to follow the number breaks these rows.
        QTest::newRow("zero") << QJsonValue(0) << ten << seven << "+0" << "#22c55e" << "arrow_downward" << "10 → 7";
        QTest::newRow("positive") << QJsonValue(30) << ten << seven << "+30" << "#22c55e" << "arrow_downward" << "10 → 7";
        QTest::newRow("negative") << QJsonValue(-3) << ten << seven << "-3" << "#ef4444" << "arrow_upward" << "10 → 7";
        QTest::newRow("number as text") << QJsonValue("-7") << ten << seven << "-7" << "#ef4444" << "arrow_upward" << "10 → 7";
        // Undefined is the table's mark for a key that is not there; movementChange leaves
        // quantity_delta out for it, and the result must equal that of a zero change.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << ten << seven << "+0" << "#22c55e" << "arrow_downward"
                                << "10 → 7";
        // Fractions are stock too: half a unit out is a loss, not "+0".
        QTest::newRow("half out") << QJsonValue(-0.5) << QJsonValue(3) << QJsonValue(2.5) << "-0.5" << "#ef4444" << "arrow_upward"
                                  << "3 → 2.5";
        QTest::newRow("fraction in") << QJsonValue(2.25) << QJsonValue(0.75) << QJsonValue(3) << "+2.25" << "#22c55e"
                                     << "arrow_downward" << "0.75 → 3";
        QTest::newRow("fraction as text") << QJsonValue("-0.25") << QJsonValue("1.5") << QJsonValue("1.25") << "-0.25" << "#ef4444"
                                          << "arrow_upward" << "1.5 → 1.25";
    }
    void movementChange()
    {
        QFETCH(QJsonValue, delta);
        QFETCH(QJsonValue, before);
        QFETCH(QJsonValue, after);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QString, icon);
        QFETCH(QString, span);
        // The two quantities are always put in, while the change is added only when the row has
        // one. That way the absent case tests a truly missing key, not a null.
        QJsonObject movement{{"quantity_before", before}, {"quantity_after", after}};
        if (!delta.isUndefined())
            movement.insert("quantity_delta", delta);
        QCOMPARE(WarehouseMovementsState::changeText(movement), text);
        // QColor::name() gives lower-case #rrggbb, which is why the table spells its colours that
        // way.
        QCOMPARE(WarehouseMovementsState::changeColour(movement).name(), colour);
        QCOMPARE(WarehouseMovementsState::changeIcon(movement), icon);
        QCOMPARE(WarehouseMovementsState::beforeAfter(movement), span);
    }

    void movementSubtitle()
    {
        const QJsonObject full{{"movement_type", "issue"},      {"warehouse_name", "Main"},
                               {"reference_number", "SO-1"},    {"performed_at", "2025-03-01T10:00:00"},
                               {"performer_first_name", "Ani"}, {"performer_last_name", "Hakobyan"},
                               {"product_name", "Tea"},         {"variant_name", "Large"}};
        // The wording of the time is taken from performedAt, so the comparison below checks its
        // place and separators, not its format. The check for empty text makes sure the sample
        // time was readable in the first place.
        const QString at = WarehouseMovementsState::performedAt(full);
        QVERIFY(!at.isEmpty());
        // The type is shown by its label, not its key: issue becomes Issue, and receive becomes
        // Receipt further down.
        QCOMPARE(WarehouseMovementsState::subtitle(full), "Issue · Main · SO-1 · " + at + " · Ani Hakobyan");
        QCOMPARE(warehouse::productLine(full), QStringLiteral("Tea / Large"));
        // No time, no reference, no performer: only what is there.
        const QJsonObject bare{{"movement_type", "receive"}, {"warehouse_name", "Main"}, {"reference_number", ""},
                               {"performed_at", "not a time"}};
        QCOMPARE(WarehouseMovementsState::subtitle(bare), QStringLiteral("Receipt · Main"));
        // A movement without product and variant names still gets a visible dash, not an empty
        // line.
        QCOMPARE(warehouse::productLine(bare), QStringLiteral("—"));
    }

    void itemsQuery()
    {
        WarehouseItemsState state;
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}}));
        state.setWarehouseId(3);
        state.setLowStockOnly(true);
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}, {"warehouse_id", "3"}, {"low_stock", "1"}}));
        state.list()->setSearchTextNow(QStringLiteral("  tea "));
        state.setLowStockOnly(false);
        // Switching the low-stock filter off removes its key; it is not sent as "0". The search
        // text goes out trimmed, so "  tea " becomes "tea", and the warehouse chosen earlier
        // stays.
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}, {"warehouse_id", "3"}, {"search", "tea"}}));
    }

    // An item is low when the available quantity is at or below a readable reorder level, so 5
    // against 5 counts, or when the server's status is low_stock, which wins even at 6 against 5.
    // Without a level the status alone decides.
    void lowStock_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<bool>("low");
        QTest::addColumn<QString>("reorder");
        QTest::newRow("at the level") << QJsonObject{{"reorder_level", 5}, {"available_quantity", 5}} << true << "5";
        QTest::newRow("above the level, in stock")
            << QJsonObject{{"reorder_level", 5}, {"available_quantity", 6}, {"stock_status", "in_stock"}} << false << "5";
        QTest::newRow("above the level, server says low")
            << QJsonObject{{"reorder_level", 5}, {"available_quantity", 6}, {"stock_status", "low_stock"}} << true << "5";
        QTest::newRow("no level, low_stock") << QJsonObject{{"available_quantity", 6}, {"stock_status", "low_stock"}} << true << "—";
        // A missing level must not be read as 0: then 0 available would satisfy 0 <= 0 and the row
        // would turn low. The status out_of_stock does not count as low either.
        QTest::newRow("no level, out_of_stock")
            << QJsonObject{{"available_quantity", 0}, {"stock_status", "out_of_stock"}} << false << "—";
        QTest::newRow("level as text") << QJsonObject{{"reorder_level", "8"}, {"available_quantity", "3"}} << true << "8";
        // Guards against cutting quantities to whole numbers: 5.5 would become 5, meet the level
        // of 5 and wrongly count as low.
        QTest::newRow("half a unit above the level")
            << QJsonObject{{"reorder_level", 5}, {"available_quantity", 5.5}, {"stock_status", "in_stock"}} << false << "5";
        QTest::newRow("fractional level") << QJsonObject{{"reorder_level", 2.5}, {"available_quantity", 2.5}} << true << "2.5";
        // Text that is no number behaves like no level, in the rule and in the shown text. With 0
        // available, falling back to a level of 0 would give true here.
        QTest::newRow("level unreadable")
            << QJsonObject{{"reorder_level", "abc"}, {"available_quantity", 0}, {"stock_status", "in_stock"}} << false << "—";
    }
    void lowStock()
    {
        QFETCH(QJsonObject, item);
        QFETCH(bool, low);
        QFETCH(QString, reorder);
        QCOMPARE(WarehouseItemsState::isLow(item), low);
        // The colour has to follow isLow: amber when low, green otherwise, also for the
        // out_of_stock row.
        QCOMPARE(WarehouseItemsState::quantityColour(item).name(), low ? QStringLiteral("#f59e0b") : QStringLiteral("#22c55e"));
        QCOMPARE(WarehouseItemsState::reorderLevelText(item), reorder);
    }

    // The items page shows what the server holds, fractions included, in its cells and rows.
    void itemQuantitiesAsNumbers()
    {
        // The available quantity is given as text and the others as numbers, so the cells must
        // cope with both. SKU and warehouse name are left out, which leaves only the reserved part
        // for the subtitle checked at the end.
        const QJsonObject item{{"id", 1}, {"product_name", "Beans"}, {"quantity", 2.5}, {"reserved_quantity", 0.5},
                               {"available_quantity", "2"}, {"reorder_level", 1.5}};
        WarehouseItemsScreen screen;
        const EntityListViewOptions look = screen.findChild<EntityListView*>()->options();
        QStringList cells;
        // The columns are picked by position: 4 to 7 are quantity, reserved, available and reorder
        // level. A column inserted before them shifts this range. Only the quantity cell carries
        // the unit.
        for (int column = 4; column <= 7; ++column)
            cells << look.columns.at(column).cell(item).text;
        QCOMPARE(cells, (QStringList{"2.5 pcs", "0.5", "2", "1.5"}));
        QWidget host;
        QWidget* row = look.rowBuilder(item, &host);
        QStringList texts;
        // The row is never shown; its label texts are read straight from the widgets. The checks
        // look for a text anywhere in the row, so its layout may change, and print all texts found
        // when one is missing.
        for (const QLabel* label : row->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("2.5 pcs")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(i18n::tr(QStringLiteral("wh.available")) + QStringLiteral(" 2")), qPrintable(texts.join('|')));
        QCOMPARE(WarehouseItemsState::subtitle(item), i18n::tr(QStringLiteral("wh.reserved")) + QStringLiteral(" 0.5"));
    }

    void itemSubtitle()
    {
        // A reserve of 0 drops out with its label, as an empty bin does. The test for zero must
        // not cut to a whole number, since a reserve of 0.5 has to stay visible, as the items page
        // test expects.
        QCOMPARE(WarehouseItemsState::subtitle({{"product_sku", "ORV-1"}, {"warehouse_name", "Main"},
                                                {"reserved_quantity", 0}, {"bin_location", ""}}),
                 QStringLiteral("ORV-1 · Main"));
        QCOMPARE(WarehouseItemsState::subtitle({{"product_sku", "ORV-1"}, {"warehouse_name", "Main"},
                                                {"reserved_quantity", 2}, {"bin_location", "A-1"}}),
                 "ORV-1 · Main · " + i18n::tr(QStringLiteral("wh.reserved")) + " 2 · " +
                     i18n::tr(QStringLiteral("wh.binLocation")) + " A-1");
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // The kind travels as an int, so the enum needs no metatype of its own for the table.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        using K = warehouse::TypedNumber::Kind;
        QTest::newRow("empty") << "" << int(K::empty) << 0.0;
        QTest::newRow("spaces") << "   " << int(K::empty) << 0.0;
        QTest::newRow("whole") << " 10 " << int(K::number) << 10.0;
        QTest::newRow("negative fraction") << "-2.5" << int(K::number) << -2.5;
        // A decimal comma is refused outright. Reading it as 2 or 25 would send a quantity the
        // user did not type.
        QTest::newRow("decimal comma") << "2,5" << int(K::invalid) << 0.0;
        QTest::newRow("letters") << "abc" << int(K::invalid) << 0.0;
        QTest::newRow("infinity") << "inf" << int(K::invalid) << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(double, value);
        const warehouse::TypedNumber number = warehouse::readTypedNumber(text);
        QCOMPARE(int(number.kind), kind);
        // The value is 0 for empty and invalid input as well, so callers must look at kind before
        // using it; the number alone cannot tell a typed zero from a blank field.
        QCOMPARE(number.value, value);
    }

    void reorderBody_data()
    {
        QTest::addColumn<QStringList>("typed");  // level, quantity, bin, cost, notes
        QTest::addColumn<std::optional<QJsonObject>>("body");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("as prefilled") << QStringList{"5", "20", "A-1", "12.5", "n"}
                                      << std::optional<QJsonObject>({{"reorder_level", 5.0}, {"reorder_quantity", 20.0},
                                                                     {"bin_location", "A-1"}, {"cost_price", 12.5}, {"notes", "n"}})
                                      << QStringList{};
        // A cleared number is sent as null, not left out, and a field with only spaces counts as
        // cleared. The two text fields are trimmed.
        QTest::newRow("cleared and trimmed") << QStringList{"", " ", "  B-2 ", "", "  note  "}
                                             << std::optional<QJsonObject>({{"reorder_level", QJsonValue()},
                                                                            {"reorder_quantity", QJsonValue()},
                                                                            {"bin_location", "B-2"},
                                                                            {"cost_price", QJsonValue()},
                                                                            {"notes", "note"}})
                                             << QStringList{};
        // The sign is not checked at this point: -1 and -3 go out as typed. Empty texts go as "",
        // unlike empty numbers, which go as null.
        QTest::newRow("negative as typed") << QStringList{"-1", "0.25", "", "-3", ""}
                                           << std::optional<QJsonObject>({{"reorder_level", -1.0}, {"reorder_quantity", 0.25},
                                                                          {"bin_location", ""}, {"cost_price", -3.0}, {"notes", ""}})
                                           << QStringList{};
        // One unreadable field is enough to withhold the whole body. The refused names come in
        // field order, and the readable quantity "5" is not among them.
        QTest::newRow("unreadable refused") << QStringList{"abc", "5", "", "1,5", ""} << std::optional<QJsonObject>()
                                            << QStringList{"reorder_level", "cost_price"};
    }
    void reorderBody()
    {
        QFETCH(QStringList, typed);
        QFETCH(std::optional<QJsonObject>, body);
        QFETCH(QStringList, refused);
        ReorderFormState state({{"id", 3}, {"reorder_level", 5}, {"reorder_quantity", 20}, {"bin_location", "A-1"},
                                {"cost_price", 12.5}, {"notes", "n"}});
        // The prefilled texts are checked before they are overwritten below. The level 5 must
        // appear as "5", without a decimal part, and 12.5 with a point, so that it can be read
        // back.
        QCOMPARE((QStringList{state.reorderLevel, state.reorderQuantity, state.binLocation, state.costPrice, state.notes}),
                 (QStringList{"5", "20", "A-1", "12.5", "n"}));
        state.reorderLevel = typed[0];
        state.reorderQuantity = typed[1];
        state.binLocation = typed[2];
        state.costPrice = typed[3];
        state.notes = typed[4];
        QCOMPARE(state.body(), body);
        QCOMPARE(state.invalidFields(), refused);
        // A mismatch above has already left the function, so the state's body holds a value here.
        // Each number must be null or a real JSON number, never the typed text.
        if (body) {
            for (const char* key : {"reorder_level", "reorder_quantity", "cost_price"})
                QVERIFY(body->value(key).isNull() || state.body()->value(key).isDouble());
        }
    }

    void reorderPrefillOfAbsentValues()
    {
        // One value is an explicit null and the others are missing. Both must leave the field
        // empty, because a prefilled "0" would be sent back as a real level on save.
        ReorderFormState state({{"id", 3}, {"reorder_level", QJsonValue()}});
        QCOMPARE((QStringList{state.reorderLevel, state.reorderQuantity, state.binLocation, state.costPrice, state.notes}),
                 QStringList(5, QString()));
    }

    void adjustBody_data()
    {
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<std::optional<QJsonObject>>("body");
        QTest::addColumn<QStringList>("refused");
        const QString receive("receive");
        // The defaults alone make a valid body: positions 0 and 0 give ids 4 and 11. Blank cost
        // and notes are left out entirely, where the reorder editor sends null or "".
        QTest::newRow("untouched") << 0 << 0 << receive << "1" << "" << ""
                                   << std::optional<QJsonObject>({{"warehouse_id", 4}, {"product_id", 11},
                                                                  {"movement_type", "receive"}, {"quantity", 1.0}})
                                   << QStringList{};
        // Number fields are read with the surrounding spaces ignored, and the sign is sent as
        // typed: " -3 " becomes -3 whatever the movement type.
        QTest::newRow("negative, cost and notes")
            << 1 << 1 << "damage" << " -3 " << " 12.5 " << "  broken box "
            << std::optional<QJsonObject>({{"warehouse_id", 9}, {"product_id", 12}, {"movement_type", "damage"},
                                           {"quantity", -3.0}, {"cost_price", 12.5}, {"notes", "broken box"}})
            << QStringList{};
        QTest::newRow("fraction, blank cost") << 0 << 1 << "adjustment" << "2.5" << "   " << ""
                                              << std::optional<QJsonObject>({{"warehouse_id", 4}, {"product_id", 12},
                                                                             {"movement_type", "adjustment"}, {"quantity", 2.5}})
                                              << QStringList{};
        // Quantity is required here, so empty text is refused like unreadable text, while an empty
        // cost is merely left out.
        QTest::newRow("empty quantity") << 0 << 0 << receive << "" << "" << "" << std::optional<QJsonObject>()
                                        << QStringList{"quantity"};
        QTest::newRow("unreadable quantity and cost") << 0 << 0 << receive << "abc" << "1,5" << ""
                                                      << std::optional<QJsonObject>() << QStringList{"quantity", "cost_price"};
    }
    void adjustBody()
    {
        QFETCH(int, warehouse);
        QFETCH(int, product);
        QFETCH(QString, type);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QFETCH(QString, notes);
        QFETCH(std::optional<QJsonObject>, body);
        QFETCH(QStringList, refused);
        // A fresh state is built for each row and its defaults are checked before the row's values
        // replace them, so a changed default fails here and not only in the "untouched" row.
        AdjustStockState state(kChoices);
        QCOMPARE(state.type, QStringLiteral("receive"));
        QCOMPARE(state.quantity, QStringLiteral("1"));
        QCOMPARE(AdjustStockState::manualTypes(), (QStringList{"receive", "issue", "adjustment", "return", "damage"}));
        state.warehouseIndex = warehouse;
        state.productIndex = product;
        state.type = type;
        state.quantity = quantity;
        state.costPrice = cost;
        state.notes = notes;
        QCOMPARE(state.body(), body);
        QCOMPARE(state.invalidFields(), refused);
        if (body)
            QVERIFY(state.body()->value("quantity").isDouble());
    }

    // Whole quantities lose their decimal part and fractions keep all their digits: 3.0 gives "3"
    // and 0.125 gives "0.125". Rounding to two places would fail the third row.
    void quantityNumbers_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("fraction") << 2.5 << "2.5";
        QTest::newRow("small fraction") << 0.125 << "0.125";
        QTest::newRow("negative") << -4.0 << "-4";
    }
    void quantityNumbers()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QCOMPARE(warehouse::quantityNumber(quantity), text);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code has
// to be included after it, as the next line does.
QTEST_MAIN(StockRulesTest)
#include "test_stock_rules.moc"
