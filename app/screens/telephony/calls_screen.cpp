/*
 * Shows the call log: a title bar, a search band with direction chips, summary cards and the rows
 * as a table or as tiles. CallsState holds the data, and its signals drive the page: `changed`
 * runs render(), and the list's `rowsChanged` runs renderRows(). Rows stay JSON objects;
 * readCall() keeps the parsed call of a row for the table's cells. The coroutines for detail,
 * export and accounts first take a ticket from the state's flow guard, then check after a wait
 * that the page still exists.
 */
#include "screens/telephony/calls_screen.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/call_detail_sheet.h"
#include "screens/telephony/call_texts.h"
#include "screens/telephony/call_tile.h"
#include "screens/telephony/calls_state.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kIconColumn = 44;
// The search band's side margins, and the gap between the field and the filters button.
constexpr int kBandMargin = 24;
constexpr int kSearchGap = 8;

CallItem callOf(const QJsonObject& row)
{
    return CallItem::fromJson(row);
}

QToolButton* barButton(const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, Token::text));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    // A tool button takes the focus by Tab alone by default; this adds the click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The buttons show an icon without text, so the one string serves both the tool tip and screen
// readers.
void nameToolButton(QToolButton* button, const QString& text)
{
    button->setToolTip(text);
    button->setAccessibleName(text);
}

}  // namespace

