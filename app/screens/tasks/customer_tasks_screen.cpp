/*
 * Shows the scheduled customer actions as count cards, a calendar and a filtered list that is a
 * table or, when narrow, cards. CustomerTasksState holds the data: its signals, like those for
 * language, theme and app state, lead to render(), which refreshes the whole page. The list's rows
 * carry only an id and an index into m_shown, the filtered copy that renderList() takes, and cells
 * and cards look the action up there. User commands go by id through run(), so they act on the
 * state's current entry and not on a row that may have changed since.
 */
#include "screens/tasks/customer_tasks_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/tasks/channel_badge.h"
#include "screens/tasks/customer_task_detail.h"
#include "screens/tasks/scheduled_action_form_sheet.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/schedule_calendar.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"
#include "widgets/views/title_row_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kDash = L("\u2014");
const QString kDot = L(" \u00b7 ");
const QColor kTeal(0x14B8A6);
constexpr int kListMaxHeight = 620;

// The range's own name is the end of its text key, so a new range needs a matching "ct." text. The
// range for all uses the common text instead.
QString rangeLabel(const QString& range)
{
    return i18n::tr(range == customer_tasks::kRangeAll ? L("common.all") : L("ct.") + range);
}

QString commandLabel(CustomerTaskCommand command)
{
    switch (command) {
    case CustomerTaskCommand::complete:
        return i18n::tr(L("ct.markComplete"));
    case CustomerTaskCommand::edit:
        return i18n::tr(L("common.edit"));
    case CustomerTaskCommand::remove:
        return i18n::tr(L("common.delete"));
    }
    return {};
}

// The table's date badge: before today, today, else (later, or undated) upcoming.
TableCell dateBadge(const ScheduledAction& action, const QDateTime& now)
{
    TableCell cell;
    if (customer_tasks::isPast(action, now)) {
        cell = TableCell::pillOf(i18n::tr(L("ct.isOverdue")), QColor(kErrorRgb));
        cell.icon = L("warning_amber");
    } else if (customer_tasks::isToday(action, now)) {
        cell = TableCell::pillOf(i18n::tr(L("ct.today")), QColor(kWarningRgb));
        cell.icon = L("schedule");
    } else {
        cell = TableCell::pillOf(i18n::tr(L("ct.isUpcoming")), QColor(kSuccessRgb));
        cell.icon = L("event");
    }
    cell.pillDot = false;
    cell.iconColour = cell.pill;
    return cell;
}

// The flag for all workers wins over the ids, as in notifyText(). Nobody to notify gives a muted
// dash without a pill.
TableCell notifyBadge(const ScheduledAction& action)
{
    if (!action.notifyAllWorkers && action.notifyWorkerIds.isEmpty())
        return TableCell::mutedText(kDash);
    TableCell cell = TableCell::pillOf(action.notifyAllWorkers ? i18n::tr(L("common.all"))
                                                               : QString::number(action.notifyWorkerIds.size()),
                                       T::accent());
    cell.icon = action.notifyAllWorkers ? L("groups") : L("how_to_reg");
    cell.iconColour = T::accent();
    cell.pillDot = false;
    return cell;
}

// Leaves out whatever is missing; the channel is always added, so the list of parts is never
// empty. An undated action without a contact that notifies two workers gives the channel, a dot,
// and the notify label followed by ": 2".
QString cardSubtitle(const ScheduledAction& action)
{
    QStringList parts;
    if (!action.contactName.isEmpty())
        parts << action.contactName;
    parts << channelLabel(action.channel);
    if (action.scheduledAt)
        parts << i18n::fmtShortDateTime(*action.scheduledAt);
    if (action.notifyAllWorkers)
        parts << i18n::tr(L("ct.notifyAll"));
    else if (!action.notifyWorkerIds.isEmpty())
        parts << i18n::tr(L("ct.notify")) + L(": ") + QString::number(action.notifyWorkerIds.size());
    return parts.join(kDot);
}

}  // namespace

