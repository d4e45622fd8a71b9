/*
 * Turns the JSON of sales records into what a list shows, either as table columns or as one widget
 * row for the narrow layout. recordColumns hands out cell functions that work on whatever row they
 * are given later, while recordRow builds its widgets at once from the parts that rowParts picks
 * by kind. Both go through the same small helpers for codes, dates and amounts, so a wording
 * changed there changes in both layouts. Helpers such as codedOf, shortDateOf and timeSlotOf give
 * an empty text for a missing value, and each layout decides how to show that.
 */
#include "screens/sales/record_cells.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_format.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/pill.h"
#include "widgets/views/status_pills.h"
#include "i18n/counts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

#define L QStringLiteral

const QString kDash = L("—");
const QString kHash = L("#");
const QString kDot = L(" · ");

QString text(const QJsonObject& row, const char* key)
{
    return asString(row.value(QString::fromLatin1(key)));
}

QString textOr(const QJsonObject& row, const char* key, const QString& fallback)
{
    const QString value = text(row, key);
    return value.isEmpty() ? fallback : value;
}

// A stored code through its translation family, as stored when the family has no text for it;
// empty when the row has no code. The table and the narrow rows show codes through this alone.
QString codedOf(const QJsonObject& row, const char* prefix, const char* key)
{
    const QString code = text(row, key);
    // The prefix must end in its dot: "recf.ps." with the code "paid" looks up "recf.ps.paid" and
    // falls back to "paid". The empty result for a missing code lets joined() leave the part out.
    return code.isEmpty() ? QString() : trOr(QString::fromLatin1(prefix) + code, code);
}

QString customerOf(const QJsonObject& row)
{
    return fullName(row, L("customer_first_name"), L("customer_last_name"));
}

// The non-empty parts joined by " · ".
QString joined(const QStringList& parts)
{
    // Empty parts are dropped before joining, so "A", "" and "B" give "A · B" and not two
    // separators in a row. rowParts can therefore list every part without testing it.
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(kDot);
}

QColor priorityColour(const QString& priority)
{
    // The comparison is with the stored code, not its translation, so the colour does not depend
    // on the language.
    if (priority == QLatin1String("low"))
        return QColor(kNeutralRgb);
    if (priority == QLatin1String("high"))
        return QColor(kWarningRgb);
    if (priority == QLatin1String("urgent"))
        return QColor(kErrorRgb);
    return T::accent();
}

bool isRefund(const QJsonObject& transaction)
{
    // Going through transactionTypeOf means a transaction without a type counts as a payment here
    // too.
    return transactionTypeOf(transaction) == QLatin1String("refund");
}

QString transactionTitle(const QJsonObject& row)
{
    const QString customer = text(row, "customer_name");
    // A ready "customer_name" wins over the name built from the first and last name fields.
    // Without a number the title starts with "#" in its place.
    return textOr(row, "transaction_number", kHash) + kDot + (customer.isEmpty() ? customerOf(row) : customer);
}

QString transactionDateOf(const QJsonObject& row)
{
    const QJsonValue date = row.value(L("transaction_date"));
    // The creation date steps in when the transaction date is absent. A date that is present but
    // does not read gives an empty text instead, with no second try.
    return shortDateOf(isAbsent(date) ? row.value(L("created_at")) : date);
}

// The status column: the record's pill and its menu button.
TableColumnDef statusColumn(RecordKind, const RowMenuOpener& openMenu)
{
    TableColumnDef column;
    column.label = i18n::tr(L("common.status"));
    // The opener is captured by value because the cell function is kept in the column and runs
    // after this call has returned.
    column.cell = [openMenu](const QJsonObject& row) {
        TableCell cell = TableCell::pillOf(recordStatusPillStyle(row));
        cell.actions.append({L("more_vert"), i18n::tr(L("common.actions")), openMenu, std::nullopt});
        return cell;
    };
    return column;
}

TableColumnDef textColumn(const char* labelKey, columns::TextOf textOf)
{
    // The label is translated here, once, so a column built before a change of language keeps its
    // old heading. Codes inside the cells are translated each time a cell function runs.
    return columns::text(i18n::tr(QString::fromLatin1(labelKey)), std::move(textOf));
}