// Builds the widgets first, then connects them, and calls render() last, because render() touches
// nearly all of them. Texts are left empty here, since relabel() fills them and does so again
// after a language change.
CallsScreen::CallsScreen(QWidget* parent) : QWidget(parent), m_state(new CallsState(this))
{
    setObjectName(L("callsScreen"));
    setProperty("surface", L("page"));
    setAttribute(Qt::WA_StyledBackground);
    EntityListState* list = m_state->list();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 14, 16, 10);
    bar->setSpacing(4);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(L("pageTitle"));
    m_title->setProperty("textStyle", L("appBarTitle"));
    m_title->setMinimumWidth(1);  // gives way to the buttons in the narrowest window
    bar->addWidget(m_title, 1);
    m_manage = barButton(L("managePbxButton"), L("settings_phone"), this);
    bar->addWidget(m_manage);
    m_export = barButton(L("exportButton"), L("download"), this);
    bar->addWidget(m_export);
    m_refresh = barButton(L("refreshButton"), L("refresh"), this);
    bar->addWidget(m_refresh);
    outer->addLayout(bar);

    auto* band = new QVBoxLayout;
    band->setContentsMargins(kBandMargin, 0, kBandMargin, 10);
    band->setSpacing(8);
    auto* searchLine = new QHBoxLayout;
    searchLine->setSpacing(kSearchGap);
    m_search = new QLineEdit(this);
    m_search->setObjectName(L("searchField"));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    searchLine->addWidget(m_search, 1);
    m_filters = new FilterBar(list, this);
    searchLine->addWidget(m_filters);
    band->addLayout(searchLine);
    m_chipStrip = new ChipStrip(this);
    m_chipStrip->setObjectName(L("directionChips"));
    band->addWidget(m_chipStrip);
    outer->addLayout(band);
    outer->addWidget(ui::horizontalDivider(this));

    auto* content = new QWidget;
    content->setObjectName(L("callsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 14, 24, 14);
    column->setSpacing(12);
    // Starts without cards; renderStats() fills the row once there are figures and hides it until
    // then.
    m_stats = new StatCardsRow({}, content);
    m_stats->setObjectName(L("callStats"));
    column->addWidget(m_stats);
    m_operatorLine = ui::plainLabel(QString(), content);
    m_operatorLine->setObjectName(L("operatorLine"));
    m_operatorLine->setProperty("surface", L("accentTint"));
    m_operatorLine->setAttribute(Qt::WA_StyledBackground);
    m_operatorLine->setFont(ui::sizedFont(m_operatorLine->font(), 12.5));
    m_operatorLine->setWordWrap(true);
    m_operatorLine->setContentsMargins(12, 8, 12, 8);
    column->addWidget(m_operatorLine);

    // Holds the load state and the table in one place; renderListArea() decides which of the two
    // shows.
    m_listStack = new QStackedLayout;
    m_loadState = new LoadStateView(content);
    m_loadState->setObjectName(L("callsLoadState"));
    m_listStack->addWidget(m_loadState);
    ResponsiveTableOptions table;
    table.breakpoint = kTableWidth;
    table.columns = columns();
    table.striped = true;
    table.stripeOpacity = 0.5;
    // The table keeps these callbacks, and both use `this`: it is a widget inside this page.
    table.mobileCardBuilder = [this](const QJsonObject& row, QWidget* host) { return callTile(row, host); };
    // The call is parsed anew and passed by value, since the detail flow goes on after this
    // callback has returned.
    table.onRowTap = [this](const QJsonObject& row) { spawn(showDetail(callOf(row))); };
    m_table = new ResponsiveTable(std::move(table), content);
    m_table->setObjectName(L("callTable"));
    m_table->setMinimumHeight(360);
    m_listStack->addWidget(m_table);
    column->addLayout(m_listStack, 1);
    m_more = new LoadMoreRow(list, content);
    column->addWidget(m_more);
    // The counts stay above the rows; in a low window the page scrolls as a whole and the rows
    // keep a usable height.
    QScrollArea* scroll = ui::plainScrollArea(content, this);
    scroll->setObjectName(L("callsScroll"));
    outer->addWidget(scroll, 1);
    // The spinner row at the end of the rows asks for the next page once it comes into view.
    m_more->watch(m_table);

    connect(m_search, &QLineEdit::textChanged, list, &EntityListState::setSearchText);
    onPress(m_manage, [this] { spawn(managePbxAccounts()); });
    onPress(m_export, [this] { spawn(exportCsv()); });
    // The key must be the one managePbxAccounts() begins its flow with, and likewise for the
    // export below; with a different key the button would follow a flow that does not run.
    bindToFlow(m_state->flows(), FlowGuard::key(u"manage"), m_manage);
    bindToFlow(m_state->flows(), FlowGuard::key(u"export"), m_export);
    connect(m_refresh, &QToolButton::clicked, m_state, &CallsState::refreshAll);
    connect(m_loadState, &LoadStateView::retryClicked, m_state, &CallsState::refreshAll);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut works while the focus is on the page or inside it, so F5 pressed elsewhere in
    // the window does not reload the calls. The find shortcut below is bound the same way.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_state, &CallsState::refreshAll);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(m_state, &CallsState::changed, this, &CallsScreen::render);
    connect(list, &EntityListState::rowsChanged, this, &CallsScreen::renderRows);
    // The manage and export buttons depend on the user's rights, and render() looks these up
    // again.
    followRights(this, [this] { render(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_readCalls.clear();  // the start times read in the language shown
        // Column labels are translated when the columns are made, so they are made again. The
        // parsed calls are cleared before this, or the redrawn cells would take the old start
        // texts from them.
        m_table->setColumns(columns());
        m_table->redrawRows();
        // With the two keys emptied, render() makes the chips and cards again, even where the
        // texts in the keys read the same in both languages.
        m_chipsShown.clear();
        m_statsShown.clear();
        render();
    });
    // Gives the page its texts and a first state before any signal has arrived; a list that has
    // not started shows as loading.
    render();
}

void CallsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at each show, a return to the page included, so start() is called more than once in the
    // life of a page that is hidden and shown.
    m_state->start();
}

void CallsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The search field's hint shows whole beside the filters button; a window too narrow for
    // both keeps the button's icon only.
    const int need = kBandMargin * 2 + kSearchGap + m_filters->labelledWidth() + ui::placeholderWidth(m_search);
    m_filters->setCompact(width() < need);
}

void CallsScreen::relabel()
{
    m_title->setText(i18n::tr(L("nav.comms.calls")));
    nameToolButton(m_manage, i18n::tr(L("pbx.manage")));
    nameToolButton(m_export, i18n::tr(L("common.export")));
    nameToolButton(m_refresh, i18n::tr(L("common.refresh")));
    m_search->setPlaceholderText(i18n::tr(L("calls.searchHint")));
    m_search->setAccessibleName(i18n::tr(L("calls.searchHint")));
    m_more->relabel();
}

