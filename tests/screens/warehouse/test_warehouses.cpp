// The warehouse screens against the stand-in: the tolerant list loader, the stock counters and
// when they reload, the form's save from inside its dialog (a refusal keeps what was typed), and
// the seed dialog's selection, quantities and request.

#include "app_fixture.h"
#include "stock_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/warehouse/seed_state.h"
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_form_state.h"
#include "screens/warehouse/warehouse_form_view.h"
#include "screens/warehouse/warehouses_screen.h"
#include "screens/warehouse/warehouses_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/pill.h"
#include "widgets/views/stat_cards_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// These are full server paths, as planted answers and the request log use them. ApiClient and
// loadList take the path without "/api/v1", for example "/locations".
const QString kWarehouses = QStringLiteral("/api/v1/warehouse/warehouses");
const QString kDashboard = QStringLiteral("/api/v1/warehouse/dashboard");
const QString kLocations = QStringLiteral("/api/v1/locations");

// The card texts in display order. The tests rely on the places: the warehouse count is first and
// the total quantity third.
QStringList cardValues(const WarehousesState& state)
{
    QStringList values;
    for (const StatCard& card : state.statCards())
        values << card.value;
    return values;
}

// Reads the id as a 64-bit integer; a row without an id gives 0.
qint64 idOf(const QJsonObject& row) { return row.value("id").toInteger(); }

// The list page in `window`, shown, once its rows are there.
WarehousesScreen* loadedScreen(QWidget* window)
{
    // The window is the parent and owns the screen, so tests never delete it. The result of the
    // wait is dropped: after 5 seconds without rows the screen is returned anyway, which is why
    // callers check the rows themselves where they need them.
    auto* screen = new WarehousesScreen(window);
    screen->resize(window->size());
    screen->show();
    (void)QTest::qWaitFor([screen] { return !screen->state()->list()->rows().isEmpty(); }, 5000);
    return screen;
}

}  // namespace

