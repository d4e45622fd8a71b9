// The delivery form, the payment transaction form and the refund dialog as the user drives them:
// opened in their dialogs, the fields following the state, the save, and the refund's outcomes.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/delivery_form_view.h"
#include "screens/sales/transaction_form_view.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvo;

namespace {

constexpr qint64 kTwoLineOrder = 5010;
constexpr qint64 kFractionOrder = 5011;
constexpr qint64 kPlantedDelivery = 301;
constexpr qint64 kPlantedPayment = 801;

using test::lineEdit;
using test::openScreen;
using test::snackText;
using test::typeInto;

// Picks the entry of `value` in a selector as the user would (the list's activation).
void choose(ChoiceField* field, const QString& value)
{
    // Entries are matched by value, not by label, so the helper works in any language. It relies
    // on entry i of choices() sitting at row i of the combo box.
    const QList<FormChoice> choices = field->choices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).value == value) {
            // setCurrentIndex() moves the selection but does not emit activated(), which Qt keeps
            // for picks made by the user. The signal is therefore emitted by hand, and after the
            // move, so that a listener reading the current entry finds the new one.
            field->comboBox()->setCurrentIndex(i);
            Q_EMIT field->comboBox()->activated(i);
            return;
        }
    }
    // QFAIL returns from this helper only: the calling test is marked as failed but goes on with
    // its next line.
    QFAIL(qPrintable(QStringLiteral("no entry ") + value));
}

// Reads the texts the combo box really shows, in row order, not the choices the field was given.
QStringList labelsOf(const ChoiceField* field)
{
    QStringList labels;
    for (int i = 0; i < field->comboBox()->count(); ++i)
        labels.append(field->comboBox()->itemText(i));
    return labels;
}

// Waits until the topmost modal layer holds the refund sheet. The result is null when it never
// appears in time, so callers check it before using it.
QWidget* refundSheet(QWidget* window)
{
    QWidget* sheet = nullptr;
    // On failure QTRY_VERIFY leaves with a bare return, which does not compile in a function that
    // returns a pointer, so a lambda takes it. The assignment inside the condition stores the
    // sheet on the try that finds it.
    [&] { QTRY_VERIFY(ModalLayer::topmost(window) && (sheet = ModalLayer::topmost(window)->findChild<QWidget*>(QStringLiteral("refundSheet")))); }();
    return sheet;
}

}  // namespace