TableColumnDef cellColumn(const char* labelKey, std::function<TableCell(const QJsonObject&)> cellOf)
{
    TableColumnDef column;
    column.label = i18n::tr(QString::fromLatin1(labelKey));
    column.cell = std::move(cellOf);
    return column;
}

QLabel* iconLabel(const QString& name, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(name, colour, 22));
    // The box is larger than the 22 pixel icon and fixed, so the texts beside it start at the same
    // place whichever icon is shown.
    label->setFixedSize(34, 34);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The narrow row's leading mark, title and subtitle parts by kind.
struct RowParts {
    // Both widget pointers may stay null, and recordRow tests each before adding it. The widgets
    // already have the row as their parent, so this struct does not own them.
    QWidget* leading = nullptr;
    QString title;
    QStringList subtitle;
    QWidget* leadingInfo = nullptr;
};

RowParts rowParts(RecordKind kind, const QJsonObject& row, QWidget* parent)
{
    RowParts parts;
    switch (kind) {
    case RecordKind::requests:
        parts.leading = new InitialsAvatar(customerOf(row), parent);
        parts.title = rowLabelOf(kind, row);
        parts.subtitle = {customerOf(row), codedOf(row, "recf.rt.", "request_type"), codedOf(row, "recf.prio.", "priority"),
                          shortDateOf(row.value(L("desired_date"))), shortDateOf(row.value(L("created_at")))};
        break;
    case RecordKind::orders:
        parts.leading = new InitialsAvatar(customerOf(row), parent);
        parts.title = recordNumberOf(kind, row);
        parts.subtitle = {customerOf(row), i18n::trCount(L("common.itemCount"), asInt(row.value(L("items_count")))),
                          money(row.value(L("total_amount")), row.value(L("currency"))), codedOf(row, "recf.ps.", "payment_status"),
                          shortDateOf(row.value(L("created_at")))};
        break;
    case RecordKind::deliveries:
        parts.leading = iconLabel(L("local_shipping"), T::muted(), parent);
        parts.title = rowLabelOf(kind, row);
        parts.subtitle = {text(row, "order_number"), codedOf(row, "recf.dt.", "delivery_type"), shortDateOf(row.value(L("scheduled_date"))),
                          timeSlotOf(row), text(row, "assigned_to_name"), text(row, "tracking_number")};
        break;
    case RecordKind::transactions: {
        const bool refund = isRefund(row);
        parts.leading = iconLabel(refund ? L("undo") : L("payments"), QColor(refund ? kErrorRgb : kSuccessRgb), parent);
        parts.title = transactionTitle(row);
        parts.subtitle = {transactionTypeCell(row).text, codedOf(row, "recf.pm.", "payment_method"), text(row, "order_number"),
                          transactionDateOf(row)};
        // Taking the text from the table's cell keeps sign and currency the same in both layouts.
        // The cell's bold and colour are not carried over: the font is set here and the colour is
        // left to the "tone" property.
        const TableCell amount = transactionAmountCell(row);
        auto* info = ui::plainLabel(amount.text, parent);
        info->setObjectName(L("recordAmount"));
        info->setFont(ui::sizedFont(info->font(), 13, QFont::Bold));
        info->setProperty("tone", refund ? L("danger") : L("success"));
        parts.leadingInfo = info;
        break;
    }
    // This kind has no parts of its own: the marks stay null and the title and subtitle stay
    // empty.
    case RecordKind::activityLog: break;
    }
    return parts;
}

}  // namespace

QString shortDateOf(const QJsonValue& value)
{
    const std::optional<QDateTime> moment = asDate(value);
    return moment ? i18n::fmtShortDate(*moment) : QString();
}

QString timeSlotOf(const QJsonObject& delivery)
{
    QStringList ends;
    // The order of the keys is the order shown. With just a start of "10:00" the result is
    // "10:00", without a separator.
    for (const char* key : {"scheduled_time_start", "scheduled_time_end"}) {
        const QString end = text(delivery, key);
        if (!end.isEmpty())
            ends.append(end);
    }
    return ends.join(L(" – "));
}

