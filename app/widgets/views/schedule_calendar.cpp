/*
 * Draws events as a week or a month under a header that steps through the periods, and lists one
 * day's events in a sheet. The period, the view and the events live in ScheduleCalendarState: the
 * header's controls change the state, and its signals lead back to rebuild(), which relabels the
 * header and builds a fresh body. A change of language or theme takes the same way. The width
 * decides where the period label stands and whether the week is laid out as columns or rows. A
 * tapped chip, or an event picked in the sheet, ends in tap() and so in the caller's handler.
 */
#include "widgets/views/schedule_calendar.h"

#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/cal_event_chip.h"
#include "widgets/views/segmented_switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kWideMinHeight = 120;
// Shared by the day cells and the blank cells of the month grid, so that its rows are equally high
// whatever the days hold.
constexpr int kMonthCellHeight = 86;
constexpr int kGap = 6;

QString lang()
{
    return i18n::L10n::instance().lang();
}

QString weekdayName(const QDate& day)
{
    return i18n::DateData::format(day.startOfDay(), lang(), QStringLiteral("E"));
}

QToolButton* navButton(const QString& icon, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(icon, Token::text));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // A QToolButton takes focus by Tab alone unless told otherwise; this lets a click focus it
    // too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* mutedText(const QString& text, qreal px, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px));
    setStyleProperty(label, "tone", QStringLiteral("muted"));
    return label;
}

// The day number: on today a filled accent badge with white text.
QLabel* dayBadge(const QDate& day, bool today, qreal px, QWidget* parent)
{
    QLabel* badge = ui::plainLabel(QString::number(day.day()), parent);
    badge->setObjectName(QStringLiteral("calDayNumber"));
    badge->setFont(ui::sizedFont(badge->font(), px, QFont::Bold));
    badge->setAlignment(Qt::AlignCenter);
    // Keeps a one-digit day from getting a much narrower badge than a two-digit one.
    badge->setMinimumWidth(22);
    if (today) {
        // A label does not paint its Window colour by itself; without this the accent set below
        // would not show and the number would stand in its on-accent colour on the card.
        badge->setAutoFillBackground(true);
        QPalette palette = badge->palette();
        palette.setColor(QPalette::Window, T::accent());
        palette.setColor(QPalette::WindowText, QColor(kOnAccentRgb));
        badge->setPalette(palette);
        badge->setContentsMargins(4, 1, 4, 1);
    }
    return badge;
}

}  // namespace

ScheduleCalendar::ScheduleCalendar(QList<CalEvent> events, TapHandler onTap, bool showSwitch, QWidget* parent)
    : QWidget(parent), m_state(new ScheduleCalendarState(this)), m_onTap(std::move(onTap)), m_showSwitch(showSwitch)
{
    setObjectName(QStringLiteral("scheduleCalendar"));
    setProperty("surface", QStringLiteral("card"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // Set before the signals are connected, so the first body is built once, by the rebuild() at
    // the end of the constructor.
    m_state->setEvents(std::move(events));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 14);
    outer->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    m_previous = navButton(QStringLiteral("chevron_left"), QStringLiteral("calPrevious"), this);
    m_today = ui::textButton(QString(), QStringLiteral("calToday"), this);
    m_next = navButton(QStringLiteral("chevron_right"), QStringLiteral("calNext"), this);
    m_label = new ElidedLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("calPeriod"));
    m_label->setFont(ui::sizedFont(m_label->font(), 15, QFont::DemiBold));
    header->addWidget(m_previous);
    header->addWidget(m_today);
    header->addWidget(m_next);
    header->addSpacing(6);
    header->addWidget(m_label, 1);
    if (m_showSwitch) {
        // Only a placeholder with two empty labels and no connection: the first relabel() finds
        // that its labels differ from the translated ones and puts a labelled, connected switch in
        // its place.
        m_switch = new SegmentedSwitch({QString(), QString()}, this);
        header->addWidget(m_switch);
    }
    m_headerRow = header;
    outer->addLayout(header);
    // Where the period label goes when the header row has no room for it.
    m_labelBelow = new QVBoxLayout;
    m_labelBelow->setContentsMargins(4, 0, 0, 0);
    outer->addLayout(m_labelBelow);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyLayout);

    connect(m_previous, &QToolButton::clicked, m_state, &ScheduleCalendarState::previous);
    connect(m_next, &QToolButton::clicked, m_state, &ScheduleCalendarState::next);
    connect(m_today, &QPushButton::clicked, m_state, &ScheduleCalendarState::goToday);
    connect(m_state, &ScheduleCalendarState::changed, this, &ScheduleCalendar::rebuild);
    connect(m_state, &ScheduleCalendarState::eventsChanged, this, &ScheduleCalendar::rebuild);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ScheduleCalendar::rebuild);
    // Colours are read from the theme while the widgets are built and then stay in their palettes,
    // so a new theme needs a new body and not just a repaint.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &ScheduleCalendar::rebuild);
    rebuild();
}

