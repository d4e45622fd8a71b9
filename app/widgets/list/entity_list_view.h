#pragma once

// The generic server-backed list page: a title with the total, optional search and quick-filter
// chips, a selection bar with bulk actions, and the rows (plain rows, or a responsive table) with
// loading, empty and error views and a page bar. Its state object holds the rows and does the
// loading; screens keep the view (or its state) to call refresh() after they change records.

#include "widgets/list/entity_list_state.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class AccentBand;
class CardList;
class LoadingBar;
class ResponsiveTable;

class EntityListView : public QWidget {
    Q_OBJECT
public:
    explicit EntityListView(EntityListOptions options, QWidget* parent = nullptr);
    ~EntityListView() override;

    EntityListState* state() const { return m_state; }
    // Page 1 with the current search, chip and sort; completes when that load has ended.
    [[nodiscard]] QCoro::Task<> refresh();
    void clearSelection();

    // A new declaration, used from the next load on (nothing reloads by itself). Header widgets
    // that differ from the current ones replace them.
    void setOptions(EntityListOptions options);

    // The table of table mode; nullptr in list mode.
    ResponsiveTable* table() const { return m_table; }
    // The rows of list mode; nullptr in table mode.
    CardList* rowList() const { return m_rowList; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleRow(QVBoxLayout* column);
    void buildSearchRow(QVBoxLayout* column);
    void buildSelectionBar(QVBoxLayout* column);
    void buildCard(QVBoxLayout* column);
    void buildRowsArea();
    void rebuildChips();
    // Every text of the page's own in the current language; runs again after a language change.
    void relabel();
    void placeHeaderWidgets();

    QWidget* makeRowView(const QJsonObject& row, QWidget* parent);
    bool hasRowChecks() const;

    // Re-rendering from the state.
    void render();
    void renderRows();
    void renderSelection();

    EntityListState* m_state;
    QVBoxLayout* m_column = nullptr;

    QHBoxLayout* m_titleRow = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_refresh = nullptr;
    QList<QPointer<QWidget>> m_headerActions;
    QPointer<QWidget> m_header;
    QVBoxLayout* m_headerSlot = nullptr;

    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_chipStrip = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QList<QPushButton*> m_chipButtons;

    AccentBand* m_selectionBar = nullptr;
    QLabel* m_selectionCount = nullptr;
    QHBoxLayout* m_bulkSlot = nullptr;
    QPointer<QWidget> m_bulkActions;

    QStackedWidget* m_body = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_errorBand = nullptr;
    QLabel* m_errorBandText = nullptr;
    QWidget* m_selectAllRow = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QWidget* m_rowsHost = nullptr;
    CardList* m_rowList = nullptr;
    ResponsiveTable* m_table = nullptr;
    LoadingBar* m_loadingBar = nullptr;
    QWidget* m_pageBar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_firstPage = nullptr;
    QToolButton* m_previousPage = nullptr;
    QToolButton* m_nextPage = nullptr;
    QToolButton* m_lastPage = nullptr;

    // The check boxes of the plain rows (and narrow cards) made so far, by row id.
    QList<std::pair<qint64, QPointer<QCheckBox>>> m_rowChecks;
    bool m_tableMode = false;
};

}  // namespace orvo
