/*
 * Lists the invoices through an EntityListState, which holds the data, and an EntityListView,
 * which shows it the way look() describes. That description covers both layouts: table columns for
 * a wide page and a row builder for a narrow one. All labels are translated while look() runs, so
 * a change of language hands the view a new description and leaves the state as it is.
 */
#include "screens/admin/invoices_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/billing_lists.h"
#include "screens/admin/billing_records.h"
#include "utils/record_format.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/status_pills.h"

#include <QLabel>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// These three readers serve the table cells and the narrow rows alike, so an invoice shows the
// same number, amount and status in either layout.
QString numberOf(const QJsonObject& invoice) { return asString(invoice.value(L("invoice_number")), L("#")); }
QString amountOf(const QJsonObject& invoice) { return money(invoice.value(L("total_amount")), invoice.value(L("currency"))); }
QString statusOf(const QJsonObject& invoice) { return billing::statusOf(invoice, L("pending")); }

// The amount in bold over the status pill, at the end of a narrow row.
QWidget* amountAndStatus(const QJsonObject& invoice)
{
    // Created without a parent, since billing::listRow receives it as part of the row's
    // description.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* amount = ui::plainLabel(amountOf(invoice), box);
    amount->setObjectName(L("invoiceAmount"));
    amount->setFont(ui::sizedFont(amount->font(), 14, QFont::Bold));
    amount->setAlignment(Qt::AlignRight);
    column->addWidget(amount);
    const QString status = statusOf(invoice);
    // Label and colour stay separate here: the pill gets the raw status code along with the label
    // from the billing style, whereas the table's cell is given the whole style.
    column->addWidget(statusPill(status, billing::invoiceStatusStyle(status).label, box), 0, Qt::AlignRight);
    return box;
}

}  // namespace

InvoicesScreen::InvoicesScreen(QWidget* parent)
    : QWidget(parent), m_state(new EntityListState(billing::listOptions(L("/billing/invoices"), L("invoices")), this))
{
    setObjectName(L("invoicesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The view is built on m_state, which the initialiser list has already created.
    m_view = new EntityListView(m_state, look(), this);
    column->addWidget(m_view);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { m_view->setOptions(look()); });
}

EntityListViewOptions InvoicesScreen::look()
{
    TableColumnDef amount;
    amount.label = i18n::tr(L("common.amount"));
    amount.numeric = true;
    amount.cell = [](const QJsonObject& row) {
        TableCell cell(amountOf(row));
        cell.bold = true;
        return cell;
    };
    TableColumnDef invoiceStatus;
    invoiceStatus.label = i18n::tr(L("common.status"));
    invoiceStatus.cell = [](const QJsonObject& row) { return TableCell::pillOf(billing::invoiceStatusStyle(statusOf(row))); };
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.billing.invoices"));
    look.columns = {
        columns::text(i18n::tr(L("common.name")), numberOf),
        columns::text(i18n::tr(L("common.date")), billing::invoicePeriod),
        columns::text(i18n::tr(L("common.description")), L("description")).withShare(2),
        amount,
        invoiceStatus,
    };
    // Neither this builder nor the cell functions capture anything, so the view can keep them
    // after look() has returned.
    look.rowBuilder = [](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return billing::listRow({L("invoiceRow"), L("receipt_long"), numberOf(row), billing::invoiceSubtitle(row),
                                 amountAndStatus(row)},
                                parent);
    };
    return look;
}

}  // namespace orvo
