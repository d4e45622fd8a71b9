#pragma once

// The end of a list in append mode (EntityListState with `append`): a spinner while further pages
// are coming, or the message of a failed further page with "common.retry". Watching a
// ResponsiveTable, it asks the list for its next page once the end of the rows is in view.

#include <QWidget>

#include <functional>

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

    // Asks for the next page when the end of `table`'s rows comes into view, while `mayAsk`
    // (none: always) allows it.
    void watch(ResponsiveTable* table, std::function<bool()> mayAsk = {});
    // Shown with the spinner when `spinner`, with the message and Retry when a further page
    // failed, hidden otherwise.
    void render(bool spinner);
    void relabel();
    // Asks for the next page if the end of the watched rows is in view.
    void askWhenAtEnd();

    QLabel* message() const { return m_text; }
    QPushButton* retryButton() const { return m_retry; }

private:
    EntityListState* m_list;
    ResponsiveTable* m_table = nullptr;
    std::function<bool()> m_mayAsk;
    Spinner* m_spinner;
    QLabel* m_text;
    QPushButton* m_retry;
};

}  // namespace orvo
