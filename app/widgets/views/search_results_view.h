#pragma once

// The result area under a search field of a picking dialog: a spinner while the search runs, a
// muted line when it found nothing, else the rows in a scroll area. The caller builds the rows.

#include <QWidget>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class Spinner;

class SearchResultsView : public QWidget {
    Q_OBJECT
public:
    // The parts are named by `namePrefix`: "<prefix>Spinner", "<prefix>Empty", "<prefix>List".
    SearchResultsView(const QString& emptyText, const QString& namePrefix, QWidget* parent = nullptr);

    void showLoading();
    void showEmpty();
    // Rows are added to rowLayout() after clearRows(); showRows() ends them with a stretch.
    void clearRows();
    void showRows();

    QWidget* list() const { return m_list; }
    QVBoxLayout* rowLayout() const { return m_rows; }
    QLabel* emptyLabel() const { return m_empty; }
    Spinner* spinner() const { return m_spinner; }

private:
    QStackedLayout* m_pages;
    Spinner* m_spinner;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QWidget* m_listPage;
};

}  // namespace orvo
