#pragma once

#include <QDate>
#include <QWidget>

namespace orvo {

// The day grid of the date picker (weeks start on Monday), or the list of its years. Days outside
// the first and last selectable day are shown but cannot be chosen.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { days, years };

    explicit CalendarView(QWidget* parent = nullptr);

    void setRange(const QDate& first, const QDate& last);
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }

    // Selects `day` (clamped into the range) and shows its month.
    void setSelectedDate(const QDate& day);
    QDate selectedDate() const { return m_selected; }

    // The month shown: its first day.
    QDate shownMonth() const { return m_month; }
    void showMonth(const QDate& anyDayOfMonth);
    bool canShowPrevious() const;
    bool canShowNext() const;
    void showPrevious();
    void showNext();

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    // The head of a weekday column (1 = Monday) in the interface language: the short name
    // ("երկ", "пн", "Mon"), so that no two columns read alike.
    static QString weekdayHead(int dayOfWeek);

    // The day under a point of the grid; invalid outside the shown month.
    QDate dayAt(const QPoint& point) const;
    // Where `day` of the shown month is drawn.
    QRect dayRect(const QDate& day) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedDateChanged(const QDate& day);
    void shownMonthChanged(const QDate& month);
    void modeChanged(Mode mode);
    // A day was double-clicked or Enter pressed.
    void activated(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintDays(class QPainter& p);
    void paintYears(class QPainter& p);
    int yearAt(const QPoint& point) const;
    QRect yearRect(int year) const;

    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QDate m_month;
    Mode m_mode = Mode::days;
    QPoint m_hover{-1, -1};
    int m_yearScroll = 0;  // rows of years scrolled away
};

}  // namespace orvo
