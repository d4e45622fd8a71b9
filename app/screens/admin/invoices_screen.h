#pragma once

#include <QWidget>

namespace orvo {

class EntityListState;
class EntityListView;
struct EntityListViewOptions;

// The page "billing-invoices": the company's invoices from the service, as a table (number,
// period, description, amount, status) or, when narrow, as rows. It has no row action.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoicesScreen(QWidget* parent = nullptr);

    EntityListState* state() const { return m_state; }
    EntityListView* listView() const { return m_view; }

private:
    EntityListViewOptions look();

    EntityListState* m_state;
    EntityListView* m_view;
};

}  // namespace orvo