CustomerTasksScreen::CustomerTasksScreen(QWidget* parent) : QWidget(parent), m_state(new CustomerTasksState(this))
{
    setObjectName(L("customerTasksScreen"));
    const PageFrame frame = buildPageFrame(this, L("customerTasksSpinner"));
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    m_add = new QPushButton(this);
    m_add->setObjectName(L("addButton"));
    m_add->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
    // The title with the buttons beside it, or under it in a window too narrow for both (the
    // button's label and a one-word title would not fit one line at the narrowest).
    auto* titleRow = new TitleRowLayout(nullptr, 8);
    // removeWidget() takes the two out of the bar's layout without deleting them. They are then
    // placed again in the title row, with the add button between them.
    frame.bar->removeWidget(m_title);
    frame.bar->removeWidget(m_refresh);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_add);
    titleRow->addWidget(m_refresh);
    frame.bar->addLayout(titleRow, 1);

    auto* content = new QWidget;
    content->setObjectName(L("customerTasksContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(14);
    m_statsSlot = new QVBoxLayout;
    m_statsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_statsSlot);
    // The pointer form of any_cast gives null for an event with another kind of source, so such a
    // click does nothing. Only the id is used; showDetail() fetches the action anew.
    m_calendar = new ScheduleCalendar({}, [this](const CalEvent& event) {
        if (const auto* action = std::any_cast<ScheduledAction>(&event.source))
            spawn(showDetail(action->id));
    }, false, content);
    column->addWidget(m_calendar);

    m_filters = new QWidget(content);
    m_filters->setObjectName(L("filtersRow"));
    // The chips wrap onto a second line in a narrow window.
    auto* filters = new FlowLayout(m_filters, 8, 8);
    filters->setContentsMargins(0, 0, 0, 0);
    // The chips are appended in the order of ranges(), and relabel() and renderFilters() pair them
    // with it by index. Their texts stay empty until relabel() runs.
    for (const QString& range : customer_tasks::ranges()) {
        auto* chip = new Chip(QString(), m_filters);
        chip->setObjectName(L("range_") + range);
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, range] {
            m_state->setRange(range);
            renderFilters();  // a click on the chosen chip leaves it chosen
        });
        filters->addWidget(chip);
        m_rangeChips.append(chip);
    }
    m_channelChip = new Chip(QString(), L("filter_list"), m_filters);
    m_channelChip->setObjectName(L("channelMenuButton"));
    connect(m_channelChip, &QPushButton::clicked, this, &CustomerTasksScreen::openChannelMenu);
    filters->addWidget(m_channelChip);
    column->addWidget(m_filters);

    ResponsiveTableOptions options;
    // These columns are only a start: renderList() sets them again once render() has read the
    // user's rights, and with them the current language and time.
    options.columns = columns();
    options.breakpoint = kTableBreakpoint;
    // A row whose index no longer fits m_shown gets an empty widget, so the builder never returns
    // null.
    options.mobileCardBuilder = [this](const QJsonObject& row, QWidget* host) -> QWidget* {
        const ScheduledAction* action = shownAt(row);
        return action ? card(*action, host) : new QWidget(host);
    };
    options.onRowTap = [this](const QJsonObject& row) {
        if (const ScheduledAction* action = shownAt(row))
            spawn(showDetail(action->id));
    };
    m_table = new ResponsiveTable(options, content);
    m_table->setObjectName(L("actionsTable"));
    column->addWidget(m_table);
    m_empty = ui::plainLabel(QString(), content);
    m_empty->setObjectName(L("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    setStyleProperty(m_empty, "tone", L("muted"));
    column->addWidget(m_empty);
    column->addStretch(1);
    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(L("customerTasksScroll"));
    m_stack->addWidget(m_scroll);

    connectPageReload(this, frame, this, [this] { spawn(m_state->load()); });
    onPress(m_add, [this] { spawn(openForm(std::nullopt)); });
    // A change of language, theme or app state needs the full render() too, because texts, icon
    // colours and rights are fixed into the cards and columns when they are built.
    connect(m_state, &CustomerTasksState::changed, this, &CustomerTasksScreen::render);
    connect(m_state, &CustomerTasksState::failed, this, [this](const QString& message) { showSnackBar(this, message); });
    connect(&AppState::instance(), &AppState::changed, this, &CustomerTasksScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CustomerTasksScreen::render);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &CustomerTasksScreen::render);
    // Rendering before the load fills in the texts that the widgets above were created without.
    render();
    spawn(m_state->load());
}

