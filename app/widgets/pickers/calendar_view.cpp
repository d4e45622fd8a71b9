/*
 * Paints a month grid or a scrolling list of years and lets mouse, wheel and keyboard choose
 * within a range. Changes of the selection go through setSelectedDate(), which clamps the day,
 * brings its month into view and signals what changed. Painting and hit testing share the same
 * geometry: dayRect() and dayAt() mirror each other, as do yearRect() and yearAt(), so a change to
 * one needs the same change in its partner. The shown month can move away from the selected day,
 * and m_month is kept at the first of a month because the grid arithmetic starts from it.
 */
#include "widgets/pickers/calendar_view.h"

#include "i18n/date_data.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace orvo {

namespace {

constexpr int kCell = 40;
constexpr int kHeaderRow = 32;
constexpr int kColumns = 7;
// Six weeks are the most a month can touch: 31 days starting on a Sunday fill 6 + 31 = 37 cells,
// two more than five rows hold.
constexpr int kRows = 6;
constexpr int kYearColumns = 3;
constexpr int kYearRowHeight = 48;

}  // namespace

QString CalendarView::weekdayHead(int dayOfWeek)
{
    // 2024-01-01 was a Monday.
    const QDate day(2024, 1, dayOfWeek);
    // Days 1 to 7 of that month run from Monday to Sunday, so the column number serves as the day.
    // If the language data yields no text, the name comes from QLocale.
    const QString text = i18n::DateData::format(QDateTime(day, QTime(12, 0)), i18n::L10n::instance().lang(),
                                                QStringLiteral("EEE"));
    return text.isEmpty() ? QLocale().dayName(dayOfWeek, QLocale::ShortFormat) : text;
}

CalendarView::CalendarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarView"));
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_first = QDate(1900, 1, 1);
    m_last = QDate(2100, 12, 31);
    m_selected = QDate::currentDate();
    m_month = QDate(m_selected.year(), m_selected.month(), 1);
}

void CalendarView::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
    // Selecting the current day again clamps it into the new range, which can emit
    // selectedDateChanged. The first day must not lie after the last.
    setSelectedDate(m_selected);
}

void CalendarView::setSelectedDate(const QDate& day)
{
    QDate clamped = day.isValid() ? day : QDate::currentDate();
    if (clamped < m_first)
        clamped = m_first;
    if (clamped > m_last)
        clamped = m_last;
    const bool changed = clamped != m_selected;
    // Stored before showMonth(), whose signal may lead a listener to read selectedDate().
    m_selected = clamped;
    showMonth(clamped);
    // showMonth() returns early when the month stays the same, so the moved selection needs its
    // own repaint.
    update();
    if (changed)
        Q_EMIT selectedDateChanged(m_selected);
}

// Does not check the range itself; the limits are applied by showPrevious(), showNext() and
// setSelectedDate().
void CalendarView::showMonth(const QDate& anyDayOfMonth)
{
    const QDate month(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    if (month == m_month)
        return;
    m_month = month;
    update();
    Q_EMIT shownMonthChanged(m_month);
}

bool CalendarView::canShowPrevious() const { return m_month > QDate(m_first.year(), m_first.month(), 1); }

// Compares whole months: with a last day of 15 March, February may go forward and March may not,
// though March has days past the limit.
bool CalendarView::canShowNext() const { return m_month < QDate(m_last.year(), m_last.month(), 1); }

void CalendarView::showPrevious()
{
    if (canShowPrevious())
        showMonth(m_month.addMonths(-1));
}

void CalendarView::showNext()
{
    if (canShowNext())
        showMonth(m_month.addMonths(1));
}

void CalendarView::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == Mode::years) {
        // The selected year in the middle of the view where the list allows.
        const int rowOfSelected = (m_selected.year() - m_first.year()) / kYearColumns;
        const int visibleRows = std::max(1, height() / kYearRowHeight);
        const int lastRow = (m_last.year() - m_first.year()) / kYearColumns;
        // For 1900 to 2100 with 2024 selected and a height of 272: 2024 is in row 41, 5 rows fit
        // and the last row is 66. The scroll becomes 41 - 2 = 39, within 0 to 62, which puts row
        // 41 in the middle.
        m_yearScroll = std::clamp(rowOfSelected - visibleRows / 2, 0, std::max(0, lastRow + 1 - visibleRows));
    }
    update();
    Q_EMIT modeChanged(mode);
}

