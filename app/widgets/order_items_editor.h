#pragma once

#include "models/records.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

// Edits the lines of an order in place: the form's own list, which the form reads when it saves.
// Lines are added only by picking a product; every line has a delete button and number fields for
// quantity, unit price, discount and tax; each line total and the subtotal follow every keystroke.
// changed() follows every addition, removal and field change.
class OrderItemsEditor : public QWidget {
    Q_OBJECT
public:
    // `items` must outlive the editor (the form owns both).
    OrderItemsEditor(QList<OrderItem>* items, const QString& currency, QWidget* parent = nullptr);

    void setCurrency(const QString& currency);
    QString currency() const { return m_currency; }
    // Builds the cards afresh from the list (after the form changed it).
    void refresh();

    // The sum of the line totals, in list order.
    static double subtotal(const QList<OrderItem>& items);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> addLine();
    void removeLine(int index);
    void setField(int index, int field, const QString& text);
    void updateTotals();

    QList<OrderItem>* m_items;
    QString m_currency;
    QVBoxLayout* m_lines;
    QLabel* m_empty;
    QWidget* m_totalsRow;
    QLabel* m_subtotal;
    QList<QLabel*> m_lineTotals;
};

}  // namespace orvo
