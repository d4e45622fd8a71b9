// The stock screens against the stand-in: every product offered across pages of 200, the journal's
// filters as sent, the reorder editor and the manual movement sending from inside their dialogs
// (an unreadable number or a refusal keeps the dialog with what was typed; a close while the
// movement is sent is refused, and it is sent once), "No data" without choices, and the buttons a
// user's rights show.

#include "app_fixture.h"
#include "stock_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "screens/warehouse/adjust_stock_state.h"
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_items_screen.h"
#include "screens/warehouse/warehouse_items_state.h"
#include "screens/warehouse/warehouse_movements_screen.h"
#include "screens/warehouse/warehouse_movements_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Drives the stock item and movement screens as real widgets, then checks both what they show and
// what reached the server's request log. One server process serves the whole run, and the sign-in
// is renewed before each test, so a test builds only its own window and screen. Answers and delays
// are planted before the action that should meet them. Replies arrive through the event loop, so
// checks that depend on one wait with QTRY macros or runTask.
const QString kProducts = QStringLiteral("/api/v1/products");
const QString kWarehouses = QStringLiteral("/api/v1/warehouse/warehouses");
const QString kItems = QStringLiteral("/api/v1/warehouse/items");
const QString kMovements = QStringLiteral("/api/v1/warehouse/movements");

// Query values come back as strings, so expected numbers are written as text, such as "200". A
// request without a query gives an empty object.
QJsonObject queryOf(const QJsonObject& request) { return request.value("query").toObject(); }

// Replaces a field's text with key events, because QLineEdit emits textEdited for typing but not
// for setText. Typing an empty string would send no key and leave the old text in place, hence the
// Delete on the selection.
void retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

}  // namespace

class StockTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
private Q_SLOTS:
    // Qt Test runs this once before the tests; if it fails, none of them run.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each test function and again before each row of a data-driven one.
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void productChoicesLoadEveryPage()
    {
        const QList<QJsonObject> products = test::runTask(warehouse::loadProductChoices());
        QVERIFY(products.size() > 200);
        // The last id equals the count only if the ids run from 1 without a gap, so a lost or
        // repeated page would show here. With 250 products, the last id must be 250.
        QCOMPARE(products.last().value("id").toInteger(), products.size());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kProducts);
        // Two requests for more than 200 products also show that the loader stops after the last
        // page.
        QCOMPARE(sent.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(queryOf(sent[i]), (QJsonObject{{"page", QString::number(i + 1)}, {"limit", "200"}}));
        // A failed first page offers nothing; a failed later page keeps the pages before it.
        test::plantAnswer(m_server, kProducts, {{"success", false}, {"error", "Down"}}, 503);
        QVERIFY(test::runTask(warehouse::loadProductChoices()).isEmpty());
        // Planted answers for one path are used up in the order they were planted. This one claims
        // three pages, which makes the loader go on to page 2, where the 503 below meets it. The
        // bare 5 among the data is not an object and must be dropped: two entries come in and one
        // product comes out.
        test::plantAnswer(m_server, kProducts,
                          {{"success", true},
                           {"data", QJsonArray{QJsonObject{{"id", 1}, {"product_name", "Tea"}}, 5}},
                           {"pagination", QJsonObject{{"page", 1}, {"pages", 3}}}});
        test::plantAnswer(m_server, kProducts, {{"success", false}, {"error", "Down"}}, 503);
        const QList<QJsonObject> partial = test::runTask(warehouse::loadProductChoices());
        QCOMPARE(partial.size(), 1);
        QCOMPARE(partial.first().value("product_name").toString(), QStringLiteral("Tea"));
    }

    void journalSendsItsFilters()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseMovementsScreen>(window.get());
        // The log is not cleared in this test, so the counts add up: one request for the first
        // load, two after the date is set, three after it is cleared.
        QTRY_COMPARE(test::requestsTo(m_server, kMovements).size(), 1);
        QCOMPARE(queryOf(test::requestsTo(m_server, kMovements).first()), (QJsonObject{{"page", "1"}, {"limit", "25"}}));
        auto* warehouses = screen->findChild<QComboBox*>("warehouseFilter");
        // Entry 0 stands for all warehouses, so a count above 1 means that the loaded ones have
        // arrived.
        QTRY_VERIFY(warehouses->count() > 1);
        QCOMPARE(warehouses->itemText(0), i18n::tr(QStringLiteral("wh.allWarehouses")));
        // Sets the date on the state directly, without the date picker; the reload, the button's
        // text and the clear button must all follow from the state.
        screen->state()->setFrom(QDate(2025, 3, 1));
        QTRY_COMPARE(test::requestsTo(m_server, kMovements).size(), 2);
        QCOMPARE(queryOf(test::requestsTo(m_server, kMovements).last()).value("from").toString(), QStringLiteral("2025-03-01"));
        QCOMPARE(screen->findChild<QPushButton*>("dateFrom")->text(), QStringLiteral("2025-03-01"));
        auto* clear = screen->findChild<QToolButton*>("clearFrom");
        QVERIFY(clear->isVisible());
        // A request is in the log before its answer has been applied, so the old rows could still
        // be there until loading ends.
        QTRY_VERIFY(!screen->state()->list()->loading());
        for (const QJsonObject& row : screen->state()->list()->rows())
            QVERIFY(row.value("performed_at").toString() >= QStringLiteral("2025-03-01"));
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_COMPARE(test::requestsTo(m_server, kMovements).size(), 3);
        // A cleared date has to leave the query altogether, not go out as an empty value.
        QVERIFY(!queryOf(test::requestsTo(m_server, kMovements).last()).contains("from"));
        QVERIFY(!clear->isVisible());
        QCOMPARE(screen->findChild<QPushButton*>("dateFrom")->text(), i18n::tr(QStringLiteral("wh.dateFrom")));
        // The journal's rows: the change with its sign, and "—" for a movement without a time.
        QTRY_VERIFY(!screen->state()->list()->loading());
        bool sawUndated = false;
        // Needs the filter cleared first, since undated rows only come back without a start date.
        for (const QJsonObject& row : screen->state()->list()->rows())
            sawUndated = sawUndated || (!row.contains("performed_at") && WarehouseMovementsState::performedAt(row).isEmpty());
        QVERIFY(sawUndated);
    }

    // A second press of the header action while its choices are still loading opens no second
    // form.
    void adjustStockOpensOneFormAtATime()
    {
        auto window = test::makeWindow({1200, 800});
        // The screen is not shown, so it has no warehouses yet and the action has to load them,
        // which gives the second press a loading phase to fall into.
        auto* screen = new WarehouseItemsScreen(window.get());
        test::checkOneFormAtATime(m_server, window.get(), [screen] { return screen->adjustStock(); });
    }

    void reorderEditorRefusesUnreadableNumbers()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseItemsScreen>(window.get());
        const QList<QJsonObject> rows = screen->state()->list()->rows();
        QVERIFY(!rows.isEmpty());
        QJsonObject item;
        for (const QJsonObject& row : rows) {
            // Keeps the last row whose level is not null, because the test empties that field and
            // must start from a filled one.
            if (!row.value("reorder_level").isNull())
                item = row;
        }
        QVERIFY(!item.isEmpty());
        test::controlOk(m_server, "clear-requests");
        // The editor's task ends only with its dialog, so it is spawned to run alongside; waiting
        // for it here would block the test before it could press anything.
        spawn(screen->editReorder(item));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        auto* level = layer->findChild<QLineEdit*>("reorder_level");
        auto* cost = layer->findChild<QLineEdit*>("cost_price");
        QCOMPARE(level->text(), QString::number(item.value("reorder_level").toInt()));
        // An empty level is valid and means no level, while "abc" is not a number. Only the cost
        // may show an error, yet that one error must hold back the whole save.
        retype(level, QString());
        retype(cost, QStringLiteral("abc"));
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        auto* costError = layer->findChild<QLabel*>("cost_priceError");
        QVERIFY(costError->isVisible());
        QCOMPARE(costError->text(), i18n::tr(QStringLiteral("importcsv.invalid")));
        QVERIFY(!layer->findChild<QLabel*>("reorder_levelError")->isVisible());
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        test::runTask(warehouse::loadList(QStringLiteral("/locations")));  // marks the end of the log
        // The round trip above gives a write sent by mistake time to reach the log; any method
        // other than GET fails here.
        for (const QJsonObject& request : test::requestLog(m_server))
            QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));

        // A refusal keeps the dialog and its texts; then a good save closes it and reloads page 1.
        retype(cost, QStringLiteral("7"));
        const QString path = kItems + "/" + QString::number(item.value("id").toInt());
        // The planted refusal answers one request only, so the second press of save reaches the
        // server's normal handling.
        test::plantAnswer(m_server, path, {{"success", false}, {"error", "Item is locked"}}, 409);
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_COMPARE(layer->findChild<QLabel*>("error")->text(), QStringLiteral("Item is locked"));
        QVERIFY(!costError->isVisible());
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        QCOMPARE(cost->text(), QStringLiteral("7"));
        // Taken before the good save, so that exactly one further list request can be told apart
        // from the earlier loads.
        const int loads = int(test::requestsTo(m_server, kItems).size());
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        const QList<QJsonObject> puts = test::requestsTo(m_server, path);
        // The refused save is logged as well: one refused and one accepted make two.
        QCOMPARE(puts.size(), 2);
        const QJsonObject body = puts.last().value("body").toObject();
        // QJsonValue::isNull is false for a missing key, so this holds only if the emptied level
        // is sent as an explicit null.
        QVERIFY(body.value("reorder_level").isNull());
        QCOMPARE(body.value("cost_price").toDouble(), 7.0);
        QTRY_COMPARE(test::requestsTo(m_server, kItems).size(), loads + 1);
        QCOMPARE(queryOf(test::requestsTo(m_server, kItems).last()).value("page").toString(), QStringLiteral("1"));
    }

    void adjustmentOffersEveryProductAndKeepsARefusal()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseItemsScreen>(window.get());
        // The dialog can only use the screen's warehouses once they are loaded; opened earlier, it
        // could not show that no extra request is made.
        QTRY_VERIFY(!screen->state()->warehouses().isEmpty());
        test::controlOk(m_server, "clear-requests");
        spawn(screen->adjustStock());
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QCOMPARE(test::requestsTo(m_server, kWarehouses).size(), 0);  // the screen's own list serves
        auto* product = layer->findChild<QComboBox*>("product");
        QVERIFY(product->count() > 200);
        auto* state = layer->findChild<AdjustStockState*>();
        QVERIFY(state);
        // The first product is already in the body before anything is picked, matching what the
        // combo box shows.
        QCOMPARE(state->body()->value("product_id").toInt(), state->productChoices().first().id);
        const int productCount = product->count();
        const int last = productCount - 1;
        product->setCurrentIndex(last);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to pass the choice on.
        Q_EMIT product->activated(last);
        // The movement types read as words; the code goes out.
        auto* type = layer->findChild<QComboBox*>("movement_type");
        QCOMPARE(type->itemText(0), QStringLiteral("Receipt"));
        QCOMPARE(type->itemText(4), QStringLiteral("Damage"));
        type->setCurrentIndex(4);
        Q_EMIT type->activated(4);
        auto* quantity = layer->findChild<QLineEdit*>("quantity");
        // An empty quantity is refused in the form itself; the count of two posts further down
        // shows that this press sent nothing.
        retype(quantity, QString());
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QVERIFY(layer->findChild<QLabel*>("quantityError")->isVisible());
        retype(quantity, QStringLiteral("-4"));
        test::plantAnswer(m_server, kMovements, {{"success", false}, {"error", "Not enough stock"}}, 400);
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_COMPARE(layer->findChild<QLabel*>("error")->text(), QStringLiteral("Not enough stock"));
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        QCOMPARE(quantity->text(), QStringLiteral("-4"));
        QCOMPARE(product->currentIndex(), last);
        // Nothing is retyped before this press, so the accepted movement is built from what the
        // refused dialog kept.
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QList<QJsonObject> posts;
        for (const QJsonObject& request : test::requestsTo(m_server, kMovements)) {
            // The journal is read from the same path that movements are posted to, so the method
            // decides which requests count.
            if (request.value("method").toString() == QStringLiteral("POST"))
                posts << request;
        }
        QCOMPARE(posts.size(), 2);
        const QJsonObject body = posts.last().value("body").toObject();
        // Ids run from 1 without gaps, so the last choice has the count as its id: with 250
        // products, index 249 is id 250.
        QCOMPARE(body.value("product_id").toInt(), productCount);  // beyond the first 200
        QCOMPARE(body.value("quantity").toDouble(), -4.0);
        QCOMPARE(body.value("movement_type").toString(), QStringLiteral("damage"));
        // Optional fields left untouched are omitted from the body, unlike the emptied reorder
        // level, which goes out as null.
        QVERIFY(!body.contains("cost_price") && !body.contains("notes"));
        QTRY_VERIFY(!test::requestsTo(m_server, kItems).isEmpty());  // the list reloaded
    }

    // Closed while its save runs, the dialog used to record the movement without the list's
    // reload, and a second try recorded it again. Now every close is refused until the answer
    // is in; then the dialog closes by itself and the list loads again: one movement is sent.
    void adjustmentClosedMidSaveSendsOneMovement()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseItemsScreen>(window.get());
        QTRY_VERIFY(!screen->state()->warehouses().isEmpty());
        spawn(screen->adjustStock());
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        retype(layer->findChild<QLineEdit*>("quantity"), QStringLiteral("3"));
        test::controlOk(m_server, "clear-requests");
        // The delay holds the save open long enough for all the attempts below to fall within it.
        test::controlOk(m_server, "delay-next", {{"ms", 700}, {"path", "/warehouse/movements"}});
        auto* save = layer->findChild<BusyButton*>("save");
        QTest::mouseClick(save, Qt::LeftButton);
        // Checked without waiting: the button must turn busy within the click itself, or a quick
        // second press could send again.
        QVERIFY(save->isBusy());

        // Tries Escape, a click near the layer's corner, a direct close request and the cancel
        // button, then Return and save again as attempts to send twice. None may close the dialog
        // or add a request.
        QTest::keyClick(layer->findChild<QLineEdit*>("quantity"), Qt::Key_Escape);
        QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!layer->requestClose());
        QTest::mouseClick(layer->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        QTest::keyClick(layer->findChild<QLineEdit*>("quantity"), Qt::Key_Return);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        QVERIFY(!layer->isFinished());

        QTRY_VERIFY_WITH_TIMEOUT(!ModalLayer::topmost(window.get()), 5000);
        QTRY_VERIFY(!test::requestsTo(m_server, kItems).isEmpty());  // the list reloaded
        QStringList sent;
        for (const QJsonObject& request : test::requestLog(m_server))
            sent << request.value("method").toString() + " " + request.value("path").toString();
        // The count has to be checked before the order, because indexOf gives -1 for a missing
        // entry and would pass the comparison below.
        QCOMPARE(sent.count(QStringLiteral("POST ") + kMovements), 1);
        QVERIFY(sent.indexOf(QStringLiteral("POST ") + kMovements) < sent.indexOf(QStringLiteral("GET ") + kItems));
        // No delay left in the queue proves that the save really was the slow one, so the attempts
        // above did meet a running request.
        QCOMPARE(test::controlOk(m_server, "queued").value("data").toObject().value("delays").toInt(), 0);
    }

    void adjustmentWithoutChoicesSaysNoData_data()
    {
        QTest::addColumn<QString>("emptied");
        // Each row names the path whose list comes back empty; the other list keeps its normal
        // answer.
        QTest::newRow("no warehouse") << kWarehouses;
        QTest::newRow("no product") << kProducts;
    }
    void adjustmentWithoutChoicesSaysNoData()
    {
        QFETCH(QString, emptied);
        auto window = test::makeWindow();
        auto* screen = new WarehouseItemsScreen(window.get());  // not shown: it holds no warehouses
        test::plantAnswer(m_server, emptied, {{"success", true}, {"data", QJsonArray{}}});
        // Waiting for the action is possible here because no dialog opens and the task ends by
        // itself.
        test::runTask(screen->adjustStock());
        QCOMPARE(test::snackText(window.get()), i18n::tr(QStringLiteral("common.noData")));
        QVERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(test::requestsTo(m_server, kWarehouses).size(), 1);
    }

    void rightsShowTheButtons_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword << true;
        QTest::newRow("viewer of stock") << "storekeeper@orvo.example" << "storekeeper1234" << false;
    }
    void rightsShowTheButtons()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, allowed);
        // Signs in again as the row's user, replacing the session that init() set up.
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        // Covers both layouts: the wide window shows table columns, the narrow one a widget for
        // each item.
        for (const QSize size : {QSize(1200, 800), QSize(480, 800)}) {
            auto window = test::makeWindow(size);
            auto* screen = test::shownScreen<WarehouseItemsScreen>(window.get());
            QVERIFY(!screen->state()->list()->rows().isEmpty());
            auto* adjust = screen->findChild<QPushButton*>("adjustStock");
            // A button that was not created and one that is hidden both count as not offered.
            QCOMPARE(adjust && adjust->isVisibleTo(screen), allowed);
            if (size.width() < 760) {
                // Waits for the item widgets first; otherwise the check for a user without the
                // right would pass merely because nothing had been built yet.
                QTRY_VERIFY(!screen->findChildren<QWidget*>("itemRow").isEmpty());
                QCOMPARE(!screen->findChildren<QToolButton*>("editReorder").isEmpty(), allowed);
            } else {
                const QList<TableColumnDef> columns = screen->findChild<EntityListView*>()->options().columns;
                // The table's buttons are described by its last column, so the test calls that
                // column's cell function for the first row instead of looking for widgets.
                const TableCell cell = columns.last().cell(screen->state()->list()->rows().first());
                QCOMPARE(!cell.actions.isEmpty(), allowed);
            }
        }
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(StockTest)
#include "test_stock.moc"