void ScheduleCalendar::setEvents(QList<CalEvent> events)
{
    m_state->setEvents(std::move(events));
}

// Moves the label on any resize that crosses its limit, but rebuilds the body only when the week
// has to turn from columns to rows or back. The month grid does not depend on m_wide, so there the
// flag is just kept up to date.
void ScheduleCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLabel();
    const bool wide = event->size().width() >= kWideWidth;
    if (wide != m_wide) {
        m_wide = wide;
        if (!m_state->monthView())
            rebuild();
    }
}

void ScheduleCalendar::placeLabel()
{
    const bool below = width() < kLabelRowWidth;
    // Where the label stands now is read from the layout itself, with no flag to keep in step: an
    // index of 0 or more means it is already below. Equal values mean that nothing has to move.
    if (below == (m_labelBelow->indexOf(m_label) >= 0))
        return;
    // Narrow, the label and then the switch take lines of their own under the buttons.
    QList<QWidget*> moved{m_label};
    if (m_switch)
        moved.append(m_switch);
    // Each widget is taken out of both rows, as removing it from the one it is not in changes
    // nothing. Adding it again without this would leave a stale layout item behind.
    for (QWidget* w : moved) {
        m_headerRow->removeWidget(w);
        m_labelBelow->removeWidget(w);
    }
    if (below) {
        // Fills the room the label had, so the buttons stay together at the left. It has to be the
        // last item of the row, because the way back removes it by position.
        m_headerRow->addStretch(1);
        m_labelBelow->addWidget(m_label);
        if (m_switch)
            m_labelBelow->addWidget(m_switch, 0, Qt::AlignLeft);
    } else {
        // With label and switch already taken out, the row holds three buttons, the fixed space
        // and the stretch: five items, so index 4 is taken. takeAt() hands the item over, hence
        // the delete.
        delete m_headerRow->takeAt(m_headerRow->count() - 1);  // the stretch
        m_headerRow->addWidget(m_label, 1);
        if (m_switch)
            m_headerRow->addWidget(m_switch);
    }
}

// Brings the header's texts and the switch in line with the language and the state. It creates no
// body, and without a switch it ends after the two texts.
void ScheduleCalendar::relabel()
{
    m_today->setText(i18n::tr(QStringLiteral("cal.todayBtn")));
    m_label->setFullText(m_state->headerLabel(lang()));
    if (!m_switch)
        return;
    const QStringList labels{i18n::tr(QStringLiteral("cal.week")), i18n::tr(QStringLiteral("cal.month"))};
    if (m_switch->labels() != labels) {
        // The switch takes its labels once: a new language gets a new switch in the same place.
        auto* fresh = new SegmentedSwitch(labels, this);
        fresh->setObjectName(QStringLiteral("calViewSwitch"));
        // In a narrow window the switch gives up width (wrapping its labels) before the period
        // label does: its own size policy.
        const bool hadFocus = m_switch->hasFocus();
        // replaceWidget() also searches nested layouts, so this works whether the switch stands in
        // the header row or below it.
        delete layout()->replaceWidget(m_switch, fresh);  // the old item is ours to free
        delete m_switch;
        m_switch = fresh;
        // Index 1 is the month, as in the order of the labels above and in setCurrentIndex()
        // below; the three have to change together.
        connect(m_switch, &SegmentedSwitch::currentChanged, m_state, [this](int index) { m_state->setMonthView(index == 1); });
        if (hadFocus)
            m_switch->setFocus();
    }
    // The index is only being copied from the state here. Unblocked, currentChanged would send it
    // back to setMonthView() in the middle of a rebuild.
    const QSignalBlocker block(m_switch);
    m_switch->setCurrentIndex(m_state->monthView() ? 1 : 0);
}

void ScheduleCalendar::rebuild()
{
    relabel();
    // Before the widget has a width the last known m_wide is kept; the first resize then corrects
    // it.
    if (width() > 0)
        m_wide = width() >= kWideWidth;
    QWidget* next = m_state->monthView() ? buildMonth() : buildWeek();
    ui::replaceWidget(m_bodyLayout, m_body, next);
}

// Builds the line above a day's events in the week view: weekday and badge at the left, the number
// of events at the right. A count of 0 leaves the number out.
QWidget* ScheduleCalendar::dayHeader(const QDate& day, qsizetype count, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QLabel* weekday = mutedText(weekdayName(day), 11, header);
    weekday->setObjectName(QStringLiteral("calWeekday"));
    row->addWidget(weekday);
    row->addWidget(dayBadge(day, day == m_state->today(), 12, header));
    row->addStretch(1);
    if (count > 0) {
        QLabel* number = mutedText(QString::number(count), 11, header);
        number->setObjectName(QStringLiteral("calDayCount"));
        row->addWidget(number);
    }
    return header;
}

