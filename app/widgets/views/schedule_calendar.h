#pragma once

#include "widgets/views/schedule_calendar_state.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;
class SegmentedSwitch;

// The calendar card of dated work: a Monday-first week (seven columns from 700 wide, stacked rows
// below) or, with the switch, a month grid with two small chips a day and "+N" for the rest. It
// shows what it is given and hands an activated item back through `onTap`; it loads and changes
// nothing. A month day with items opens a sheet of all of them.
class ScheduleCalendar : public QWidget {
    Q_OBJECT
public:
    using TapHandler = std::function<void(const CalEvent&)>;

    ScheduleCalendar(QList<CalEvent> events, TapHandler onTap, bool showSwitch, QWidget* parent = nullptr);

    ScheduleCalendarState* state() const { return m_state; }
    // New items; the view, the offsets and an open day sheet stay.
    void setEvents(QList<CalEvent> events);
    // Whether the week is drawn as columns (the width reached 700).
    bool isWide() const { return m_wide; }

    static constexpr int kWideWidth = 700;
    // Below this width the period label takes a line of its own under the buttons.
    static constexpr int kLabelRowWidth = 520;

    // The sheet of one day's items over the window of `context`; an activated line closes it and
    // gives its item.
    [[nodiscard]] static QCoro::Task<std::optional<CalEvent>> showDaySheet(QWidget* context, QDate day, QList<CalEvent> events);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void relabel();
    void placeLabel();
    QWidget* buildWeek();
    QWidget* buildMonth();
    QWidget* weekDay(const QDate& day, bool wide);
    QWidget* dayHeader(const QDate& day, qsizetype count, QWidget* parent);
    QWidget* monthCell(const QDate& day, QWidget* parent);
    void tap(const CalEvent& event);
    [[nodiscard]] QCoro::Task<> openDay(QDate day);

    ScheduleCalendarState* m_state;
    TapHandler m_onTap;
    bool m_showSwitch;
    bool m_wide = true;
    QToolButton* m_previous;
    QPushButton* m_today;
    QToolButton* m_next;
    ElidedLabel* m_label;
    SegmentedSwitch* m_switch = nullptr;
    QHBoxLayout* m_headerRow;
    QVBoxLayout* m_labelBelow;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
};

}  // namespace orvo
