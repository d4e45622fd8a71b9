/*
 * Asks for a day, a time or both in modal dialogs, as coroutines that yield nothing on cancel.
 * pickDate() first puts its options in order, then shows a view that wraps a CalendarView. The
 * calendar holds the chosen day, shown month and mode; its signals trigger render(), which redraws
 * the labels and arrows from that state. The combined pickers run the day dialog to its end before
 * opening the time dialog.
 */
#include "widgets/pickers/date_picker.h"

#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/calendar_view.h"
#include "widgets/pickers/picker_frame.h"
#include "widgets/pickers/time_picker_view.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kPickerWidth = 344;

QString formatted(const QDate& day, const char* skeleton, QLocale::FormatType fallback)
{
    // Noon is used because midnight does not exist on some days in time zones that move their
    // clocks forward at that hour. An empty result falls back to the QLocale format given by the
    // caller.
    const QString text = i18n::DateData::format(QDateTime(day, QTime(12, 0)), i18n::L10n::instance().lang(),
                                                QString::fromLatin1(skeleton));
    return text.isEmpty() ? QLocale().toString(day, fallback) : text;
}

// The calendar dialog's content: the chosen day large, the month with its arrows (the month
// title switches to the list of years), the day grid, Cancel and OK.
class DatePickerView : public QWidget {
public:
    DatePickerView(ModalLayer& dialog, const DatePickerOptions& options)
    {
        setObjectName(QStringLiteral("datePicker"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* header = new QVBoxLayout;
        header->setContentsMargins(24, 18, 24, 14);
        header->setSpacing(6);
        auto* caption = ui::plainLabel(i18n::tr(QStringLiteral("common.date")), this);
        caption->setProperty("tone", QStringLiteral("muted"));
        caption->setFont(ui::sizedFont(caption->font(), 12.5, QFont::DemiBold));
        header->addWidget(caption);
        m_headline = ui::plainLabel(QString(), this);
        m_headline->setObjectName(QStringLiteral("datePickerHeadline"));
        m_headline->setFont(ui::sizedFont(m_headline->font(), 28));
        header->addWidget(m_headline);
        column->addLayout(header);
        column->addWidget(ui::horizontalDivider(this));

        auto* monthRow = new QHBoxLayout;
        monthRow->setContentsMargins(16, 8, 12, 4);
        m_monthButton = ui::textButton(QString(), QStringLiteral("datePickerMonth"), this);
        m_monthButton->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
        m_monthButton->setIconSize(QSize(20, 20));
        monthRow->addWidget(m_monthButton);
        monthRow->addStretch(1);
        m_previous = new QToolButton(this);
        m_previous->setObjectName(QStringLiteral("datePickerPrevious"));
        m_previous->setIcon(icons::icon(QStringLiteral("chevron_left"), Token::muted));
        m_previous->setIconSize(QSize(24, 24));
        m_next = new QToolButton(this);
        m_next->setObjectName(QStringLiteral("datePickerNext"));
        m_next->setIcon(icons::icon(QStringLiteral("chevron_right"), Token::muted));
        m_next->setIconSize(QSize(24, 24));
        monthRow->addWidget(m_previous);
        monthRow->addWidget(m_next);
        column->addLayout(monthRow);

        m_calendar = new CalendarView(this);
        // The range goes in first, so that the initial day is clamped against it and not against
        // the calendar's default years. No signal is connected yet, which is why the constructor
        // ends with its own render().
        m_calendar->setRange(options.firstDate, options.lastDate);
        m_calendar->setSelectedDate(options.initialDate);
        auto* calendarBox = new QHBoxLayout;
        calendarBox->setContentsMargins(12, 0, 12, 0);
        calendarBox->addWidget(m_calendar);
        column->addLayout(calendarBox);

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(12, 8, 12, 12);
        buttons->addStretch(1);
        auto* cancel = ui::textButton(i18n::tr(QStringLiteral("common.cancel")), QStringLiteral("datePickerCancel"), this);
        auto* ok = ui::textButton(i18n::tr(QStringLiteral("common.ok")), QStringLiteral("datePickerOk"), this);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        column->addLayout(buttons);

        connect(m_previous, &QToolButton::clicked, m_calendar, &CalendarView::showPrevious);
        connect(m_next, &QToolButton::clicked, m_calendar, &CalendarView::showNext);
        connect(m_monthButton, &QPushButton::clicked, this, [this] {
            m_calendar->setMode(m_calendar->mode() == CalendarView::Mode::days ? CalendarView::Mode::years
                                                                                : CalendarView::Mode::days);
        });
        // One user action can fire several of these: an arrow key that crosses into another month
        // changes both month and day. render() reads the whole state afresh, so repeated calls do
        // no harm.
        connect(m_calendar, &CalendarView::selectedDateChanged, this, [this] { render(); });
        connect(m_calendar, &CalendarView::shownMonthChanged, this, [this] { render(); });
        connect(m_calendar, &CalendarView::modeChanged, this, [this] { render(); });
        connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWithoutValue(); });
        // The day is read at the moment of the click. It has to be passed as a QDate, the type
        // pickDate() awaits.
        connect(ok, &QPushButton::clicked, &dialog, [&dialog, this] { dialog.closeWith(m_calendar->selectedDate()); });
        connect(m_calendar, &CalendarView::activated, &dialog, [&dialog](const QDate& day) { dialog.closeWith(day); });
        // Arrow keys and Enter work in the calendar from the start, without a click into it.
        dialog.setInitialFocus(m_calendar);
        render();
    }

private:
    // The headline follows the chosen day and the button the shown month, and the two may differ.
    // After choosing 31 May and paging to July, the button reads July while the headline, and the
    // result of OK, stay at 31 May.
    void render()
    {
        m_headline->setText(formatted(m_calendar->selectedDate(), "MMMEd", QLocale::ShortFormat));
        m_monthButton->setText(formatted(m_calendar->shownMonth(), "yMMMM", QLocale::LongFormat));
        const bool years = m_calendar->mode() == CalendarView::Mode::years;
        m_monthButton->setIcon(icons::icon(years ? QStringLiteral("arrow_drop_up") : QStringLiteral("arrow_drop_down"), Token::accent));
        // The arrows page through months, which has no meaning in the list of years.
        m_previous->setVisible(!years);
        m_next->setVisible(!years);
        m_previous->setEnabled(m_calendar->canShowPrevious());
        m_next->setEnabled(m_calendar->canShowNext());
    }