// Brings the whole page in line with the state, the rights and the language. It runs on any change
// of these, so the chips and the cards first compare a key of what they show and leave unchanged
// widgets alone.
void CallsScreen::render()
{
    relabel();
    m_manage->setVisible(AppState::instance().can(L("integrations.manage")));
    m_export->setVisible(AppState::instance().can(L("calls.export")));
    renderChips();
    renderStats();
    m_operatorLine->setVisible(m_state->showsOperatorLine());
    if (m_state->showsOperatorLine())
        m_operatorLine->setText(m_state->operatorLine());
    renderListArea();
}

void CallsScreen::renderChips()
{
    const std::optional<QString>& chosen = m_state->direction();
    // The chips come from the list's quick filters, after one for all directions that is added
    // here.
    const QList<ListFilter> chips = m_state->list()->options().quickFilters;
    // The key joins the choice and the labels: with "inbound" chosen and filters labelled A and B
    // it reads "inbound|All|A|B".
    QStringList shown{chosen.value_or(QString()), i18n::tr(L("common.all"))};
    for (const ListFilter& chip : chips)
        shown.append(chip.label);
    // Made anew only when the choice or the language changed, so a chip keeps the keyboard.
    if (shown.join(QLatin1Char('|')) == m_chipsShown)
        return;
    m_chipsShown = shown.join(QLatin1Char('|'));
    QList<QPushButton*> buttons;
    const auto addChip = [this, &chosen, &buttons](const QString& label, const std::optional<QString>& value) {
        auto* chip = new Chip(label);
        chip->setObjectName(L("directionChip_") + value.value_or(L("all")));
        chip->setCheckable(true);
        // Two empty optionals are equal, so without a direction the first chip is the checked one.
        chip->setChecked(chosen == value);
        // The chosen chip again loads the list again.
        connect(chip, &Chip::clicked, this, [this, value] {
            // The click has already toggled the chip, and a second click on the chosen one leaves
            // the key as it was. Emptying the key forces new chips, which carry the right check
            // mark again. `value` is captured by copy because the connection outlives this
            // function.
            m_state->chooseDirection(value);
            m_chipsShown.clear();
            renderChips();
        });
        buttons.append(chip);
    };
    addChip(i18n::tr(L("common.all")), std::nullopt);
    for (const ListFilter& chip : chips)
        addChip(chip.label, chip.value);
    m_chipStrip->setChips(buttons);
}

void CallsScreen::renderStats()
{
    const std::optional<CallStats>& stats = m_state->stats();
    // Without figures the whole row goes, rather than showing zeros that were not counted.
    m_stats->setVisible(stats.has_value());
    if (!stats)
        return;
    // The accent colour is part of the key because the first card is drawn in it: a theme with
    // another accent then renews the cards though the figures are the same.
    const QString shown = QStringList{QString::number(stats->total), QString::number(stats->missed),
                                      QString::number(stats->completed), QString::number(stats->avgSeconds),
                                      i18n::tr(L("calls.total")), T::accent().name()}
                              .join(QLatin1Char('|'));
    if (shown == m_statsShown)
        return;
    m_statsShown = shown;
    m_stats->setCards({{i18n::tr(L("calls.total")), QString::number(stats->total), L("phone"), T::accent()},
                       {i18n::tr(L("calls.missed")), QString::number(stats->missed), L("call_missed"), QColor(kErrorRgb)},
                       {i18n::tr(L("calls.completed")), QString::number(stats->completed), L("check_circle"), QColor(kSuccessRgb)},
                       {i18n::tr(L("calls.avg")), i18n::fmtSeconds(stats->avgSeconds), L("timer"),
                        QColor(kSecondaryRgb)}});
}

// A further page joins the rows shown; any other change of the rows replaces them.
void CallsScreen::renderRows()
{
    const QList<QJsonObject>& rows = m_state->list()->rows();
    // This refers to the table's own list, so whatever is needed from it must be read before the
    // table changes.
    const QList<QJsonObject>& shown = m_table->rows();
    // The loaded rows must begin with exactly those shown: with 50 shown and 100 loaded, equal
    // first 50 mean that the other 50 are appended. One changed row among them leads to a full
    // replacement, and so does an empty table that gets its first rows.
    const bool appended = !shown.isEmpty() && rows.size() > shown.size() && rows.mid(0, shown.size()) == shown;
    // Parsed calls of rows that have left the list would otherwise stay in memory.
    m_readCalls.clear();
    m_rowIndex.clear();
    // The index is filled before the table gets its rows, because callTile() reads a row's
    // position from it to choose the stripe.
    m_rowIndex.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        m_rowIndex.insert(asInt(rows.at(i).value(L("id"))), i);
    if (appended)
        m_table->appendRows(rows.mid(shown.size()));
    else if (rows != shown)
        m_table->setRows(rows);
    // Rows may have come or gone entirely, which decides between the table and the load state.
    renderListArea();
}