// Builds one day of the week with a full-size chip for each event, however many there are. As a
// column it also gets a minimum height and a dash when empty; as a row it is only as high as its
// content.
QWidget* ScheduleCalendar::weekDay(const QDate& day, bool wide)
{
    const QList<CalEvent> events = calendar::eventsOn(m_state->events(), day);
    auto* box = new CalDayBox(day == m_state->today());
    box->setProperty("calDate", day);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addWidget(dayHeader(day, events.size(), box));
    for (const CalEvent& event : events) {
        auto* chip = new CalEventChip(event, CalEventChip::Size::full, box);
        // The event is read from the chip when it is activated, so the lambda needs no copy of it.
        connect(chip, &CalEventChip::activated, this, [this, chip] { tap(chip->event()); });
        column->addWidget(chip);
    }
    if (wide) {
        if (events.isEmpty()) {
            QLabel* dash = ui::plainLabel(QStringLiteral("\u2014"), box);
            dash->setObjectName(QStringLiteral("calEmptyDay"));
            dash->setAlignment(Qt::AlignCenter);
            QPalette palette = dash->palette();
            palette.setColor(QPalette::WindowText, T::border());
            dash->setPalette(palette);
            column->addWidget(dash, 1);
        } else {
            // Takes up the spare height, so that the chips of a short day stay at the top beside a
            // fuller one.
            column->addStretch(1);
        }
        box->setMinimumHeight(kWideMinHeight);
    }
    return box;
}

QWidget* ScheduleCalendar::buildWeek()
{
    auto* strip = new QWidget;
    strip->setObjectName(m_wide ? QStringLiteral("calWeekColumns") : QStringLiteral("calWeekRows"));
    const QDate monday = m_state->shownWeekStart();
    // The two layout classes are siblings, so one branch has to be cast to their common base for
    // the conditional expression to have a type.
    QBoxLayout* layout = m_wide ? static_cast<QBoxLayout*>(new QHBoxLayout(strip)) : new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    // Days run from the start of the week, offsets 0 to 6, with equal stretch so that no day is
    // favoured over another.
    for (int i = 0; i < 7; ++i)
        layout->addWidget(weekDay(monday.addDays(i), m_wide), 1);
    return strip;
}

QWidget* ScheduleCalendar::monthCell(const QDate& day, QWidget* parent)
{
    const QList<CalEvent> events = calendar::eventsOn(m_state->events(), day);
    const bool today = day == m_state->today();
    QWidget* cell = nullptr;
    // A day without events gets a box that cannot be activated, since there would be nothing to
    // list in its sheet.
    if (events.isEmpty()) {
        cell = new CalDayBox(today, parent);
    } else {
        auto* clickable = new CalMonthCell(today, parent);
        clickable->setAccessibleName(i18n::fmtDate(day.startOfDay()));
        connect(clickable, &CalMonthCell::activated, this, [this, day] { spawn(openDay(day)); });
        cell = clickable;
    }
    cell->setObjectName(QStringLiteral("calMonthCell"));
    cell->setProperty("calDate", day);
    cell->setFixedHeight(kMonthCellHeight);
    cell->setMinimumWidth(0);
    auto* column = new QVBoxLayout(cell);
    // Narrow side margins: seven cells with their chips fit the narrowest window.
    column->setContentsMargins(3, 4, 3, 4);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    QLabel* number = ui::plainLabel(QString::number(day.day()), cell);
    number->setObjectName(QStringLiteral("calDayNumber"));
    number->setFont(ui::sizedFont(number->font(), 11, QFont::Bold));
    if (today) {
        QPalette palette = number->palette();
        palette.setColor(QPalette::WindowText, T::accent());
        number->setPalette(palette);
    }
    top->addWidget(number);
    top->addStretch(1);
    const QString more = calendar::moreMark(events.size());
    if (!more.isEmpty()) {
        QLabel* mark = mutedText(more, 10, cell);
        mark->setObjectName(QStringLiteral("calMore"));
        top->addWidget(mark);
    }
    column->addLayout(top);
    // At most two chips fit the fixed height: a day with five events shows the first two, and the
    // sheet opened from the cell lists all five. The template argument is needed because 2 is an
    // int and size() is a qsizetype.
    for (qsizetype i = 0; i < qMin<qsizetype>(2, events.size()); ++i) {
        auto* chip = new CalEventChip(events.at(i), CalEventChip::Size::small, cell);
        connect(chip, &CalEventChip::activated, this, [this, chip] { tap(chip->event()); });
        column->addWidget(chip);
    }
    column->addStretch(1);
    return cell;
}

