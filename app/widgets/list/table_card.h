#pragma once

// A card that holds a responsive table, or in its place a muted, centred text when the table has
// no rows.

#include "widgets/list/responsive_table.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class QLabel;
class QStackedLayout;
class QWidget;

namespace orvo {

struct TableCardNames {
    QString card;
    QString table;
    QString empty;
};

struct TableCard {
    QWidget* card = nullptr;
    QStackedLayout* stack = nullptr;
    ResponsiveTable* table = nullptr;
    QLabel* empty = nullptr;  // its text is the caller's (it changes with the language)

    // Shows `rows`, or the empty text when there are none.
    void setRows(const QList<QJsonObject>& rows) const;
};

// Builds the card in `parent`; the empty text has `emptyPadding` above and below it.
TableCard buildTableCard(QWidget* parent, ResponsiveTableOptions options, const TableCardNames& names, int emptyPadding);

}  // namespace orvo
