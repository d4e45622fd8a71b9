// The order and request forms as the user drives them: opened in their dialog, the fields
// following the state, the pickers, the save and its refusal.

#include "sales_fixture.h"

#include "close_while_saving.h"

#include "i18n/i18n.h"
#include "screens/sales/order_form_view.h"
#include "screens/sales/request_form_view.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/calendar_view.h"
#include "widgets/pickers/picker_row.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace orvo;

namespace {

using test::lineEdit;
using test::openScreen;
using test::snackText;
using test::typeInto;

// Picks `row` of the picker that the last action opened over `window`.
void pickFirstRow(QWidget* window)
{
    // The form itself is already a modal layer, so a topmost layer alone does not show that a
    // picker has opened. The rows inside it do, and the wait covers the time they take to arrive.
    // On a timeout the macro returns from this helper only, and the caller goes on to its own wait
    // for the picked value.
    QTRY_VERIFY(ModalLayer::topmost(window) && !ModalLayer::topmost(window)->findChildren<PickerRow*>().isEmpty());
    QTest::keyClick(ModalLayer::topmost(window)->findChildren<PickerRow*>().first(), Qt::Key_Return);
}

}  // namespace

// One server serves the whole class and is reset before each test. A test holds the window and the
// coroutine that opened the form: the task ends with true after a save and with false when the
// form is closed, so each test brings it to its end before the window goes.
class RecordFormsViewTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, and the server's own error text is
    // what gets reported.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        // Qt Test calls init before each test function and each data row, so an order saved by one
        // test is not there for the next, and records such as 5001 start from the same values.
        QVERIFY(test::resetWithStatuses(m_server, QStringLiteral("order"), std::nullopt));
        applyAppTheme(QStringLiteral("light"), false);
    }

    // One form is carried from opening to the posted body. What is set early, such as the partial
    // payment and the city, must survive the refused save and both pickers to be found in the
    // request at the end.
    void newOrderFromStartToSave()
    {
        auto window = test::makeWindow({1200, 900});
        // The task stays unfinished while the form is open. It has to be kept, because its result
        // is read only after the last save.
        auto task = openOrderForm(window.get(), std::nullopt);
        auto* form = openScreen<OrderFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<DialogShell*>()->title(), i18n::tr(QStringLiteral("rec.newOrder")));
        // The configured statuses and the open requests arrive after opening.
        auto* status = form->findChild<ChoiceField*>(QStringLiteral("status"))->comboBox();
        // The list is filled by a server answer, so the count is polled while the event loop runs;
        // a plain comparison could see it half-way.
        QTRY_COMPARE(status->count(), 6);
        QTRY_VERIFY(form->findChild<ChoiceField*>(QStringLiteral("linkRequest"))->comboBox()->count() > 1);

        // Payment: "Pay later" shows the due date; "Partial" the amount paid.
        auto* payment = form->findChild<SegmentedSwitch*>(QStringLiteral("paymentMode"));
        // A new order starts on the third segment, the one that goes with the due date. Segment 1
        // is the partial payment chosen below.
        QCOMPARE(payment->currentIndex(), 2);
        auto* dueDate = form->findChild<DateField*>(QStringLiteral("dueDate"));
        auto* amountPaid = form->findChild<FormTextField*>(QStringLiteral("amountPaid"));
        QVERIFY(dueDate->isVisible());
        QVERIFY(!amountPaid->isVisible());
        // The switch is a single widget, so the click is aimed at the middle of the rectangle it
        // reports for segment 1.
        QTest::mouseClick(payment, Qt::LeftButton, {}, payment->segmentRect(1).center());
        QCOMPARE(form->state()->paymentMode(), QStringLiteral("partial"));
        QVERIFY(!dueDate->isVisible());
        QVERIFY(amountPaid->isVisible());

        auto* delivery = form->findChild<QCheckBox*>(QStringLiteral("requiresDelivery"));
        auto* block = form->findChild<QWidget*>(QStringLiteral("deliveryBlock"));
        QVERIFY(!block->isVisible());
        delivery->click();
        QVERIFY(block->isVisible());
        // The same key names the input, the state's field and the entry in the posted body, which
        // is checked under it after the save.
        typeInto(lineEdit(form, QStringLiteral("delivery_city")), QStringLiteral("Gyumri"));
        QCOMPARE(form->state()->deliveryField(QStringLiteral("delivery_city")), QStringLiteral("Gyumri"));

        // Nothing goes without a customer.
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        // The refusal comes from the form itself and leaves the task pending. The count of one
        // POST further down also shows that this attempt sent nothing.
        QCOMPARE(snackText(window.get()), i18n::tr(QStringLiteral("rec.pickCustomer")));

        // The customer tile opens the contact picker from the keyboard too.
        auto* tile = form->findChild<CustomerTile*>();
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Return);
        pickFirstRow(window.get());
        QTRY_VERIFY(form->state()->customerId().has_value());
        // The tile is compared with the state and not with a fixed name, so the test holds
        // whichever contact the picker lists first.
        QCOMPARE(tile->shownText(), form->state()->customerName());

        // A line from the product picker; the total follows it and the discount.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("addItem")), Qt::LeftButton);
        pickFirstRow(window.get());
        QTRY_COMPARE(form->state()->itemList().size(), 1);
        typeInto(lineEdit(form, QStringLiteral("discount")), QStringLiteral("100"));
        auto* total = form->findChild<QLabel*>(QStringLiteral("total"));
        // With one line the total is that line less the discount: a line of 1,600 would have to
        // show 1,500. It is computed from the state because the product picked is simply the first
        // one listed.
        QCOMPARE(total->text(), money(form->state()->itemList().first().lineTotal() - 100));
        typeInto(lineEdit(form, QStringLiteral("amountPaid")), QStringLiteral("500"));

        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        // Running the task to its end makes sure the save has been answered before the sent bodies
        // are read.
        QCOMPARE(test::runTask(std::move(task)), true);
        const QList<QJsonObject> posted = test::bodiesSent(m_server, QStringLiteral("POST"), QStringLiteral("/customer-interactions/orders"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().value(QStringLiteral("amount_paid")).toDouble(), 500.0);
        QCOMPARE(posted.first().value(QStringLiteral("delivery_city")), QJsonValue(QStringLiteral("Gyumri")));
        QCOMPARE(posted.first().value(QStringLiteral("discount_amount")).toDouble(), 100.0);
    }

    // Opens a stored order, reads the widgets against its known values, then closes without
    // saving. The record alone must fill the form, with no click on the payment switch or the
    // delivery box.
    void editedOrderShowsWhatItHolds()
    {
        auto window = test::makeWindow({1200, 900});
        auto task = openOrderForm(window.get(), test::storedOrder(5001));
        auto* form = openScreen<OrderFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<DialogShell*>()->title(), i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ORD-2025-00002"));
        QCOMPARE(form->findChild<SegmentedSwitch*>(QStringLiteral("paymentMode"))->currentIndex(), 1);
        // The order is half paid, 1600 of a total of 3,200.00, which is why the switch stands on
        // the partial segment. The input shows the bare number, the total its grouped form with
        // the currency.
        QCOMPARE(lineEdit(form, QStringLiteral("amountPaid"))->text(), QStringLiteral("1600"));
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("deliveryBlock"))->isVisible());
        QCOMPARE(lineEdit(form, QStringLiteral("delivery_city"))->text(), QStringLiteral("Los Angeles"));
        QCOMPARE(form->findChild<DateField*>(QStringLiteral("requestedDate"))->text(), QStringLiteral("2024-08-05"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("total"))->text(), QStringLiteral("3,200.00 USD"));
        QCOMPARE(form->findChild<CustomerTile*>()->shownText(), form->state()->customerName());
        // Without this the comparison above would also pass with two empty names.
        QVERIFY(!form->state()->customerName().isEmpty());
        QTest::mouseClick(form->findChild<DialogShell*>()->findChild<QToolButton*>(QStringLiteral("dialogShellClose")), Qt::LeftButton);
        // False is the result of a form closed without a save. The check for PUT requests comes
        // after it, when nothing more can be sent by this form.
        QCOMPARE(test::runTask(std::move(task)), false);
        QVERIFY(test::bodiesSent(m_server, QStringLiteral("PUT"), QStringLiteral("/customer-interactions/orders/5001")).isEmpty());
    }

    void noCloseWhileSaving()
    {
        auto window = test::makeWindow({1200, 900});
        auto task = openOrderForm(window.get(), test::storedOrder(5001));
        auto* form = openScreen<OrderFormScreen>(window.get());
        QVERIFY(form);
        // A click on a disabled button does nothing, so the helper's save would never start if the
        // form were not ready yet.
        QTRY_VERIFY(form->findChild<SaveButton*>()->isEnabled());
        // The task is moved into the helper, which has to finish it; it must not be used here
        // afterwards.
        test::checkNoCloseWhileSaving(m_server, window.get(), form, form->findChild<SaveButton*>(), QStringLiteral("PUT"),
                                      QStringLiteral("/customer-interactions/orders/5001"), std::move(task));
    }

    // Two forms are opened one after the other in the same window. The first is closed and its
    // task finished before the second opens, so that the lookups by name and the topmost layer
    // refer to one form at a time.
    void datePickersOpenWhereTheyShould()
    {
        auto window = test::makeWindow({1200, 900});
        auto order = openOrderForm(window.get(), std::nullopt);
        auto* form = openScreen<OrderFormScreen>(window.get());
        QVERIFY(form);
        auto* dueDate = form->findChild<DateField*>(QStringLiteral("dueDate"));
        QCOMPARE(dueDate->findChild<QLabel*>(QStringLiteral("dateValue"))->text(), QStringLiteral("—"));
        QTest::mouseClick(dueDate->box(), Qt::LeftButton);
        QTRY_VERIFY(window->findChild<ModalLayer*>(QStringLiteral("datePickerDialog")));
        auto* picker = window->findChild<ModalLayer*>(QStringLiteral("datePickerDialog"));
        // With no date stored the calendar starts on today, and OK without choosing a day takes
        // that one.
        QCOMPARE(picker->findChild<CalendarView*>()->selectedDate(), QDate::currentDate());
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
        QTRY_COMPARE(dueDate->text(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(form->state()->dueDate(), QDate::currentDate().toString(Qt::ISODate));
        // The date has already reached the field, so the date picker is done and the topmost layer
        // is the order form.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(order));

        // The request's desired date opens on the stored date.
        RequestRecord stored = test::storedRequest(7003);
        // Forty days ahead is always in another month, so a calendar that opened on today could
        // not pass for one that opened on the stored date.
        stored.raw.insert(QStringLiteral("desired_date"), QDate::currentDate().addDays(40).toString(Qt::ISODate));
        auto request = openRequestForm(window.get(), stored);
        auto* requestForm = openScreen<RequestFormScreen>(window.get());
        QVERIFY(requestForm);
        // From the keyboard this time.
        FieldBox* desired = requestForm->findChild<DateField*>(QStringLiteral("desiredDate"))->box();
        desired->setFocus();
        QTest::keyClick(desired, Qt::Key_Space);
        QTRY_VERIFY(window->findChild<ModalLayer*>(QStringLiteral("datePickerDialog")));
        // The lookup is repeated because the earlier pointer belongs to the order's picker, which
        // has been closed.
        picker = window->findChild<ModalLayer*>(QStringLiteral("datePickerDialog"));
        QCOMPARE(picker->findChild<CalendarView*>()->selectedDate(), QDate::currentDate().addDays(40));
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
        // Waiting for the picker to go also matters for the close below, which takes whatever
        // layer is on top.
        QTRY_VERIFY(!window->findChild<ModalLayer*>(QStringLiteral("datePickerDialog")));
        QCOMPARE(requestForm->state()->desiredDate(), QDate::currentDate().addDays(40).toString(Qt::ISODate));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(request));
    }

    void enterInAnItemLineMovesOn_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("order lines") << true;
        QTest::newRow("request lines") << false;
    }
    // A quantity typed and Enter pressed in a line (its fields one after another) moves along
    // the line; the form is not saved with the lines typed so far.
    void enterInAnItemLineMovesOn()
    {
        QFETCH(bool, order);
        auto window = test::makeWindow({1200, 900});
        QCoro::Task<bool> task = order ? openOrderForm(window.get(), test::storedOrder(5001))
                                       : openRequestForm(window.get(), test::storedRequest(7000));
        // The two screens are unrelated pointer types to the conditional operator, so both sides
        // are cast to their common base.
        QWidget* form = order ? static_cast<QWidget*>(openScreen<OrderFormScreen>(window.get()))
                              : static_cast<QWidget*>(openScreen<RequestFormScreen>(window.get()));
        QVERIFY(form);
        // While saving is disabled, Enter could not save anything and the check below would prove
        // nothing.
        QTRY_VERIFY(form->findChild<SaveButton*>()->isEnabled());
        QWidget* line = form->findChild<QWidget*>(order ? QStringLiteral("orderLine") : QStringLiteral("requestLine"));
        QVERIFY(line);
        typeInto(line->findChild<QLineEdit*>(QStringLiteral("qtyField")), QStringLiteral("3"));
        // A list of QLineEdit pointers does not convert to a list of QWidget pointers, so the
        // fields are copied one by one for the helper.
        QList<QWidget*> fields;
        for (QLineEdit* field : line->findChildren<QLineEdit*>())
            fields << field;
        test::enterInLinesSavesNothing(m_server, window.get(), fields);
        ModalLayer::topmost(window.get())->closeWithoutValue();
        // The task still being open and ending with false shows that no Enter had saved and closed
        // the form.
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    void refusedSaveKeepsTheFormUsable()
    {
        // This second reset replaces the one from init and signs in as an account to which the
        // server refuses this save.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        applyAppTheme(QStringLiteral("light"), false);
        auto window = test::makeWindow({1200, 900});
        auto task = openRequestForm(window.get(), std::nullopt);
        auto* form = openScreen<RequestFormScreen>(window.get());
        QVERIFY(form);
        // The customer is set in the state directly, which leaves the picker out; the tile is
        // checked below to have followed it.
        form->state()->setCustomer({1000, QStringLiteral("Ani Hakobyan")});
        typeInto(lineEdit(form, QStringLiteral("subject")), QStringLiteral("Price list for 2026"));
        typeInto(lineEdit(form, QStringLiteral("estimatedValue")), QStringLiteral("250000"));
        auto* save = form->findChild<SaveButton*>();
        QTest::mouseClick(save, Qt::LeftButton);
        // Read straight after the click, with no waiting: the button must turn busy before the
        // event loop gets to the answer, so that a second click cannot send the request again.
        QVERIFY(save->isBusy());
        QVERIFY(!save->isEnabled());
        // Busy ends when the refusal has been handled. From here the button, its label, the dialog
        // and the typed values must be as they were before the click.
        QTRY_VERIFY(!save->isBusy());
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), i18n::tr(QStringLiteral("common.save")));
        QCOMPARE(snackText(window.get()), QStringLiteral("You do not have permission to do this"));
        QVERIFY(ModalLayer::topmost(window.get()));
        QCOMPARE(lineEdit(form, QStringLiteral("subject"))->text(), QStringLiteral("Price list for 2026"));
        QCOMPARE(lineEdit(form, QStringLiteral("estimatedValue"))->text(), QStringLiteral("250000"));
        QCOMPARE(form->findChild<CustomerTile*>()->shownText(), QStringLiteral("Ani Hakobyan"));

        // Enter in a field saves as the button does (and is refused the same way).
        QTest::keyClick(lineEdit(form, QStringLiteral("subject")), Qt::Key_Return);
        QVERIFY(save->isBusy());
        QTRY_VERIFY(!save->isBusy());
        QCOMPARE(lineEdit(form, QStringLiteral("subject"))->text(), QStringLiteral("Price list for 2026"));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        // Two refused saves must not have ended the task; only the close above does, with false.
        QCOMPARE(test::runTask(std::move(task)), false);
    }
};

// The macro makes the application object that widgets need and runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(RecordFormsViewTest)
#include "test_record_forms_view.moc"