QString transactionTypeOf(const QJsonObject& transaction)
{
    // isRefund and transactionTypeCell both read the type through here, so the default for a
    // missing type lives in this one place.
    return textOr(transaction, "transaction_type", L("payment"));
}

QString orderAmountText(const QJsonObject& order)
{
    return i18n::trCount(L("common.itemCount"), asInt(order.value(L("items_count")))) + L(" · ")
        + money(order.value(L("total_amount")), order.value(L("currency")));
}

TableCell transactionAmountCell(const QJsonObject& transaction)
{
    const bool refund = isRefund(transaction);
    // The sign is put in front of the finished money text, so the amount itself is formatted the
    // same way for payments and refunds.
    TableCell cell((refund ? L("-") : QString()) + money(transaction.value(L("amount")), transaction.value(L("currency"))));
    cell.bold = true;
    cell.colour = QColor(refund ? kErrorRgb : kSuccessRgb);
    return cell;
}

TableCell transactionTypeCell(const QJsonObject& transaction)
{
    const QString type = transactionTypeOf(transaction);
    TableCell cell(trOr(L("recf.tt.") + type, type));
    // The test here is for "payment", while transactionAmountCell tests for "refund". A type that
    // is neither has its name in red and its amount in green.
    cell.colour = QColor(type == QLatin1String("payment") ? kSuccessRgb : kErrorRgb);
    return cell;
}

TableCell priorityCell(const QString& priority)
{
    if (priority.isEmpty())
        return TableCell(kDash);
    // A priority without a translation is shown as stored, in the accent colour from
    // priorityColour.
    return TableCell::pillOf(trOr(L("recf.prio.") + priority, priority), priorityColour(priority));
}

QList<TableColumnDef> recordColumns(RecordKind kind, RowMenuOpener openMenu)
{
    // These two columns are built before the switch because more than one kind uses them. The cell
    // text comes from the separate name fields, while the column sorts by "customer_name", so the
    // text and the sort key are different fields.
    const TableColumnDef customer =
        textColumn("rec.customer", [](const QJsonObject& row) { return customerOf(row); }).sortedBy(L("customer_name"));
    const TableColumnDef created =
        textColumn("common.date", [](const QJsonObject& row) { return shortDateOf(row.value(L("created_at"))); })
            .sortedBy(L("created_at"));
    switch (kind) {
    case RecordKind::requests:
        return {textColumn("common.name", [](const QJsonObject& row) { return rowLabelOf(RecordKind::requests, row); })
                    .sortedBy(L("request_number")),
                customer,
                textColumn("common.type", [](const QJsonObject& row) { return codedOf(row, "recf.rt.", "request_type"); }),
                cellColumn("recf.priority", [](const QJsonObject& row) { return priorityCell(text(row, "priority")); }),
                textColumn("req.desiredDate", [](const QJsonObject& row) { return shortDateOf(row.value(L("desired_date"))); })
                    .sortedBy(L("desired_date")),
                created, statusColumn(kind, openMenu)};
    case RecordKind::orders: {
        // The text starts with the item count, but the sort key is the total: an order of 9 items
        // for 100 and one of 2 items for 500 are compared as 100 and 500.
        TableColumnDef amount = textColumn("common.amount", orderAmountText).sortedBy(L("total_amount"));
        // The flag has to be set before the list below is built, since the list takes a copy of
        // the column.
        amount.numeric = true;
        return {textColumn("common.name", [](const QJsonObject& row) { return recordNumberOf(RecordKind::orders, row); })
                    .sortedBy(L("order_number")),
                customer, amount,
                textColumn("common.type", [](const QJsonObject& row) { return codedOf(row, "recf.ps.", "payment_status"); }),
                created, statusColumn(kind, openMenu)};
    }
    case RecordKind::deliveries:
        return {textColumn("common.name", [](const QJsonObject& row) { return rowLabelOf(RecordKind::deliveries, row); })
                    .sortedBy(L("delivery_number")),
                textColumn("rec.order", [](const QJsonObject& row) { return text(row, "order_number"); }).sortedBy(L("order_number")),
                textColumn("common.type", [](const QJsonObject& row) { return codedOf(row, "recf.dt.", "delivery_type"); }),
                textColumn("common.date", [](const QJsonObject& row) { return shortDateOf(row.value(L("scheduled_date"))); })
                    .sortedBy(L("scheduled_date")),
                textColumn("deliv.timeSlot", [](const QJsonObject& row) {
                    const QString slot = timeSlotOf(row);
                    // The table shows "—" for an empty slot; the narrow row uses timeSlotOf
                    // directly and drops it.
                    return slot.isEmpty() ? kDash : slot;
                }),
                textColumn("recf.assignedTo", [](const QJsonObject& row) { return textOr(row, "assigned_to_name", kDash); }),
                textColumn("deliv.tracking", [](const QJsonObject& row) { return textOr(row, "tracking_number", kDash); }),
                statusColumn(kind, openMenu)};
    case RecordKind::transactions: {
        TableColumnDef amount = cellColumn("rec.amount", transactionAmountCell).sortedBy(L("amount"));
        amount.numeric = true;
        return {textColumn("common.name", transactionTitle).sortedBy(L("transaction_number")),
                textColumn("rec.order", [](const QJsonObject& row) { return textOr(row, "order_number", kDash); }),
                cellColumn("rec.txnType", transactionTypeCell), amount,
                textColumn("rec.payment", [](const QJsonObject& row) { return codedOf(row, "recf.pm.", "payment_method"); }),
                textColumn("common.date", transactionDateOf).sortedBy(L("transaction_date")), statusColumn(kind, openMenu)};
    }
    // The activity log gets no columns, so the caller receives an empty list. As the switch has no
    // default label, a compiler can warn when a new RecordKind is not handled here.
    case RecordKind::activityLog: break;
    }
    return {};
}

