#pragma once

#include <QWidget>

namespace orvo {

class EntityListState;
class EntityListView;
struct EntityListViewOptions;

// The page "billing-support": the company's support tickets with the service, as a table
// (subject, category, date, status) or, when narrow, as rows with the message count.
class SupportTicketsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupportTicketsScreen(QWidget* parent = nullptr);

    EntityListState* state() const { return m_state; }
    EntityListView* listView() const { return m_view; }

private:
    EntityListViewOptions look();

    EntityListState* m_state;
    EntityListView* m_view;
};

}  // namespace orvo
