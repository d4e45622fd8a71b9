/*
 * Builds the task page and keeps it in step with TasksState. Control runs in a circle: a press
 * calls the state directly or starts a coroutine through spawn, the state signals a change, and
 * render redraws from what the state holds. Rows travel as JSON objects and are parsed by taskOf
 * where a cell, tile or handler needs a task. Forms, menus and server calls can outlast the page,
 * so code that runs after them tests a QPointer before touching it. The page remembers the last
 * calendar rows, minute and chip key only to skip needless rebuilding.
 */
#include "screens/tasks/tasks_screen.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/tasks/task_detail_view.h"
#include "screens/tasks/task_form_view.h"
#include "screens/tasks/task_texts.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_page_parts.h"
#include "widgets/list/list_row_delete.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/priority_chip.h"
#include "widgets/views/schedule_calendar.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/title_row_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kCheckColumn = 44;

// Parses anew on each call. Table cells do so per column, so a row is read several times for one
// drawing, and the table itself needs to know nothing but JSON.
TaskItem taskOf(const QJsonObject& row)
{
    return TaskItem::fromJson(row);
}

QString orDash(const QString& text)
{
    return text.isEmpty() ? L("—") : text;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 12));
    setStyleProperty(label, "tone", L("muted"));
    return label;
}

}  // namespace

