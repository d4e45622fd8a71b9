// The warehouse screens' rules without a server: the texts of a warehouse row, the body the form
// sends for each way of filling it, the choices it offers, and the row menu a user's rights give.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"

#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_form_state.h"
#include "screens/warehouse/warehouses_state.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;

// Makes the optional usable as a test-data column, which QtTest carries in a QVariant.
// formBody_data relies on it: an empty optional means a new warehouse, a filled one an edit.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

namespace {

// The flags are the reverse of those in newBody (default true, active false), so an edit that fell
// back to a new form's values would fail against storedBody.
const QJsonObject kStored{{"id", 7},           {"warehouse_name", "Main"}, {"warehouse_code", "MAIN"},
                          {"description", "d"}, {"location_id", 2},         {"manager_user_id", 5},
                          {"is_default", true}, {"is_active", false}};
const QList<QJsonObject> kLocations{{{"id", 1}, {"location_name", "Yerevan"}}, {{"id", 2}, {"location_name", "Gyumri"}}};
// One user for each step of the name fallback: first and last name, then the email when both are
// empty, then an empty text when the names are null and there is no email.
const QList<QJsonObject> kUsers{{{"id", 5}, {"first_name", "Davit"}, {"last_name", "Sargsyan"}, {"email", "d@x"}},
                                {{"id", 6}, {"first_name", ""}, {"last_name", ""}, {"email", "stock@x"}},
                                {{"id", 7}, {"first_name", QJsonValue()}, {"last_name", QJsonValue()}}};

// The location_id and manager_user_id keys are absent here, not null: a new warehouse without a
// choice must leave them out.
QJsonObject newBody(const QString& name)
{
    return {{"warehouse_name", name}, {"warehouse_code", ""}, {"description", ""}, {"is_default", false}, {"is_active", true}};
}

// What an untouched edit must send: the fields of kStored without its id.
QJsonObject storedBody()
{
    return {{"warehouse_name", "Main"}, {"warehouse_code", "MAIN"}, {"location_id", 2}, {"manager_user_id", 5},
            {"description", "d"},       {"is_default", true},       {"is_active", false}};
}

}  // namespace

class WarehouseRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function and each data row. The language is set because
    // rowTexts compares English words such as "SKUs" and "pcs".
    void init()
    {
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("with code") << QJsonObject{{"warehouse_name", "Main"}, {"warehouse_code", "MAIN"}, {"items_count", 3},
                                                  {"total_quantity", 40}}
                                   << "Main (MAIN)" << "3 SKUs · 40 pcs";
        // An empty code drops the parentheses, and the missing count keys read as zero.
        QTest::newRow("empty code") << QJsonObject{{"warehouse_name", "Shelf"}, {"warehouse_code", ""}} << "Shelf"
                                    << "0 SKUs · 0 pcs";
        QTest::newRow("numbers as text") << QJsonObject{{"warehouse_name", "N"}, {"items_count", "2"}, {"total_quantity", "12"}}
                                         << "N" << "2 SKUs · 12 pcs";
        // A fraction is kept as 7.5, while the whole total 40 in the first row shows no decimal
        // point.
        QTest::newRow("fractional total") << QJsonObject{{"warehouse_name", "N"}, {"items_count", 2}, {"total_quantity", 7.5}}
                                          << "N" << "2 SKUs · 7.5 pcs";
    }
    void rowTexts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, name);
        QFETCH(QString, quantity);
        QCOMPARE(warehouse::nameLine(row), name);
        QCOMPARE(warehouse::quantityText(row), quantity);
    }

    void objectsOf_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("count");
        // The 5 between the objects is dropped and the two objects keep their order.
        QTest::newRow("number among objects") << QJsonValue(QJsonArray{QJsonObject{{"id", 1}}, 5, QJsonObject{{"id", 2}}}) << 2;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
        // A lone object is not wrapped into a list of one; it counts as no rows.
        QTest::newRow("object, not a list") << QJsonValue(QJsonObject{{"id", 1}}) << 0;
        QTest::newRow("text") << QJsonValue("rows") << 0;
    }
    void objectsOf()
    {
        QFETCH(QJsonValue, data);
        QFETCH(int, count);
        const QList<QJsonObject> rows = warehouse::objectsOf(data);
        QCOMPARE(rows.size(), count);
        // The planted ids run 1, 2, so id i + 1 at index i proves that order is kept and nothing
        // blank slipped in.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].value("id").toInt(), i + 1);
    }

    void formBody_data()
    {
        QTest::addColumn<std::optional<QJsonObject>>("warehouse");
        QTest::addColumn<bool>("locationsLoaded");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("location");  // the entry chosen; -1 leaves the drop-down untouched
        QTest::addColumn<QJsonObject>("body");

        QTest::newRow("padded name trimmed, new, untouched")
            << std::optional<QJsonObject>() << true << " Main " << -1 << newBody("Main");
        // Entry 0 is "None", so entry 1 is the first of kLocations, whose id is 1.
        QJsonObject chosen = newBody("North");
        chosen.insert("location_id", 1);
        QTest::newRow("new with a location") << std::optional<QJsonObject>() << true << "North" << 1 << chosen;
        QTest::newRow("new with None leaves the key out") << std::optional<QJsonObject>() << true << "North" << 0
                                                          << newBody("North");
        QTest::newRow("edit untouched") << std::optional<QJsonObject>(kStored) << true << "Main" << -1 << storedBody();
        // An edit that picks "None" must send an explicit null in place of the stored 2, whereas a
        // new warehouse omits the key.
        QJsonObject cleared = storedBody();
        cleared.insert("location_id", QJsonValue::Null);
        QTest::newRow("edit None sends null") << std::optional<QJsonObject>(kStored) << true << "Main" << 0 << cleared;
        // With no locations loaded, id 2 matches no choice, yet the body must still carry it, or
        // saving would lose the warehouse's location.
        QTest::newRow("edit keeps stored id when locations failed")
            << std::optional<QJsonObject>(kStored) << false << "Main" << -1 << storedBody();
    }
    void formBody()
    {
        QFETCH(std::optional<QJsonObject>, warehouse);
        QFETCH(bool, locationsLoaded);
        QFETCH(int, location);
        QFETCH(QString, name);
        QFETCH(QJsonObject, body);
        WarehouseFormState state(warehouse, locationsLoaded ? kLocations : QList<QJsonObject>{}, kUsers);
        state.name = name;
        // At -1 nothing is chosen, so these rows check what the constructor alone took from the
        // warehouse.
        if (location >= 0)
            state.chooseLocation(location);
        // Comparing with a filled optional also fails when body() returns nothing.
        QCOMPARE(state.body(), std::optional<QJsonObject>(body));
    }

    void blankNameSendsNothing()
    {
        // The name is trimmed before it is checked, so three spaces count as empty and body()
        // returns no value.
        WarehouseFormState state(std::nullopt, kLocations, kUsers);
        state.name = "   ";
        QVERIFY(!state.body());
    }

    void choicesAndShownEntries()
    {
        WarehouseFormState state(kStored, kLocations, kUsers);
        // Indexes are shifted by one for "None": location id 2 is second in kLocations and gives
        // 2, manager id 5 is first in kUsers and gives 1.
        QCOMPARE(state.locationIndex(), 2);
        QCOMPARE(state.managerIndex(), 1);
        QStringList managers;
        for (const WarehouseChoice& c : state.managerChoices())
            managers << c.text;
        // Three texts for three users: managerChoices() does not contain the "None" entry that the
        // index counts.
        QCOMPARE(managers, (QStringList{"Davit Sargsyan", "stock@x", ""}));
        WarehouseFormState failed(kStored, {}, {});
        QCOMPARE(failed.locationIndex(), 0);  // shows "None" while the stored id is still sent
        QCOMPARE(failed.locationId(), std::optional<qint64>(2));
    }

    void menuEntries_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("seed");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("view only") << false << false << false << QStringList{};
        // Each right adds its own entry, so seeding is offered without the right to edit.
        QTest::newRow("items manage alone") << false << true << false << QStringList{"seed"};
        QTest::newRow("edit and delete") << true << false << true << QStringList{"edit", "delete"};
        QTest::newRow("all") << true << true << true << QStringList{"edit", "seed", "delete"};
    }
    void menuEntries()
    {
        QFETCH(bool, edit);
        QFETCH(bool, seed);
        QFETCH(bool, remove);
        QFETCH(QStringList, entries);
        // The braces fill the rights by position, edit, seed, remove; the entries come back in
        // that same order.
        QCOMPARE(WarehousesState::menuEntries({edit, seed, remove}), entries);
    }
};

QTEST_MAIN(WarehouseRulesTest)
#include "test_warehouse_rules.moc"
