/*
 * Supplies the shared pieces for lists of billing rows: options for a list loaded whole, a status
 * column, and a narrow row widget. The options and the column carry lambdas that run later, when
 * an answer arrives or a cell is drawn, so those capture their strings by value. Both the column
 * and other callers read a row's status through statusOf(), which keeps the fallback the same
 * everywhere it is passed.
 */
#include "screens/admin/billing_lists.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "models/paged.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo::billing {

EntityListStateOptions listOptions(const QString& endpoint, const QString& itemsKey)
{
    EntityListStateOptions options;
    options.endpoint = endpoint;
    options.itemsKey = itemsKey;
    options.searchable = false;
    options.paginated = false;
    // These answers carry no paging: the header counts the rows.
    options.reader = [itemsKey](const QJsonObject& answer) {
        Paged<QJsonObject> page = readPagedRows(answer, itemsKey);
        // An answer of 7 rows without paging gets a total of 7; one that does carry "pagination"
        // keeps the total read from it.
        if (!answer.contains(QStringLiteral("pagination")))
            page.total = page.items.size();
        return page;
    };
    return options;
}

QString statusOf(const QJsonObject& row, const QString& fallback)
{
    return asString(row.value(L("status")), fallback);
}

PillStyle invoiceStatusStyle(const QString& status)
{
    // Only "failed" brings its own wording; other statuses pass no text of their own.
    return statusPillStyle(status, status == QLatin1String("failed") ? i18n::tr(L("bill.invoice.failed")) : QString());
}

TableColumnDef statusColumn(const QString& fallback)
{
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.cell = [fallback](const QJsonObject& row) { return TableCell::pillOf(statusPillStyle(statusOf(row, fallback))); };
    return status;
}

QWidget* listRow(const ListRowDef& def, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(def.name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* glyph = new QLabel(row);
    icons::bindLabel(glyph, def.icon, Token::muted, 22);
    line->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(def.title, row);
    // The parts are named after the row, so a row called "invoiceRow" holds "invoiceRowTitle" and
    // "invoiceRowSubtitle".
    title->setObjectName(def.name + L("Title"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    auto* subtitle = new ElidedLabel(def.subtitle, row);
    subtitle->setObjectName(def.name + L("Subtitle"));
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // The trailing widget is optional; when given, it moves into the row, which then owns and
    // deletes it.
    if (def.trailing) {
        def.trailing->setParent(row);
        line->addWidget(def.trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace orvo::billing
