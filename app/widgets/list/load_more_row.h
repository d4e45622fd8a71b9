#pragma once

// The end of a list in append mode (EntityListState with `append`): a spinner while further pages
// are coming, or the message of a failed further page with "common.retry". Watching a
// ResponsiveTable, it asks the list for its next page once the end of the rows is in view.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace orvo {

class EntityListState;
class ResponsiveTable;
class Spinner;

class LoadMoreRow : public QWidget {
    Q_OBJECT
public:
    LoadMoreRow(EntityListState* list, QWidget* parent = nullptr);

    // Asks for the next page when the end of `table`'s rows comes into view.
    void watch(ResponsiveTable* table);
    // Whether it asks (a page with a "load more" button of its own turns it off).
    void setAsking(bool asking);
    // Shown with the spinner when `spinner`, with the message and Retry when a further page
    // failed, hidden otherwise.
    void render(bool spinner);
    void relabel();
    // Asks for the next page if the end of the watched rows is in view.
    void askWhenAtEnd();

    QLabel* message() const { return m_text; }
    QPushButton* retryButton() const { return m_retry; }

private:
    // Either may go first while the page is torn down.
    QPointer<EntityListState> m_list;
    QPointer<ResponsiveTable> m_table;
    bool m_asking = true;
    Spinner* m_spinner;
    QLabel* m_text;
    QPushButton* m_retry;
};

}  // namespace orvo
