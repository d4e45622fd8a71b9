#pragma once

#include "widgets/pickers/product_picker.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvo {

// What the order and request line editors share: the header with "rec.addItem", the "rec.noItems"
// text, one card per line built afresh from the form's list, adding a line by picking a product,
// and removing one. The editors keep no state of their own: the list belongs to the form.
class LineItemsEditor : public QWidget {
    Q_OBJECT
public:
    // Builds the cards afresh from the list (after the form changed it).
    void refresh();

Q_SIGNALS:
    // A line was added or removed (the order editor also reports every field change).
    void changed();

protected:
    explicit LineItemsEditor(QWidget* parent);

    virtual int lineCount() const = 0;
    virtual void removeLineAt(int index) = 0;
    virtual void appendPicked(const PickedProduct& product) = 0;
    // Adds the card of line `index` to the list of cards.
    virtual void buildCard(int index) = 0;
    // Called after every rebuild (the order editor shows its totals).
    virtual void afterRefresh() {}

    // A card for a line: its frame and grid, the line's name (or "rec.item") at the start of the
    // first row; `top` receives that row, for the line's own widgets after the name.
    QGridLayout* addCard(const QString& objectName, const std::optional<QString>& name, QHBoxLayout** top);
    // Below the cards (the order editor's subtotal).
    QVBoxLayout* footerLayout() const { return m_footer; }
    void removeLine(int index);

private:
    [[nodiscard]] QCoro::Task<> addLine();

    QLabel* m_empty;
    QVBoxLayout* m_lines;
    QVBoxLayout* m_footer;
};

}  // namespace orvo
