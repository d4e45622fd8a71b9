// The read-only record view: each kind's sections from a record, the load's outcomes against the
// stand-in, and the view as a dialog and as a page.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/record_detail_view.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/status_pills.h"

#include <QLabel>

#include <ctime>

using namespace orvo;

namespace {

// A layout in one line per row, so whole layouts compare at once.
QStringList describe(const QList<DetailSection>& sections)
{
    QStringList out;
    // Each section gives a "# title" line and then its rows in order, so a lost, extra or moved
    // row shifts the list and fails the comparison in sections().
    for (const DetailSection& section : sections) {
        out << QStringLiteral("# ") + section.title;
        for (const DetailRow& row : section.rows) {
            // Only the pill's label is compared, not its colours: the order's status_color appears
            // nowhere in the expected layout. A row without pillOf gives an empty text here, so a
            // status row that lost its pill would read "Status: " and fail.
            const QString pill = row.pillOf ? QStringLiteral("[%1]").arg(recordStatusPillStyle(*row.pillOf).label) : QString();
            // There is no default branch. A row of a type not handled here would add no line at
            // all, so a new DetailRow::Type needs its own case before the layouts can cover it.
            switch (row.type) {
            case DetailRow::Type::keyValue:
                out << row.label + QStringLiteral(": ") + row.value;
                break;
            case DetailRow::Type::status:
                out << row.label + QStringLiteral(": ") + pill;
                break;
            case DetailRow::Type::text:
                out << QStringLiteral("> ") + row.value;
                break;
            case DetailRow::Type::item:
                // The third column is the pill if the item has one, otherwise its trailing text: a
                // delivery item ends in "[Delivered]", an order item in "4,500.00 USD". With
                // neither, the line still ends in "| ", as the request's items do. All three texts
                // go into one arg() call, so a "%1" inside a record's text is not taken for a
                // placeholder.
                out << QStringLiteral("- %1 | %2 | %3").arg(row.value, row.subtitle, row.pillOf ? pill : row.trailing);
                break;
            case DetailRow::Type::divider:
                out << QStringLiteral("---");
                break;
            }
        }
    }
    return out;
}

// The literals are read as UTF-8 because the expected layouts hold "—", "×", "·" and Cyrillic
// names.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// A record written with single quotes, which read as double ones.
QJsonObject json(const char* text)
{
    // Every single quote is replaced, so a record's text cannot hold an apostrophe. Text that does
    // not parse gives an empty object instead of an error, which then shows up as a layout made of
    // dashes and defaults.
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

}  // namespace

// One server serves the whole run: initTestCase() starts it once, and init() resets it and signs
// in again before each data row.
class RecordDetailTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // Runs once, before the first test. If the server does not start, the failed check makes Qt
    // Test skip the test functions, and the message carries the server's own error.
    void initTestCase()
    {
        // Timestamps such as 2025-03-03T09:00:00.000Z are expected as plain days, so the zone is
        // fixed to keep the machine's own setting from moving them.
        qputenv("TZ", "UTC");
        // Makes the C library read TZ again after the change.
        tzset();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // Runs before each data row. The expected texts are English ("Main information", "Mar 20,
    // 2025"), so the language has to be in place before a test body builds any text.
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("layout");

        // Covers uneven input. Quantities come as a number (2.5), as text ('20') and as unreadable
        // text ('x', shown as 0). The item name is taken from item_name, product_name or
        // custom_item_name, and the entry 7, not an object, is dropped. An empty description adds
        // no second row under Subject, and the estimated value is expected in AMD although the
        // record's currency is USD.
        QTest::newRow("request") << "requests" << json("{"
            " 'customer_first_name': 'Ani', 'customer_last_name': 'Hakobyan', 'request_type': 'quote_request',"
            " 'priority': 'medium', 'status': 'approved', 'desired_date': '2025-03-20', 'source_channel': 'app',"
            " 'estimated_value': '150000.00', 'currency': 'USD', 'assigned_to_name': 'Davit Sargsyan',"
            " 'created_at': '2025-03-03T09:00:00.000Z', 'subject': 'Corporate gifts', 'description': '',"
            " 'items': [{'item_name': 'Dried apricots 1 kg', 'quantity': 2.5, 'unit': 'kg', 'special_requirements': ''},"
                      " {'product_name': 'Gata', 'quantity': '20', 'unit': 'pcs', 'special_requirements': 'Logo on the box'},"
                      " 7, {'custom_item_name': 'Custom tray', 'quantity': 'x'}],"
            " 'notes': 'Call after 14:00.'}")
            << lines({"# Main information", "Customer: Ani Hakobyan", "Type: Quote request", "Priority: medium",
                           "Status: [Approved]", "# Additional information", "Desired date: Mar 20, 2025", "Source: App",
                           "Estimated value: 150,000.00 AMD", "Assigned to: Davit Sargsyan", "Created: Mar 3, 2025",
                           "# Subject", "> Corporate gifts", "# Items", "- Dried apricots 1 kg | Qty: 2.5 kg | ",
                           "- Gata | Qty: 20 pcs · Logo on the box | ", "- Custom tray | Qty: 0 | ", "# Notes", "> Call after 14:00."});

        // Amounts follow the record's currency, and the status pill shows status_name rather than
        // the id 13. The totals are the stored ones, not a sum: the item lines add up to 4,542.50
        // while the subtotal stays 4,020.00. Zero discount and tax are left out of an item's line
        // (Coffee), but the zero discount keeps its row in the totals. Notes of a single blank
        // give no section, and a null item_name falls back to product_name (Tea).
        QTest::newRow("order in a foreign currency") << "orders" << json("{"
            " 'customer_name': 'Ararat Trade', 'order_type': 'wholesale', 'status': '13', 'status_name': 'Packing',"
            " 'status_color': '#F59E0B', 'created_at': '2025-03-03T09:00:00.000Z', 'total_amount': '4520.00',"
            " 'amount_paid': 1000, 'amount_due': '3520.00', 'payment_status': 'partial', 'payment_due_date': '2025-03-20',"
            " 'requires_delivery': '1', 'delivery_type': 'pickup', 'requested_delivery_date': null,"
            " 'delivery_address_line1': '12 Abovyan St', 'delivery_city': 'Yerevan', 'assigned_first_name': 'Lilit',"
            " 'assigned_last_name': '', 'currency': 'USD', 'subtotal': '4020.00', 'discount_amount': 0,"
            " 'shipping_amount': '500.00', 'notes': ' ', 'customer_notes': 'Leave at the reception.',"
            " 'items': [{'item_name': 'Coffee', 'quantity': '3', 'unit_price': 1500, 'discount_amount': 0, 'tax_amount': '0',"
                       " 'line_total': '4500.00'},"
                      " {'item_name': null, 'product_name': 'Tea', 'quantity': 0.5, 'unit_price': '100',"
                       " 'discount_amount': '10', 'tax_amount': '2.5', 'line_total': '42.50'}]}")
            << lines({"# Order information", "Customer: Ararat Trade", "Order type: wholesale", "Status: [Packing]",
                           "Created: Mar 3, 2025", "# Payment information", "Total: 4,520.00 USD", "Amount paid: 1,000.00 USD",
                           "Amount due: 3,520.00 USD", "Payment status: Partially paid", "Payment due date: Mar 20, 2025",
                           "# Delivery information", "Requires delivery: Yes", "Delivery type: Pickup",
                           "Requested delivery date: —", "Address: 12 Abovyan St", "City: Yerevan", "# Assignment",
                           "Assigned to: Lilit", "# Items", "- Coffee | 3 × 1,500.00 USD | 4,500.00 USD",
                           "- Tea | 0.5 × 100.00 USD · Discount: 10.00 USD · Tax: 2.50 USD | 42.50 USD", "---",
                           "Subtotal: 4,020.00 USD", "Discount: -0.00 USD", "Shipping: 500.00 USD", "Total: 4,520.00 USD",
                           "# Customer notes", "> Leave at the reception."});

        // A start time without an end is shown alone, as "10:00". Each item carries its own pill:
        // the second one has neither name nor status and is expected as "—" with Pending. The null
        // tracking number and the absent address both become a dash.
        QTest::newRow("delivery") << "deliveries" << json("{"
            " 'order_number': 'ORD-2025-00009', 'customer_first_name': 'Иван', 'customer_last_name': 'Морозов',"
            " 'delivery_type': 'courier', 'status': 'in_transit', 'scheduled_date': '2025-03-07',"
            " 'scheduled_time_start': '10:00', 'carrier': 'Masis Logistics', 'tracking_number': null,"
            " 'items': [{'item_name': 'Gift box', 'quantity': 2, 'status': 'delivered'}, {'quantity': 1}],"
            " 'notes': 'Ring twice.'}")
            << lines({"# Delivery information", "Order: ORD-2025-00009", "Customer: Иван Морозов", "Delivery type: Courier",
                           "Status: [In transit]", "# Schedule", "Scheduled date: Mar 7, 2025", "Time slot: 10:00",
                           "Assigned to: —", "# Additional information", "Carrier: Masis Logistics", "Tracking #: —",
                           "Address: —", "City: —", "# Items", "- Gift box | Qty: 2 | [Delivered]", "- — | Qty: 1 | [Pending]",
                           "# Notes", "> Ring twice."});

        // An empty customer_name counts as absent, so the customer is put together from the first
        // and last name. A payment method without a display text is shown as stored ("crypto"),
        // and the scheduled times, which belong to deliveries, must leave no row here.
        QTest::newRow("transaction") << "transactions" << json("{"
            " 'customer_name': '', 'customer_first_name': 'Ani', 'customer_last_name': 'Hakobyan', 'order_number': 'ORD-1',"
            " 'transaction_type': 'debit', 'status': 'completed', 'amount': '12000', 'currency': 'EUR',"
            " 'payment_method': 'crypto', 'transaction_date': '2025-03-04T10:00:00Z', 'payment_reference': 'TX-77',"
            " 'processed_by_first_name': 'Anna', 'processed_by_last_name': 'Petrosyan',"
            " 'scheduled_time_start': '10:00', 'scheduled_time_end': '12:00'}")
            << lines({"# Main information", "Customer: Ani Hakobyan", "Order: ORD-1", "Transaction type: Debit",
                           "Status: [Completed]", "# Payment information", "Amount: 12,000.00 EUR", "Payment method: crypto",
                           "Date: Mar 4, 2025", "Reference: TX-77", "Processed by: Anna Petrosyan"});

        // An unknown kind gets one section with an empty title. The amount falls back to AMD
        // because the record names no currency, and the notes become a labelled row instead of a
        // section of their own.
        QTest::newRow("any other kind") << "" << json("{'customer_first_name': 'Ani', 'total_amount': '10', 'notes': 'VIP'}")
                                        << lines({"# ", "Customer: Ani", "Status: [Pending]", "Total: 10.00 AMD", "Notes: VIP"});

        // An empty record still gives the full set of basic rows. Amounts become 0.00 AMD, the
        // delivery flag "No" and the status Pending, while the item, totals and notes sections
        // disappear.
        QTest::newRow("order without data") << "orders" << QJsonObject()
            << lines({"# Order information", "Customer: —", "Order type: —", "Status: [Pending]", "Created: —",
                           "# Payment information", "Total: 0.00 AMD", "Amount paid: 0.00 AMD", "Amount due: 0.00 AMD",
                           "Payment status: —", "Payment due date: —", "# Delivery information", "Requires delivery: No",
                           "Delivery type: —", "Requested delivery date: —", "Address: —", "City: —", "# Assignment",
                           "Assigned to: —"});
        // Unlike an order's amounts, an absent estimated value is a dash and not 0.00 AMD.
        QTest::newRow("request without data") << "requests" << QJsonObject()
            << lines({"# Main information", "Customer: —", "Type: —", "Priority: —", "Status: [Pending]",
                           "# Additional information", "Desired date: —", "Source: —", "Estimated value: —", "Assigned to: —",
                           "Created: —"});
        QTest::newRow("transaction without data") << "transactions" << QJsonObject()
            << lines({"# Main information", "Customer: —", "Order: —", "Transaction type: —", "Status: [Pending]",
                           "# Payment information", "Amount: 0.00 AMD", "Payment method: —", "Date: —", "Reference: —",
                           "Processed by: —"});
    }

