// The order and request line editors: totals, number fields, text fields, adding through the
// product picker and removing.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/editors/order_items_editor.h"
#include "widgets/editors/request_items_editor.h"
#include "widgets/pickers/picker_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Drives both line editors with simulated keys and clicks, then compares what the labels show with
// the list the test handed over by pointer. The editors write into that list themselves, so a test
// edits a field and reads its own OrderItem or RequestItem back. A spy on the changed signal tells
// reported edits from silent ones. The server is started once, and each test begins from a reset,
// signed-in app. Most tests need just an editor standing alone; adding a line also needs a window,
// because the product picker opens as a modal layer over it.
OrderItem orderLine(double qty, double price, double discount, double tax, std::optional<QString> name = QStringLiteral("Gift box"))
{
    OrderItem item;
    item.productId = 1;
    item.itemName = name;
    item.quantity = qty;
    item.unitPrice = price;
    item.discountAmount = discount;
    item.taxAmount = tax;
    return item;
}

// Searches all descendants by object name, hidden ones included, so a row left behind after a
// removal would show up as an extra entry. Widgets come in child order, which lets callers compare
// the result with the order of the lines.
QStringList texts(QWidget* parent, const QString& name)
{
    QStringList out;
    for (QLabel* label : parent->findChildren<QLabel*>(name))
        out << label->text();
    return out;
}

// Replaces the field's text the way a user does: select all, then type.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no key at all and would leave the old text in place, so
    // clearing goes through Backspace on the selection.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

}  // namespace

class LineItemsEditorTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions, and the server's own error
    // text is printed as the reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // Runs before each test function and before each data row, so no row sees the state
        // another one left. A failure here skips that run.
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
    }

    // Each row is used in both directions: 2.5 must be written as "2.5", and "2.5" must be read
    // back as 2.5. Whole numbers carry no decimal part.
    void numberFieldText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("zero") << 0.0 << "0";
    }

    void numberFieldText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The namespace has to be spelled out, since the slot has the same name as the function it
        // tests and would be found first.
        QCOMPARE(orvo::numberFieldText(value), text);
        QCOMPARE(orvo::parseNumberFieldText(text), std::optional<double>(value));
    }

    // Text that is no number gives an empty optional rather than 0, so a caller can choose its own
    // fallback. A point at either end is accepted, because "1." is what the field holds while 1.5
    // is being typed.
    void parseNumberFieldText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("lone point") << "." << std::optional<double>();
        QTest::newRow("two points") << "1.2.3" << std::optional<double>();
        QTest::newRow("trailing point") << "1." << std::optional<double>(1.0);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        QTest::newRow("sign") << "-1" << std::optional<double>();
    }

    void parseNumberFieldText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(orvo::parseNumberFieldText(text), value);
    }

    void lineTotalsAndSubtotal()
    {
        // Each line comes to 2 × 150 − 20 + 36 = 316, so the two together make 632.
        QList<OrderItem> items{orderLine(2, 150, 20, 36), orderLine(2, 150, 20, 36)};
        OrderItemsEditor editor(&items, QStringLiteral("AMD"));
        editor.show();
        QCOMPARE(texts(&editor, QStringLiteral("lineTotal")), (QStringList{QStringLiteral("316.00 AMD"), QStringLiteral("316.00 AMD")}));
        auto* subtotal = editor.findChild<QLabel*>(QStringLiteral("subtotal"));
        // isVisible is true only when the parents are shown too, which is why the editor is shown
        // before the labels are checked.
        QVERIFY(subtotal->isVisible());
        QCOMPARE(subtotal->text(), i18n::tr(QStringLiteral("rec.subtotal")) + QStringLiteral(": 632.00 AMD"));
        QVERIFY(!editor.findChild<QLabel*>(QStringLiteral("noItems"))->isVisible());
        // The static function works from the list alone, with no editor, and must agree with the
        // label.
        QCOMPARE(OrderItemsEditor::subtotal(items), 632.0);
    }

    void editingAFieldUpdatesTheLineAndTotalsAtOnce()
    {
        QList<OrderItem> items{orderLine(2, 150, 20, 36)};
        OrderItemsEditor editor(&items, QStringLiteral("USD"));
        editor.show();
        QSignalSpy changed(&editor, &OrderItemsEditor::changed);
        auto* qty = editor.findChild<QLineEdit*>(QStringLiteral("qtyField"));
        QCOMPARE(qty->text(), QStringLiteral("2"));
        // The new total is 3 × 150 − 20 + 36 = 466, read straight after the key without leaving
        // the field.
        retype(qty, QStringLiteral("3"));
        QCOMPARE(items.first().quantity, 3.0);
        QCOMPARE(texts(&editor, QStringLiteral("lineTotal")).first(), QStringLiteral("466.00 USD"));
        // A lower bound, so the test does not fix how many signals one edit may send.
        QVERIFY(changed.count() >= 1);
        // The field is the same widget: the typed text stays as typed.
        QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("qtyField")), qty);
        // "3." still reads as 3, so the quantity holds. If the editor wrote the number back into
        // the field, the point would vanish and 3.5 could not be typed.
        QTest::keyClicks(qty, QStringLiteral("."));
        QCOMPARE(qty->text(), QStringLiteral("3."));
        QCOMPARE(items.first().quantity, 3.0);
    }

    // The two editors treat an empty quantity differently: an order line goes to 0, a request line
    // falls back to 1.
    void clearedQuantity()
    {
        QList<OrderItem> items{orderLine(2, 150, 20, 36)};
        OrderItemsEditor order(&items, QStringLiteral("AMD"));
        order.show();
        retype(order.findChild<QLineEdit*>(QStringLiteral("qtyField")), QString());
        QCOMPARE(items.first().quantity, 0.0);
        // With quantity 0 the discount and tax still count: 0 × 150 − 20 + 36 = 16.
        QCOMPARE(texts(&order, QStringLiteral("lineTotal")).first(), QStringLiteral("16.00 AMD"));  // tax − discount

        RequestItem requestLine;
        requestLine.itemName = QStringLiteral("Tea");
        requestLine.quantity = 5;
        QList<RequestItem> lines{requestLine};
        RequestItemsEditor request(&lines);
        request.show();
        QSignalSpy changed(&request, &RequestItemsEditor::changed);
        retype(request.findChild<QLineEdit*>(QStringLiteral("qtyField")), QString());
        QCOMPARE(lines.first().quantity, 1.0);
        QCOMPARE(changed.count(), 0);  // request fields write silently
    }

    void numberFieldsTakeOnlyDigitsAndAPoint()
    {
        QList<OrderItem> items{orderLine(2, 150, 0, 0)};
        OrderItemsEditor editor(&items, QStringLiteral("AMD"));
        editor.show();
        QSignalSpy changed(&editor, &OrderItemsEditor::changed);
        auto* price = editor.findChild<QLineEdit*>(QStringLiteral("unitPriceField"));
        price->setFocus();
        // The cursor goes to the end with nothing selected, so a key wrongly let through would
        // show as an addition such as "150-".
        price->end(false);
        QTest::keyClicks(price, QStringLiteral("-"));
        QTest::keyClicks(price, QStringLiteral("e"));
        QTest::keyClicks(price, QStringLiteral(","));
        QCOMPARE(price->text(), QStringLiteral("150"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(items.first().unitPrice, 150.0);
        price->selectAll();
        // The whole string arrives in one step here, not key by key. The letters are dropped and
        // the remaining characters close up, leaving 12.5.
        price->insert(QStringLiteral("1a2.5b"));  // a paste
        QCOMPARE(price->text(), QStringLiteral("12.5"));
    }

    void requestTextFields()
    {
        RequestItem line;
        line.itemName = QStringLiteral("Tea");
        line.unit = QStringLiteral("kg");
        QList<RequestItem> lines{line};
        RequestItemsEditor editor(&lines);
        editor.show();
        auto* unit = editor.findChild<QLineEdit*>(QStringLiteral("unitField"));
        QCOMPARE(unit->text(), QStringLiteral("kg"));
        retype(unit, QString());
        // A cleared field means no value, not an empty string, and it reads as null in the JSON.
        QVERIFY(!lines.first().unit.has_value());
        QVERIFY(lines.first().toJson().value(QStringLiteral("unit")).isNull());
        retype(editor.findChild<QLineEdit*>(QStringLiteral("specialField")), QStringLiteral("  "));
        // Only a truly empty field counts as no value; spaces are neither trimmed nor dropped.
        QCOMPARE(lines.first().specialRequirements, std::optional<QString>(QStringLiteral("  ")));
    }

    void emptyOrderAndRemovingTheOnlyLine()
    {
        QList<OrderItem> items;
        OrderItemsEditor editor(&items, QStringLiteral("AMD"));
        editor.show();
        QVERIFY(editor.findChild<QLabel*>(QStringLiteral("noItems"))->isVisible());
        // With no lines the subtotal is hidden rather than shown as zero, and the placeholder
        // label takes over.
        QVERIFY(!editor.findChild<QLabel*>(QStringLiteral("subtotal"))->isVisible());

        items.append(orderLine(1, 10, 0, 0, std::nullopt));
        // The list was changed behind the editor's back, so it has to be told to build its rows
        // again. A line without a name then shows the generic item label.
        editor.refresh();
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lineName"))->text(), i18n::tr(QStringLiteral("rec.item")));
        QSignalSpy changed(&editor, &OrderItemsEditor::changed);
        QTest::mouseClick(editor.findChild<QToolButton*>(QStringLiteral("deleteLine")), Qt::LeftButton);
        QVERIFY(items.isEmpty());
        // The spy was created after the refresh, so the single signal counted here comes from the
        // removal.
        QCOMPARE(changed.count(), 1);
        QVERIFY(editor.findChild<QLabel*>(QStringLiteral("noItems"))->isVisible());
        QVERIFY(!editor.findChild<QLabel*>(QStringLiteral("subtotal"))->isVisible());
    }

    void removingALineKeepsTheOthersInOrder()
    {
        RequestItem a, b, c;
        a.itemName = QStringLiteral("A");
        b.itemName = QStringLiteral("B");
        c.itemName = QStringLiteral("C");
        QList<RequestItem> lines{a, b, c};
        RequestItemsEditor editor(&lines);
        editor.show();
        QSignalSpy changed(&editor, &RequestItemsEditor::changed);
        // Index 1 is the button of line B. Removing from the middle shows that the button acts on
        // its own line, not on the first or last.
        QTest::mouseClick(editor.findChildren<QToolButton*>(QStringLiteral("deleteLine")).at(1), Qt::LeftButton);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(*lines[1].itemName, QStringLiteral("C"));
        QCOMPARE(texts(&editor, QStringLiteral("lineName")), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(changed.count(), 1);
    }

    void addingPicksAProduct_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("order") << true;
        QTest::newRow("request") << false;
    }

    void addingPicksAProduct()
    {
        QFETCH(bool, order);
        auto window = test::makeWindow({1200, 900});
        QList<OrderItem> orderItems;
        QList<RequestItem> requestItems;
        // Both branches are cast to QWidget* because a conditional expression needs one common
        // type. The window becomes the parent and owns the editor.
        QWidget* editor = order ? static_cast<QWidget*>(new OrderItemsEditor(&orderItems, QStringLiteral("AMD"), window.get()))
                                : static_cast<QWidget*>(new RequestItemsEditor(&requestItems, window.get()));
        editor->setGeometry(0, 0, 600, 400);
        editor->show();
        // The string form of the signal is needed here, as the pointer's static type is QWidget,
        // which has no changed signal.
        QSignalSpy changed(editor, SIGNAL(changed()));
        auto* add = editor->findChild<QPushButton*>(QStringLiteral("addItem"));
        QCOMPARE(add->text(), i18n::tr(QStringLiteral("rec.addItem")));

        // Cancelled: nothing added, nothing reported.
        QTest::mouseClick(add, Qt::LeftButton);
        // The layer may open after the click has returned, so its appearance is polled for instead
        // of checked once.
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("pickerCancel")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QCoreApplication::processEvents();  // the editor has taken the picker's answer
        QCOMPARE(changed.count(), 0);
        QVERIFY(orderItems.isEmpty() && requestItems.isEmpty());

        // Picked twice: two lines of the same product.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(add, Qt::LeftButton);
            QTRY_VERIFY(ModalLayer::topmost(window.get()));
            ModalLayer* picker = ModalLayer::topmost(window.get());
            QTest::keyClicks(picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch")), QStringLiteral("Jazve"));
            // Waits until the search has narrowed the list to one row; clicking earlier could pick
            // another product.
            QTRY_COMPARE(picker->findChildren<PickerRow*>().size(), 1);
            QTest::mouseClick(picker->findChildren<PickerRow*>().first(), Qt::LeftButton);
            // Waiting for the count makes sure this round's line is in the list before the next
            // round begins. A click on the row is enough, with no confirming button.
            QTRY_COMPARE(changed.count(), round + 1);
        }
        if (order) {
            // Picking the same product again adds a second line and does not raise the quantity of
            // the first, which is why the last line still has quantity 1.
            QCOMPARE(orderItems.size(), 2);
            const OrderItem& line = orderItems.last();
            QCOMPARE(*line.itemName, QStringLiteral("Jazve copper pot"));
            QVERIFY(line.productId.has_value());
            QCOMPARE(line.quantity, 1.0);
            // The price comes from the picked product, so the test asks only that it is positive;
            // discount and tax start at zero.
            QVERIFY(line.unitPrice > 0);
            QCOMPARE(line.discountAmount, 0.0);
            QCOMPARE(line.taxAmount, 0.0);
            QCOMPARE(editor->findChildren<QLineEdit*>(QStringLiteral("qtyField")).size(), 2);
        } else {
            QCOMPARE(requestItems.size(), 2);
            QCOMPARE(*requestItems.last().itemName, QStringLiteral("Jazve copper pot"));
            QCOMPARE(requestItems.last().quantity, 1.0);
            // The picker fills in the name and quantity only; unit and special requirements stay
            // unset, not empty strings.
            QVERIFY(!requestItems.last().unit && !requestItems.last().specialRequirements);
        }
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(LineItemsEditorTest)
#include "test_line_items_editor.moc"