// The tests share one pattern: opening a dialog hands back a task that is still pending, the
// widgets are then found by object name and driven, and running the task to its end gives the
// dialog's result. A save or a completed refund gives true; closing, cancelling, an invalid refund
// amount or a refusal gives false. The server is shared and reset before each test, and the checks
// on sent requests count on that.
class DeliveryTransactionViewTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, and the server's own error text is
    // the message printed.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's requests.
    void init()
    {
        QVERIFY(test::resetWithStatuses(m_server, QStringLiteral("delivery"), std::nullopt));
        applyAppTheme(QStringLiteral("light"), false);
    }

    // One delivery is carried through three clicks on Save: without an order, with too large a
    // quantity, and at last a valid one. The single POST counted at the end thus also proves that
    // the first two clicks sent nothing.
    void newDeliveryFromOrderToSave()
    {
        auto window = test::makeWindow({1200, 900});
        auto task = openDeliveryForm(window.get(), std::nullopt);
        auto* form = openScreen<DeliveryFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<DialogShell*>()->title(), i18n::tr(QStringLiteral("deliv.new")));
        auto* order = form->findChild<ChoiceField*>(QStringLiteral("order"));
        // The orders load after the form opens. QTRY_VERIFY keeps the event loop running until
        // they are in the selector; choosing earlier could find no entry.
        QTRY_VERIFY(order->comboBox()->count() > 0);
        QVERIFY(!form->findChild<QWidget*>(QStringLiteral("lines"))->isVisible());
        QVERIFY(!form->findChild<FormTextField*>(QStringLiteral("service_type"))->isVisible());

        // Nothing goes without an order.
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        QCOMPARE(snackText(window.get()), i18n::tr(QStringLiteral("deliv.needOrder")));

        // The fraction line shows what remains of it, 2.5, with nothing fulfilled yet.
        choose(order, QString::number(kFractionOrder));
        // The box of lines shows as soon as an order is chosen, so it is checked without waiting.
        // The fields in it come with the order's own load and need the wait on the next line.
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("lines"))->isVisible());
        QTRY_COMPARE(form->findChildren<FormTextField*>(QStringLiteral("deliverQty")).size(), 2);
        auto* firstLine = form->findChild<QWidget*>(QStringLiteral("line0"));
        QCOMPARE(firstLine->findChild<QLabel*>(QStringLiteral("remaining"))->text(),
                 i18n::tr(QStringLiteral("deliv.remaining")) + QStringLiteral(": 2.5"));
        // The test types no recipient, so text here means that the form filled it in after the
        // order was chosen.
        QVERIFY(!lineEdit(form, QStringLiteral("recipient_name"))->text().isEmpty());

        // Another order: its lines, and the typed quantity is gone.
        typeInto(lineEdit(firstLine, QStringLiteral("deliverQty")), QStringLiteral("2"));
        choose(order, QString::number(kTwoLineOrder));
        // Both orders have two lines, so waiting for a count of 2 could be satisfied by the old
        // fields. The text ending in ": 1" belongs to the new order, and the line is looked up
        // afresh because firstLine may be gone by now.
        QTRY_VERIFY(form->findChild<QWidget*>(QStringLiteral("line1")) &&
                    form->findChild<QWidget*>(QStringLiteral("line1"))->findChild<QLabel*>(QStringLiteral("remaining"))->text().endsWith(QStringLiteral(": 1")));
        QCOMPARE(form->state()->quantities(), (QStringList{"0", "0"}));

        // More than remains stops the save with the line's name.
        auto* secondLine = form->findChild<QWidget*>(QStringLiteral("line1"));
        // 1 remains, so 1.5 is too much. The message is compared only up to the colon, since the
        // name of the line follows it. The refused quantity is then replaced by 1, the largest
        // that passes.
        typeInto(lineEdit(secondLine, QStringLiteral("deliverQty")), QStringLiteral("1.5"));
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        QVERIFY(snackText(window.get()).startsWith(i18n::tr(QStringLiteral("deliv.overQty")) + QStringLiteral(": ")));
        typeInto(lineEdit(secondLine, QStringLiteral("deliverQty")), QStringLiteral("1"));

        // The service type shows under "Service visit" only.
        choose(form->findChild<ChoiceField*>(QStringLiteral("deliveryType")), QStringLiteral("service_visit"));
        QVERIFY(form->findChild<FormTextField*>(QStringLiteral("service_type"))->isVisible());
        // The letter is dropped while typing, so "2x" leaves "2" in the state, and the body
        // further down carries the number 2.
        typeInto(lineEdit(form, QStringLiteral("number_of_packages")), QStringLiteral("2x"));
        QCOMPARE(form->state()->text(QStringLiteral("number_of_packages")), QStringLiteral("2"));
        form->findChild<QCheckBox*>(QStringLiteral("signatureRequired"))->click();

        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        // Running the task to its end comes before reading the bodies: by then the save has been
        // answered, so its request is certain to be recorded.
        QCOMPARE(test::runTask(std::move(task)), true);
        const QList<QJsonObject> posted = test::bodiesSent(m_server, QStringLiteral("POST"), QStringLiteral("/customer-interactions/deliveries"));
        QCOMPARE(posted.size(), 1);
        // Only the line with a quantity is sent. The first line stayed at 0 and is left out, so
        // the array holds just order item 102 with quantity 1. An additional key in the item would
        // fail the comparison too.
        QCOMPARE(posted.first().value(QStringLiteral("items")).toArray(),
                 (QJsonArray{QJsonObject{{QStringLiteral("order_item_id"), 102}, {QStringLiteral("quantity"), 1}}}));
        QCOMPARE(posted.first().value(QStringLiteral("number_of_packages")).toInt(), 2);
        QCOMPARE(posted.first().value(QStringLiteral("signature_required")).toBool(), true);
        QCOMPARE(posted.first().value(QStringLiteral("delivery_type")).toString(), QStringLiteral("service_visit"));
    }

    // Enter in a line's deliver-quantity of a new delivery moves to the next line: the delivery
    // is not created with the lines typed so far.
    void enterInALineMovesOn()
    {
        auto window = test::makeWindow({1200, 900});
        auto task = openDeliveryForm(window.get(), std::nullopt);
        auto* form = openScreen<DeliveryFormScreen>(window.get());
        QVERIFY(form);
        auto* order = form->findChild<ChoiceField*>(QStringLiteral("order"));
        QTRY_VERIFY(order->comboBox()->count() > 0);
        choose(order, QString::number(kTwoLineOrder));
        QTRY_COMPARE(form->findChildren<FormTextField*>(QStringLiteral("deliverQty")).size(), 2);
        QLineEdit* first = lineEdit(form->findChild<QWidget*>(QStringLiteral("line0")), QStringLiteral("deliverQty"));
        QLineEdit* second = lineEdit(form->findChild<QWidget*>(QStringLiteral("line1")), QStringLiteral("deliverQty"));
        typeInto(first, QStringLiteral("1"));
        test::enterInLinesSavesNothing(m_server, window.get(), {first, second});
        // Whichever field the helper left focused, this step starts again from the first line, so
        // the move to the second can only come from the Return key.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        // Nothing has been saved, so the dialog is still open and its task pending. Closing it
        // without a value is what lets the task end, with false.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    // A failed load leaves the same picture as an order with no lines: a label saying so and no
    // quantity fields.
    void anOrderWithoutLinesSaysSo()
    {
        // Both the choice's load and the one the test waits for fail.
        for (int i = 0; i < 2; ++i) {
            test::plantAnswer(m_server, QStringLiteral("/customer-interactions/orders/%1").arg(kTwoLineOrder),
                              {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Server error")}}, 500);
        }
        auto window = test::makeWindow({1200, 900});
        auto task = openDeliveryForm(window.get(), std::nullopt);
        auto* form = openScreen<DeliveryFormScreen>(window.get());
        QVERIFY(form);
        auto* order = form->findChild<ChoiceField*>(QStringLiteral("order"));
        QTRY_VERIFY(order->comboBox()->count() > 0);
        choose(order, QString::number(kTwoLineOrder));
        // The load started by the choice hands nothing back to wait for, so the test runs a second
        // one to its end. The count on the next line proves that both were sent. With a single
        // planted failure the other load would be answered normally and could bring the lines in.
        test::runTask(form->state()->loadOrder(kTwoLineOrder));
        QCOMPARE(test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/orders/%1").arg(kTwoLineOrder)).size(), 2);
        auto* none = form->findChild<QLabel*>(QStringLiteral("noOrderItems"));
        QVERIFY(none && none->isVisible());
        QCOMPARE(none->text(), i18n::tr(QStringLiteral("deliv.noOrderItems")));
        QVERIFY(form->findChildren<FormTextField*>(QStringLiteral("deliverQty")).isEmpty());
        // No message for the failed load.
        QCOMPARE(snackText(window.get()), QString());
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    // Saves a stored delivery without touching a field. Values the form cannot offer or does not
    // show have to come back in the PUT as they were stored.
    void editedDeliveryShowsItsOrder()
    {
        auto window = test::makeWindow({1200, 900});
        const QJsonObject stored = test::storedRecord(QStringLiteral("deliveries"), kPlantedDelivery);
        auto task = openDeliveryForm(window.get(), stored);
        auto* form = openScreen<DeliveryFormScreen>(window.get());
        QVERIFY(form);
        // An existing delivery stays with its order: the selector is not merely hidden but absent,
        // and the order number stands as a plain label.
        QVERIFY(!form->findChild<ChoiceField*>(QStringLiteral("order")));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("orderNumber"))->text(), stored.value(QStringLiteral("order_number")).toString());
        auto* type = form->findChild<ChoiceField*>(QStringLiteral("deliveryType"));
        QCOMPARE(type->comboBox()->currentText(), QStringLiteral("freight"));
        auto* status = form->findChild<ChoiceField*>(QStringLiteral("status"));
        QCOMPARE(status->selected(), QStringLiteral("in_transit"));
        // The stored status, in_transit, is not one of these three leading entries, so the form
        // has to hold it in addition to them.
        QCOMPARE(labelsOf(status).mid(0, 3), (QStringList{i18n::tr(QStringLiteral("rec.pending")), i18n::tr(QStringLiteral("rec.delivered")),
                                                         i18n::tr(QStringLiteral("rec.canceled"))}));
        QCOMPARE(form->findChild<DateField*>(QStringLiteral("scheduledDate"))->text(), QStringLiteral("2025-03-07"));
        // An assignee no longer among the users stays, as "#" + id.
        QCOMPARE(form->findChild<ChoiceField*>(QStringLiteral("assignee"))->comboBox()->currentText(), QStringLiteral("#99"));
        // isHidden() asks about the field's own flag. isVisible() would also be false whenever a
        // parent is not showing, which would prove less.
        QVERIFY(form->findChild<FormTextField*>(QStringLiteral("service_type"))->isHidden());
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), true);
        // value(0) gives an empty object when no PUT was sent, so the comparisons fail in the
        // normal way instead of reading past the end of the list.
        const QJsonObject body = test::bodiesSent(m_server, QStringLiteral("PUT"), QStringLiteral("/customer-interactions/deliveries/301")).value(0);
        QCOMPARE(body.value(QStringLiteral("assigned_to")).toInt(), 99);
        // The field is hidden for a freight delivery, yet its stored text is still sent: hiding a
        // field does not clear it.
        QCOMPARE(body.value(QStringLiteral("service_type")).toString(), QStringLiteral("Installation"));
    }

    // Unlinks the order and changes the reference of a stored payment, then checks that the other
    // values survive and the status is not sent.
    void editedTransactionToSave()
    {
        auto window = test::makeWindow({1200, 900});
        const QJsonObject stored = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        auto task = openTransactionForm(window.get(), stored);
        auto* form = openScreen<TransactionFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(lineEdit(form, QStringLiteral("amount"))->text(), QStringLiteral("1500"));
        QCOMPARE(form->findChild<ChoiceField*>(QStringLiteral("paymentMethod"))->comboBox()->currentText(), QStringLiteral("crypto"));
        QCOMPARE(form->findChild<ChoiceField*>(QStringLiteral("currency"))->comboBox()->currentText(), QStringLiteral("GEL"));
        QCOMPARE(form->findChild<DateField*>(QStringLiteral("date"))->text(), QStringLiteral("2025-03-14"));
        // The customer's orders and last payment arrive after opening.
        auto* order = form->findChild<ChoiceField*>(QStringLiteral("order"));
        // Orders and last payment are filled by separate waits, because neither is certain to be
        // there when the form opens or to arrive before the other.
        QTRY_VERIFY(order->isVisible());
        QTRY_VERIFY(form->findChild<QWidget*>(QStringLiteral("lastPaymentBox"))->isVisible());
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("lastPayment"))->text().startsWith(i18n::tr(QStringLiteral("rec.lastPayment")) + QStringLiteral(": ")));
        QCOMPARE(order->comboBox()->itemText(0), i18n::tr(QStringLiteral("common.no")));
        // The empty value is the "no" entry at the top of the list, the way a user unlinks the
        // order.
        choose(order, QString());
        typeInto(lineEdit(form, QStringLiteral("reference")), QStringLiteral(" TX-77 "));
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), true);
        const QJsonObject body = test::bodiesSent(m_server, QStringLiteral("PUT"), QStringLiteral("/customer-interactions/transactions/801")).value(0);
        QCOMPARE(body.value(QStringLiteral("amount")).toDouble(), 1500.0);
        QCOMPARE(body.value(QStringLiteral("payment_reference")).toString(), QStringLiteral("TX-77"));
        // For a missing key QJsonValue is undefined, and isNull() is then false. The check
        // therefore demands that order_id is present as an explicit null.
        QVERIFY(body.value(QStringLiteral("order_id")).isNull());
        QVERIFY(!body.contains(QStringLiteral("status")));
    }

    // With no customer picked there are no orders or last payment to show, and the save stops at
    // the same missing customer.
    void newTransactionHidesOrdersAndLastPayment()
    {
        auto window = test::makeWindow({1200, 900});
        auto task = openTransactionForm(window.get(), std::nullopt);
        auto* form = openScreen<TransactionFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<DialogShell*>()->title(), i18n::tr(QStringLiteral("rec.recordPayment")));
        QVERIFY(!form->findChild<ChoiceField*>(QStringLiteral("order"))->isVisible());
        QVERIFY(!form->findChild<QWidget*>(QStringLiteral("lastPaymentBox"))->isVisible());
        QCOMPARE(form->findChild<DateField*>(QStringLiteral("date"))->text(), QDate::currentDate().toString(Qt::ISODate));
        // The "e" and the "-" are dropped and the digits stay, so the amount becomes 15 and is
        // never read as an exponent.
        typeInto(lineEdit(form, QStringLiteral("amount")), QStringLiteral("1e5-"));
        QCOMPARE(form->state()->amountText(), QStringLiteral("15"));
        QTest::mouseClick(form->findChild<SaveButton*>(), Qt::LeftButton);
        QCOMPARE(snackText(window.get()), i18n::tr(QStringLiteral("rec.pickCustomer")));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), false);
        QVERIFY(test::bodiesSent(m_server, QStringLiteral("POST"), QStringLiteral("/customer-interactions/transactions")).isEmpty());
    }

    // The amount starts at the whole payment, so confirming at once refunds all 1500.
    void refundOfTheWholePayment()
    {
        auto window = test::makeWindow({1200, 900});
        const QJsonObject payment = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        auto task = showRefundDialog(window.get(), payment);
        QWidget* sheet = refundSheet(window.get());
        QVERIFY(sheet);
        QCOMPARE(lineEdit(sheet, QStringLiteral("refundAmount"))->text(), QStringLiteral("1500"));
        QVERIFY(sheet->findChild<FormTextField*>(QStringLiteral("refundAmount"))->findChild<QLabel*>()->text().endsWith(QStringLiteral(" (max 1500)")));
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("refundConfirm")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), true);
        const QList<QJsonObject> sent = test::bodiesSent(m_server, QStringLiteral("POST"), QStringLiteral("/customer-interactions/transactions/801/refund"));
        // The whole body is compared: the amount goes as a number, and the untouched reason and
        // notes go as empty strings, not as nulls or missing keys.
        QCOMPARE(sent, (QList<QJsonObject>{{{QStringLiteral("amount"), 1500}, {QStringLiteral("reason"), QString()}, {QStringLiteral("notes"), QString()}}}));
    }

    // The amount's label names the maximum inside the sentence of each language.
    void refundLabelInEachLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("hy") << "hy" << QStringLiteral("Գումար (առավելագույնը՝ 1500)");
        QTest::newRow("ru") << "ru" << QStringLiteral("Сумма (макс. 1500)");
        // The test does not set the language back itself. With this row last, English is the
        // language it leaves behind.
        QTest::newRow("en") << "en" << QStringLiteral("Amount (max 1500)");
    }
    void refundLabelInEachLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, label);
        // The language is set before the dialog is built, so the caption is created in it from the
        // start.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        auto window = test::makeWindow({360, 800});
        auto task = showRefundDialog(window.get(), test::storedRecord(QStringLiteral("transactions"), kPlantedPayment));
        QWidget* sheet = refundSheet(window.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<FormTextField*>(QStringLiteral("refundAmount"))->findChild<QLabel*>()->text(), label);
        // Both buttons stay inside the dialog's card at the narrowest window.
        QWidget* card = sheet->parentWidget();
        for (const char* name : {"refundCancel", "refundConfirm"}) {
            auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
            QTRY_VERIFY(button->isVisible());
            // mapTo() turns the button's corner into the card's coordinates, which works because
            // the card is an ancestor of the button. With the size added, the rectangle can be
            // compared with the card's own.
            const QRect inCard(button->mapTo(card, QPoint(0, 0)), button->size());
            QVERIFY2(card->rect().contains(inCard), name);
        }
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("refundCancel")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    // The payment is 1500, so the rows cover just over the maximum, the lower end, which is
    // excluded, and no number at all.
    void invalidRefund_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a cent more") << "1500.01";
        QTest::newRow("zero") << "0";
        QTest::newRow("emptied") << "";
    }

    void invalidRefund()
    {
        QFETCH(QString, typed);
        auto window = test::makeWindow({1200, 900});
        auto task = showRefundDialog(window.get(), test::storedRecord(QStringLiteral("transactions"), kPlantedPayment));
        QWidget* sheet = refundSheet(window.get());
        QVERIFY(sheet);
        QLineEdit* amount = lineEdit(sheet, QStringLiteral("refundAmount"));
        amount->setFocus();
        // The field opens with 1500 in it. It is cleared with a key press because keyClicks() with
        // an empty text types nothing, and the "emptied" row would otherwise keep the valid 1500.
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, typed);
        typeInto(lineEdit(sheet, QStringLiteral("refundReason")), QStringLiteral("Damaged"));
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("refundConfirm")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(task)), false);
        // An invalid amount closes the dialog, unlike a form whose save was stopped, which stays
        // open. The message appears in the window underneath.
        QVERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(snackText(window.get()), i18n::tr(QStringLiteral("rec.invalidAmount")));
        QVERIFY(test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/transactions/801/refund")).isEmpty());
    }

    // Both dialogs give false, so the task's result cannot tell a cancel from a refusal. The
    // message and the recorded requests do.
    void refusedOrCancelledRefund()
    {
        auto window = test::makeWindow({1200, 900});
        const QJsonObject payment = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        auto cancelled = showRefundDialog(window.get(), payment);
        QWidget* sheet = refundSheet(window.get());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("refundCancel")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(cancelled)), false);

        test::plantAnswer(m_server, QStringLiteral("/transactions/801/refund"),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Refund window closed")}}, 400);
        auto refused = showRefundDialog(window.get(), payment);
        sheet = refundSheet(window.get());
        QVERIFY(sheet);
        typeInto(lineEdit(sheet, QStringLiteral("refundAmount")), QStringLiteral("100"));
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("refundConfirm")), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(refused)), false);
        // The server's own error text is shown as it came, not a general message.
        QCOMPARE(snackText(window.get()), QStringLiteral("Refund window closed"));
        // Only the refused one reached the server.
        const QList<QJsonObject> sent = test::bodiesSent(m_server, QStringLiteral("POST"), QStringLiteral("/customer-interactions/transactions/801/refund"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("amount")).toDouble(), 100.0);
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order of their
// declaration. The .moc include after it is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(DeliveryTransactionViewTest)
#include "test_delivery_transaction_view.moc"
