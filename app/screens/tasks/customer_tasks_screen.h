#pragma once

#include "screens/tasks/customer_tasks_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class QScrollArea;

namespace orvo {

class Chip;
class ElidedLabel;
class LoadStateView;
class ResponsiveTable;
class ScheduleCalendar;
struct TableColumnDef;

// The page "tasks-customer": the scheduled customer actions with their counts, the week calendar,
// the range and channel filters, and the actions as cards (narrow) or a table (from 820 wide).
// Opening an action's detail marks it read; completion and removal change the list in place;
// saving the form loads again. The rights are read anew at every redraw.
class CustomerTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerTasksScreen(QWidget* parent = nullptr);

    static constexpr int kTableBreakpoint = 820;

    CustomerTasksState* state() const { return m_state; }
    ScheduleCalendar* calendar() const { return m_calendar; }
    ResponsiveTable* table() const { return m_table; }

    [[nodiscard]] QCoro::Task<> showDetail(qint64 id);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<ScheduledAction> item);
    [[nodiscard]] QCoro::Task<> confirmDelete(qint64 id);

private:
    void render();
    void relabel();
    void renderFilters();
    void renderList();
    void run(CustomerTaskCommand command, qint64 id);
    void openMenu(qint64 id, QPoint at);
    void openChannelMenu();
    QWidget* card(const ScheduledAction& action, QWidget* parent);
    QList<TableColumnDef> columns();
    const ScheduledAction* shownAt(const QJsonObject& row) const;

    CustomerTasksState* m_state;
    CustomerTaskRights m_rights;
    QList<ScheduledAction> m_shown;  // the filtered actions the list shows, in order
    ElidedLabel* m_title;
    QPushButton* m_add;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    QVBoxLayout* m_statsSlot;
    QWidget* m_stats = nullptr;
    ScheduleCalendar* m_calendar;
    QWidget* m_filters;
    QList<QPushButton*> m_rangeChips;
    Chip* m_channelChip;
    ResponsiveTable* m_table;
    QLabel* m_empty;
};

}  // namespace orvo