// Lays the shown month out with the weekday names in grid row 0 and the weeks below. The number of
// weeks comes from monthRows(), so the grid's height can change from month to month.
QWidget* ScheduleCalendar::buildMonth()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("calMonthGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(3);
    layout->setVerticalSpacing(4);
    const QDate first = m_state->shownMonth();
    // Serves only for the weekday names; which day a cell shows is decided by monthCellDay().
    const QDate monday = calendar::weekStart(first, 0);
    for (int column = 0; column < 7; ++column) {
        QLabel* name = mutedText(weekdayName(monday.addDays(column)), 11, grid);
        name->setObjectName(QStringLiteral("calWeekday"));
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name, 0, column);
        layout->setColumnStretch(column, 1);
    }
    const int rows = calendar::monthRows(first);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 7; ++column) {
            // No value means that this place in the grid lies outside the month; a blank cell then
            // holds it, so the days keep their columns.
            const std::optional<int> day = calendar::monthCellDay(first, row, column);
            QWidget* cell = nullptr;
            if (day) {
                cell = monthCell(QDate(first.year(), first.month(), *day), grid);
            } else {
                cell = new QWidget(grid);
                cell->setObjectName(QStringLiteral("calBlankCell"));
                cell->setFixedHeight(kMonthCellHeight);
            }
            // One row further down than the week's number, because the names fill row 0: the first
            // week lands in grid row 1.
            layout->addWidget(cell, row + 1, column);
        }
    }
    return grid;
}

// The common end of chips and day sheet. A calendar made without a handler ignores the tap.
void ScheduleCalendar::tap(const CalEvent& event)
{
    if (m_onTap)
        m_onTap(event);
}

QCoro::Task<> ScheduleCalendar::openDay(QDate day)
{
    // The calendar can be destroyed while the sheet is open. The pointer is made before the wait
    // and asked after it, ahead of the call to tap().
    QPointer<ScheduleCalendar> self(this);
    // A list of its own, so a setEvents() while the sheet is open does not alter what the sheet
    // shows.
    QList<CalEvent> events = calendar::eventsOn(m_state->events(), day);
    if (events.isEmpty())
        co_return;
    QCoro::Task<std::optional<CalEvent>> sheet = showDaySheet(this, day, std::move(events));
    const std::optional<CalEvent> chosen = co_await std::move(sheet);
    if (!self || !chosen)
        co_return;
    tap(*chosen);
}

// Shows the given events as clickable lines and gives the chosen one, or nothing when the sheet is
// closed without a choice. It works from its arguments alone and touches no member of a calendar.
QCoro::Task<std::optional<CalEvent>> ScheduleCalendar::showDaySheet(QWidget* context, QDate day, QList<CalEvent> events)
{
    // Day and events are captured by value: the builder is moved into the modal and carries its
    // own copies there.
    ModalBuilder builder = [day, events](ModalLayer&) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("calDaySheet"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(4);
        auto* header = new DialogHeader(i18n::fmtDate(day.startOfDay()), content);
        header->closeButton()->hide();
        column->addWidget(header);
        column->addWidget(ui::horizontalDivider(content));
        for (const CalEvent& event : events) {
            auto* line = new ClickableRow(content);
            line->setObjectName(QStringLiteral("calDaySheetLine"));
            line->setAccessibleName(event.title);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(8, 8, 8, 8);
            row->setSpacing(12);
            auto* icon = new QLabel(line);
            icon->setPixmap(icons::pixmap(event.icon, event.isCustomer ? calendar::customerColour() : calendar::internalColour(), 20));
            row->addWidget(icon, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* title = new ElidedLabel(event.title, line);
            title->setObjectName(QStringLiteral("calDaySheetTitle"));
            texts->addWidget(title);
            const QString kind = i18n::tr(event.isCustomer ? QStringLiteral("cal.customer") : QStringLiteral("cal.internal"));
            QLabel* sub = mutedText(calendar::timeText(event.at, lang()) + QStringLiteral(" \u00b7 ") + kind, 12, line);
            sub->setObjectName(QStringLiteral("calDaySheetSubtitle"));
            sub->setWordWrap(true);  // the Armenian kind is long for the narrowest window
            texts->addWidget(sub);
            row->addLayout(texts, 1);
            // The lambda keeps a copy of the event, since the loop's reference is gone by the time
            // of a click. What is passed on must be a CalEvent, the type showAppModal() is asked
            // for below.
            QObject::connect(line, &ClickableRow::activated, line, [line, event] { closeDialogWith(line, event); });
            column->addWidget(line);
        }
        return content;
    };
    ModalOptions options;
    options.maxWidth = 420;
    QCoro::Task<std::optional<CalEvent>> shown = showAppModal<CalEvent>(context, std::move(builder), options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
