#pragma once

#include "models/records.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

// Edits the lines of a request in place (quantity, unit, special requirements; no prices).
// Lines are added only by picking a product. changed() follows additions and removals only: the
// fields write into their line silently.
class RequestItemsEditor : public QWidget {
    Q_OBJECT
public:
    // `items` must outlive the editor (the form owns both).
    explicit RequestItemsEditor(QList<RequestItem>* items, QWidget* parent = nullptr);

    // Builds the cards afresh from the list.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> addLine();
    void removeLine(int index);

    QList<RequestItem>* m_items;
    QVBoxLayout* m_lines;
    QLabel* m_empty;
};

}  // namespace orvo