QSize CalendarView::sizeHint() const { return {kColumns * kCell + 16, kHeaderRow + kRows * kCell}; }

QRect CalendarView::dayRect(const QDate& day) const
{
    if (day.year() != m_month.year() || day.month() != m_month.month())
        return {};
    const int offset = m_month.dayOfWeek() - 1;  // Monday first
    // May 2024 starts on a Wednesday, so the offset is 2 and the 20th has index 21: column 0, row
    // 3.
    const int index = offset + day.day() - 1;
    const int left = (width() - kColumns * kCell) / 2;
    return {left + (index % kColumns) * kCell, kHeaderRow + (index / kColumns) * kCell, kCell, kCell};
}

QDate CalendarView::dayAt(const QPoint& point) const
{
    const int left = (width() - kColumns * kCell) / 2;
    // Points left of or above the grid must be turned away before the divisions, which round
    // towards zero and would put them in the first column or row.
    if (point.y() < kHeaderRow || point.x() < left || point.x() >= left + kColumns * kCell)
        return {};
    const int column = (point.x() - left) / kCell;
    const int row = (point.y() - kHeaderRow) / kCell;
    // Undoes dayRect(): column 0 of row 3 in May 2024 gives 21 - 2 = 19, and 19 days after the 1st
    // is the 20th. Blank cells before and after the month fall outside 0 to daysInMonth() - 1.
    const int index = row * kColumns + column - (m_month.dayOfWeek() - 1);
    if (index < 0 || index >= m_month.daysInMonth())
        return {};
    return m_month.addDays(index);
}

QRect CalendarView::yearRect(int year) const
{
    const int index = year - m_first.year();
    const int cellWidth = width() / kYearColumns;
    // Negative for years scrolled off the top; paintYears() skips those rectangles.
    const int row = index / kYearColumns - m_yearScroll;
    return {(index % kYearColumns) * cellWidth, row * kYearRowHeight, cellWidth, kYearRowHeight};
}

int CalendarView::yearAt(const QPoint& point) const
{
    // At least 1, so that a very narrow widget does not divide by zero.
    const int cellWidth = std::max(1, width() / kYearColumns);
    const int column = point.x() / cellWidth;
    const int row = point.y() / kYearRowHeight + m_yearScroll;
    // With 1900 as first year, a scroll of 39 and a width of 296, the point (150, 100) is in
    // column 1 and row 2 + 39 = 41: 1900 + 123 + 1 = 2024.
    const int year = m_first.year() + row * kYearColumns + column;
    if (column < 0 || column >= kYearColumns || year > m_last.year() || point.y() < 0)
        return 0;
    return year;
}

void CalendarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_mode == Mode::days)
        paintDays(p);
    else
        paintYears(p);
}

void CalendarView::paintDays(QPainter& p)
{
    const int left = (width() - kColumns * kCell) / 2;
    p.setFont(ui::sizedFont(font(), 12.5, QFont::DemiBold));
    p.setPen(T::muted());
    for (int d = 1; d <= kColumns; ++d)
        p.drawText(QRect(left + (d - 1) * kCell, 0, kCell, kHeaderRow), Qt::AlignCenter, weekdayHead(d));

    const QDate today = QDate::currentDate();
    const QFont dayFont = ui::sizedFont(font(), 13.5);
    const QDate hovered = dayAt(m_hover);
    for (int i = 0; i < m_month.daysInMonth(); ++i) {
        const QDate day = m_month.addDays(i);
        const QRectF cell = QRectF(dayRect(day)).adjusted(2, 2, -2, -2);
        const bool enabled = day >= m_first && day <= m_last;
        const bool selected = day == m_selected;
        QFont f = dayFont;
        if (selected)
            f.setWeight(QFont::DemiBold);
        p.setFont(f);
        // The filled disc replaces both the hover disc and the ring around today, so a selected
        // day shows neither.
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(T::accent());
            p.drawEllipse(cell);
            p.setPen(QColor(kOnAccentRgb));
        } else {
            if (enabled && day == hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(ui::tinted(T::text(), 0.08));
                p.drawEllipse(cell);
            }
            if (day == today) {
                p.setPen(QPen(T::accent(), 1));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(cell.adjusted(0.5, 0.5, -0.5, -0.5));
            }
            // A day out of range stays faint even when it is today; only its ring remains in the
            // accent colour.
            p.setPen(!enabled ? ui::tinted(T::text(), 0.30) : day == today ? T::accent() : T::text());
        }
        p.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
    }
}

