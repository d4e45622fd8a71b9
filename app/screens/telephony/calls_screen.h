#pragma once

#include "models/telephony.h"
#include "widgets/list/json_rows_model.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CallsState;
class ChipStrip;
class FilterBar;
class LoadMoreRow;
class LoadStateView;
class ResponsiveTable;
class StatCardsRow;

// The page "calls": the call log. Statistic cards, search, the filter panel and direction chips
// over the calls, loaded page by page as the end of the rows comes into view and refreshed when
// the PBX reports calls; a call opens in its detail sheet.
class CallsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CallsScreen(QWidget* parent = nullptr);

    CallsState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }

    // The narrowest rows area that shows a table.
    static constexpr int kTableWidth = 760;

    [[nodiscard]] QCoro::Task<> showDetail(CallItem call);
    [[nodiscard]] QCoro::Task<> exportCsv();
    [[nodiscard]] QCoro::Task<> managePbxAccounts();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void renderChips();
    void renderStats();
    void renderRows();
    void renderListArea();
    QList<TableColumnDef> columns() const;
    // The call of a row and its start as shown, read once per row while the rows stay.
    struct ReadCall {
        QJsonObject row;
        CallItem call;
        std::optional<QString> start;
    };
    ReadCall& readCall(const QJsonObject& row) const;
    QWidget* callTile(const QJsonObject& row, QWidget* parent);

    CallsState* m_state;
    QLabel* m_title;
    QToolButton* m_manage;
    QToolButton* m_export;
    QToolButton* m_refresh;
    QLineEdit* m_search;
    FilterBar* m_filters;
    ChipStrip* m_chipStrip;
    QString m_chipsShown;
    StatCardsRow* m_stats;
    QString m_statsShown;
    QLabel* m_operatorLine;
    QStackedLayout* m_listStack;
    LoadStateView* m_loadState;
    ResponsiveTable* m_table;
    LoadMoreRow* m_more;
    // The position of each loaded call (by id), for the stripes of the narrow rows.
    QHash<qint64, int> m_rowIndex;
    mutable QHash<qint64, ReadCall> m_readCalls;
};

}  // namespace orvo