    // Calls recordDetailSections() directly, without a widget or a request, so a failure here lies
    // in the mapping from record to rows.
    void sections()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, layout);
        QCOMPARE(describe(recordDetailSections(kind, record)), layout);
    }

    void loadOutcomes_data()
    {
        QTest::addColumn<QJsonObject>("answer");  // planted for the next GET; empty: the stored record
        // Order 5001 is in the server's data and 1 is not, so the id alone chooses between the
        // stored record and the "not found" outcome.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<QString>("error");
        QTest::newRow("stored record") << QJsonObject() << qint64(5001) << true << "";
        // A successful answer without data counts as an empty record and not as a failure, so the
        // view can still show its basic rows.
        QTest::newRow("no data: an empty record") << QJsonObject{{QStringLiteral("success"), true}} << qint64(5001) << true << "";
        QTest::newRow("data not a record: an error")
            << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonArray{1, 2}}} << qint64(5001) << false
            << "Error";
        QTest::newRow("not found: the server's text") << QJsonObject() << qint64(1) << false << "Record not found";
    }

    void loadOutcomes()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(qint64, id);
        QFETCH(bool, hasRecord);
        QFETCH(QString, error);
        // The answer has to be planted before load() sends its request. Rows with an empty answer
        // skip this and get what the server itself returns for the id.
        if (!answer.isEmpty())
            test::plantAnswer(m_server, QStringLiteral("/orders/%1").arg(id), answer);
        RecordDetailState state(QStringLiteral("orders"), id);
        test::runTask(state.load());
        // A record and an error exclude each other in these rows: where hasRecord is true the
        // expected error is empty, which value_or() also gives when no error is set.
        QCOMPARE(state.record().has_value(), hasRecord);
        QCOMPARE(state.error().value_or(QString()), error);
        // The currency shows that the stored record arrived, and not just some object.
        if (hasRecord && answer.isEmpty())
            QCOMPARE(state.record()->value(QStringLiteral("currency")), QJsonValue(QStringLiteral("USD")));
        if (hasRecord && !answer.isEmpty())
            QVERIFY(state.record()->isEmpty());
    }

    // Follows the dialog from opening to closing. The task is kept in a variable because it is to
    // finish only after the dialog has been dismissed further down.
    void shownAsADialog()
    {
        auto window = test::makeWindow();
        auto task = openRecordDetail(window.get(), QStringLiteral("orders"), 5001, QStringLiteral("ORD-2025-00002"));
        // The layer may appear only once events are processed, so this polls instead of checking
        // once.
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        auto* screen = ModalLayer::topmost(window.get())->findChild<RecordDetailScreen*>();
        QVERIFY(screen);
        QVERIFY(screen->isHostedInDialog());
        auto* shell = screen->findChild<DialogShell*>();
        QVERIFY(shell);
        QCOMPARE(shell->title(), QStringLiteral("ORD-2025-00002"));
        // The sections appear after the load, and by then the spinner must be gone.
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("detailSections")));
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("detailSpinner")));
        QStringList values;
        for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("detailValue")))
            values << label->text();
        QVERIFY(values.contains(QStringLiteral("Los Angeles")));
        // In a dialog the shell shows the title, so the page's own title label must not be there
        // as well.
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("recordDetailTitle")));
        // A click outside closes it.
        QTest::mouseClick(ModalLayer::topmost(window.get()), Qt::LeftButton, {}, QPoint(5, 5));
        // Running the task to its end first lets the closing complete before the check that no
        // layer remains.
        test::runTask(std::move(task));
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    void shownAsAPage()
    {
        // The 200 ms delay keeps the load pending long enough for the spinner check below. It must
        // be set before the page is created, or the answer could arrive without it.
        m_server.control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 200}, {QStringLiteral("path"), QStringLiteral("/requests/7002")}});
        RecordDetailScreen page(QStringLiteral("requests"), 7002, QStringLiteral("REQ-2025-00003"));
        page.resize(900, 700);
        page.show();
        QVERIFY(!page.isHostedInDialog());
        QVERIFY(!page.findChild<DialogShell*>());
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("recordDetailTitle"))->text(), QStringLiteral("REQ-2025-00003"));
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("detailSpinner")));
        QTRY_VERIFY(page.findChild<QWidget*>(QStringLiteral("detailSections")));
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("detailSpinner")));

        // This page is never shown, so the load has to start without a show event. Its id 1 gives
        // the same "Record not found" as in loadOutcomes().
        RecordDetailScreen missing(QStringLiteral("requests"), 1, QStringLiteral("#"));
        QTRY_VERIFY(missing.findChild<QLabel*>(QStringLiteral("detailError")));
        QCOMPARE(missing.findChild<QLabel*>(QStringLiteral("detailError"))->text(), QStringLiteral("Record not found"));
        // The text comes from the server. With QLabel's default format, markup in it would be
        // rendered instead of shown as written.
        QCOMPARE(missing.findChild<QLabel*>(QStringLiteral("detailError"))->textFormat(), Qt::PlainText);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(RecordDetailTest)
#include "test_record_detail.moc"
