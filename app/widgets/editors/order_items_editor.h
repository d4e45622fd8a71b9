#pragma once

#include "models/sales.h"
#include "widgets/editors/line_items_editor.h"

#include <QList>
#include <QString>

class QLabel;

namespace orvo {

// Edits the lines of an order in place: the form's own list, which the form reads when it saves.
// Every line has a delete button and number fields for quantity, unit price, discount and tax;
// each line total and the subtotal follow every keystroke, and so does changed().
class OrderItemsEditor : public LineItemsEditor {
    Q_OBJECT
public:
    // `items` must outlive the editor (the form owns both).
    OrderItemsEditor(QList<OrderItem>* items, const QString& currency, QWidget* parent = nullptr);

    void setCurrency(const QString& currency);
    QString currency() const { return m_currency; }

    // The sum of the line totals, in list order.
    static double subtotal(const QList<OrderItem>& items);

protected:
    int lineCount() const override { return int(m_items->size()); }
    void removeLineAt(int index) override { m_items->removeAt(index); }
    void appendPicked(const PickedProduct& product) override;
    void buildCard(int index) override;
    void afterRefresh() override { updateTotals(); }

private:
    void setField(int index, int field, const QString& text);
    void updateTotals();

    QList<OrderItem>* m_items;
    QString m_currency;
    QWidget* m_totalsRow;
    QLabel* m_subtotal;
};

}  // namespace orvo
