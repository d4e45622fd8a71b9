#pragma once

// The painted pieces of the schedule calendar: an item's chip (full in the week view, small in
// the month grid) and the box of one day.

#include "widgets/views/clickable_row.h"
#include "widgets/views/schedule_calendar_state.h"

namespace orvo {

// A calendar item: its icon, an unread dot, the title on one line (struck through when done) and,
// in the full size, its local time, on the item's colour at 12 %. Click, Enter or Space activate it.
class CalEventChip : public ClickableRow {
    Q_OBJECT
public:
    enum class Size { full, small };
    CalEventChip(CalEvent event, Size size, QWidget* parent = nullptr);

    const CalEvent& event() const { return m_event; }
    QColor colour() const { return calendar::chipColour(m_event); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalEvent m_event;
    Size m_size;
};

// The rounded box of one day: today on the accent at 7 % with an accent edge at 45 %, other days
// on the field colour with the border colour.
void paintDayBox(QWidget* widget, bool today);

class CalDayBox : public QWidget {
    Q_OBJECT
public:
    CalDayBox(bool today, QWidget* parent = nullptr);
    bool isToday() const { return m_today; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_today;
};

// A month-grid day with items: the same box, and it takes the focus and opens the day on Enter or
// a click.
class CalMonthCell : public ClickableRow {
    Q_OBJECT
public:
    CalMonthCell(bool today, QWidget* parent = nullptr);
    bool isToday() const { return m_today; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_today;
};

}  // namespace orvo
