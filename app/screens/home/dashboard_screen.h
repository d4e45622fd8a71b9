#pragma once

#include <QCoroTask>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class DashboardState;
class ElidedLabel;
class ScheduleCalendar;
struct CalEvent;
struct ScheduledAction;
struct TaskItem;

// The home page ("main", and every key the page table does not know): counters, the schedule
// calendar and the overdue and coming work, with the detail sheets of a task and an action. The
// refresh button and F5 load again.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);

    DashboardState* state() const { return m_state; }
    ScheduleCalendar* calendar() const { return m_calendar; }

    // From 860 wide the two upcoming cards stand side by side.
    static constexpr int kSideBySideWidth = 860;

    [[nodiscard]] QCoro::Task<> openTask(TaskItem task);
    [[nodiscard]] QCoro::Task<> openAction(qint64 id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void onTapEvent(const CalEvent& event);
    QWidget* buildStats();
    QWidget* buildUpcoming();
    QWidget* upcomingCard(const QString& titleKey, const QList<QWidget*>& lines, const QString& objectName);
    QWidget* taskLine(const TaskItem& task);
    QWidget* actionLine(const ScheduledAction& action);
    void placeUpcoming();

    DashboardState* m_state;
    ElidedLabel* m_title;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    QWidget* m_spinnerPage;
    QScrollArea* m_scroll;
    QLabel* m_subtitle;
    QVBoxLayout* m_statsSlot;
    QWidget* m_stats = nullptr;
    ScheduleCalendar* m_calendar;
    QVBoxLayout* m_upcomingSlot;
    QWidget* m_upcoming = nullptr;
    QBoxLayout* m_upcomingLayout = nullptr;
};

}  // namespace orvo
