/*
 * Builds a card whose stacked layout holds a table and a placeholder label, and flips between the
 * two by whether the rows last given were empty.
 */
#include "widgets/list/table_card.h"

#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QStackedLayout>
#include <QWidget>

namespace orvo {

void TableCard::setRows(const QList<QJsonObject>& rows) const
{
    table->setRows(rows);
    // The cast gives both branches one pointer type, as neither widget class converts to the
    // other.
    stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(empty) : table);
}

TableCard buildTableCard(QWidget* parent, ResponsiveTableOptions options, const TableCardNames& names, int emptyPadding)
{
    TableCard c;
    c.card = new QWidget(parent);
    c.card->setObjectName(names.card);
    c.card->setProperty("surface", QStringLiteral("card"));
    c.card->setAttribute(Qt::WA_StyledBackground);
    c.stack = new QStackedLayout(c.card);
    c.table = new ResponsiveTable(std::move(options), c.card);
    c.table->setObjectName(names.table);
    c.empty = ui::plainLabel(QString(), c.card);
    c.empty->setObjectName(names.empty);
    c.empty->setAlignment(Qt::AlignCenter);
    c.empty->setWordWrap(true);
    c.empty->setProperty("tone", QStringLiteral("muted"));
    c.empty->setContentsMargins(16, emptyPadding, 16, emptyPadding);
    // The first widget added becomes the current page, so the table shows until setRows() chooses.
    c.stack->addWidget(c.table);
    c.stack->addWidget(c.empty);
    return c;
}

}  // namespace orvo
