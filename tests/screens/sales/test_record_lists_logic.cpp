// The records lists without a server: each kind's list set-up, the row menu's items by rights
// and record, the record as a status change writes it back, the cells of the four kinds, and how
// the activity log reads its entries.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/activity_entry.h"
#include "screens/sales/activity_log_view.h"
#include "screens/sales/customer_records_state.h"
#include "screens/sales/record_actions.h"
#include "screens/sales/record_cells.h"
#include "screens/sales/record_kind.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

// Lets the kind travel in a QVariant, as the test data columns need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(RecordKind)

namespace {

// A record written with single quotes, which read as double ones.
QJsonObject record(const char* text)
{
    // Each apostrophe becomes a double quote, so a value in the test data cannot contain one. Text
    // that does not parse gives an empty object and no error, which looks the same as a record
    // written as {}.
    QString json = QString::fromUtf8(text);
    json.replace(QLatin1Char('\''), QLatin1Char('"'));
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Gives the keys in menu order and not the translated labels, so a comparison checks the order of
// the items and does not depend on the language.
QStringList keysOf(const QList<RowMenuItem>& items)
{
    QStringList keys;
    for (const RowMenuItem& item : items)
        keys << item.textKey;
    return keys;
}

// What a user who may edit gets at the start of every row menu. The expected lists below add to it
// or use it as it is.
const QStringList kAll{QStringLiteral("common.view"), QStringLiteral("common.edit"), QStringLiteral("act.changeStatus")};

}  // namespace

// The functions under test get JSON records and return values, so no server is started. Most tests
// come in pairs: the _data function lists the rows, and the function of the same name fetches one
// row by its column names and compares.
class RecordListsLogicTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // Qt Test runs init before each data row as well, so a row that switches to Armenian or
        // Russian leaves English for the next. The switch is a coroutine and must be finished
        // before a label is read.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // One row for each of the five kinds. The lists hold values and keys in the order in which
    // they are offered, so a reordered chip, filter or card fails too.
    void kinds_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("create");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("stats");
        QTest::newRow("requests") << RecordKind::requests << "/customer-interactions/requests"
                                  << QStringList{"pending", "approved", "rejected", "completed", "canceled"} << "created_at"
                                  << "requests.create" << QStringList{"priority", "request_type"}
                                  << QStringList{"total", "pending", "approved", "converted"};
        QTest::newRow("orders") << RecordKind::orders << "/customer-interactions/orders"
                                << QStringList{"pending", "completed", "canceled"} << "created_at" << "orders.create"
                                << QStringList{"payment_status", "order_type"}
                                << QStringList{"total", "pending", "processing", "completed", "revenue"};
        // The empty sort stands for a kind with no initial sort: the test turns a missing value
        // into an empty string before comparing.
        QTest::newRow("deliveries") << RecordKind::deliveries << "/customer-interactions/deliveries"
                                    << QStringList{"pending", "delivered", "canceled"} << "" << "deliveries.create"
                                    << QStringList{"delivery_type", "assigned_to"}
                                    << QStringList{"total", "today", "scheduled", "in_transit", "delivered_week", "failed"};
        QTest::newRow("transactions") << RecordKind::transactions << "/customer-interactions/transactions"
                                      << QStringList{"pending", "completed", "canceled"} << "transaction_date"
                                      << "transactions.create" << QStringList{"transaction_type", "payment_method"}
                                      << QStringList{"total_received", "total_refunded", "pending_count", "today_count"};
        // The log has neither status chips nor figures, so both lists are empty, and its right to
        // create is named under customers.
        QTest::newRow("activity") << RecordKind::activityLog << "/customer-interactions/activity-log" << QStringList{}
                                  << "created_at" << "customers.activity.create"
                                  << QStringList{"category", "user_id", "date_from"} << QStringList{};
    }

    void kinds()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, path);
        QFETCH(QStringList, chips);
        QFETCH(QString, sort);
        QFETCH(QString, create);
        QFETCH(QStringList, filters);
        QFETCH(QStringList, stats);
        QCOMPARE(recordKindPath(kind), path);
        QStringList chipValues;
        // Only the values are collected, as these are codes; the labels are translated texts.
        for (const ListFilter& chip : statusChipsOf(kind))
            chipValues << chip.value;
        QCOMPARE(chipValues, chips);
        QCOMPARE(initialSortOf(kind).value_or(QString()), sort);
        QCOMPARE(createPermissionOf(kind), create);
        QStringList filterKeys;
        // No users are passed, and the filters by assignee and by user must be listed all the
        // same, only without people to choose from.
        for (const FilterFieldDef& field : filterFieldsOf(kind, {}))
            filterKeys << field.key;
        QCOMPARE(filterKeys, filters);
        QStringList statKeys;
        for (const StatCardDef& stat : statSpecsOf(kind))
            statKeys << stat.key;
        QCOMPARE(statKeys, stats);
        QVERIFY(recordKindText(kind).startsWith(QStringLiteral("RecordKind.")));
    }

    void labelsAndChoices()
    {
        // Payments have a button text of their own, while orders use the general one.
        QCOMPARE(i18n::tr(createLabelKeyOf(RecordKind::transactions)), QStringLiteral("Record payment"));
        QCOMPARE(i18n::tr(createLabelKeyOf(RecordKind::orders)), QStringLiteral("Add"));
        QCOMPARE(statusChipsOf(RecordKind::deliveries).at(1).label, QStringLiteral("Delivered"));
        // A user without a name is offered under the e-mail.
        User named;
        named.id = 4;
        named.firstName = QStringLiteral("Narek");
        // The space at the end is deliberate: the joined name must come out trimmed, as "Narek
        // Grigoryan".
        named.lastName = QStringLiteral("Grigoryan ");
        User bare;
        bare.id = 9;
        bare.email = QStringLiteral("ops@orvo.example");
        const QList<FilterFieldDef> fields = filterFieldsOf(RecordKind::deliveries, {named, bare});
        // Field 1 of the deliveries is assigned_to, after delivery_type, and its options are made
        // from the users passed in, in the same order.
        const QList<ListFilter> users = fields.at(1).options;
        QCOMPARE(users.size(), 2);
        // The id is offered as text, 4 as "4". The pairs stand in parentheses because the macro
        // would otherwise take the commas inside the braces for its own.
        QCOMPARE((std::pair{users.at(0).label, users.at(0).value}), (std::pair{QStringLiteral("Narek Grigoryan"), QStringLiteral("4")}));
        QCOMPARE((std::pair{users.at(1).label, users.at(1).value}), (std::pair{QStringLiteral("ops@orvo.example"), QStringLiteral("9")}));
        // The payment status keeps the server's spelling.
        QCOMPARE(filterFieldsOf(RecordKind::orders, {}).at(0).options.last().value, QStringLiteral("cancelled"));
        // The date filter is a range under two keys: date_from is the field's own key and date_to
        // its second one.
        QCOMPARE(filterFieldsOf(RecordKind::activityLog, {}).at(2).key2.value_or(QString()), QStringLiteral("date_to"));
    }

    void rowLabels_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("request") << RecordKind::requests << "{'request_number': 'REQ-1', 'subject': 'Tea'}" << "REQ-1 · Tea";
        // With nothing in the record the number falls back to # and the subject to a dash, so the
        // label is never empty.
        QTest::newRow("request bare") << RecordKind::requests << "{}" << "# · —";
        // An order is labelled by its number alone, even when it has a subject.
        QTest::newRow("order") << RecordKind::orders << "{'order_number': 'ORD-7', 'subject': 'x'}" << "ORD-7";
        QTest::newRow("delivery") << RecordKind::deliveries << "{'delivery_number': 'DEL-3'}" << "DEL-3 · —";
        // The amount arrives as text and is still formatted as a number: '1500.5' gets its
        // grouping and a second decimal, then the currency.
        QTest::newRow("transaction") << RecordKind::transactions
                                     << "{'transaction_number': 'PAY-2', 'amount': '1500.5', 'currency': 'USD'}"
                                     << "PAY-2 · 1,500.50 USD";
    }

    void rowLabels()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, row);
        QFETCH(QString, label);
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // stays valid while the record is read.
        QCOMPARE(rowLabelOf(kind, record(row.toUtf8().constData())), label);
    }

    void menuItems_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("items");
        // A special action stands between the three common items and the delete item, which comes
        // last.
        const QStringList convert = kAll + QStringList{QStringLiteral("act.convertToOrder"), QStringLiteral("common.delete")};
        const QStringList plain = kAll + QStringList{QStringLiteral("common.delete")};
        const QStringList refund = kAll + QStringList{QStringLiteral("rec.refund"), QStringLiteral("common.delete")};
        // The flag may come as a number, a text or a boolean. A number other than 0 counts as
        // converted, here 1 and 2, and the text 'true' does so in either case; then the conversion
        // is not offered again.
        for (const char* converted : {"1", "'1'", "'true'", "'TRUE'", "true", "2"})
            QTest::addRow("converted %s", converted) << RecordKind::requests
                                                     << QStringLiteral("{'is_converted_to_order': %1}").arg(QLatin1String(converted))
                                                     << true << true << plain;
        // The opposite readings: zero, false, null and a word that is not a yes all leave the
        // request open for conversion.
        for (const char* open : {"0", "'0'", "false", "null", "'no'"})
            QTest::addRow("open %s", open) << RecordKind::requests
                                           << QStringLiteral("{'is_converted_to_order': %1}").arg(QLatin1String(open)) << true
                                           << true << convert;
        QTest::newRow("open, no key") << RecordKind::requests << "{}" << true << true << convert;
        // The same empty record as in the row above, but of another kind: the conversion belongs
        // to requests only.
        QTest::newRow("not a request") << RecordKind::orders << "{}" << true << true << plain;
        // A refund is offered for a completed payment that has not been refunded and does not
        // point at another transaction. The rows that follow each break one of these conditions
        // and lose the item.
        QTest::newRow("refundable") << RecordKind::transactions
                                    << "{'transaction_type': 'payment', 'status': 'completed', 'original_transaction_id': null, 'is_refunded': false}"
                                    << true << true << refund;
        QTest::newRow("refunded as text") << RecordKind::transactions
                                          << "{'transaction_type': 'payment', 'status': 'completed', 'is_refunded': '1'}"
                                          << true << true << plain;
        QTest::newRow("a refund") << RecordKind::transactions << "{'transaction_type': 'refund', 'status': 'completed'}"
                                  << true << true << plain;
        QTest::newRow("a debit") << RecordKind::transactions << "{'transaction_type': 'debit', 'status': 'completed'}"
                                 << true << true << plain;
        QTest::newRow("pending") << RecordKind::transactions << "{'transaction_type': 'payment', 'status': 'pending'}"
                                 << true << true << plain;
        QTest::newRow("points at another") << RecordKind::transactions
                                           << "{'transaction_type': 'payment', 'status': 'completed', 'original_transaction_id': 4}"
                                           << true << true << plain;
        // The amount column treats a transaction without a type as a payment, but the menu does
        // not: with no type there is no refund.
        QTest::newRow("no type") << RecordKind::transactions << "{'status': 'completed'}" << true << true << plain;
        // Changing the status goes with the right to edit, so without it only viewing and deleting
        // remain.
        QTest::newRow("delete without edit") << RecordKind::orders << "{}" << false << true
                                             << QStringList{"common.view", "common.delete"};
        // The request is open, yet the conversion is missing too: it needs a right as well as a
        // suitable record.
        QTest::newRow("no rights") << RecordKind::requests << "{}" << false << false << QStringList{"common.view"};
        QTest::newRow("edit, no delete") << RecordKind::requests << "{'is_converted_to_order': 1}" << true << false << kAll;
    }

    void menuItems()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, row);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QStringList, items);
        // The two flags fill the rights in order, edit first and delete second.
        QCOMPARE(keysOf(rowMenuItems(kind, record(row.toUtf8().constData()), RecordRights{edit, remove})), items);
    }

    // A full ISO date and time becomes "date time" in UTC, without the T, the zone or the
    // milliseconds. All other values must come back unchanged, with their JSON type.
    void storedDateTimes_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("Z with millis") << QJsonValue("2025-03-05T18:07:09.123Z") << QJsonValue("2025-03-05 18:07:09");
        QTest::newRow("Z") << QJsonValue("2025-03-05T23:30:00Z") << QJsonValue("2025-03-05 23:30:00");
        // Without a zone the time is kept as written and is not shifted by the zone of the
        // machine.
        QTest::newRow("no zone") << QJsonValue("2025-03-05T08:00:00") << QJsonValue("2025-03-05 08:00:00");
        // An offset is taken off to reach UTC: 13:45:10 at +04:00 is 09:45:10.
        QTest::newRow("east offset") << QJsonValue("2025-02-20T13:45:10.250+04:00") << QJsonValue("2025-02-20 09:45:10");
        // 21:00 at five hours behind UTC is 02:00 on the next day, so the date has to move with
        // the time.
        QTest::newRow("west offset over midnight") << QJsonValue("2025-02-21T21:00:00-05:00") << QJsonValue("2025-02-22 02:00:00");
        // The offset may lack its colon. 01:15 less 5:30 falls on the evening before, 19:45.
        QTest::newRow("compact offset") << QJsonValue("2025-02-20T01:15:00+0530") << QJsonValue("2025-02-19 19:45:00");
        QTest::newRow("zero offset") << QJsonValue("2025-02-20T01:15:00+00:00") << QJsonValue("2025-02-20 01:15:00");
        QTest::newRow("a date") << QJsonValue("2025-03-05") << QJsonValue("2025-03-05");
        // A value already in the stored form stays as it is, so converting it twice does no harm.
        QTest::newRow("stored form") << QJsonValue("2025-03-05 18:07:09") << QJsonValue("2025-03-05 18:07:09");
        // The whole text must be a date and time. A note that merely begins with one is left
        // alone.
        QTest::newRow("words after") << QJsonValue("2025-03-05T18:07:09Z call back") << QJsonValue("2025-03-05T18:07:09Z call back");
        QTest::newRow("number") << QJsonValue(12.5) << QJsonValue(12.5);
        QTest::newRow("boolean") << QJsonValue(true) << QJsonValue(true);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null);
    }

    void storedDateTimes()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, stored);
        // Comparing JSON values checks the type too, so 12.5 returned as text would fail.
        QCOMPARE(dateTimeForStorage(value), stored);
    }

    // The record goes back whole with a new status. Only date texts at the top level are
    // rewritten; the same text inside a list or a nested object stays as it was read.
    void statusWriteBack()
    {
        const QJsonObject read = record(
            "{'id': 5, 'status': '11', 'created_at': '2025-03-05T18:07:09.123Z', 'total_amount': '10.00', 'paid': true,"
            " 'notes': '2025-03-05T18:07:09Z see notes', 'items': [{'created_at': '2025-03-05T18:07:09.123Z'}],"
            " 'meta': {'at': '2025-03-05T18:07:09Z'}}");
        const QJsonObject written = recordWithStatus(read, QStringLiteral("completed"));
        QCOMPARE(written.value(QStringLiteral("status")).toString(), QStringLiteral("completed"));
        QCOMPARE(written.value(QStringLiteral("created_at")).toString(), QStringLiteral("2025-03-05 18:07:09"));
        // These must be identical to what was read, including total_amount, which stays the text
        // '10.00' and does not turn into a number.
        for (const char* key : {"id", "total_amount", "paid", "notes", "items", "meta"})
            QCOMPARE(written.value(QLatin1String(key)), read.value(QLatin1String(key)));
        // Together with the checks above, an equal size shows that no key was dropped or added.
        QCOMPARE(written.size(), read.size());
    }

    void cells()
    {
        // An order's amount in its own currency, AMD without one.
        QCOMPARE(orderAmountText(record("{'total_amount': 1234567.5, 'items_count': 3}")), QStringLiteral("3 items · 1,234,567.50 AMD"));
        // The same figures as text must give the same result as numbers do.
        QCOMPARE(orderAmountText(record("{'total_amount': '1234567.5', 'items_count': '3', 'currency': 'USD'}")),
                 QStringLiteral("3 items · 1,234,567.50 USD"));
        // A refund with a minus in red; a debit without one in green beside a red type.
        const TableCell refund = transactionAmountCell(record("{'transaction_type': 'refund', 'amount': 50, 'currency': 'USD'}"));
        QCOMPARE(refund.text, QStringLiteral("-50.00 USD"));
        // A missing colour becomes an invalid QColor, which does not equal the expected one, so
        // the comparison fails and nothing is read from an empty optional.
        QCOMPARE(refund.colour.value_or(QColor()), QColor(kErrorRgb));
        QVERIFY(refund.bold);
        const QJsonObject debit = record("{'transaction_type': 'debit', 'amount': 50, 'currency': 'USD'}");
        QCOMPARE(transactionAmountCell(debit).text, QStringLiteral("50.00 USD"));
        QCOMPARE(transactionAmountCell(debit).colour.value_or(QColor()), QColor(kSuccessRgb));
        // The type cell and the amount cell choose their colours separately: for one and the same
        // debit the type is red and the amount green.
        QCOMPARE(transactionTypeCell(debit).colour.value_or(QColor()), QColor(kErrorRgb));
        // A transaction without a type is a payment, in green.
        QCOMPARE(transactionTypeCell(record("{}")).colour.value_or(QColor()), QColor(kSuccessRgb));
        // Priorities: an unknown one as stored in the accent, none as a dash.
        const TableCell medium = priorityCell(QStringLiteral("medium"));
        QCOMPARE(medium.text, QStringLiteral("medium"));
        QCOMPARE(medium.pill.value_or(QColor()), T::accent());
        QCOMPARE(priorityCell(QStringLiteral("urgent")).pill.value_or(QColor()), QColor(kErrorRgb));
        QCOMPARE(priorityCell(QStringLiteral("low")).pill.value_or(QColor()), QColor(kNeutralRgb));
        QCOMPARE(priorityCell(QString()).text, QStringLiteral("—"));
        // No priority means no pill at all, not one in a neutral colour.
        QVERIFY(!priorityCell(QString()).pill);
        // A time slot with a start only; with neither nothing.
        QCOMPARE(timeSlotOf(record("{'scheduled_time_start': '10:00', 'scheduled_time_end': null}")), QStringLiteral("10:00"));
        QCOMPARE(timeSlotOf(record("{'scheduled_time_start': '10:00', 'scheduled_time_end': '13:00'}")), QStringLiteral("10:00 – 13:00"));
        // The function itself returns an empty text; the dash is put in by the table column, as
        // the next checks show.
        QCOMPARE(timeSlotOf(record("{}")), QString());
        // Column 4 of the deliveries is the time slot. The index follows the column order that
        // sortColumns_data lists.
        const QList<TableColumnDef> columns = recordColumns(RecordKind::deliveries, {});
        QCOMPARE(columns.at(4).cell(record("{}")).text, QStringLiteral("—"));
        QCOMPARE(columns.at(4).cell(record("{'scheduled_time_start': '14:00'}")).text, QStringLiteral("14:00"));
        // The status column's pill and its menu.
        const TableCell status = columns.last().cell(record("{'status_name': 'Packing', 'status_color': '#F59E0B'}"));
        QCOMPARE(status.text, QStringLiteral("Packing"));
        // The single action is what opens the menu of the row.
        QCOMPARE(status.actions.size(), 1);
        // A date that cannot be read gives an empty text and not the original words.
        QCOMPARE(shortDateOf(QJsonValue("not a date")), QString());
    }

    // A narrow row and a table row of the same record write its codes the same way, in the
    // language of the interface; a code the tables lack stays as stored in both.
    void narrowRowsWriteCodesAsTheTable_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("row");
        // The place of the code among the kind's table columns: 3 for an order's payment status, 2
        // for the type of a request or a delivery, 4 for a payment method.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("order paid, hy") << RecordKind::orders << "{'order_number': 'ORD-1', 'payment_status': 'paid'}" << 3
                                        << "hy" << QStringLiteral("Վճարված");
        QTest::newRow("request type, ru") << RecordKind::requests << "{'request_number': 'REQ-1', 'request_type': 'quote_request'}"
                                          << 2 << "ru" << QStringLiteral("Запрос цены");
        QTest::newRow("delivery pickup, hy") << RecordKind::deliveries << "{'delivery_number': 'DEL-1', 'delivery_type': 'pickup'}"
                                             << 2 << "hy" << QStringLiteral("Ինքնաառաքում");
        QTest::newRow("payment by card, ru") << RecordKind::transactions
                                             << "{'transaction_number': 'TX-1', 'payment_method': 'credit_card'}" << 4 << "ru"
                                             << QStringLiteral("Банковская карта");
        // The interface is in Armenian here, and the code must still appear untranslated and not
        // as an empty cell.
        QTest::newRow("unknown method as stored") << RecordKind::transactions
                                                  << "{'transaction_number': 'TX-2', 'payment_method': 'crypto'}" << 4 << "hy"
                                                  << QStringLiteral("crypto");
    }
    void narrowRowsWriteCodesAsTheTable()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, row);
        QFETCH(int, column);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        // Both texts are made in the current language when the cell and the row are built, so the
        // switch must be complete before either.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        const QJsonObject r = record(row.toUtf8().constData());
        const QString cell = recordColumns(kind, {}).at(column).cell(r).text;
        QCOMPARE(cell, shown);
        // The parent lives on the stack and takes its child widgets with it when the test ends.
        QWidget parent;
        QWidget* narrow = recordRow(kind, r, &parent, {}, {});
        // The full text is read because the label may show a shortened one when space is narrow.
        const QString subtitle = narrow->findChild<ElidedLabel*>(QStringLiteral("recordSubtitle"))->fullText();
        // The subtitle is cut at its separators and one whole part must equal the cell. A mere
        // search for the text would also accept it inside a longer word.
        QVERIFY2(subtitle.split(QStringLiteral(" · ")).contains(cell), qPrintable(subtitle + QStringLiteral(" / ") + cell));
    }

    // Each list has one entry for each table column, empty where the column cannot be sorted, so
    // it fixes the number and order of the columns as well: 7, 6, 8 and 7.
    void sortColumns_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QStringList>("sorts");
        QTest::newRow("requests") << RecordKind::requests
                                  << QStringList{"request_number", "customer_name", "", "", "desired_date", "created_at", ""};
        QTest::newRow("orders") << RecordKind::orders
                                << QStringList{"order_number", "customer_name", "total_amount", "", "created_at", ""};
        QTest::newRow("deliveries") << RecordKind::deliveries
                                    << QStringList{"delivery_number", "order_number", "", "scheduled_date", "", "", "", ""};
        QTest::newRow("transactions") << RecordKind::transactions
                                      << QStringList{"transaction_number", "", "", "amount", "", "transaction_date", ""};
    }

    void sortColumns()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QStringList, sorts);
        QStringList got;
        // A column without a sort key adds an empty string, which keeps the later entries in their
        // places.
        for (const TableColumnDef& column : recordColumns(kind, {}))
            got << column.sortKey.value_or(QString());
        QCOMPARE(got, sorts);
    }

    // The rows differ in which fields the entry has, and so show what stands in for a missing
    // category, type or description.
    void activityReading_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        // With no category given it is derived from the type, and with no description the type's
        // label is shown in its place.
        QTest::newRow("delivery by type") << "en" << "{'activity_type': 'delivery_scheduled'}" << "deliveries" << "Delivery scheduled"
                                          << "Delivery scheduled";
        // A category in the entry wins: the type alone begins with order, yet the entry stays
        // under status changes. The server's description is shown as it is, in English, beside the
        // translated type.
        QTest::newRow("status change, ru")
            << "ru" << "{'activity_type': 'order_status_changed', 'category': 'status_changes', 'description': 'Now done'}"
            << "status_changes" << QStringLiteral("Статус заказа изменён") << "Now done";
        // activity_description is preferred when both descriptions are there, so A is shown and
        // not B.
        QTest::newRow("own description first, hy")
            << "hy" << "{'activity_type': 'request_created', 'activity_description': 'A', 'description': 'B'}" << "requests"
            << QStringLiteral("Հայտը ստեղծվեց") << "A";
        // A type that names none of the known record kinds falls under other, even though it has a
        // translation of its own.
        QTest::newRow("the service's own, ru") << "ru" << "{'activity_type': 'report_generated'}" << "other"
                                              << QStringLiteral("Отчёт сформирован") << QStringLiteral("Отчёт сформирован");
        QTest::newRow("no type") << "ru" << "{}" << "other" << "—" << "—";
        // A type the program does not know is shown as the server sent it.
        QTest::newRow("unknown type") << "ru" << "{'activity_type': 'transaction__refunded'}" << "transactions"
                                      << "transaction__refunded" << "transaction__refunded";
    }

    void activityReading()
    {
        QFETCH(QString, lang);
        QFETCH(QString, entry);
        QFETCH(QString, category);
        QFETCH(QString, type);
        QFETCH(QString, description);
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        const QJsonObject row = record(entry.toUtf8().constData());
        QCOMPARE(activityCategory(row), category);
        QCOMPARE(activityTypeLabel(row), type);
        QCOMPARE(activityDescription(row), description);
        // The pill takes its colour from the category and not from the type, so a type the program
        // does not know still has one.
        QCOMPARE(activityTypePill(row).colour, activityColor(category));
    }

    void activityColours()
    {
        QCOMPARE(activityColor(QStringLiteral("requests")), T::accent());
        QCOMPARE(activityColor(QStringLiteral("orders")), QColor(kSuccessRgb));
        QCOMPARE(activityColor(QStringLiteral("deliveries")), QColor(kWarningRgb));
        QCOMPARE(activityColor(QStringLiteral("transactions")), QColor(0x06B6D4));
        // A category without a colour of its own gets the neutral one, and so does a word that is
        // no category.
        for (const char* grey : {"status_changes", "other", "anything"})
            QCOMPARE(activityColor(QLatin1String(grey)), QColor(kNeutralRgb));
        QCOMPARE(activityUserName(record("{}")), QStringLiteral("System"));
        // With the last name null the first stands alone, with no space after it.
        QCOMPARE(activityUserName(record("{'user_first_name': 'Anna', 'user_last_name': null}")), QStringLiteral("Anna"));
    }

    // The groups go by calendar days in the given zone and not by hours passed, which the rows
    // around the clock changes and around midnight bring out.
    void activityDays_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("group");
        // Berlin moves its clocks forward on 2025-03-30 (a 23-hour day) and back on 2025-10-26
        // (a 25-hour day).
        QTest::newRow("same day") << "2025-03-31T10:00:00+02:00" << "2025-03-31T00:05:00+02:00" << "Today";
        // From midnight to midnight this day has only 23 hours. Dividing that by 24 and dropping
        // the rest would give 0 days and the wrong group.
        QTest::newRow("after a short night") << "2025-03-31T10:00:00+02:00" << "2025-03-30T00:30:00+01:00" << "Yesterday";
        // Only twenty minutes lie between the two times, but midnight is among them.
        QTest::newRow("late the day before") << "2025-03-31T00:10:00+02:00" << "2025-03-30T23:50:00+02:00" << "Yesterday";
        // The entry is 24 and a half hours before today's midnight and still belongs to yesterday,
        // because that day lasted 25 hours.
        QTest::newRow("after a long night") << "2025-10-27T08:00:00+01:00" << "2025-10-26T00:30:00+02:00" << "Yesterday";
        // One minute before yesterday began, so the heading changes to the date.
        QTest::newRow("two days") << "2025-10-27T08:00:00+01:00" << "2025-10-25T23:59:00+02:00" << "Oct 25, 2025";
        // 22:30 UTC on the 30th is 00:30 on the 31st in Berlin, so the date written in the text
        // does not decide the group.
        QTest::newRow("UTC text, local day") << "2025-03-31T10:00:00+02:00" << "2025-03-30T22:30:00Z" << "Today";
        // A time that cannot be read is put under a dash and is not dropped.
        QTest::newRow("unreadable") << "2025-03-31T10:00:00+02:00" << "soon" << "—";
    }

    void activityDays()
    {
        QFETCH(QString, now);
        QFETCH(QString, createdAt);
        QFETCH(QString, group);
        // A fixed zone makes the groups independent of the machine. The system's zone data must
        // know it, or the object is invalid and the cases below would mean nothing.
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        // The present moment is handed in, so the result does not depend on the day the test is
        // run.
        const QDateTime clock = QDateTime::fromString(now, Qt::ISODate);
        const QJsonObject entry{{QStringLiteral("created_at"), createdAt}};
        const QString got = activityGroup(entry, clock, berlin);
        // Only the year is compared for a date: 21:59 UTC on 25 October is already the 26th in a
        // zone four hours ahead.
        if (group.contains(QLatin1Char(',')))  // the date itself, in the local zone of the test run
            QVERIFY2(got.contains(QStringLiteral("2025")), qPrintable(got));
        else
            QCOMPARE(got, group);
    }

    // Being linked and having a target are two things. An id that reads as a number makes an entry
    // linked; a target also needs a positive id and a known kind of record. An empty segment marks
    // the rows without a target.
    void activityTargets_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        // Without a number of its own the record is titled by its id, 42 as "#42".
        QTest::newRow("order by id") << "{'entity_type': 'order', 'entity_id': 42}" << true << "orders" << qint64(42) << "#42";
        // The id may come as text and is read as a number, and the record's own number is used as
        // the title.
        QTest::newRow("numbered") << "{'entity_type': 'delivery', 'entity_id': '7', 'entity_number': 'DEL-7'}" << true
                                  << "deliveries" << qint64(7) << "DEL-7";
        // Zero is a number, so the entry counts as linked, but there is no record to open.
        QTest::newRow("id 0") << "{'entity_type': 'order', 'entity_id': 0}" << true << "" << qint64(0) << "";
        QTest::newRow("negative") << "{'entity_type': 'order', 'entity_id': -3}" << true << "" << qint64(0) << "";
        QTest::newRow("unknown kind") << "{'entity_type': 'invoice', 'entity_id': 9}" << true << "" << qint64(0) << "";
        QTest::newRow("no id") << "{'entity_type': 'request'}" << false << "" << qint64(0) << "";
        // Text that is no number is treated like a missing id, so the entry is not even linked.
        QTest::newRow("text id") << "{'entity_type': 'request', 'entity_id': 'abc'}" << false << "" << qint64(0) << "";
    }

    void activityTargets()
    {
        QFETCH(QString, entry);
        QFETCH(bool, linked);
        QFETCH(QString, segment);
        QFETCH(qint64, id);
        QFETCH(QString, title);
        const QJsonObject row = record(entry.toUtf8().constData());
        QCOMPARE(activityLinked(row), linked);
        const std::optional<ActivityTarget> target = activityTarget(row);
        QCOMPARE(target.has_value(), !segment.isEmpty());
        // Rows without a target end here; their id and title columns are placeholders that nothing
        // compares.
        if (target)
            QCOMPARE(*target, (ActivityTarget{segment, id, title}));
    }

    void exportNames()
    {
        // Month and day are written with two digits, 5 March as 03-05, so that names sort by date.
        QCOMPARE(activityExportFileName(QDate(2025, 3, 5)), QStringLiteral("activity-log-2025-03-05.csv"));
        // The server's name wins; without one (or an empty one) the dated name is proposed.
        const QString dated = activityExportFileName(QDate(2025, 12, 31));
        QCOMPARE(proposedFileName(QString(), std::nullopt, dated), QStringLiteral("activity-log-2025-12-31.csv"));
        // An empty name counts as none, so the dated one is proposed just as it is for a missing
        // value.
        QCOMPARE(proposedFileName(QString(), QString(), dated), QStringLiteral("activity-log-2025-12-31.csv"));
        QCOMPARE(proposedFileName(QString(), QStringLiteral("log.csv"), dated), QStringLiteral("log.csv"));
    }
};

// Although no server is used, the full application is needed, since the test of the narrow rows
// creates widgets.
QTEST_MAIN(RecordListsLogicTest)
#include "test_record_lists_logic.moc"
