#pragma once

#include "models/sales.h"
#include "widgets/editors/line_items_editor.h"

#include <QList>

namespace orvo {

// Edits the lines of a request in place (quantity, unit, special requirements; no prices).
// changed() follows additions and removals only: the fields write into their line silently.
class RequestItemsEditor : public LineItemsEditor {
    Q_OBJECT
public:
    // `items` must outlive the editor (the form owns both).
    explicit RequestItemsEditor(QList<RequestItem>* items, QWidget* parent = nullptr);

protected:
    int lineCount() const override { return int(m_items->size()); }
    void removeLineAt(int index) override { m_items->removeAt(index); }
    void appendPicked(const PickedProduct& product) override;
    void buildCard(int index) override;

private:
    QList<RequestItem>* m_items;
};

}  // namespace orvo
