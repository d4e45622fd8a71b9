/*
 * Shows the home page: counter cards, a calendar and two cards of upcoming tasks and actions, fed
 * from one DashboardState. Changes of that state, the app state, the language and the theme all
 * lead to render(), which renews the labels and, once loading is over, rebuilds cards and lines
 * from the current lists. A tap on a calendar entry or an upcoming line runs openTask() or
 * openAction(), which waits for a detail sheet and passes a chosen status back to the state. Lines
 * are replaced at each full render, so nothing should keep a pointer to them.
 */
#include "screens/home/dashboard_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/dashboard_sheets.h"
#include "screens/home/dashboard_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/priority_chip.h"
#include "widgets/views/schedule_calendar.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/unread_dot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

QLabel* tintedLabel(const QString& text, const QColor& colour, qreal px, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// An upcoming line: a 20-pixel icon, the title over a second line, and a trailing widget.
ClickableRow* line(const QString& icon, const QColor& iconColour, const QString& title, const QString& sub,
                   const QColor& subColour, QWidget* trailing)
{
    // Made without a parent: upcomingCard() adopts the row later.
    auto* row = new ClickableRow;
    row->setAccessibleName(title);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    auto* glyph = new QLabel(row);
    glyph->setObjectName(QStringLiteral("upcomingIcon"));
    glyph->setPixmap(icons::pixmap(icon, iconColour, 20));
    glyph->setProperty("iconColour", iconColour);
    layout->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ElidedLabel(title, row);
    name->setObjectName(QStringLiteral("upcomingTitle"));
    texts->addWidget(name);
    QLabel* second = tintedLabel(sub, subColour, 12, row);
    second->setObjectName(QStringLiteral("upcomingSubtitle"));
    texts->addWidget(second);
    layout->addLayout(texts, 1);
    // trailing may be null, as for an action already read; otherwise the row takes ownership.
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace

DashboardScreen::DashboardScreen(QWidget* parent) : QWidget(parent), m_state(new DashboardState(this))
{
    setObjectName(QStringLiteral("dashboardScreen"));
    const PageFrame frame = buildPageFrame(this, QStringLiteral("dashboardSpinner"));
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_spinnerPage = frame.spinnerPage;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    auto* column = new QVBoxLayout(content);
    // The two side margins of 24 are the 48 that placeUpcoming() subtracts, so change them
    // together.
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(14);
    m_subtitle = ui::plainLabel(QString(), content);
    m_subtitle->setObjectName(QStringLiteral("dashboardSubtitle"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 13));
    setStyleProperty(m_subtitle, "tone", QStringLiteral("muted"));
    column->addWidget(m_subtitle);
    // An empty slot that keeps its place in the column while render() swaps the widget inside. The
    // calendar below is kept instead and gets new events.
    m_statsSlot = new QVBoxLayout;
    m_statsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_statsSlot);
    m_calendar = new ScheduleCalendar({}, [this](const CalEvent& event) { onTapEvent(event); }, true, content);
    column->addWidget(m_calendar);
    m_upcomingSlot = new QVBoxLayout;
    m_upcomingSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_upcomingSlot);
    column->addStretch(1);
    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_stack->addWidget(m_scroll);

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The key works while the focus is on this page or one of its children, not from elsewhere in
    // the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { spawn(m_state->refresh()); });
    onPress(m_refresh, [this] { spawn(m_state->refresh()); });
    // These connections come before load() starts, so that its first change is not missed.
    connect(m_state, &DashboardState::changed, this, &DashboardScreen::render);
    connect(m_state, &DashboardState::failed, this, [this](const QString& message) { showSnackBar(this, message); });
    connect(&AppState::instance(), &AppState::changed, this, &DashboardScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &DashboardScreen::render);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &DashboardScreen::render);
    render();
    spawn(m_state->load());
}

