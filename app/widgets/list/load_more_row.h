#pragma once

// The end of a list that grows by pages ("load more"): a spinner while further pages are coming,
// or the message of a failed further page with "common.retry". Watching the list's scroll area,
// it asks for the next page once the end of the rows is in view. It serves an EntityListState
// in append mode, or any list that says how its pages go (LoadMoreRowOptions), under a
// ResponsiveTable, a CardList, a CardGrid or a plain layout in a scroll area.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QLabel;
class QPushButton;

namespace orvo {

class EntityListState;
class ResponsiveTable;
class Spinner;

// How a LoadMoreRow reads and drives the paging of its list. The calls must stay valid while the
// row exists.
struct LoadMoreRowOptions {
    // A further page may be asked for now: there is one, none is loading, none has failed and the
    // first page is in.
    std::function<bool()> canLoadMore;
    // The message of the further page that failed; nothing while none has.
    std::function<std::optional<QString>()> moreError;
    std::function<void()> loadMore;
    // Asks again for the further page that failed (the Retry button).
    std::function<void()> retryMore;
};

class LoadMoreRow : public QWidget {
    Q_OBJECT
public:
    // Which end of the rows the further pages join.
    enum class Edge { end, start };

    // Under the rows of `list` (append mode).
    explicit LoadMoreRow(EntityListState* list, QWidget* parent = nullptr);
    explicit LoadMoreRow(LoadMoreRowOptions options, QWidget* parent = nullptr);

    // Asks for the next page when the end of `table`'s rows comes into view.
    void watch(ResponsiveTable* table);
    // Asks for the next page when `edge` of what `area` scrolls comes into view: a CardList, a
    // CardGrid, or the scroll area around a plain layout that ends (starts) with this row. A
    // list read from its end that loads older rows above watches its start.
    void watch(QAbstractScrollArea* area, Edge edge = Edge::end);
    // Whether it asks (a page with a "load more" button of its own turns it off).
    void setAsking(bool asking);
    // Shown with the spinner when `spinner`, with the message and Retry when a further page
    // failed, hidden otherwise.
    void render(bool spinner);
    void relabel();
    // Asks for the next page if the watched edge of the rows is in view.
    void askWhenAtEnd();

    QLabel* message() const { return m_text; }
    QPushButton* retryButton() const { return m_retry; }
    Spinner* spinner() const { return m_spinner; }

private:
    std::optional<QString> failure() const;
    QAbstractScrollArea* watchedArea() const;
    void follow(QAbstractScrollArea* area);

    LoadMoreRowOptions m_options;
    // Either may go first while the page is torn down.
    QPointer<ResponsiveTable> m_table;
    QPointer<QAbstractScrollArea> m_area;
    Edge m_edge = Edge::end;
    bool m_asking = true;
    Spinner* m_spinner;
    QLabel* m_text;
    QPushButton* m_retry;
};

}  // namespace orvo