void CallsScreen::renderListArea()
{
    const EntityListState* list = m_state->list();
    const bool empty = list->rows().isEmpty();
    // The order of the tests matters: an error wins over loading, and "no calls" is said after
    // both are ruled out. A list not yet started counts as loading, so the page does not claim to
    // be empty before it has asked. With rows present an error leaves them in view.
    if (empty && list->error())
        m_loadState->showError(*list->error());
    else if (empty && (list->loading() || !list->started()))
        m_loadState->showLoading();
    else if (empty)
        m_loadState->showEmpty(i18n::tr(L("calls.none")));
    m_listStack->setCurrentWidget(empty ? static_cast<QWidget*>(m_loadState) : m_table);
    // The row for further pages belongs under rows; without them the load state speaks alone.
    m_more->render(!empty && list->hasMore());
}

CallsScreen::ReadCall& CallsScreen::readCall(const QJsonObject& row) const
{
    // Every cell of a row reads the same call: it is read once, and again only when the row changed.
    const qint64 id = asInt(row.value(L("id")));
    // The id finds the entry and the full row confirms it, so a row that returns under the same id
    // with other content is parsed again. The new entry starts without its start text, which the
    // start column fills in.
    auto it = m_readCalls.find(id);
    if (it == m_readCalls.end() || it->row != row)
        it = m_readCalls.insert(id, ReadCall{row, callOf(row), std::nullopt});
    // The reference points into m_readCalls and is good until that changes; the cell functions use
    // it at once and keep copies of what they need.
    return *it;
}

// Makes the definitions for the wide table in the language set now. The cell functions run later,
// whenever the table asks for a cell, and get their data through readCall().
QList<TableColumnDef> CallsScreen::columns() const
{
    const auto text = [this](const QString& label, int share, std::function<QString(ReadCall&)> textOf) {
        TableColumnDef column;
        column.label = label.toUpper();
        column.share = share;
        // `textOf` is captured by copy, as the cell function lives on in the table after this
        // helper is gone.
        column.cell = [this, textOf](const QJsonObject& row) { return TableCell(textOf(readCall(row))); };
        return column;
    };
    // The icon column has a fixed width and no label, unlike the others, which take a share.
    TableColumnDef direction;
    direction.width = kIconColumn;
    direction.cell = [this](const QJsonObject& row) {
        const calls::DirectionIcon icon = calls::directionIcon(readCall(row).call);
        TableCell cell;
        cell.icon = icon.glyph;
        cell.iconColour = icon.colour;
        return cell;
    };
    TableColumnDef contact;
    contact.label = i18n::tr(L("calls.contactNumber")).toUpper();
    contact.share = 3;
    contact.cell = [this](const QJsonObject& row) {
        const CallItem& call = readCall(row).call;
        // A call without a contact shows its number alone.
        TableCell cell(call.contactName.isEmpty() ? call.otherParty() : call.contactName);
        cell.bold = true;
        // The number goes into the second line when a contact name has the first; otherwise it
        // would appear twice.
        if (!call.contactName.isEmpty())
            cell.secondary = call.otherParty();
        return cell;
    };
    TableColumnDef ai;
    ai.label = L("AI");
    ai.share = 2;
    ai.cell = [this](const QJsonObject& row) {
        if (const std::optional<PillStyle> badge = calls::aiBadge(readCall(row).call))
            return TableCell::pillOf(*badge);
        // A call without a badge gets a muted dash, so its cell is not blank.
        return TableCell::mutedText(L("—"));
    };
    return {direction,
            contact,
            text(i18n::tr(L("calls.operator")), 2,
                 [](ReadCall& c) { return c.call.userName.isEmpty() ? L("—") : c.call.userName; }),
            text(i18n::tr(L("calls.start")), 2,
                 [](ReadCall& c) {
                     // The formatted time is kept with the parsed call, so a redraw of the cell
                     // does not format it again. It stays in the language of that moment until
                     // m_readCalls is cleared.
                     if (!c.start)
                         c.start = c.call.createdAt ? i18n::fmtShortDateTime(*c.call.createdAt) : L("—");
                     return *c.start;
                 }),
            text(i18n::tr(L("calls.wait")), 1, [](ReadCall& c) { return calls::waitText(c.call.waitSeconds); }),
            text(i18n::tr(L("calls.duration")), 1, [](ReadCall& c) { return calls::durationText(c.call); }),
            ai};
}