    QLabel* m_headline;
    QPushButton* m_monthButton;
    QToolButton* m_previous;
    QToolButton* m_next;
    CalendarView* m_calendar;
};

}  // namespace

// Fills gaps before comparing: invalid bounds become the widest range, reversed bounds are
// swapped, and only then is the initial day clamped, since clampDay() expects its bounds in order.
// A first day of 10 May 2024, no last day and an initial day of 1 May give a range up to the end
// of 9999 and a start on 10 May.
DatePickerOptions normalisedDateRange(DatePickerOptions options)
{
    if (!options.firstDate.isValid())
        options.firstDate = QDate(1, 1, 1);
    if (!options.lastDate.isValid())
        options.lastDate = QDate(9999, 12, 31);
    if (options.firstDate > options.lastDate)
        std::swap(options.firstDate, options.lastDate);
    if (!options.initialDate.isValid())
        options.initialDate = QDate::currentDate();
    options.initialDate = clampDay(options.initialDate, options.firstDate, options.lastDate);
    return options;
}

QDate clampDay(const QDate& day, const QDate& first, const QDate& last)
{
    // An invalid bound leaves that side open.
    if (first.isValid() && day < first)
        return first;
    if (last.isValid() && day > last)
        return last;
    return day;
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, DatePickerOptions options)
{
    // CalendarView needs valid bounds in order, so the view is given the normalised copy and not
    // the caller's options.
    const DatePickerOptions range = normalisedDateRange(options);
    ModalLayer* layer = makePickerLayer(context, kPickerWidth);
    layer->setObjectName(QStringLiteral("datePickerDialog"));
    layer->setContent(new DatePickerView(*layer, range), true);
    auto run = runModalAs<QDate>(layer);
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial)
{
    ModalLayer* layer = makePickerLayer(context, 320);
    layer->setObjectName(QStringLiteral("timePickerDialog"));
    // Without a valid starting time the view opens at the current one.
    auto* view = new TimePickerView(*layer, initial.isValid() ? initial : QTime::currentTime());
    layer->setContent(view, true);
    auto run = runModalAs<QTime>(layer);
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, DateTimePickerOptions options)
{
    auto picking = pickDayThenTime(context, std::move(options));
    const std::optional<DayAndTime> picked = co_await std::move(picking);
    // Cancelling either dialog gives no result here. A caller that wants to keep the day when only
    // the time was cancelled uses pickDayThenTime().
    if (!picked || !picked->time)
        co_return std::nullopt;
    // Seconds are dropped: 14:35:20 becomes 14:35:00. The result is in local time, the default of
    // this constructor.
    co_return QDateTime(picked->day, QTime(picked->time->hour(), picked->time->minute()));
}

QCoro::Task<std::optional<DayAndTime>> pickDayThenTime(QWidget* context, DateTimePickerOptions options)
{
    // The context widget may be destroyed while the day dialog is open. The guard turns null in
    // that case, where the raw pointer would dangle.
    const QPointer<QWidget> guard(context);
    const QDateTime initial = options.initial.isValid() ? options.initial : QDateTime::currentDateTime();
    DatePickerOptions dateOptions;
    dateOptions.firstDate = options.firstDate;
    dateOptions.lastDate = options.lastDate;
    // pickDate() may move this day into the range; the time of day is taken from the same initial
    // value further down.
    dateOptions.initialDate = initial.date();
    auto datePicking = pickDate(context, dateOptions);
    const std::optional<QDate> day = co_await std::move(datePicking);
    // Stops without a day, and also when the context is gone, since the time dialog needs it as
    // its base.
    if (!day || !guard)
        co_return std::nullopt;
    auto timePicking = pickTime(guard, initial.time());
    const std::optional<QTime> time = co_await std::move(timePicking);
    // A cancelled time dialog still returns the day, with an empty time: choosing 20 May and then
    // cancelling gives 20 May and no time.
    co_return DayAndTime{*day, time};
}

}  // namespace orvo