// Creates the lasting widgets once; render later fills and shows or hides them. The state is a
// child of the page and is destroyed with it, so it must not be used after the page is gone.
TasksScreen::TasksScreen(TaskView view, QWidget* parent) : QWidget(parent), m_state(new TasksState(view, this))
{
    setObjectName(L("tasksScreen"));
    setProperty("surface", L("page"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute lets
    // one show.
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The title with the buttons beside it, or under it in a window too narrow for both; the
    // title wraps onto a second line rather than lose words.
    auto* bar = new TitleRowLayout(nullptr, 8);
    bar->setContentsMargins(24, 14, 16, 14);
    m_title = makePageTitle(this);
    m_title->setTitleWrap();
    bar->addWidget(m_title);
    m_newTask = new QPushButton(this);
    m_newTask->setObjectName(L("newTaskButton"));
    m_newTask->setIcon(icons::icon(L("add"), QColor(Qt::white)));
    bar->addWidget(m_newTask);
    m_refresh = makeRefreshButton(this);
    bar->addWidget(m_refresh);
    outer->addLayout(bar);

    // The strip sits in a widget of its own so that renderChips can hide it together with its
    // margins.
    m_chips = new QWidget(this);
    m_chips->setObjectName(L("statusChips"));
    auto* chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(24, 0, 24, 10);
    m_chipStrip = new ChipStrip(m_chips);
    chipRow->addWidget(m_chipStrip);
    outer->addWidget(m_chips);
    outer->addWidget(ui::horizontalDivider(this));

    // Holds the failure view and the scrolled page one over the other. The first widget added
    // becomes the current one, so m_loadState is in front until something switches the stack.
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack, 1);

    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(L("tasksError"));
    m_stack->addWidget(m_loadState);

    auto* content = new QWidget;
    content->setObjectName(L("tasksContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 14, 24, 14);
    column->setSpacing(12);
    // Starts without cards; render fills the row once the state has counts and keeps it hidden
    // until then.
    m_stats = new StatCardsRow({}, content);
    m_stats->setObjectName(L("taskStats"));
    column->addWidget(m_stats);

    auto* card = new QWidget(content);
    card->setObjectName(L("taskFilterCard"));
    card->setProperty("surface", L("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 12);
    cardColumn->setSpacing(10);
    // Side by side while the program's own entries fit whole (renderFilters keeps each box that
    // wide), one under another, each the card's width, when they do not.
    auto* filters = new FieldRowLayout(nullptr, 10);
    // Puts a caption over a combo box in one holder and hands both back through the reference
    // parameters, which are the page's members. The box must stay a direct child of the holder:
    // renderFilters hides caption and box together through the box's parentWidget().
    const auto filterBox = [card, filters](QLabel*& label, QComboBox*& box, const QString& name) {
        auto* holder = new QWidget(card);
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);
        label = caption(QString(), holder);
        stack->addWidget(label);
        box = new ElidedComboBox(holder);
        box->setObjectName(name);
        box->setMinimumContentsLength(6);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(box);
        stack->addWidget(box);
        filters->addWidget(holder, 1);
    };
    filterBox(m_priorityLabel, m_priority, L("priorityFilter"));
    filterBox(m_assigneeLabel, m_assignee, L("assigneeFilter"));
    filters->addStretch(1);
    cardColumn->addLayout(filters);
    m_calendar = new ScheduleCalendar(
        {},
        [this](const CalEvent& event) {
            // The event carries its row as std::any. Casting through a pointer gives null instead
            // of throwing when it holds another type, and such a press does nothing.
            if (const auto* row = std::any_cast<QJsonObject>(&event.source))
                spawn(openTask(taskOf(*row)));
        },
        false, card);
    m_calendar->setObjectName(L("taskCalendar"));
    cardColumn->addWidget(m_calendar);
    column->addWidget(card);

    // The table gets both forms of a row: cells from columns() and tiles from taskTile. A tap on
    // either one ends in openTask.
    ResponsiveTableOptions table;
    table.breakpoint = kTableWidth;
    table.columns = columns();
    table.mobileCardBuilder = [this](const QJsonObject& row, QWidget* host) { return taskTile(row, host); };
    table.onRowTap = [this](const QJsonObject& row) { spawn(openTask(taskOf(row))); };
    m_table = new ResponsiveTable(std::move(table), content);
    m_table->setObjectName(L("taskTable"));
    m_table->setMinimumHeight(360);
    column->addWidget(m_table, 1);
    m_empty = listEmptyLine(L("tasksEmpty"), 40, content);
    column->addWidget(m_empty, 1);

    m_more = new LoadMoreRow(m_state->list(), content);
    column->addWidget(m_more);
    // The counts, filters and calendar stay above the rows; in a low or narrow window (the week
    // stacked day under day) the page scrolls as a whole and the rows keep a usable height.
    addScrolledContent(m_stack, content, L("tasksScroll"), this);

    // The spinner row at the end of the rows asks for the next page once it comes into view.
    m_more->watch(m_table);

    onPress(m_newTask, [this] { spawn(openForm(std::nullopt)); });
    connectPageReload(this, m_refresh, m_loadState, m_state, [this] { m_state->refreshAll(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so refilling
    // the box does not set the filter again. The first entry has no data, so its invalid QVariant
    // becomes nullopt, meaning no filter; "high" becomes the filter "high".
    connect(m_priority, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_priority->itemData(index);
        m_state->setPriorityFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    // Works like the priority box, with the user's id as the entry's data: picking the member with
    // id 12 filters by 12, and the first entry lifts the filter.
    connect(m_assignee, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_assignee->itemData(index);
        m_state->setAssigneeFilter(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
    });
    connect(m_state, &TasksState::changed, this, &TasksScreen::render);
    // The page also depends on AppState, for the right to create tasks and for the members offered
    // in the assignee box.
    connect(&AppState::instance(), &AppState::changed, this, &TasksScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // Headings are translated when columns() runs and then stay in the table, so render alone
        // would leave them in the old language.
        m_table->setColumns(columns());
        render();
    });
    // Gives the page its texts and visibility before any answer has come. Loading starts last,
    // with the connections already in place, so that no change signalled by the state is missed.
    render();
    m_state->refreshAll();
}

// Refreshes the texts of widgets that are made only once. It runs at the start of each render,
// which is how a change of language reaches them; chips, filter entries and stat cards are
// translated in their own steps.
void TasksScreen::relabel()
{
    m_title->setFullText(i18n::tr(m_state->titleKey()));
    m_newTask->setText(i18n::tr(L("tasks.new")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_more->relabel();
    m_empty->setText(i18n::tr(L("tasks.none")));
    m_priorityLabel->setText(i18n::tr(L("tasks.priority")));
    m_assigneeLabel->setText(i18n::tr(L("contacts.assignedTo")));
}

// Redraws the page from the state. It is called for changes of the state, of AppState and of the
// language, so it has to be repeatable at any time and must not itself change the state, or it
// would call itself again.
void TasksScreen::render()
{
    relabel();
    m_newTask->setVisible(AppState::instance().can(L("tasks.create")));
    const EntityListState* list = m_state->list();
    showListFailure(list, m_loadState, m_stack);
    renderChips();
    renderFilters();

    // Without counts the cards are left untouched, and the row is hidden just below.
    if (const std::optional<TaskCounts>& c = m_state->counts()) {
        m_stats->setCards({{i18n::tr(L("stat.total")), QString::number(c->total), L("checklist"), T::accent()},
                           {i18n::tr(L("stat.pending")), QString::number(c->pending), L("schedule"), QColor(kWarningRgb)},
                           {i18n::tr(L("stat.inProgress")), QString::number(c->inProgress), L("autorenew"), QColor(kSecondaryRgb)},
                           {i18n::tr(L("stat.completed")), QString::number(c->completed), L("task_alt"), QColor(kSuccessRgb)}});
    }
    m_stats->setVisible(m_state->counts().has_value());

    const QDateTime now = QDateTime::currentDateTime();
    // The events depend on the time as well as on the rows, so the whole minute is part of the
    // comparison. Renders at 12:00:05 and 12:00:50 share one value, while 12:00:59 and 12:01:00 do
    // not, and the second of these builds the events anew.
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    const QList<QJsonObject>& rows = list->rows();
    // The same shared rows are the same answer; a changed one is copied anew.
    if (rows.constData() != m_calendarRows.constData() || rows.size() != m_calendarRows.size() || minute != m_calendarMinute) {
        // Keeping a copy holds the shared buffer alive. Its address therefore cannot be reused by
        // another list, and an edit of the state's rows has to detach to a new address; the
        // pointer comparison above relies on both.
        m_calendarRows = rows;
        m_calendarMinute = minute;
        m_calendar->setEvents(TasksState::events(rows, now));
    }
    showListRows(list, m_table, m_empty);
    renderMore();
}

void TasksScreen::renderChips()
{
    m_chips->setVisible(m_state->showStatusChips());
    if (!m_state->showStatusChips())
        return;
    const std::optional<QString>& chosen = m_state->list()->filterValue();
    // Made anew only when the choice or the language changed, so a chip keeps the keyboard.
    const QString shown = chosen.value_or(QString()) + QLatin1Char('|') + i18n::tr(L("common.all"));
    // The key is the chosen status, a bar and the translated word for "all", so "pending|…"
    // differs from "|…" with no choice. The quick filters are not part of it: a change in them
    // alone would not redraw the chips.
    if (shown == m_chipsShown)
        return;
    m_chipsShown = shown;
    QList<QPushButton*> chips;
    const auto addChip = [this, &chosen, &chips](const QString& label, const std::optional<QString>& value) {
        auto* chip = new Chip(label);
        chip->setObjectName(L("statusChip_") + value.value_or(L("all")));
        chip->setCheckable(true);
        // Comparing the optionals covers the "all" chip too: with no filter chosen, nullopt equals
        // nullopt and that chip is the checked one.
        chip->setChecked(chosen == value);
        // The value is captured by copy because the parameter is a reference that is gone by the
        // time the chip is pressed.
        connect(chip, &Chip::clicked, this, [this, value] { m_state->chooseStatus(value); });
        chips.append(chip);
    };
    addChip(i18n::tr(L("common.all")), std::nullopt);
    for (const ListFilter& chip : m_state->list()->options().quickFilters)
        addChip(taskStatusLabel(chip.value), chip.value);  // follows a change of language
    m_chipStrip->setChips(chips);
}

void TasksScreen::renderFilters()
{
    // Clearing and refilling changes the current index; the blockers keep those signals from being
    // taken for a choice until the method returns. The boxes are refilled at each render because
    // their texts follow the language and the members follow AppState.
    const QSignalBlocker blockPriority(m_priority);
    const QSignalBlocker blockAssignee(m_assignee);
    m_priority->clear();
    m_priority->addItem(i18n::tr(L("tasks.allPriorities")));
    for (const char* p : {"urgent", "high", "medium", "low"})
        m_priority->addItem(PriorityChip::labelOf(QString::fromLatin1(p)), QString::fromLatin1(p));
    // Has to come after the entries are added, so that the size hint is taken from their texts in
    // the current language.
    m_priority->setMinimumWidth(m_priority->sizeHint().width());
    const int priorityAt = m_state->priorityFilter() ? m_priority->findData(*m_state->priorityFilter()) : 0;
    // findData gives -1 for a value that has no entry; the first entry is shown then instead of a
    // blank box.
    m_priority->setCurrentIndex(std::max(0, priorityAt));

    const bool assignee = m_state->showAssigneeFilter();
    // The box with its caption, so that the row does not keep its place.
    m_assignee->parentWidget()->setVisible(assignee);
    m_assignee->clear();
    m_assignee->addItem(i18n::tr(L("tasks.allAssignees")));
    // As wide as its own first entry asks; the members' names after it may be cut.
    m_assignee->setMinimumWidth(m_assignee->sizeHint().width());
    // Until the bootstrap data is there the box offers only its first entry; a later
    // AppState::changed runs render again and adds the members.
    if (const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap()) {
        for (const User& user : bootstrap->users)
            m_assignee->addItem(user.fullName(), user.id);
    }
    // A filter on a member who is not among the users finds -1, and the box shows its first entry.
    // This affects only the display; the filter in the state is not touched.
    const int assigneeAt = m_state->assigneeFilter() ? m_assignee->findData(*m_state->assigneeFilter()) : 0;
    m_assignee->setCurrentIndex(std::max(0, assigneeAt));
}

void TasksScreen::renderMore()
{
    const EntityListState* list = m_state->list();
    // An empty list passes false even if the state reports a further page.
    m_more->render(!list->rows().isEmpty() && list->hasMore());
}

// Describes the columns as functions that are run for each row. Action handlers receive the tapped
// row and parse it then, rather than keeping a task, so a single set of columns serves the whole
// list. They hold the page weakly and do nothing once it is gone.
QList<TableColumnDef> TasksScreen::columns()
{
    QPointer<TasksScreen> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    TableColumnDef check;
    check.width = kCheckColumn;
    check.cell = [self](const QJsonObject& row) {
        // The status of the drawn row decides what a press does: completed goes back to pending,
        // while any other status, in_progress or rejected included, becomes completed.
        const bool done = asString(row.value(L("status"))) == QLatin1String("completed");
        TableCell cell;
        cell.actions.append({done ? L("check_box") : L("check_box_outline_blank"), i18n::tr(L("status.completed")),
                             [self, done](const QJsonObject& tapped, QPoint) {
                                 if (self)
                                     spawn(self->changeStatus(taskOf(tapped).id, done ? L("pending") : L("completed")));
                             },
                             done ? std::optional<QColor>(QColor(kSuccessRgb)) : std::nullopt});
        return cell;
    };
    TableColumnDef title;
    title.label = i18n::tr(L("tasks.title")).toUpper();
    title.width = 300;
    title.cell = [](const QJsonObject& row) {
        const TaskItem task = taskOf(row);
        TableCell cell(task.title);
        cell.bold = true;
        cell.secondary = task.description.value_or(QString());
        cell.toolTip = task.title;
        return cell;
    };
    TableColumnDef priority;
    priority.label = i18n::tr(L("tasks.priority")).toUpper();
    priority.cell = [](const QJsonObject& row) {
        const TaskItem task = taskOf(row);
        TableCell cell = TableCell::pillOf(PriorityChip::labelOf(task.priority), PriorityChip::colourOf(task.priority));
        cell.pillDot = false;
        return cell;
    };
    TableColumnDef status;
    status.label = i18n::tr(L("common.status")).toUpper();
    status.cell = [](const QJsonObject& row) {
        const TaskItem task = taskOf(row);
        return TableCell::pillOf(taskStatusLabel(task.status), taskStatusColour(task.status));
    };
    // Makes a text-only column from a heading and a function that takes a task to its text. The
    // function is copied into the cell because it is used long after this call has returned. Empty
    // text becomes a dash, and an overdue task turns red in each column made this way: due date,
    // assignee and creator.
    const auto plain = [now](const QString& label, std::function<QString(const TaskItem&)> text) {
        TableColumnDef column;
        column.label = label.toUpper();
        column.cell = [now, text](const QJsonObject& row) {
            const TaskItem task = taskOf(row);
            TableCell cell(orDash(text(task)));
            if (task.isOverdue(now))
                cell.colour = QColor(kErrorRgb);
            return cell;
        };
        return column;
    };
    TableColumnDef actions;
    actions.label = i18n::tr(L("common.actions")).toUpper();
    actions.cell = [self](const QJsonObject& row) {
        const TaskItem task = taskOf(row);
        TableCell cell;
        // A read-only task gets a button for its detail in place of the one that completes it;
        // edit and delete are added for both kinds.
        if (TasksState::isReadOnly(task)) {
            cell.actions.append({L("visibility"), i18n::auto2::tr2(L("a2.viewTask")),
                                 [self](const QJsonObject& tapped, QPoint) {
                                     if (self)
                                         spawn(showTaskDetail(self, taskOf(tapped)));
                                 },
                                 QColor(0x14B8A6)});
        } else {
            cell.actions.append({L("check_circle_outline"), i18n::tr(L("status.completed")),
                                 [self](const QJsonObject& tapped, QPoint) {
                                     if (self)
                                         spawn(self->changeStatus(taskOf(tapped).id, L("completed")));
                                 },
                                 QColor(kSuccessRgb)});
        }
        cell.actions.append({L("edit"), i18n::tr(L("common.edit")),
                             [self](const QJsonObject& tapped, QPoint) {
                                 if (self)
                                     spawn(self->openForm(taskOf(tapped)));
                             },
                             T::accent()});
        cell.actions.append({L("delete_outline"), i18n::tr(L("common.delete")),
                             [self](const QJsonObject& tapped, QPoint) {
                                 if (self)
                                     spawn(self->confirmDelete(taskOf(tapped)));
                             },
                             QColor(kErrorRgb)});
        return cell;
    };
    return {check,
            title,
            priority,
            status,
            plain(i18n::tr(L("tasks.dueDate")), [](const TaskItem& t) { return t.dueDate ? i18n::fmtDate(*t.dueDate) : QString(); }),
            plain(i18n::tr(L("tasks.assignedTo")), [](const TaskItem& t) { return t.assigneeName; }),
            plain(i18n::tr(L("tasks.creator")), [](const TaskItem& t) { return t.creatorName; }),
            actions};
}

// Builds the narrow form of a row under the given parent. A tile stands for one row, so its
// handlers keep the parsed task or its id by value. The connections name the page as their context
// and are therefore dropped when the page is destroyed.
QWidget* TasksScreen::taskTile(const QJsonObject& row, QWidget* parent)
{
    const TaskItem task = taskOf(row);
    // One instant serves both the subtitle and its tone, so they cannot disagree because the clock
    // moved on between them.
    const QDateTime now = QDateTime::currentDateTime();
    auto* tile = new ClickableRow(parent);
    tile->setObjectName(L("taskTile"));
    tile->setProperty("taskId", task.id);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    auto* check = new QCheckBox(tile);
    check->setObjectName(L("taskCheck"));
    check->setChecked(task.status == QLatin1String("completed"));
    check->setAccessibleName(i18n::tr(L("status.completed")));
    const qint64 id = task.id;
    // The clicked signal comes from a press and not from setChecked, so putting the box back does
    // not start another change of status.
    connect(check, &QCheckBox::clicked, this, [this, id, check](bool ticked) {
        // While another press of the page is answered the box goes back to what the list holds.
        if (!runPageFlow(check, [this, id, ticked] { spawn(changeStatus(id, ticked ? L("completed") : L("pending"))); }))
            check->setChecked(!ticked);
    });
    line->addWidget(check);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    auto* title = new ElidedLabel(task.title, tile);
    title->setObjectName(L("taskTitle"));
    QFont titleFont = ui::sizedFont(title->font(), 14, QFont::DemiBold);
    titleFont.setStrikeOut(task.status == QLatin1String("completed"));
    title->setFont(titleFont);
    titleLine->addWidget(title, 1);
    for (const TaskChannel& channel : taskChannels(task)) {
        auto* glyph = new QLabel(tile);
        glyph->setObjectName(L("channelIcon_") + channel.icon);
        glyph->setPixmap(icons::pixmap(channel.icon, T::accent(), 15));
        glyph->setToolTip(channel.label);
        titleLine->addWidget(glyph);
    }
    texts->addLayout(titleLine);
    // The completed view is the one place where the status is left out of the line.
    auto* subtitle = new ElidedLabel(taskSubtitle(task, m_state->view() != TaskView::completed, now), tile);
    subtitle->setObjectName(L("taskSubtitle"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    setStyleProperty(subtitle, "tone", task.isOverdue(now) ? L("danger") : L("muted"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    line->addWidget(new PriorityChip(task.priority, tile));
    auto* menu = new QToolButton(tile);
    menu->setObjectName(L("taskMenuButton"));
    menu->setIcon(icons::icon(L("more_vert"), Token::muted));
    menu->setAutoRaise(true);
    menu->setToolTip(i18n::tr(L("common.actions")));
    menu->setAccessibleName(i18n::tr(L("common.actions")));
    connect(menu, &QToolButton::clicked, this, [this, task, menu] {
        // Opens the menu at the lower left corner of its button, given in screen coordinates as
        // popup expects.
        openMenu(task, menu->mapToGlobal(QPoint(0, menu->height())));
    });
    line->addWidget(menu);
    connect(tile, &ClickableRow::activated, this, [this, task] { spawn(openTask(task)); });
    return tile;
}

// Offers what fits the task's status: a pending one can be started, a completed one reopened, and
// one in progress gets neither entry. Edit and delete are always there.
void TasksScreen::openMenu(const TaskItem& task, QPoint at)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(L("taskMenu"));
    // popup returns at once while the menu stays open, so the menu has to delete itself on
    // closing; otherwise each press would leave one more child on the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString& key, const QString& text, std::function<void()> run) {
        QAction* action = menu->addAction(text);
        // The key identifies the entry independently of its translated text.
        action->setData(key);
        onPress(action, this, std::move(run));
    };
    QPointer<TasksScreen> self(this);
    if (TasksState::isReadOnly(task))
        add(L("view"), i18n::auto2::tr2(L("a2.viewTask")), [self, task] { if (self) spawn(showTaskDetail(self, task)); });
    add(L("edit"), i18n::tr(L("common.edit")), [self, task] { if (self) spawn(self->openForm(task)); });
    if (task.status == QLatin1String("pending"))
        add(L("start"), i18n::tr(L("tasks.markInProgress")), [self, task] { if (self) spawn(self->changeStatus(task.id, L("in_progress"))); });
    if (task.status == QLatin1String("completed"))
        add(L("reopen"), i18n::tr(L("tasks.reopen")), [self, task] { if (self) spawn(self->changeStatus(task.id, L("pending"))); });
    add(L("delete"), i18n::tr(L("common.delete")), [self, task] { if (self) spawn(self->confirmDelete(task)); });
    menu->popup(at);
}

// Decides in one place between the read-only detail and the form, for taps in the calendar, the
// table and the tiles. The task is taken by value because the coroutine can be suspended after the
// caller's row is gone.
QCoro::Task<> TasksScreen::openTask(TaskItem task)
{
    if (TasksState::isReadOnly(task)) {
        QCoro::Task<> detail = showTaskDetail(this, std::move(task));
        co_await std::move(detail);
        co_return;
    }
    QCoro::Task<> form = openForm(std::move(task));
    co_await std::move(form);
}

// Opens the form for a new task when given nullopt, or for editing the given one, and waits for it
// to close. The lists are reloaded only after a save, so a cancelled form costs no server call
// here.
QCoro::Task<> TasksScreen::openForm(std::optional<TaskItem> task)
{
    QPointer<TasksScreen> self(this);
    QCoro::Task<bool> sheet = showTaskForm(this, std::move(task));
    const bool saved = co_await std::move(sheet);
    // The page is tested before m_state is used, since the state is its child and would be gone as
    // well.
    if (self && saved) {
        QCoro::Task<> reload = m_state->reloadAll();
        co_await std::move(reload);
    }
}

// Passes the change to the state, which answers with nothing on success or with a text to show
// when it was refused. The page may have been closed during the wait, so it is tested before the
// snack bar or the table is touched. The rows are set again in both cases.
QCoro::Task<> TasksScreen::changeStatus(qint64 taskId, QString status)
{
    QPointer<TasksScreen> self(this);
    QCoro::Task<std::optional<QString>> call = m_state->setStatus(taskId, std::move(status));
    const std::optional<QString> refused = co_await std::move(call);
    if (!self)
        co_return;
    if (refused)
        showSnackBar(this, *refused);
    // The check box of a narrow row shows the status the list holds, whatever was clicked.
    m_table->setRows(m_state->list()->rows());
}

QCoro::Task<> TasksScreen::confirmDelete(TaskItem task)
{
    QString message = i18n::tr(L("tasks.deleteConfirm"));
    // The translated question carries a {name} mark that the title replaces, so each language can
    // place it where its grammar needs it.
    message.replace(L("{name}"), task.title);
    // The deletion step is given the id alone and so keeps no copy of the whole task.
    const qint64 id = task.id;
    QCoro::Task<> asked = askThenDeleteOrSay(this, std::move(message), i18n::tr(L("tasks.deleteTitle")),
                                             [this, id] { return m_state->deleteTask(id); });
    co_await std::move(asked);
}

}  // namespace orvo
