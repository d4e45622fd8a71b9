// The transfers page against the stand-in: the list's query, the detail with the one step a
// status and a user's right allow, ship and receive with their refusals, a detail that cannot be
// read, and the new-transfer form with its save check, add-item dialog and refusals that keep
// what was entered.

#include "app_fixture.h"
#include "stock_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/warehouse/transfer_form_state.h"
#include "screens/warehouse/transfer_form_view.h"
#include "screens/warehouse/warehouse_transfers_screen.h"
#include "screens/warehouse/warehouse_transfers_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

Q_DECLARE_METATYPE(std::optional<QJsonObject>)

namespace {

using Query = QMap<QString, QString>;

const QString kTransfers = QStringLiteral("/api/v1/warehouse/transfers");
const QString kWarehouses = QStringLiteral("/api/v1/warehouse/warehouses");

// The ids differ from the positions, so a body built from an index instead of an id is caught: the
// default pair 0 and 1 must become warehouses 4 and 9.
const TransferChoices kChoices{{{{"id", 4}, {"warehouse_name", "Main"}}, {{"id", 9}, {"warehouse_name", "Gyumri"}}},
                               {{{"id", 11}, {"product_name", "Tea"}}, {{"id", 12}, {"product_name", "Coffee"}}}};

// Searches only the rows the list holds at this moment and returns an empty object when the number
// is not among them. The rows are read afresh on each call, so it can stand inside a QTRY check
// that waits for the list to reload.
QJsonObject rowNumbered(WarehouseTransfersScreen* screen, const QString& number)
{
    for (const QJsonObject& row : screen->state()->list()->rows()) {
        if (row.value("transfer_number").toString() == number)
            return row;
    }
    return {};
}

QStringList shownQuantities(QWidget* form)
{
    QStringList texts;
    for (QLabel* label : form->findChildren<QLabel*>("lineQuantity")) {
        // Labels that are hidden do not count. isVisible() also needs every ancestor to be shown,
        // so this works only for a form in a window that is on screen.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

}  // namespace

// One server serves the whole run, and init() resets and signs in before each test and data row,
// so tests may change transfers freely. Tests that open a dialog start the screen's task with
// spawn and then drive the widgets; tests that expect no dialog wait for the task with runTask.
class TransfersTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
private Q_SLOTS:
    // If the server does not start, QTest skips all the tests, and the server's own error is
    // printed as the reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void query()
    {
        WarehouseTransfersState state;
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}}));
        state.setWarehouseId(4);
        state.list()->chooseFilter(QStringLiteral("in_transit"));
        // The quick filter goes out under the key status, next to the warehouse that was set
        // separately.
        QCOMPARE(state.list()->queryFor(1), (Query{{"page", "1"}, {"limit", "25"}, {"warehouse_id", "4"}, {"status", "in_transit"}}));
    }

    void stepByStatusAndRight_data()
    {
        QTest::addColumn<QJsonObject>("detail");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<QString>("step");
        QTest::newRow("draft") << QJsonObject{{"status", "draft"}} << true << "ship";
        // A detail without a status is treated like a draft and offers shipping.
        QTest::newRow("no status") << QJsonObject{} << true << "ship";
        QTest::newRow("in transit") << QJsonObject{{"status", "in_transit"}} << true << "receive";
        QTest::newRow("completed") << QJsonObject{{"status", "completed"}} << true << "";
        QTest::newRow("canceled") << QJsonObject{{"status", "canceled"}} << true << "";
        // The right is needed on top of the status: the same draft that gives "ship" above gives
        // no step here.
        QTest::newRow("draft without the right") << QJsonObject{{"status", "draft"}} << false << "";
        QTest::newRow("in transit without the right") << QJsonObject{{"status", "in_transit"}} << false << "";
    }
    void stepByStatusAndRight()
    {
        QFETCH(QJsonObject, detail);
        QFETCH(bool, manage);
        QFETCH(QString, step);
        QCOMPARE(WarehouseTransfersState::stepFor(WarehouseTransfersState::statusOf(detail), manage), step);
    }

    void rowTexts()
    {
        const QJsonObject bare{{"transfer_number", "TR-9"}, {"items_count", 2}};
        // A missing warehouse name shows as a question mark on its side, so the route keeps its
        // shape.
        QCOMPARE(WarehouseTransfersState::route(bare), QStringLiteral("? → ?"));
        QCOMPARE(WarehouseTransfersState::subtitle(bare).joined(), QStringLiteral("TR-9 · 2 items"));
        QVERIFY(WarehouseTransfersState::createdAt(bare).isEmpty());
        // Entries that are not objects are skipped: of these three only the first is an item, so
        // the count is 1.
        const QJsonObject detail{{"items", QJsonArray{QJsonObject{{"product_name", "Tea"}}, 3, "x"}}};
        QCOMPARE(WarehouseTransfersState::itemsOf(detail).size(), 1);
    }

    void saveCheckAndBody()
    {
        TransferFormState state(kChoices);
        // The form starts with two different warehouses, because a transfer from a warehouse to
        // itself has no body.
        QCOMPARE(state.fromIndex, 0);
        QCOMPARE(state.toIndex, 1);
        QVERIFY(!state.body());  // no line yet
        // A line is refused for unreadable and for blank quantity alike, and a refused line leaves
        // the list untouched.
        QVERIFY(!state.addLine(0, QStringLiteral("abc")));
        QVERIFY(!state.addLine(0, QStringLiteral("  ")));
        QVERIFY(state.lines().isEmpty());
        QVERIFY(state.addLine(1, QStringLiteral(" 3 ")));
        QVERIFY(state.addLine(1, QStringLiteral("2.5")));  // the same product again: its own line
        // Position 1 becomes product 12 in both lines, and the quantities stay 3 and 2.5 instead
        // of being added up to 5.5. Empty notes are sent as "", not left out.
        const QJsonObject expected{{"from_warehouse_id", 4}, {"to_warehouse_id", 9}, {"notes", ""},
                                   {"items", QJsonArray{QJsonObject{{"product_id", 12}, {"quantity", 3.0}},
                                                        QJsonObject{{"product_id", 12}, {"quantity", 2.5}}}}};
        QCOMPARE(state.body(), std::optional<QJsonObject>(expected));
        for (const QJsonValue& item : state.body()->value("items").toArray())
            QVERIFY(item.toObject().value("quantity").isDouble());
        state.notes = QStringLiteral("  fragile  ");
        QCOMPARE(state.body()->value("notes").toString(), QStringLiteral("fragile"));
        state.toIndex = 0;  // source = destination
        QVERIFY(!state.body());
        // Empties the request log, so the count at the end covers only what the refused save might
        // have sent.
        test::controlOk(m_server, "clear-requests");
        // With source and destination equal there is no body, so save() gives false, sets its
        // error text and sends nothing.
        QVERIFY(!test::runTask(state.save()));
        QCOMPARE(state.error(), i18n::tr(QStringLiteral("common.noData")));
        state.toIndex = 1;
        // Removing shifts the later lines down, so index 0 is used twice to take out both. The
        // warehouses differ again by now, which leaves the missing lines as the only reason for
        // having no body.
        state.removeLine(0);
        state.removeLine(0);
        QVERIFY(!state.body());
        test::runTask(warehouse::loadList(QStringLiteral("/locations")));  // marks the end of the log
        QCOMPARE(test::requestsTo(m_server, kTransfers).size(), 0);
    }

    void createWithoutTwoWarehousesSaysNoData_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("status");
        // One warehouse is too few, since the source and the destination must differ. A failed
        // load ends in the same message; the server's own "Down" is not shown.
        QTest::newRow("one warehouse")
            << QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"warehouse_name", "Main"}}}}} << 200;
        QTest::newRow("failed load") << QJsonObject{{"success", false}, {"error", "Down"}} << 503;
    }
    void createWithoutTwoWarehousesSaysNoData()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        auto window = test::makeWindow();
        auto* screen = new WarehouseTransfersScreen(window.get());
        // Planted just ahead of create(), which needs the warehouses for its choices before it can
        // show a form.
        test::plantAnswer(m_server, kWarehouses, answer, status);
        test::runTask(screen->create());
        QCOMPARE(test::snackText(window.get()), i18n::tr(QStringLiteral("common.noData")));
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    // A second press of the header action while its choices are still loading opens no second
    // form.
    void newTransferOpensOneFormAtATime()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = new WarehouseTransfersScreen(window.get());
        // The action is handed over as a callable and not as a started task, because the check has
        // to start it more than once.
        test::checkOneFormAtATime(m_server, window.get(), [screen] { return screen->create(); });
    }

    void shipFromTheDetail()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        const QJsonObject draft = rowNumbered(screen, QStringLiteral("TR-0001"));
        QVERIFY(!draft.isEmpty());
        // open() is spawned, not awaited: it stays pending while its dialog is up, and waiting for
        // it here would never reach the clicks below.
        spawn(screen->open(draft));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLabel*>("transferRoute")->text(), QStringLiteral("Main warehouse → Gyumri store"));
        auto* step = layer->findChild<QPushButton*>("transferStep");
        QVERIFY(step);
        QCOMPARE(step->text(), i18n::tr(QStringLiteral("wh.ship")));
        // A refusal shows its text and leaves the list as it was.
        const QString shipPath = kTransfers + "/" + QString::number(draft.value("id").toInt()) + "/ship";
        test::plantAnswer(m_server, shipPath, {{"success", false}, {"error", "Stock is counted now"}}, 409);
        QTest::mouseClick(step, Qt::LeftButton);
        // The answer arrives through the event loop, so the text is polled for. The status check
        // after it shows that the row still reads draft.
        QTRY_COMPARE(test::snackText(window.get()), QStringLiteral("Stock is counted now"));
        QCOMPARE(WarehouseTransfersState::statusOf(rowNumbered(screen, "TR-0001")), QStringLiteral("draft"));
        spawn(screen->open(draft));
        // The variable must take the newly opened dialog; the second click has to land on its
        // button and not on the earlier one.
        QVERIFY((layer = test::awaitDialog(window.get())) != nullptr);
        QTest::mouseClick(layer->findChild<QPushButton*>("transferStep"), Qt::LeftButton);
        // The test asks for no reload: the screen itself has to bring the new status into the list
        // after a successful step.
        QTRY_COMPARE(WarehouseTransfersState::statusOf(rowNumbered(screen, "TR-0001")), QStringLiteral("in_transit"));
        // The log holds the refused request as well as the accepted one, hence two. The last is
        // the accepted one, and shipping carries no data in its body.
        const QList<QJsonObject> sent = test::requestsTo(m_server, shipPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().value("body").toObject(), QJsonObject{});
    }

    void detailShowsQuantitiesAsStored()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        spawn(screen->open(rowNumbered(screen, QStringLiteral("TR-0007"))));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QStringList quantities;
        for (QLabel* label : layer->findChildren<QLabel*>("itemQuantity"))
            quantities << label->text();
        // Both quantities are compared in item order: the fraction is kept, and the whole number
        // has no decimal part.
        QCOMPARE(quantities, (QStringList{"2.5 pcs", "3 pcs"}));
        QCOMPARE(layer->findChild<QPushButton*>("transferStep")->text(), i18n::tr(QStringLiteral("wh.receive")));
        // The dialog is closed and its end awaited before the window goes out of scope, so the
        // spawned open() is not left waiting on it.
        layer->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void unreadableDetailOpensNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // Here the request succeeds but its data is unusable, so the general message appears; in
        // the next row the server refuses and its own text is shown.
        QTest::newRow("data not an object") << "TR-0008" << i18n::tr(QStringLiteral("common.noData"));
        QTest::newRow("refused") << "" << "Transfer not found";
    }
    void unreadableDetailOpensNothing()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        // An empty number in the table means a row that is in no list: just the id 999, which the
        // server does not know.
        const QJsonObject row = number.isEmpty() ? QJsonObject{{"id", 999}} : rowNumbered(screen, number);
        QVERIFY(!row.isEmpty());
        // Waiting for open() is possible here because no dialog is expected; if one opened, this
        // call would not return until it was closed.
        test::runTask(screen->open(row));
        QCOMPARE(test::snackText(window.get()), message);
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    void rightsHideTheActions()
    {
        // Replaces the sign-in made by init(). It has to come before the screen is built, so that
        // the screen is laid out for this user's rights.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("storekeeper@orvo.example"), QStringLiteral("storekeeper1234")));
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        auto* add = screen->findChild<QPushButton*>("newTransfer");
        // Accepts either way of withholding the action: the button may not exist at all, or exist
        // but be hidden.
        QVERIFY(!add || !add->isVisibleTo(screen));
        spawn(screen->open(rowNumbered(screen, QStringLiteral("TR-0001"))));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        // The detail itself stays readable without the right; only its step button is left out,
        // even though this transfer is a draft.
        QVERIFY(layer->findChild<QLabel*>("transferRoute"));
        QVERIFY(!layer->findChild<QPushButton*>("transferStep"));
        layer->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void relabelsOnALanguageChange()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        // Going to ru first makes the return to en a real change too, so each text has to follow
        // the switch twice while the same screen stays open.
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            test::runTask(i18n::L10n::instance().setLanguage(language));
            QCOMPARE(screen->findChild<QPushButton*>("newTransfer")->text(), i18n::tr(QStringLiteral("act.newTransfer")));
            // The quick filters' labels are held in the list's options, not in a label widget, so
            // they have to be renewed there as well.
            QCOMPARE(screen->state()->list()->options().quickFilters.first().label, i18n::tr(QStringLiteral("rec.draft")));
            QCOMPARE(screen->findChild<QLabel*>("caption")->text(), i18n::tr(QStringLiteral("wh.warehouse")));
            QCOMPARE(screen->findChild<QComboBox*>("warehouseFilter")->itemText(0), i18n::tr(QStringLiteral("wh.allWarehouses")));
        }
        // The loop ends in English, so the text can be compared with a literal. The checks against
        // tr() alone would also pass if both sides gave the bare key.
        QCOMPARE(screen->findChild<QPushButton*>("newTransfer")->text(), QStringLiteral("New transfer"));
    }

    void formAddsLinesAndKeepsThemOnARefusal()
    {
        auto window = test::makeWindow({1200, 900});
        auto* screen = test::shownScreen<WarehouseTransfersScreen>(window.get());
        QVERIFY(screen->findChild<QPushButton*>("newTransfer"));
        spawn(screen->create());
        ModalLayer* form = test::awaitDialog(window.get());
        QVERIFY(form);
        auto* view = form->findChild<TransferFormView*>();
        QCOMPARE(form->findChild<QComboBox*>("from")->currentText(), QStringLiteral("Main warehouse"));
        QCOMPARE(form->findChild<QComboBox*>("to")->currentText(), QStringLiteral("Gyumri store"));

        // An unreadable quantity keeps the add-item dialog; a fraction is shown as typed.
        QTest::mouseClick(form->findChild<QPushButton*>("addItem"), Qt::LeftButton);
        // The form is passed along because it is already open: the wait must end on the dialog
        // above it, not on the form.
        ModalLayer* add = test::awaitDialog(window.get(), form);
        QVERIFY(add);
        auto* quantity = add->findChild<QLineEdit*>("quantity");
        QCOMPARE(quantity->text(), QStringLiteral("1"));
        // The field is prefilled with 1. Without selecting it first, the typed text would be added
        // to it and give "1abc".
        quantity->selectAll();
        QTest::keyClicks(quantity, "abc");
        QTest::mouseClick(add->findChild<QPushButton*>("add"), Qt::LeftButton);
        QCOMPARE(add->findChild<QLabel*>("quantityError")->text(), i18n::tr(QStringLiteral("importcsv.invalid")));
        // After the refusal the add-item dialog is still on top and no line has reached the form's
        // state.
        QCOMPARE(ModalLayer::topmost(window.get()), add);
        QVERIFY(view->state()->lines().isEmpty());
        quantity->selectAll();
        QTest::keyClicks(quantity, "2.5");
        QTest::mouseClick(add->findChild<QPushButton*>("add"), Qt::LeftButton);
        // Closing the dialog and showing the new line both happen through the event loop, so each
        // is waited for in turn.
        QTRY_COMPARE(ModalLayer::topmost(window.get()), form);
        QTRY_COMPARE(shownQuantities(view), QStringList{"2.5 pcs"});

        auto* notes = form->findChild<QPlainTextEdit*>("notes");
        QTest::keyClicks(notes, "Fragile");
        test::plantAnswer(m_server, kTransfers, {{"success", false}, {"error", "Stock is locked"}}, 409);
        QTest::mouseClick(form->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_COMPARE(form->findChild<QLabel*>("error")->text(), QStringLiteral("Stock is locked"));
        // The refused save must leave the form open with its line and notes as entered, so that
        // the user can simply press save again.
        QCOMPARE(ModalLayer::topmost(window.get()), form);
        QCOMPARE(shownQuantities(view), QStringList{"2.5 pcs"});
        QCOMPARE(notes->toPlainText(), QStringLiteral("Fragile"));

        // Taken before the second save, since the list may reload as soon as that save succeeds.
        const int before = int(screen->state()->list()->total());
        QTest::mouseClick(form->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QList<QJsonObject> posts;
        for (const QJsonObject& request : test::requestsTo(m_server, kTransfers)) {
            // The log is picked by path, and reading the list uses the same path as creating a
            // transfer, so the method decides which requests count.
            if (request.value("method").toString() == QStringLiteral("POST"))
                posts << request;
        }
        // One request for the refused save and one for the accepted save; a third would mean that
        // a click was sent twice. The last body shows that the kept line and notes are really what
        // goes out.
        QCOMPARE(posts.size(), 2);
        const QJsonObject body = posts.last().value("body").toObject();
        QCOMPARE(body.value("notes").toString(), QStringLiteral("Fragile"));
        QCOMPARE(body.value("items").toArray().first().toObject().value("quantity").toDouble(), 2.5);
        // The list has to reload by itself after the form closes, and the total grows by exactly
        // one because the refused save created nothing.
        QTRY_COMPARE(int(screen->state()->list()->total()), before + 1);
    }
};

QTEST_MAIN(TransfersTest)
#include "test_transfers.moc"