void CalendarView::paintYears(QPainter& p)
{
    p.setFont(ui::sizedFont(font(), 14));
    const int hovered = yearAt(m_hover);
    for (int year = m_first.year(); year <= m_last.year(); ++year) {
        const QRect r = yearRect(year);
        if (r.bottom() < 0 || r.top() > height())
            continue;
        const QRectF pill = QRectF(r.center().x() - 36, r.center().y() - 18, 72, 36);
        if (year == m_selected.year()) {
            p.setPen(Qt::NoPen);
            p.setBrush(T::accent());
            p.drawRoundedRect(pill, 18, 18);
            p.setPen(QColor(kOnAccentRgb));
        } else {
            if (year == hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(ui::tinted(T::text(), 0.08));
                p.drawRoundedRect(pill, 18, 18);
            }
            p.setPen(T::text());
        }
        p.drawText(pill, Qt::AlignCenter, QString::number(year));
    }
}

void CalendarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_mode == Mode::years) {
        // yearAt() returns 0 where there is no year, which ends the condition.
        if (const int year = yearAt(event->pos())) {
            // The same month in the chosen year, kept inside the range.
            const QDate wanted(year, m_selected.month(), std::min(m_selected.day(), QDate(year, m_selected.month(), 1).daysInMonth()));
            setSelectedDate(wanted);
            setMode(Mode::days);
        }
        return;
    }
    const QDate day = dayAt(event->pos());
    if (day.isValid() && day >= m_first && day <= m_last)
        setSelectedDate(day);
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QDate day = m_mode == Mode::days ? dayAt(event->pos()) : QDate();
    if (day.isValid() && day >= m_first && day <= m_last) {
        setSelectedDate(day);
        Q_EMIT activated(day);
    }
}

void CalendarView::mouseMoveEvent(QMouseEvent* event)
{
    m_hover = event->pos();
    // Mirrors the checks in mousePressEvent(), so the hand cursor appears just where a click would
    // choose something.
    const bool clickable = m_mode == Mode::years ? yearAt(m_hover) != 0 : [&] {
        const QDate day = dayAt(m_hover);
        return day.isValid() && day >= m_first && day <= m_last;
    }();
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CalendarView::leaveEvent(QEvent*)
{
    // A point that both dayAt() and yearAt() reject, so no cell is left highlighted.
    m_hover = QPoint(-1, -1);
    update();
}

void CalendarView::keyPressEvent(QKeyEvent* event)
{
    if (m_mode != Mode::days) {
        QWidget::keyPressEvent(event);
        return;
    }
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT activated(m_selected);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Clamping stops the keys at the ends of the range, and the shown month follows: Right on 31
    // May selects 1 June and turns the page.
    setSelectedDate(m_selected.addDays(step));
}

void CalendarView::wheelEvent(QWheelEvent* event)
{
    if (m_mode != Mode::years) {
        QWidget::wheelEvent(event);
        return;
    }
    const int lastRow = (m_last.year() - m_first.year()) / kYearColumns;
    const int visibleRows = std::max(1, height() / kYearRowHeight);
    // One row for each wheel event, whatever its size, with the same upper limit as in setMode()
    // so that the last row ends up at the bottom.
    m_yearScroll = std::clamp(m_yearScroll + (event->angleDelta().y() < 0 ? 1 : -1), 0,
                              std::max(0, lastRow + 1 - visibleRows));
    update();
}

}  // namespace orvo