void CustomerTasksScreen::relabel()
{
    m_title->setFullText(i18n::tr(L("nav.tasks.customer")));
    m_add->setText(i18n::tr(L("c2.addTask")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_channelChip->setToolTip(i18n::tr(L("contacts.channel")));
    m_empty->setText(i18n::tr(L("ct.none")));
    for (int i = 0; i < m_rangeChips.size(); ++i)
        m_rangeChips[i]->setText(rangeLabel(customer_tasks::ranges().at(i)));
}

// Brings the page in line with the state. The rights are read first because the add button, the
// table's actions and the cards' menus depend on m_rights.
void CustomerTasksScreen::render()
{
    m_rights = CustomerTaskRights::current();
    relabel();
    m_add->setVisible(m_rights.create);
    // Loading takes precedence over an error. Either one returns early, leaving the content behind
    // the load view as it was until a later render.
    if (m_state->loading() || m_state->error()) {
        if (m_state->loading())
            m_loadState->showLoading();
        else
            m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // Noted before the page is switched and its parts are rebuilt, since either step can take the
    // focus away from a widget in the content.
    const bool hadFocus = m_scroll->isAncestorOf(focusWidget());
    m_stack->setCurrentWidget(m_scroll);
    const CustomerTaskCounts c = m_state->counts();
    const QList<StatCard> cards{
        {i18n::tr(L("ct.total")), QString::number(c.total), L("event_note"), T::accent()},
        {i18n::tr(L("ct.today")), QString::number(c.today), L("today"), QColor(kSuccessRgb)},
        {i18n::tr(L("ct.overdue")), QString::number(c.overdue), L("warning_amber"), QColor(kErrorRgb)},
        {i18n::tr(L("ct.upcoming")), QString::number(c.upcoming), L("upcoming"), QColor(kWarningRgb)},
    };
    auto* stats = new StatCardsRow(cards);
    stats->setObjectName(L("customerTaskCounts"));
    ui::replaceWidget(m_statsSlot, m_stats, stats);
    m_calendar->setEvents(m_state->events());
    renderFilters();
    renderList();
    // If the focused widget was lost in the rebuild, the scroll area takes the focus, so keyboard
    // use goes on within the page. Focus that was elsewhere is left alone.
    if (hadFocus && !m_scroll->isAncestorOf(focusWidget()))
        m_scroll->setFocus();
}

void CustomerTasksScreen::renderFilters()
{
    for (int i = 0; i < m_rangeChips.size(); ++i) {
        // setChecked() emits toggled when the state changes; the blocker keeps this refresh from
        // looking like a user's choice.
        const QSignalBlocker block(m_rangeChips[i]);
        m_rangeChips[i]->setChecked(customer_tasks::ranges().at(i) == m_state->range());
    }
    const std::optional<QString>& channel = m_state->channelFilter();
    // Without a channel filter the chip goes back to its general label and icon.
    m_channelChip->setText(channel ? channelLabel(*channel) : i18n::tr(L("contacts.channel")));
    m_channelChip->setIconName(channel ? channelIcon(*channel) : L("filter_list"));
}

// m_shown must be replaced before the rows are set, because the rows hold only positions in it.
// Three filtered actions give rows with the indexes 0 to 2, and shownAt() resolves them from then
// on.
void CustomerTasksScreen::renderList()
{
    m_shown = m_state->filtered();
    QList<QJsonObject> rows;
    rows.reserve(m_shown.size());
    for (int i = 0; i < m_shown.size(); ++i)
        rows.append(QJsonObject{{L("id"), m_shown.at(i).id}, {L("index"), i}});
    m_table->setColumns(columns());
    m_table->setRows(rows);
    m_table->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
    // The page scrolls as a whole; the list scrolls inside it only when it is very long.
    const int wanted = ResponsiveTable::layoutFor(m_table->width(), m_table->options()) == ResponsiveTable::Layout::narrow
                           ? int(rows.size()) * 74 + 8
                           : int(rows.size()) * 52 + 60;
    // Five rows want 5 * 52 + 60 = 320 pixels as a table and 5 * 74 + 8 = 378 as cards. Eleven
    // table rows would want 632 and are held at 620, from where the list scrolls by itself.
    m_table->setFixedHeight(qMin(wanted, kListMaxHeight));
}

// A missing index reads as -1 and gives null, like one past the end. The pointer leads into
// m_shown and holds only until renderList() replaces that list, so callers should take the id or a
// copy and not keep it.
const ScheduledAction* CustomerTasksScreen::shownAt(const QJsonObject& row) const
{
    const int index = row.value(L("index")).toInt(-1);
    if (index < 0 || index >= m_shown.size())
        return nullptr;
    return &m_shown.at(index);
}

QList<TableColumnDef> CustomerTasksScreen::columns()
{
    // Taken once, so that all rows of this set of columns are judged against the same moment.
    const QDateTime now = m_state->now();
    // Returns a copy, and a default action for a row that no longer resolves, so the cell
    // functions need no null check.
    auto of = [this](const QJsonObject& row) -> ScheduledAction {
        const ScheduledAction* action = shownAt(row);
        return action ? *action : ScheduledAction{};
    };
    TableColumnDef title;
    title.label = i18n::tr(L("tasks.title"));
    title.cell = [of](const QJsonObject& row) {
        const ScheduledAction a = of(row);
        TableCell cell(scheduledActionTitle(a));
        cell.bold = true;
        cell.secondary = a.messageBody;
        return cell;
    };
    TableColumnDef customer;
    customer.label = i18n::tr(L("ct.customer"));
    customer.cell = [of](const QJsonObject& row) {
        const QString name = of(row).contactName;
        return TableCell(name.isEmpty() ? kDash : name);
    };
    TableColumnDef channel;
    channel.label = i18n::tr(L("contacts.channel"));
    channel.cell = [of](const QJsonObject& row) {
        const ScheduledAction a = of(row);
        TableCell cell = TableCell::mutedText(channelLabel(a.channel));
        cell.icon = channelIcon(a.channel);
        return cell;
    };
    TableColumnDef when;
    when.label = i18n::tr(L("ct.scheduledAt"));
    when.cell = [of, now](const QJsonObject& row) {
        const ScheduledAction a = of(row);
        TableCell cell(a.scheduledAt ? i18n::fmtShortDateTime(*a.scheduledAt) : kDash);
        if (customer_tasks::isPast(a, now))
            cell.colour = QColor(kErrorRgb);
        return cell;
    };
    TableColumnDef notify;
    notify.label = i18n::tr(L("ct.notify"));
    notify.cell = [of](const QJsonObject& row) { return notifyBadge(of(row)); };
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.cell = [of, now](const QJsonObject& row) { return dateBadge(of(row), now); };

    const CustomerTaskRights rights = m_rights;
    // Every row can be viewed; edit and delete follow the rights copied above. Completing is not
    // offered among these buttons but through the card menu and the detail sheet. The callbacks
    // hold the id and not the index, so they still mean the same action after the list has been
    // filtered anew.
    auto actionsOf = [this, rights](const QJsonObject& row) {
        const qint64 id = row.value(L("id")).toInteger();
        QList<CellAction> out{{L("visibility"), i18n::tr(L("common.view")),
                               [this, id](const QJsonObject&, QPoint) { spawn(showDetail(id)); }, kTeal}};
        if (rights.edit)
            out.append({L("edit"), i18n::tr(L("common.edit")),
                        [this, id](const QJsonObject&, QPoint) { run(CustomerTaskCommand::edit, id); }, T::accent()});
        if (rights.remove)
            out.append({L("delete_outline"), i18n::tr(L("common.delete")),
                        [this, id](const QJsonObject&, QPoint) { run(CustomerTaskCommand::remove, id); }, QColor(kErrorRgb)});
        return out;
    };
    // Before "::" the compiler does not consider functions, so columns here is not this method.
    TableColumnDef buttons = columns::actions(actionsOf, 3);
    buttons.label = i18n::tr(L("common.actions"));
    return {title, customer, channel, when, notify, status, buttons};
}

// Builds the narrow layout's card for one action. The reference leads into m_shown, so the
// connections below capture the id by value and never the action itself.
QWidget* CustomerTasksScreen::card(const ScheduledAction& action, QWidget* parent)
{
    auto* row = new ClickableRow(parent);
    row->setObjectName(L("actionCard"));
    row->setProperty("itemId", action.id);
    row->setAccessibleName(scheduledActionTitle(action));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->setSpacing(12);
    layout->addWidget(new ChannelBadge(action.channel, !action.isRead, row));
    // The texts with the status beside them, or the status under them in a card too narrow for
    // both: the title falls back to the program's own "Action", which is not to be cut.
    auto* body = new TitleRowLayout(nullptr, 12);
    auto* textsBox = new QWidget(row);
    auto* texts = new QVBoxLayout(textsBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto* title = new ElidedLabel(scheduledActionTitle(action), row);
    title->setObjectName(L("cardTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(cardSubtitle(action), row);
    subtitle->setObjectName(L("cardSubtitle"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12));
    QPalette palette = subtitle->palette();
    // The whole subtitle turns to the error colour when the action is overdue at the state's
    // current time.
    palette.setColor(QPalette::WindowText, action.isOverdue(m_state->now()) ? QColor(kErrorRgb) : T::muted());
    subtitle->setPalette(palette);
    texts->addWidget(subtitle);
    body->addWidget(textsBox);
    body->addWidget(statusPill(action.status, row));
    layout->addLayout(body, 1);
    const qint64 id = action.id;
    // The menu button appears only if there is at least one command to offer, so it does not open
    // an empty menu.
    if (!customer_tasks::commands(action, m_rights).isEmpty()) {
        auto* more = new QToolButton(row);
        more->setObjectName(L("cardMenuButton"));
        more->setIcon(icons::icon(L("more_vert"), Token::muted));
        more->setAutoRaise(true);
        more->setFocusPolicy(Qt::StrongFocus);
        more->setToolTip(i18n::tr(L("common.actions")));
        more->setAccessibleName(i18n::tr(L("common.actions")));
        connect(more, &QToolButton::clicked, this, [this, more, id] { openMenu(id, more->mapToGlobal(QPoint(0, more->height()))); });
        layout->addWidget(more, 0, Qt::AlignVCenter);
    }
    connect(row, &ClickableRow::activated, this, [this, id] { spawn(showDetail(id)); });
    return row;
}

// Looks the action up again, as it may have gone since the card was built, in which case no menu
// opens. The rights are also read anew instead of taken from m_rights.
void CustomerTasksScreen::openMenu(qint64 id, QPoint at)
{
    const ScheduledAction* action = m_state->action(id);
    if (!action)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(L("actionMenu"));
    // popup() returns at once while the menu is still open, so the menu lives on the heap and
    // deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (CustomerTaskCommand command : customer_tasks::commands(*action, CustomerTaskRights::current())) {
        QAction* entry = menu->addAction(commandLabel(command));
        entry->setData(int(command));
        onPress(entry, this, [this, command, id] { run(command, id); });
    }
    menu->popup(at);
}

// The first entry clears the filter by setting no channel at all. Each other entry captures its
// channel by value, because the loop variable is gone by the time the entry is chosen.
void CustomerTasksScreen::openChannelMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(L("channelMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* all = menu->addAction(i18n::tr(L("common.all")));
    connect(all, &QAction::triggered, this, [this] { m_state->setChannelFilter(std::nullopt); });
    for (const QString& channel : customer_tasks::channels()) {
        QAction* entry = menu->addAction(icons::icon(channelIcon(channel), Token::muted), channelLabel(channel));
        entry->setData(channel);
        connect(entry, &QAction::triggered, this, [this, channel] { m_state->setChannelFilter(channel); });
    }
    menu->popup(m_channelChip->mapToGlobal(QPoint(0, m_channelChip->height())));
}

// The common end of the table's edit and delete buttons, the card menu and the detail sheet. It
// starts the work without waiting for it. Editing an id the state no longer has does nothing.
void CustomerTasksScreen::run(CustomerTaskCommand command, qint64 id)
{
    switch (command) {
    case CustomerTaskCommand::complete:
        spawn(m_state->complete(id));
        break;
    case CustomerTaskCommand::edit:
        if (const ScheduledAction* action = m_state->action(id))
            spawn(openForm(*action));
        break;
    case CustomerTaskCommand::remove:
        spawn(confirmDelete(id));
        break;
    }
}

// Opens the detail sheet, marks the action as read and then runs the command the sheet was closed
// with, if any. An unknown id ends it at once.
QCoro::Task<> CustomerTasksScreen::showDetail(qint64 id)
{
    const ScheduledAction* found = m_state->action(id);
    if (!found)
        co_return;
    // Copied before markRead() changes the state, so nothing later relies on the pointer. The
    // sheet therefore shows the action as it was before being marked.
    const ScheduledAction action = *found;
    m_state->markRead(id);
    const CustomerTaskRights rights = CustomerTaskRights::current();
    QPointer<CustomerTasksScreen> self(this);
    QCoro::Task<std::optional<CustomerTaskCommand>> shown = showCustomerTaskDetail(this, action, rights);
    const std::optional<CustomerTaskCommand> command = co_await std::move(shown);
    // The screen may have been destroyed while the sheet was open, so self is tested before any
    // member is used. No command means the sheet was simply closed.
    if (!self || !command)
        co_return;
    run(*command, id);
}

// Without an item the form starts a new action, as from the add button; with one it edits that
// action. Only a saved form on a screen that still exists leads to a reload, which fetches the
// list again instead of patching it.
QCoro::Task<> CustomerTasksScreen::openForm(std::optional<ScheduledAction> item)
{
    QPointer<CustomerTasksScreen> self(this);
    QCoro::Task<bool> shown = showScheduledActionForm(this, std::move(item), std::nullopt);
    const bool saved = co_await std::move(shown);
    if (!self || !saved)
        co_return;
    spawn(m_state->load());
}

QCoro::Task<> CustomerTasksScreen::confirmDelete(qint64 id)
{
    const ScheduledAction* action = m_state->action(id);
    if (!action)
        co_return;
    // The title is read from the action before the coroutine is suspended, and the pointer is not
    // used afterwards. The removal itself goes by id, through the callback given to the question.
    QCoro::Task<> asked = askThenDelete(this, scheduledActionTitle(*action), i18n::tr(L("ct.deleteTitle")),
                                        [this, id] { return m_state->remove(id); });
    co_await std::move(asked);
}

}  // namespace orvo