// One server process serves the whole class, while init resets the application and signs in again
// before each test. Most tests either wait on the request log or plant an answer, then drive the
// real screen or its state object.
class WarehousesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
private Q_SLOTS:
    // Runs once before the tests. If the server does not start, QtTest skips the test functions
    // and the server's own error text is reported.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    // Each row is an answer that could upset a list loader: a stray number, a missing or wrongly
    // shaped data value, and two error statuses. All but the first must give an empty list, not a
    // failure.
    void loadListNeverFails_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("count");
        QTest::newRow("number among objects")
            << QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}}, 4, QJsonObject{{"id", 2}}}}} << 200 << 2;
        QTest::newRow("no data") << QJsonObject{{"success", true}} << 200 << 0;
        QTest::newRow("data not a list") << QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 1}}}} << 200 << 0;
        QTest::newRow("server error") << QJsonObject{{"success", false}, {"error", "Broken"}} << 500 << 0;
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"error", "No"}, {"code", "FORBIDDEN"}} << 403 << 0;
    }
    void loadListNeverFails()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(int, count);
        test::plantAnswer(m_server, kLocations, body, status);
        // Asks for "/locations", which reaches the answer planted for kLocations under its full
        // path.
        const QList<QJsonObject> rows = test::runTask(warehouse::loadList(QStringLiteral("/locations")));
        QCOMPARE(rows.size(), count);
        // The surviving ids must be 1 and 2 in that order, so the dropped 4 leaves neither a gap
        // nor an empty row.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(idOf(rows[i]), i + 1);
    }

    void dashboardCards()
    {
        WarehousesState state;
        // Before any load the four cards show a placeholder, so that an unknown count is not
        // mistaken for zero.
        QCOMPARE(cardValues(state), QStringList(4, QStringLiteral("…")));
        // A planted answer serves one request: three are planted and used in turn below, and the
        // load after them gets the server's own counts. Each load therefore needs its own answer
        // planted just before it.
        test::plantAnswer(m_server, kDashboard, {{"success", false}, {"error", "Broken"}}, 500);
        test::runTask(state.loadDashboard());
        // A failed first load leaves the placeholders in place.
        QCOMPARE(cardValues(state), QStringList(4, QStringLiteral("…")));
        test::plantAnswer(m_server, kDashboard,
                          {{"success", true}, {"data", QJsonObject{{"warehouses_count", 3}, {"total_quantity", "12"}}}});
        test::runTask(state.loadDashboard());
        // Counts missing from a successful answer become "0", and the total sent as the text "12"
        // is read as a number.
        QCOMPARE(cardValues(state), (QStringList{"3", "0", "12", "0"}));
        test::plantAnswer(m_server, kDashboard,
                          {{"success", true}, {"data", QJsonObject{{"warehouses_count", 3}, {"total_quantity", 40.5}}}});
        test::runTask(state.loadDashboard());
        // The fractional total keeps its decimals: 40.5 is not rounded.
        QCOMPARE(cardValues(state), (QStringList{"3", "0", "40.5", "0"}));
        test::runTask(state.loadDashboard());  // the stand-in's own counts
        const QStringList live = cardValues(state);
        // The list is fetched past the state, so the first card is checked against an independent
        // count of the same warehouses.
        const QJsonObject listed = test::runTask(ApiClient::instance().get(QStringLiteral("/warehouse/warehouses")));
        QCOMPARE(live.first(), QString::number(listed.value("data").toArray().size()));
        QVERIFY(!live.contains(QStringLiteral("…")));
        QVERIFY(live.last().toInt() > 0);
        test::plantAnswer(m_server, kDashboard, {{"success", false}, {"error", "Broken"}}, 500);
        test::runTask(state.loadDashboard());
        // A failure after a success keeps the last good values. Compare the first failure above,
        // which had nothing to keep and left the placeholders.
        QCOMPARE(cardValues(state), live);
    }

    // A language change relabels the title, the column headers and the Add button.
    void languageChangeRelabelsThePage()
    {
        auto window = test::makeWindow({1200, 800});
        WarehousesScreen* screen = loadedScreen(window.get());
        auto* list = screen->findChild<EntityListView*>();
        QCOMPARE(list->options().columns.first().label, i18n::tr(QStringLiteral("common.name")));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        const QString russianName = i18n::tr(QStringLiteral("common.name"));
        // Without this check the comparisons below could pass on an untranslated text, since both
        // sides come from the same lookup.
        QVERIFY(russianName != QStringLiteral("Name"));
        QCOMPARE(list->options().columns.first().label, russianName);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("pageTitle"))->text(), i18n::tr(QStringLiteral("nav.warehouse.list")));
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("addWarehouse"))->text(), i18n::tr(QStringLiteral("common.add")));
        // The relabelling replaces the columns in the list's options and must not lose the header
        // that was set there.
        QVERIFY(list->options().header != nullptr);
        // Going back to English shows that the labels follow each change, not only the first.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        QCOMPARE(list->options().columns.first().label, QStringLiteral("Name"));
    }

    void writesReloadListAndCards()
    {
        auto window = test::makeWindow();
        auto* screen = loadedScreen(window.get());
        WarehousesState* state = screen->state();
        QTRY_VERIFY(!state->list()->rows().isEmpty());
        QTRY_VERIFY(state->dashboard().has_value());
        const qsizetype count = state->list()->rows().size();
        // Opening the page asks for the cards once. The later counts build on this 1, so the
        // checks above first wait until the list and the cards are both there.
        QCOMPARE(test::requestsTo(m_server, kDashboard).size(), 1);

        state->list()->reload();  // the list's own refresh leaves the cards alone
        QTRY_COMPARE(test::requestsTo(m_server, kWarehouses).size(), 2);

        // remove() returns the refusal's text, or nothing on success. The warehouse still holds
        // stock, so the server refuses, and a refused write must not reload the cards: their count
        // stays at 1.
        const std::optional<QString> refused = test::runTask(state->remove(1));  // holds stock
        QVERIFY(refused.has_value());
        QCOMPARE(test::requestsTo(m_server, kDashboard).size(), 1);

        // Created straight through ApiClient, so the state does not know of it and reloads
        // nothing. The second request for the cards below can then come only from the successful
        // removal.
        const QJsonObject created = test::runTask(
            ApiClient::instance().post(QStringLiteral("/warehouse/warehouses"), QJsonValue(QJsonObject{{"warehouse_name", "Brief"}})));
        test::runTask(state->remove(idOf(created.value("data").toObject())));
        // Compared without waiting: remove() has to finish the reload of the list and of the cards
        // before its own task ends.
        QCOMPARE(state->list()->rows().size(), count);
        QCOMPARE(test::requestsTo(m_server, kDashboard).size(), 2);
        QCOMPARE(cardValues(*state).first(), QString::number(count));
    }

    // A second press of Add while the form's choices are still loading opens no second form.
    void addOpensOneFormAtATime()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = new WarehousesScreen(window.get());
        // The helper is given the opening step as a callback, so that it can start the flow
        // itself, more than once. An empty optional opens the form for a new warehouse.
        test::checkOneFormAtATime(m_server, window.get(), [screen] { return screen->form(std::nullopt); });
    }

    void refusedSaveKeepsTheFormOpen()
    {
        auto window = test::makeWindow();
        auto* screen = loadedScreen(window.get());
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        const qsizetype count = screen->state()->list()->rows().size();
        // Empties the log so that the counts below start from zero and exclude what loading the
        // page requested.
        test::controlOk(m_server, "clear-requests");
        // The flow is spawned, not run to its end, because it stays open until the dialog closes
        // and the test has to type into that dialog meanwhile.
        spawn(screen->form(std::nullopt));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        // The form fetches its choices before the dialog appears, so this can be compared at once.
        QCOMPARE(test::requestsTo(m_server, kLocations).size(), 1);
        auto* name = layer->findChild<QLineEdit*>("name");
        auto* code = layer->findChild<QLineEdit*>("code");
        QTest::keyClicks(name, "Copy");
        QTest::keyClicks(code, "MAIN");  // taken by the main warehouse
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        // The log was cleared, so this single request is the save itself; its body is checked
        // below for the code that was typed.
        QTRY_COMPARE(test::requestsTo(m_server, kWarehouses).size(), 1);
        auto* error = layer->findChild<QLabel*>("error");
        QTRY_VERIFY(!error->text().isEmpty());
        // The same layer must still be on top: a dialog closed and opened again could show the
        // same texts but would be another object.
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        QCOMPARE(name->text(), QStringLiteral("Copy"));
        QCOMPARE(code->text(), QStringLiteral("MAIN"));
        const QJsonObject sent = test::requestsTo(m_server, kWarehouses).first().value("body").toObject();
        QCOMPARE(sent.value("warehouse_code").toString(), QStringLiteral("MAIN"));

        // Only the code is replaced. The name is still "Copy" from the first attempt, so the
        // second save also proves that the kept text is usable.
        code->clear();
        QTest::keyClicks(code, "CPY");
        QTest::mouseClick(layer->findChild<QPushButton*>("save"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // The dialog closes before the reloads are known to be done, so both are awaited: the list
        // gains one row and the cards are asked for again.
        QTRY_COMPARE(screen->state()->list()->rows().size(), count + 1);
        QTRY_COMPARE(test::requestsTo(m_server, kDashboard).size(), 1);
    }

    // Escape on the form gives the keyboard back to "Add", which its flow disabled meanwhile.
    void escapeGivesTheKeyboardBackToAdd()
    {
        auto window = test::makeWindow();
        auto* screen = loadedScreen(window.get());
        auto* add = screen->findChild<QPushButton*>(QStringLiteral("addWarehouse"));
        // The button must hold the focus before the form opens, as that is the place the focus has
        // to return to. It is pressed with Space, so the mouse plays no part.
        QVERIFY(test::giveFocus(add));
        QTest::keyClick(add, Qt::Key_Space);
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        // Waits until the form has passed the focus to its first field; the Escape below goes to
        // whichever widget has it.
        TRY_FOCUS(layer->findChild<QWidget*>("name"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        TRY_FOCUS(static_cast<QWidget*>(add));
    }

    void cancellingSendsNothing()
    {
        auto window = test::makeWindow();
        auto* screen = loadedScreen(window.get());
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        // A copy of the row, taken before the flows start, so all three work on the same
        // warehouse.
        const QJsonObject first = screen->state()->list()->rows().first();
        test::controlOk(m_server, "clear-requests");
        // Runs the edit form, the seed dialog and the delete confirmation in turn against one
        // cleared log.
        for (int flow = 0; flow < 3; ++flow) {
            if (flow == 0)
                spawn(screen->form(first));
            else if (flow == 1)
                spawn(screen->seed(first));
            else
                spawn(screen->remove(first));
            ModalLayer* layer = test::awaitDialog(window.get());
            QVERIFY(layer);
            // The delete confirmation names its button "cancelButton", the other two dialogs
            // "cancel".
            if (auto* cancel = layer->findChild<QPushButton*>(flow == 2 ? "cancelButton" : "cancel"))
                QTest::mouseClick(cancel, Qt::LeftButton);
            // Each dialog must be gone before the next flow starts, or awaitDialog could return
            // the old layer.
            QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        }
        test::runTask(warehouse::loadList(QStringLiteral("/users")));  // marks the end of the log
        // The dialogs may read what they need to open, so GET requests are allowed; a write of any
        // kind fails here.
        for (const QJsonObject& request : test::requestLog(m_server))
            QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
        // Cancelling must not reload the list or the cards either. The log is matched by exact
        // path, so the products read for the seed dialog, under a longer path, do not count.
        QCOMPARE(test::requestsTo(m_server, kWarehouses).size(), 0);
        QCOMPARE(test::requestsTo(m_server, kDashboard).size(), 0);
    }

    // The dialog drawn: Enter in a quantity moves on, an unreadable quantity stops "Add" at its
    // field, the confirmation counts the products also when some are filtered away, cancelling
    // it sends nothing, and a refused seed keeps the dialog with its selection.
    void seedDialogConfirmsAndKeepsOnRefusal()
    {
        auto window = test::makeWindow({1000, 900});
        auto* screen = loadedScreen(window.get());
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        // Uses the second row. QList::value returns an empty object instead of failing when there
        // is no such row.
        spawn(screen->seed(screen->state()->list()->rows().value(1)));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QCheckBox* selectAll = nullptr;
        // The lookup sits inside the retried condition, so it is repeated until the box exists and
        // is visible, which it becomes once the products are loaded.
        QTRY_VERIFY((selectAll = layer->findChild<QCheckBox*>("selectAll")) && selectAll->isVisible());
        auto* add = layer->findChild<QPushButton*>("add");
        // Nothing is selected yet, so there is nothing to add.
        QVERIFY(!add->isEnabled());
        QList<QCheckBox*> boxes;
        // Only product rows carry a productId property, which leaves out "selectAll" and the
        // filter boxes. Disabled boxes are skipped because they cannot be selected.
        for (QCheckBox* box : layer->findChildren<QCheckBox*>()) {
            if (box->isEnabled() && box->property("productId").isValid())
                boxes << box;
        }
        QVERIFY(boxes.size() >= 2);
        const qint64 firstId = boxes[0]->property("productId").toLongLong();
        boxes[0]->setFocus();
        QTest::keyClick(boxes[0], Qt::Key_Space);  // the keyboard, since a bare box's centre may miss its mark
        boxes[1]->click();
        QVERIFY(add->isEnabled());
        // Quantity fields are named after the product, for example "qty-12" for id 12, so the
        // field belongs to the row ticked first.
        auto* qty = layer->findChild<QLineEdit*>(QStringLiteral("qty-%1").arg(firstId));
        // Enter in a quantity moves on to the next field: it does not press Add.
        // The dialog hands its first field the keyboard once it has settled, which a slow build
        // may do after this line: ask again until the quantity holds it.
        QTRY_VERIFY((qty->setFocus(), QApplication::focusWidget() == qty));
        QTest::keyClick(qty, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != qty);
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        // A text that is no number must mark the field and stop before the confirmation opens.
        qty->clear();
        QTest::keyClicks(qty, "abc");
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(qty->property("invalid").toBool());
        QCOMPARE(ModalLayer::topmost(window.get()), layer);  // no confirmation opened

        qty->clear();
        QTest::keyClicks(qty, "5");
        // The search hides both ticked rows, so the confirmation has to count the selection and
        // not the rows in view.
        QTest::keyClicks(layer->findChild<QLineEdit*>("search"), "no such product");
        QTest::mouseClick(add, Qt::LeftButton);
        // Passing the seed layer makes the helper wait for a dialog above it; otherwise the seed
        // dialog itself would already satisfy the wait.
        ModalLayer* confirm = test::awaitDialog(window.get(), layer);
        QVERIFY(confirm);
        QVERIFY(confirm->findChild<QWidget*>("confirmMessage")->accessibleName().contains("2"));
        QTest::mouseClick(confirm->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QTRY_COMPARE(ModalLayer::topmost(window.get()), layer);

        const QString seedPath = kWarehouses + "/" + QString::number(idOf(screen->state()->list()->rows().value(1))) +
                                 "/seed-from-products";
        // Still zero after one invalid quantity and one cancelled confirmation: neither may reach
        // the server.
        QCOMPARE(test::requestsTo(m_server, seedPath).size(), 0);
        // The next seed is refused with 409, so the path through the confirmation is checked
        // without changing any stock.
        test::plantAnswer(m_server, seedPath, {{"success", false}, {"error", "Stock is locked"}}, 409);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY((confirm = test::awaitDialog(window.get(), layer)) != nullptr);
        QTest::mouseClick(confirm->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
        QTRY_COMPARE(test::requestsTo(m_server, seedPath).size(), 1);
        // "Add" comes back once the refusal has been handled, which makes it the signal that the
        // dialog can be inspected.
        QTRY_VERIFY(add->isEnabled());
        QCOMPARE(ModalLayer::topmost(window.get()), layer);
        layer->findChild<QLineEdit*>("search")->clear();  // the rows come back with what was typed
        // Looked up again by name, so that the test does not depend on the earlier field surviving
        // the filter.
        qty = layer->findChild<QLineEdit*>(QStringLiteral("qty-%1").arg(firstId));
        QCOMPARE(qty->text(), QStringLiteral("5"));
        QVERIFY(layer->findChild<QLabel*>("selectedCount")->text().contains("2"));
        // Both ticked products were sent although the search hid them, and the typed "5" went out
        // as the number 5 for the first of them.
        const QJsonArray sent = test::requestsTo(m_server, seedPath).first().value("body").toObject().value("items").toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value("quantity").toDouble(), 5.0);
        // Ends the flow before the window is destroyed at the end of the test.
        layer->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    // Every field of the dialog keeps a visible label once something is typed, an inactive
    // product carries the "inactive" pill, and "Add" shows the spinner while the seed runs.
    void seedDialogLabelsPillsAndBusyAdd()
    {
        auto window = test::makeWindow({1000, 900});
        auto* screen = loadedScreen(window.get());
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        const QJsonObject warehouseRow = screen->state()->list()->rows().value(1);
        spawn(screen->seed(warehouseRow));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QCheckBox* selectAll = nullptr;
        QTRY_VERIFY((selectAll = layer->findChild<QCheckBox*>("selectAll")) && selectAll->isVisible());
        // Finds a caption through the label's buddy link, which ties it to its field. Returns an
        // empty text when the field has no visible label, and the checks below read that as a
        // missing caption.
        const auto captionOf = [layer](const QWidget* field) -> QString {
            for (const QLabel* label : layer->findChildren<QLabel*>())
                if (label->buddy() == field && label->isVisible())
                    return label->text();
            return {};
        };
        // Rows made into a shown list appear once the event loop has run: their captions are
        // awaited, then read.
        QTRY_COMPARE(captionOf(layer->findChild<QComboBox*>("category")), i18n::tr(QStringLiteral("prod.category")));
        // One caption for each visible quantity field. It is called afresh on each retry, because
        // rows can still be appearing.
        const auto quantityCaptions = [&] {
            QStringList captions;
            for (QLineEdit* field : layer->findChildren<QLineEdit*>())
                if (field->objectName().startsWith(QLatin1String("qty-")) && field->isVisible())
                    captions << captionOf(field);
            return captions;
        };
        // Both halves are needed: an empty list has no missing captions and would pass on its own.
        QTRY_VERIFY(!quantityCaptions().isEmpty() && !quantityCaptions().contains(QString()));
        for (const QString& caption : quantityCaptions())
            QCOMPARE(caption, i18n::tr(QStringLiteral("wh.quantity")));
        QStringList pills;
        for (const Pill* pill : layer->findChildren<Pill*>())
            pills << pill->label();
        // The joined labels are printed on failure, so the report shows which pills were there.
        QVERIFY2(pills.contains(i18n::tr(QStringLiteral("products.inactive"))), qPrintable(pills.join('|')));
        QVERIFY2(pills.contains(i18n::tr(QStringLiteral("m2.seedExisting"))), qPrintable(pills.join('|')));

        // Takes the first product box that can be ticked; one selected product is enough to enable
        // "Add".
        QCheckBox* box = nullptr;
        for (QCheckBox* candidate : layer->findChildren<QCheckBox*>())
            if (!box && candidate->isEnabled() && candidate->property("productId").isValid())
                box = candidate;
        QVERIFY(box);
        box->click();
        const QString seedPath = kWarehouses + "/" + QString::number(idOf(warehouseRow)) + "/seed-from-products";
        // Long enough to see the busy button on a loaded machine; the close is awaited as long.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 2500}, {"path", seedPath}});
        // The cast gives null if "Add" is a plain button, and the check below then reports that
        // instead of crashing on isBusy().
        auto* add = qobject_cast<BusyButton*>(layer->findChild<QPushButton*>("add"));
        QVERIFY2(add, "Add is a button that can show it is busy");
        // Not busy before the press: the spinner belongs to the running request, which starts only
        // after the confirmation.
        QVERIFY(!add->isBusy());
        QTest::mouseClick(add, Qt::LeftButton);
        ModalLayer* confirm = test::awaitDialog(window.get(), layer);
        QVERIFY(confirm);
        QTest::mouseClick(confirm->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
        QTRY_VERIFY(add->isBusy());
        // While busy the button is also disabled, so a second press cannot send the same seed
        // again.
        QVERIFY(!add->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!ModalLayer::topmost(window.get()) || ModalLayer::topmost(window.get()) != layer, 15000);
    }

    void seedLoadFailureLeavesOnlyCancel()
    {
        auto window = test::makeWindow();
        auto* screen = loadedScreen(window.get());
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        const QJsonObject row = screen->state()->list()->rows().first();
        // Planted before the dialog opens, because the dialog asks for its products as it opens.
        test::plantAnswer(m_server, kWarehouses + "/" + QString::number(idOf(row)) + "/seedable-products",
                          {{"success", false}, {"error", "Catalogue unavailable"}}, 503);
        spawn(screen->seed(row));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        // The dialog's state lives among the layer's child objects, so the test can watch its
        // loading flag and read its error.
        auto* seed = layer->findChild<SeedState*>();
        QTRY_VERIFY(seed && !seed->loading());
        // The text the server sent is kept as it is, not replaced by a general message.
        QCOMPARE(seed->error(), std::optional<QString>("Catalogue unavailable"));
        QVERIFY(!layer->findChild<QPushButton*>("add")->isEnabled());
        QVERIFY(!layer->findChild<QCheckBox*>("selectAll")->isVisible());
        QTest::mouseClick(layer->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void seedFiltersAndSelectAll()
    {
        // Works on the state alone, without a dialog, so filters and selection are checked apart
        // from the widgets.
        SeedState seed(2);
        test::runTask(seed.load());
        QVERIFY(!seed.loading());
        QVERIFY(seed.items().size() >= 40);
        // Collects the ids already in the warehouse; the selection counts below are worked out
        // from them.
        QList<qint64> held;
        for (const QJsonObject& row : seed.items()) {
            if (row.value("already_in_warehouse").toBool())
                held << idOf(row);
        }
        QVERIFY(!held.isEmpty());

        // The search ignores surrounding spaces and letter case: "  ESPRESSO " matches names with
        // "Espresso". Each filter is cleared before the next is set, so that each is checked
        // alone.
        seed.search = "  ESPRESSO ";
        for (const QJsonObject& row : seed.filtered())
            QVERIFY(row.value("product_name").toString().contains("Espresso"));
        seed.search.clear();
        seed.category = "Tea";
        // Checked first because the loop below would pass over an empty result.
        QVERIFY(!seed.filtered().isEmpty());
        for (const QJsonObject& row : seed.filtered())
            QCOMPARE(row.value("category_name").toString(), QStringLiteral("Tea"));
        seed.category.reset();
        seed.hideInactive = true;
        for (const QJsonObject& row : seed.filtered())
            QVERIFY(row.value("is_active").toBool());
        seed.hideInactive = false;
        QCOMPARE(seed.categories().first(), QStringLiteral("Coffee"));

        seed.setAllVisibleSelected(true);  // never the products already held
        // Everything is visible here, so the selection must be all items less those held.
        QCOMPARE(seed.selected().size(), seed.items().size() - held.size());
        for (const qint64 id : held)
            QVERIFY(!seed.isSelected(id));
        // Held products cannot be selected, so they must not keep "all selected" from being true.
        QVERIFY(seed.allVisibleSelected());
        seed.setAllVisibleSelected(false);
        QVERIFY(seed.selected().isEmpty());

        // Hiding the held products before selecting all gives the same selection. Showing them
        // again changes neither its size nor the "all selected" answer.
        seed.hideExisting = true;
        seed.setAllVisibleSelected(true);
        const qsizetype all = seed.selected().size();
        seed.hideExisting = false;
        QCOMPARE(seed.selected().size(), all);
        QVERIFY(seed.allVisibleSelected());

        // Clears the selection while no filter is on. It acts on visible rows, so clearing under a
        // filter would leave the others selected.
        seed.setAllVisibleSelected(false);
        seed.category = "Sweets";
        seed.setAllVisibleSelected(true);
        const qsizetype sweets = seed.selected().size();
        seed.category = "Tea";
        // Selecting all under "Tea" adds to the sweets chosen before instead of replacing them.
        seed.setAllVisibleSelected(true);
        seed.category.reset();
        seed.search = "nothing like this";
        QVERIFY(seed.filtered().isEmpty());
        // With no visible row the answer is false, though products are selected; an empty view
        // does not count as fully selected.
        QVERIFY(!seed.allVisibleSelected());
        QVERIFY(seed.selected().size() > sweets);  // hidden selections stay and count
        // The request covers the hidden selections as well, one entry for each selected product.
        QCOMPARE(seed.requestItems().size(), seed.selected().size());
    }

    void seedQuantities()
    {
        SeedState seed(2);
        test::runTask(seed.load());
        // Only products not yet in the warehouse can be selected, so the two used here are taken
        // from those.
        QList<QJsonObject> rows;
        for (const QJsonObject& row : seed.items()) {
            if (!row.value("already_in_warehouse").toBool())
                rows << row;
        }
        const qint64 typed = idOf(rows[0]);
        const qint64 emptied = idOf(rows[1]);
        seed.setSelected(typed, true);
        seed.setSelected(emptied, true);
        // Two quantities that look odd but are valid: a padded number and an empty text.
        seed.setQuantityText(typed, " 5 ");
        seed.setQuantityText(emptied, "");
        seed.search = "no such product";  // a hidden row keeps its typed quantity
        // The text is stored as typed, spaces included; it is trimmed only when the request is
        // built.
        QCOMPARE(seed.quantityText(typed), QStringLiteral(" 5 "));
        QVERIFY(seed.invalidQuantities().isEmpty());
        QJsonArray items = seed.requestItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].toObject().value("product_id").toInteger(), typed);
        // The quantity must go out as a JSON number, not as the typed text.
        QVERIFY(items[0].toObject().value("quantity").isDouble());
        QCOMPARE(items[0].toObject().value("quantity").toDouble(), 5.0);
        // An emptied quantity falls back to the product's own stock_quantity.
        QCOMPARE(items[1].toObject().value("quantity").toDouble(), rows[1].value("stock_quantity").toDouble());

        // The whole text must be a number: "5 kg" is refused, not read as 5. Only this product is
        // reported; the emptied one stays valid.
        seed.setQuantityText(typed, "5 kg");
        QCOMPARE(seed.invalidQuantities(), QList<qint64>{typed});

        // The items were built before the quantity became invalid, and submit sends the array it
        // is given, so the request still carries 5.
        const std::optional<QJsonObject> result = test::runTask(seed.submit(items));
        QVERIFY(result.has_value());
        QCOMPARE(result->value("seeded").toInt(), 2);
        const QJsonObject sent = test::requestsTo(m_server, kWarehouses + "/2/seed-from-products").first().value("body").toObject();
        QCOMPARE(sent.value("items").toArray().at(0).toObject().value("quantity").toDouble(), 5.0);
    }

    void seedWithoutStockSendsNull()
    {
        SeedState seed(1);
        test::runTask(seed.load());
        // Zero marks "none found", which the check after the loop relies on. If several products
        // match, the last one is used.
        qint64 noStock = 0;
        for (const QJsonObject& row : seed.items()) {
            if (row.value("stock_quantity").toDouble() == 0 && !row.value("already_in_warehouse").toBool())
                noStock = idOf(row);
        }
        QVERIFY(noStock != 0);
        seed.setSelected(noStock, true);
        seed.setQuantityText(noStock, "");
        // The catalogue stock "0" parses; only an absent stock gives null, checked on a planted row.
        QCOMPARE(seed.requestItems().at(0).toObject().value("quantity").toDouble(), 0.0);
        // The planted row has neither a stock nor an already_in_warehouse flag. A missing flag
        // counts as not held, so product 9 can be selected.
        test::plantAnswer(m_server, kWarehouses + "/1/seedable-products",
                          {{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 9}, {"product_name", "X"}}}}});
        // A second state is needed: the first has already loaded the real catalogue.
        SeedState bare(1);
        test::runTask(bare.load());
        bare.setSelected(9, true);
        // With no typed quantity and no stock to fall back on, null is sent, which keeps "unknown"
        // apart from the 0 checked above.
        QVERIFY(bare.requestItems().at(0).toObject().value("quantity").isNull());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(WarehousesTest)
#include "test_warehouses.moc"
