#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

class QWidget;

namespace orvo {

struct DatePickerOptions {
    QDate firstDate;    // the first day that can be chosen (none: no lower bound)
    QDate lastDate;     // the last day that can be chosen (none: no upper bound)
    QDate initialDate;  // the day selected at first (none: today)
};

// The bounds the date picker works with: an invalid bound is open, and bounds given the wrong way
// round are swapped.
DatePickerOptions normalisedDateRange(DatePickerOptions options);

// `day` moved into [first, last]: a day before the range becomes the first day, one after it the
// last. The picker opens on the clamped initial day, so a stored date outside the selectable
// span never makes it fail.
QDate clampDay(const QDate& day, const QDate& first, const QDate& last);

// A calendar dialog over the window of `context`; the chosen day, or nothing when it was
// cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, DatePickerOptions options);

// An hour-and-minute dialog (24-hour clock) starting at `initial`; nothing when cancelled.
[[nodiscard]] QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial);

struct DateTimePickerOptions {
    QDate firstDate;
    QDate lastDate;
    QDateTime initial;  // its day opens the date picker, its hour and minute the time picker
};

// A day, then a time of that day (local time). Cancelling either step gives nothing. Callers that
// want another fall-back for a cancelled time (midnight, say) use pickDayThenTime.
[[nodiscard]] QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, DateTimePickerOptions options);

struct DayAndTime {
    QDate day;
    std::optional<QTime> time;  // nothing when the time step was cancelled
};

// The same two steps, but only a cancelled day (or `context` gone before the time step) gives
// nothing; a cancelled time still gives the day, for the caller to choose its time.
[[nodiscard]] QCoro::Task<std::optional<DayAndTime>> pickDayThenTime(QWidget* context, DateTimePickerOptions options);

}  // namespace orvo