void DashboardScreen::relabel()
{
    m_title->setFullText(i18n::tr(QStringLiteral("nav.main")));
    m_refresh->setToolTip(i18n::tr(QStringLiteral("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(QStringLiteral("common.refresh")));
    m_subtitle->setText(i18n::tr(QStringLiteral("dash.subtitle")));
}

void DashboardScreen::render()
{
    relabel();
    // While loading, the spinner page covers the old content, which stays as it was until a later
    // render rebuilds it.
    if (m_state->loading()) {
        m_stack->setCurrentWidget(m_spinnerPage);
        return;
    }
    // Read before anything is replaced, because the rebuild can destroy the focused line. If the
    // focus is lost that way, the scroll area takes it, which keeps it inside the page, where the
    // refresh key needs it.
    const bool hadFocus = m_scroll->isAncestorOf(focusWidget());
    m_stack->setCurrentWidget(m_scroll);
    ui::replaceWidget(m_statsSlot, m_stats, buildStats());
    // When this is false the calendar is hidden and the upcoming slot is given null; the counters
    // are built either way.
    const bool work = DashboardState::canSeeWork();
    m_calendar->setVisible(work);
    const QDateTime now = QDateTime::currentDateTime();
    if (work)
        m_calendar->setEvents(dashboard::events(m_state->tasks(), m_state->actions(), now));
    ui::replaceWidget(m_upcomingSlot, m_upcoming, work ? buildUpcoming() : nullptr);
    if (hadFocus && !m_scroll->isAncestorOf(focusWidget()))
        m_scroll->setFocus();
}

// The current time goes into the counts, so they can differ between renders without new data. The
// accent colour is read here too, which is why a theme change must rebuild the cards.
QWidget* DashboardScreen::buildStats()
{
    const DashboardCounts c = dashboard::counts(m_state->tasks(), m_state->actions(), QDateTime::currentDateTime());
    const QList<StatCard> cards{
        {i18n::tr(QStringLiteral("cal.internal")), QString::number(c.internal), QStringLiteral("checklist"), T::accent()},
        {i18n::tr(QStringLiteral("cal.customer")), QString::number(c.customer), QStringLiteral("event_available"), QColor(kWarningRgb)},
        {i18n::tr(QStringLiteral("ct.overdue")), QString::number(c.overdue), QStringLiteral("warning_amber"), QColor(kErrorRgb)},
        {i18n::tr(QStringLiteral("ct.today")), QString::number(c.today), QStringLiteral("schedule"), QColor(kSuccessRgb)},
    };
    auto* row = new StatCardsRow(cards);
    row->setObjectName(QStringLiteral("dashboardStats"));
    return row;
}

// Lateness decides three things together: the icon, its colour and the colour of the second line.
// A task without a due date gets an empty second line.
QWidget* DashboardScreen::taskLine(const TaskItem& task)
{
    const bool late = task.isOverdue();
    const QColor colour = late ? orvo::calendar::overdueColour() : orvo::calendar::internalColour();
    ClickableRow* row = line(late ? QStringLiteral("warning_amber") : QStringLiteral("task_alt"), colour, task.title,
                             task.dueDate ? dayAndTime(*task.dueDate) : QString(), late ? orvo::calendar::overdueColour() : T::muted(),
                             new PriorityChip(task.priority));
    row->setObjectName(QStringLiteral("upcomingTask"));
    row->setProperty("itemId", task.id);
    // The task is captured by value, since the reference parameter need not outlive this call; the
    // sheet shows the task as it was at this render.
    connect(row, &ClickableRow::activated, this, [this, task] { spawn(openTask(task)); });
    return row;
}

QWidget* DashboardScreen::actionLine(const ScheduledAction& action)
{
    const bool late = action.isOverdue();
    // Joining a list avoids a stray dot: contact and time give two parts with a separator, one
    // alone gives none, and neither gives an empty line.
    QStringList parts;
    if (!action.contactName.isEmpty())
        parts << action.contactName;
    if (action.scheduledAt)
        parts << dayAndTime(*action.scheduledAt);
    ClickableRow* row = line(channelIcon(action.channel), late ? orvo::calendar::overdueColour() : orvo::calendar::customerColour(),
                             scheduledActionTitle(action), parts.join(QStringLiteral(" \u00b7 ")),
                             late ? orvo::calendar::overdueColour() : T::muted(), action.isRead ? nullptr : new UnreadDot);
    row->setObjectName(QStringLiteral("upcomingAction"));
    row->setProperty("itemId", action.id);
    // The id is enough here: openAction() looks the action up again on a press and so shows its
    // present state.
    const qint64 id = action.id;
    connect(row, &ClickableRow::activated, this, [this, id] { spawn(openAction(id)); });
    return row;
}

QWidget* DashboardScreen::upcomingCard(const QString& titleKey, const QList<QWidget*>& lines, const QString& objectName)
{
    auto* card = new QWidget;
    card->setObjectName(objectName);
    card->setProperty("surface", QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    QLabel* title = ui::plainLabel(i18n::tr(titleKey), card);
    title->setFont(ui::sizedFont(title->font(), 15, QFont::DemiBold));
    title->setWordWrap(true);  // the Armenian heading is wider than the narrowest window
    column->addWidget(title);
    if (lines.isEmpty()) {
        QLabel* none = ui::plainLabel(i18n::tr(QStringLiteral("cal.noUpcoming")), card);
        none->setObjectName(QStringLiteral("noUpcoming"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(60);
        setStyleProperty(none, "tone", QStringLiteral("muted"));
        column->addWidget(none);
    }
    // The lines come without a parent, so the card takes them over here and they are deleted with
    // it.
    for (QWidget* l : lines) {
        l->setParent(card);
        column->addWidget(l);
    }
    // Spare height goes below the lines, as when the card beside this one is taller.
    column->addStretch(1);
    return card;
}

QWidget* DashboardScreen::buildUpcoming()
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QWidget*> tasks;
    for (const TaskItem& task : dashboard::upcomingTasks(m_state->tasks(), now))
        tasks.append(taskLine(task));
    QList<QWidget*> actions;
    for (const ScheduledAction& action : dashboard::upcomingActions(m_state->actions(), now))
        actions.append(actionLine(action));
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("upcomingColumns"));
    // This direction is provisional; placeUpcoming() sets the real one before the box is returned.
    // The layout belongs to box, so m_upcomingLayout must be renewed with every new box.
    m_upcomingLayout = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_upcomingLayout->setContentsMargins(0, 0, 0, 0);
    m_upcomingLayout->setSpacing(14);
    m_upcomingLayout->addWidget(upcomingCard(QStringLiteral("cal.upcomingInternal"), tasks, QStringLiteral("upcomingTasks")), 1);
    m_upcomingLayout->addWidget(upcomingCard(QStringLiteral("cal.upcomingCustomer"), actions, QStringLiteral("upcomingActions")), 1);
    placeUpcoming();
    return box;
}

void DashboardScreen::placeUpcoming()
{
    if (!m_upcomingLayout)
        return;
    // The width the content has: the page less its side margins.
    const int available = m_scroll->viewport()->width() - 48;
    // A viewport of 908 leaves 860 and puts the cards side by side; 907 leaves 859 and stacks
    // them.
    m_upcomingLayout->setDirection(available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Tests the box, not the layout pointer: render() may drop the box without resetting
    // m_upcomingLayout, which could then point to a deleted layout.
    if (m_upcoming)
        placeUpcoming();
}

void DashboardScreen::onTapEvent(const CalEvent& event)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so the two
    // sources are tried in turn and an unknown or empty one does nothing.
    if (const auto* task = std::any_cast<TaskItem>(&event.source))
        spawn(openTask(*task));
    else if (const auto* action = std::any_cast<ScheduledAction>(&event.source))
        spawn(openAction(action->id));
}

QCoro::Task<> DashboardScreen::openTask(TaskItem task)
{
    QPointer<DashboardScreen> self(this);
    // Copied out before the task is moved into the sheet call, as it is needed after the wait.
    const qint64 id = task.id;
    QCoro::Task<std::optional<QString>> sheet = showTaskSheet(this, std::move(task));
    const std::optional<QString> chosen = co_await std::move(sheet);
    // The page may be gone by now, and m_state, its child, with it; an empty result means no
    // status was chosen.
    if (!self || !chosen)
        co_return;
    spawn(m_state->setTaskStatus(id, *chosen));
}

QCoro::Task<> DashboardScreen::openAction(qint64 id)
{
    QPointer<DashboardScreen> self(this);
    // Runs first, and even when the lookup below finds nothing. Fetching the pointer afterwards
    // means it is not held across this call.
    m_state->markActionRead(id);
    const ScheduledAction* action = m_state->action(id);
    if (!action)
        co_return;
    // The action is copied into the sheet's parameter here, so the pointer into the state is not
    // used after the wait; the id serves instead.
    QCoro::Task<std::optional<QString>> sheet = showActionSheet(this, *action);
    const std::optional<QString> chosen = co_await std::move(sheet);
    if (!self || !chosen)
        co_return;
    spawn(m_state->setActionStatus(id, *chosen));
}

}  // namespace orvo