QWidget* CallsScreen::callTile(const QJsonObject& row, QWidget* parent)
{
    const CallItem call = callOf(row);
    // Positions count from 0, so the second, fourth and further even rows are striped: index 3
    // gives 3 % 2 == 1. An id that is not in the index counts as position 0 and gets no stripe.
    auto* tile = new CallTile(call, m_rowIndex.value(call.id, 0) % 2 == 1, parent);
    // The lambda holds its own copy of the call and does not depend on m_readCalls, which is
    // cleared when the rows change.
    connect(tile, &CallTile::activated, this, [this, call] { spawn(showDetail(call)); });
    return tile;
}

// Loads the call's detail, then shows the sheet and waits for it. `call` comes by value because
// the callers start this coroutine and return while it still waits; a reference could outlast its
// object.
QCoro::Task<> CallsScreen::showDetail(CallItem call)
{
    // The call's id is part of the key, so a second tap on the same call during its flow ends at
    // the check below, while another call has a key of its own. The ticket stays in the coroutine
    // until the sheet has ended.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"detail", call.id));
    if (!flow)
        co_return;
    QPointer<CallsScreen> self(this);
    QJsonObject detail;
    try {
        // loadDetail() is static, so the wait does not rest on the page's state object being
        // alive.
        QCoro::Task<QJsonObject> loading = CallsState::loadDetail(call.id);
        detail = co_await std::move(loading);
    } catch (const ApiException& e) {
        // If the page went away during the wait there is no place for the message, and the failure
        // ends quietly.
        if (self)
            showSnackBar(this, e.error());
        co_return;
    }
    if (!self)
        co_return;
    // The callback is handed to the sheet and may be called after the page is gone. It therefore
    // guards the state itself and does not capture `this`.
    QPointer<CallsState> state(m_state);
    std::function<void()> onChanged = [state] {
        if (state)
            state->refreshAll();
    };
    // `call` and `detail` are moved from here on and must not be read after this line.
    QCoro::Task<> sheet = showCallDetail(this, std::move(call), std::move(detail), std::move(onChanged));
    co_await std::move(sheet);
}

QCoro::Task<> CallsScreen::exportCsv()
{
    // The same key as in the constructor's bindToFlow(), so the button and this flow go together.
    // Without a ticket, because an export already runs, the request is dropped.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"export"));
    if (!flow)
        co_return;
    QPointer<CallsScreen> self(this);
    QCoro::Task<SavedServerFile> saving = m_state->exportCsv();
    const SavedServerFile saved = co_await std::move(saving);
    if (!self)
        co_return;
    // A failure is reported first and a written file second. A result with neither, where nothing
    // was saved and nothing failed, shows no message.
    if (saved.failure)
        showSnackBar(this, *saved.failure);
    else if (saved.path)
        showSnackBar(this, i18n::tr(L("act.done")));
}

// Opens the accounts page over this one and goes on when that page is done. The ticket is held all
// that time, so a second press does not stack another accounts page.
QCoro::Task<> CallsScreen::managePbxAccounts()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"manage"));
    if (!flow)
        co_return;
    QPointer<CallsScreen> self(this);
    // The builder captures nothing, so it does not depend on this screen.
    QCoro::Task<> shown = pushOwnHeaderPage(this, [](PushedPage&) -> QWidget* { return new PbxAccountsScreen; });
    co_await std::move(shown);
    // The accounts may have changed there: the account filter follows.
    if (self)
        spawn(m_state->loadPbxAccounts());
}

}  // namespace orvo