QWidget* recordRow(RecordKind kind, const QJsonObject& record, QWidget* parent, RowMenuOpener openMenu, RowOpener open)
{
    auto* row = new ClickableRow(parent);
    row->setObjectName(L("recordRow"));
    // The record is copied into the handler, so a tap opens the record this row was drawn from
    // even if the list's data has been replaced since. An empty `open` is allowed and has to be
    // tested, because calling an empty std::function throws.
    QObject::connect(row, &ClickableRow::activated, row, [open, record] {
        if (open)
            open(record);
    });
    // The outer layout is vertical although the row starts as a single line: it is handed to
    // NarrowMove below, which needs somewhere to put the status pill under that line.
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(14, 10, 10, 10);
    lines->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    lines->addLayout(line);
    const RowParts parts = rowParts(kind, record, row);
    if (parts.leading)
        line->addWidget(parts.leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(parts.title, row);
    title->setObjectName(L("recordTitle"));
    // Record texts are shown literally. With the label's automatic format, a title that looks like
    // HTML would be rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(joined(parts.subtitle), row);
    subtitle->setObjectName(L("recordSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("tone", L("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The stretch of 1 gives the spare width to the texts, which keeps the amount, pill and menu
    // button at the end of the row.
    line->addLayout(texts, 1);
    if (parts.leadingInfo) {
        line->addWidget(parts.leadingInfo, 0, Qt::AlignVCenter);
        line->addSpacing(4);
    }
    Pill* pill = recordStatusPill(record, row);
    line->addWidget(pill, 0, Qt::AlignVCenter);
    // In a narrow list the status takes a line of its own under the row rather than squeezing
    // its texts out; the rows of one list decide together.
    auto* move = new NarrowMove(row, pill, lines, 1);
    // A row without a parent has no list to agree with and is left out of the shared decision.
    if (parent)
        move->joinList(parent);
    auto* menu = new QToolButton(row);
    menu->setObjectName(L("recordMenu"));
    menu->setIcon(icons::icon(L("more_vert"), Token::muted));
    menu->setToolTip(i18n::tr(L("common.actions")));
    menu->setAutoRaise(true);
    menu->setFocusPolicy(Qt::StrongFocus);
    // The position passed on is the button's lower left corner in global coordinates, so the menu
    // can open right under it. With the button as the context object, the connection ends with it
    // and the captured pointer is not used after its deletion.
    QObject::connect(menu, &QToolButton::clicked, menu, [menu, openMenu, record] {
        if (openMenu)
            openMenu(record, menu->mapToGlobal(QPoint(0, menu->height())));
    });
    line->addWidget(menu, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace orvo
