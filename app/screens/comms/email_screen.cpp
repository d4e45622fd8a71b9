/*
 * Builds the inbox page once and then redraws parts of it from an EmailState, which holds the
 * data. A typed search, a chosen mailbox or a clicked thread goes to the state, and its signals
 * come back to render(), renderStats(), renderFilter(), renderRows() and renderDetail(). The
 * window's width picks the layout: applyWidth() switches between two panes and one, and
 * openThread() accordingly selects a thread beside the list or pushes a page. Coroutines that wait
 * for another page or a sheet hold a QPointer to the screen and test it before they touch members.
 */
#include "screens/comms/email_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/compose_sheet.h"
#include "screens/comms/compose_state.h"
#include "screens/comms/email_accounts_screen.h"
#include "screens/comms/email_state.h"
#include "screens/comms/email_text.h"
#include "screens/comms/email_thread_row.h"
#include "screens/comms/thread_screen.h"
#include "screens/comms/thread_view.h"
#include "screens/comms/thread_view_state.h"
#include "screens/shell/pushed_pages.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/unread_dot.h"
#include "widgets/plain_text.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kComposeMargin = 24;
constexpr int kComposeSize = 56;
constexpr int kEmptyListTop = 120;

// The label starts without text; relabel() fills it in, at construction and again when the
// language changes.
QLabel* centredLabel(QWidget* parent, const QString& name)
{
    QLabel* label = ui::plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// The open thread asks the page for its mailboxes at each reply: they may arrive after the thread
// was opened, or change while it is open.
SendersSource sendersOf(EmailState* state)
{
    // A pushed thread page can ask after this page has gone; the QPointer then reads null and the
    // answer is an empty list.
    QPointer<EmailState> page(state);
    return [page] { return page ? page->senders() : QList<EmailAccount>{}; };
}

}  // namespace

// The order matters: m_state exists before the panes are built, because buildListPane() connects
// to it, and start() comes last, so that the first signals find every widget made and connected.
EmailScreen::EmailScreen(QWidget* parent, realtime::Clock* clock)
    : QWidget(parent), m_state(new EmailState(this, clock))
{
    setObjectName(L("emailScreen"));
    // Made first, the way back is first in the focus chain when it shows.
    m_back = new BackButton(this);
    m_back->hide();
    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    const PageFrame frame = buildPageFrame(this, L("emailSpinner"));
    frame.bar->insertWidget(0, m_back, 0, Qt::AlignVCenter);
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;

    m_manage = new QToolButton(this);
    m_manage->setObjectName(L("manageAccounts"));
    m_manage->setIcon(icons::icon(L("manage_accounts"), Token::text));
    m_manage->setIconSize(QSize(22, 22));
    m_manage->setAutoRaise(true);
    m_manage->setFocusPolicy(Qt::StrongFocus);
    // Index 1 is the place right after the way back, which took index 0 above and is hidden until
    // showWayBack().
    frame.bar->insertWidget(1, m_manage);

    m_content = buildContent();
    m_stack->addWidget(m_content);

    m_compose = new QPushButton(this);
    m_compose->setObjectName(L("composeButton"));
    m_compose->setProperty("variant", L("fab"));
    m_compose->setIcon(icons::icon(L("edit"), QColor(kOnAccentRgb)));
    m_compose->setIconSize(QSize(24, 24));
    m_compose->setFixedSize(kComposeSize, kComposeSize);
    m_compose->setAutoDefault(false);

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // F5 counts while the focus is in this page or its children, so another page in the same
    // window can have a refresh key of its own.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_state, [this] { spawn(m_state->reloadAll()); });
    onPress(m_refresh, [this] { spawn(m_state->reloadAll()); });
    onPress(m_manage, [this] { spawn(manageAccounts()); });
    onPress(m_compose, [this] { spawn(compose()); });
    connect(m_loadState, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->load()); });
    connect(m_state, &EmailState::listChanged, this, &EmailScreen::render);
    connect(m_state, &EmailState::refreshFailed, this, [this](const QString& message) { showSnackBar(this, message); });
    connect(m_state, &EmailState::statsChanged, this, &EmailScreen::renderStats);
    connect(m_state, &EmailState::accountsChanged, this, &EmailScreen::renderFilter);
    // A selection changes no thread data, but the highlighted row moves and the detail pane needs
    // another view.
    connect(m_state, &EmailState::selectionChanged, this, [this] {
        renderRows();
        renderDetail();
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        renderStats();
        renderFilter();
        // Forced, because the threads are the same as before and renderRows() would otherwise
        // return early and leave the old language in the rows.
        renderRows(true);
    });
    // The total's card takes the theme's accent.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &EmailScreen::renderStats);
    // Tab reads the page as it stands: the title bar's buttons, the search row, the list.
    QWidget::setTabOrder(m_manage, m_refresh);
    QWidget::setTabOrder(m_refresh, m_search);
    relabel();
    renderStats();
    renderFilter();
    render();
    m_state->start();
}

// The counters stand above the two panes. The cards, rows and thread view start out empty here and
// are filled by the render methods.
QWidget* EmailScreen::buildContent()
{
    auto* content = new QWidget(this);
    content->setObjectName(L("emailContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stats = new StatCardsRow({}, content);
    m_stats->setObjectName(L("emailStats"));
    auto* statsBox = new QVBoxLayout;
    statsBox->setContentsMargins(16, 12, 16, 4);
    statsBox->addWidget(m_stats);
    column->addLayout(statsBox);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    m_listPane = buildListPane();
    panes->addWidget(m_listPane);
    auto* divider = new QFrame(content);
    divider->setProperty("divider", L("vertical"));
    divider->setFixedWidth(1);
    m_divider = divider;
    panes->addWidget(m_divider);
    m_detail = new QWidget(content);
    m_detail->setObjectName(L("emailDetail"));
    m_detailStack = new QStackedLayout(m_detail);
    m_emptyDetail = buildEmptyDetail();
    m_detailStack->addWidget(m_emptyDetail);
    // The detail pane alone has a stretch. With two panes in a page 1200 wide, the list takes 400,
    // the divider 1 and the detail the remaining 799; once the detail is hidden, the list gets the
    // whole width.
    panes->addWidget(m_detail, 1);
    column->addLayout(panes, 1);
    return content;
}

// Search row on top, and under it a stack of three pages of which renderRows() shows one: the
// rows, the text for an empty list, or the failure of a load.
QWidget* EmailScreen::buildListPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(L("emailListPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 8);
    searchRow->setSpacing(6);
    m_search = new QLineEdit(pane);
    m_search->setObjectName(L("emailSearch"));
    m_search->setProperty("variant", L("search"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_filter = new QToolButton(pane);
    m_filter->setObjectName(L("accountFilter"));
    m_filter->setIconSize(QSize(20, 20));
    m_filter->setAutoRaise(true);
    m_filter->setFocusPolicy(Qt::StrongFocus);
    m_filterDot = new UnreadDot(m_filter);
    // The dot is a child of the button and in no layout, so it is placed by hand over the icon's
    // upper right.
    m_filterDot->move(20, 4);
    searchRow->addWidget(m_filter);
    column->addLayout(searchRow);
    column->addWidget(ui::horizontalDivider(pane));

    m_listStack = new QStackedLayout;
    m_rows = new CardList(pane);
    m_rows->setObjectName(L("threadList"));
    m_listStack->addWidget(m_rows);
    m_noThreads = new QWidget(pane);
    auto* empty = new QVBoxLayout(m_noThreads);
    empty->setContentsMargins(16, kEmptyListTop, 16, 16);
    m_noThreadsText = centredLabel(m_noThreads, L("noThreads"));
    m_noThreadsText->setProperty("tone", L("muted"));
    empty->addWidget(m_noThreadsText);
    empty->addStretch(1);
    m_listStack->addWidget(m_noThreads);
    // A failure view of the list's own, apart from m_loadState: the search field and the filter
    // stay in reach, so the reader can change the query that failed.
    m_listFailure = new LoadStateView(pane);
    m_listFailure->setObjectName(L("threadListError"));
    m_listStack->addWidget(m_listFailure);
    column->addLayout(m_listStack, 1);
    connect(m_listFailure, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->load()); });

    // textChanged: the clear button empties the search too.
    connect(m_search, &QLineEdit::textChanged, m_state, &EmailState::setSearchText);
    connect(m_filter, &QToolButton::clicked, this, &EmailScreen::openFilterMenu);
    // The index is checked against the state's present list, as that is the list it is looked up
    // in.
    connect(m_rows, &CardList::rowActivated, this, [this](int index) {
        if (index >= 0 && index < m_state->threads().size())
            spawn(openThread(m_state->threads().at(index).threadId));
    });
    return pane;
}

QWidget* EmailScreen::buildEmptyDetail()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("emailEmptyDetail"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    auto* icon = new QLabel(page);
    icons::bindLabel(icon, L("mail_outline"), Token::muted, 64);
    icon->setAlignment(Qt::AlignHCenter);
    column->addWidget(icon);
    m_emptyTitle = centredLabel(page, L("selectThread"));
    m_emptyTitle->setFont(ui::sizedFont(m_emptyTitle->font(), 16, QFont::DemiBold));
    column->addWidget(m_emptyTitle);
    m_emptyHint = centredLabel(page, L("selectThreadHint"));
    m_emptyHint->setProperty("tone", L("muted"));
    column->addWidget(m_emptyHint);
    column->addStretch(1);
    return page;
}

// Sets the fixed texts of the page. The buttons show icons only, so their tooltip doubles as the
// accessible name; counters, filter menu and rows translate their texts where they are made.
void EmailScreen::relabel()
{
    // Every page is titled with the name the navigation gives it.
    m_title->setFullText(i18n::tr(L("nav.comms.email")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_manage->setToolTip(i18n::tr(L("emailAcc.manage")));
    m_manage->setAccessibleName(m_manage->toolTip());
    m_compose->setToolTip(i18n::tr(L("email.compose")));
    m_compose->setAccessibleName(m_compose->toolTip());
    m_search->setPlaceholderText(i18n::tr(L("email.searchHint")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_filter->setToolTip(i18n::tr(L("email.account")));
    m_filter->setAccessibleName(m_filter->toolTip());
    m_noThreadsText->setText(i18n::tr(L("email.noThreads")));
    m_emptyTitle->setText(i18n::tr(L("email.selectThread")));
    m_emptyHint->setText(i18n::tr(L("email.selectThreadHint")));
}

ThreadView* EmailScreen::openThreadView() const
{
    return m_threadView;
}

// Exactly 920 counts as wide, 919 does not.
bool EmailScreen::isWide() const
{
    return window()->width() >= kTwoPaneWidth;
}

// A first load that is running or has failed covers the whole content with m_loadState; loading is
// tested first, so a retry replaces the error. Later failures reach renderRows() through
// listError() instead.
void EmailScreen::render()
{
    if (m_state->loading() || m_state->error()) {
        if (m_state->loading())
            m_loadState->showLoading();
        else
            m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
        // The button floats outside the stack's layout, so it is put back on top after the stack
        // changes its page.
        m_compose->raise();
        return;
    }
    m_stack->setCurrentWidget(m_content);
    m_compose->raise();
    // Needs m_content to be current already, since applyWidth() draws rows and detail only then.
    // If it did draw them, the two calls below find nothing changed and return early.
    applyWidth();
    renderRows();
    renderDetail();
}

void EmailScreen::renderStats()
{
    const QJsonObject& s = m_state->stats();
    // Until counters have arrived the object is empty, and the row is hidden rather than shown
    // with zeros.
    m_stats->setVisible(!s.isEmpty());
    if (s.isEmpty())
        return;
    auto value = [&s](const char* key) { return QString::number(asInt(s.value(QLatin1String(key)))); };
    m_stats->setCards({
        {i18n::tr(L("calls.total")), value("total"), L("mail"), T::accent()},
        {i18n::tr(L("email.unread")), value("unread"), L("mark_email_unread"), QColor(kWarningRgb)},
        {i18n::tr(L("contacts.inbound")), value("inbound"), L("arrow_downward"), QColor(kSuccessRgb)},
        {i18n::tr(L("contacts.outbound")), value("outbound"), L("arrow_upward"), QColor(kSecondaryRgb)},
    });
}

void EmailScreen::renderFilter()
{
    const bool filtered = m_state->accountFilter().has_value();
    // Without a known mailbox there is nothing to choose from, so the button hides.
    m_filter->setVisible(!m_state->accounts().isEmpty());
    m_filter->setIcon(icons::icon(L("filter_list"), filtered ? Token::accent : Token::muted));
    m_filterDot->setVisible(filtered);
}

// The menu is made anew at each click, from the mailboxes and the language of that moment, and
// deletes itself when it closes.
void EmailScreen::openFilterMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(L("accountFilterMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    auto add = [&](const QString& text, std::optional<qint64> id) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // Two empty optionals compare equal, so the entry for all mailboxes is the checked one
        // while no filter is set.
        action->setChecked(m_state->accountFilter() == id);
        action->setData(id ? QVariant(*id) : QVariant(qint64(-1)));
        group->addAction(action);
        // The id is captured by value because popup() returns at once and the locals of this
        // method are gone when an entry is chosen.
        connect(action, &QAction::triggered, this, [this, id] {
            m_state->setAccountFilter(id);
            // setAccountFilter() starts a load but emits no accountsChanged, so the button's
            // colour and dot are brought up to date here.
            renderFilter();
        });
    };
    add(i18n::tr(L("email.allAccounts")), std::nullopt);
    // QMenu takes an ampersand in an entry as the mark of a shortcut letter, so mailbox names go
    // through literalAmpersands first.
    for (const EmailAccount& account : m_state->accounts())
        add(ui::literalAmpersands(email_text::accountName(account)), account.id);
    menu->popup(m_filter->mapToGlobal(QPoint(0, m_filter->height())));
}

// Does as little as the change allows: nothing when the input equals m_shownRows, an update of the
// built rows when their number is the same or threads came in above, and otherwise a rebuild that
// tries to give the focus back. `force` skips the first test.
void EmailScreen::renderRows(bool force)
{
    if (const std::optional<QString>& failure = m_state->listError()) {
        m_listFailure->showError(*failure);
        m_listStack->setCurrentWidget(m_listFailure);
        // The rows behind it are made anew once a load succeeds.
        m_shownRows.reset();
        return;
    }
    const bool wide = isWide();
    // Takes in whatever the rows' look depends on. A selection counts only with two panes, and the
    // mailbox is named on the rows only while no filter narrows the list to one.
    ShownRows shown{m_state->threads(), wide ? m_state->selectedThreadId() : std::nullopt,
                    !m_state->accountFilter().has_value(), wide};
    if (!force && m_shownRows == shown)
        return;
    const std::optional<ShownRows> before = std::move(m_shownRows);
    // Set before any row is made or updated: the builder below reads m_shownRows when it is
    // called, so rows built later, while scrolling for instance, show the current threads too.
    m_shownRows = shown;
    m_listStack->setCurrentWidget(shown.threads.isEmpty() ? m_noThreads : static_cast<QWidget*>(m_rows));
    const qsizetype count = shown.threads.size();
    // -1 means that the card list cannot be matched with an earlier state, as after a failure that
    // reset m_shownRows; it rules out both in-place ways and leads to a rebuild.
    const qsizetype old = before && m_rows->rowCount() == before->threads.size() ? before->threads.size() : -1;
    // New threads came in above the ones shown (live mail) while the reader is further down:
    // they go above, and the row being read stays where it is.
    const bool cameAbove = old > 0 && count > old && m_rows->verticalScrollBar()->value() > 0
        && std::equal(before->threads.cbegin(), before->threads.cend(), shown.threads.cend() - old,
                      [](const EmailThread& a, const EmailThread& b) { return a.threadId == b.threadId; });
    // With 50 threads shown and 53 now, the last 50 ids are compared with the old 50; if they
    // agree in order, 3 rows go on top. With the list scrolled to its top this is skipped, and the
    // rebuild shows the new threads.
    if (cameAbove)
        m_rows->prependRows(int(count - old));
    // An equal number is enough, even if the order changed: each built row is handed the thread
    // that now belongs at its index. A thread that moves from index 5 to 0 just changes what rows
    // 0 to 5 show.
    if (cameAbove || (old >= 0 && count == old)) {
        // The rows made so far show their threads again in place: scroll and focus stay.
        for (int i = m_rows->firstBuilt(); i < m_rows->firstBuilt() + m_rows->builtCount(); ++i) {
            // Only the built rows exist as widgets; the others have nothing to update.
            if (auto* row = qobject_cast<EmailThreadRow*>(m_rows->rowView(i))) {
                const EmailThread& thread = shown.threads.at(i);
                row->setThread(thread, shown.selected == thread.threadId, shown.showAccount);
            }
        }
        return;
    }
    // Rows made anew: the keyboard goes back to the thread it was on, when that is still shown.
    std::optional<QString> focusedThread;
    // The focus may sit on a child inside a row, so the walk goes up through the parents until it
    // meets the row. The thread's id is kept, not the index, which may mean another thread after
    // the rebuild.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_rows->isAncestorOf(focused)) {
        for (QWidget* w = focused; w && w != m_rows; w = w->parentWidget()) {
            if (auto* row = qobject_cast<EmailThreadRow*>(w))
                focusedThread = row->threadId();
        }
    }
    QPointer<EmailScreen> self(this);
    CardList::Builder builder = [self](int index, QWidget* parent) -> QWidget* {
        const ShownRows& rows = *self->m_shownRows;
        const EmailThread& thread = rows.threads.at(index);
        auto* row = new EmailThreadRow(thread, rows.selected == thread.threadId, rows.showAccount, parent);
        // The id is read from the row at the click, not captured when the row is built, because
        // setThread() may have given the row another thread since.
        QObject::connect(row, &ClickableRow::activated, self, [self, row] {
            if (self)
                spawn(self->openThread(row->threadId()));
        });
        return row;
    };
    // Replaces the rows, and the focused one with them, so the focus had to be noted before this
    // call.
    m_rows->setRows(int(count), builder);
    if (!focusedThread)
        return;
    // Looks among the rows built so far; a thread that left the list or has no row yet gets no
    // focus.
    for (int i = m_rows->firstBuilt(); i < m_rows->firstBuilt() + m_rows->builtCount(); ++i) {
        if (auto* row = qobject_cast<EmailThreadRow*>(m_rows->rowView(i)); row && row->threadId() == *focusedThread)
            row->setFocus(Qt::OtherFocusReason);
    }
}

// Brings the detail pane in line with the selection: the empty page, the view already open, or a
// new one. In one pane nothing counts as selected, so narrowing the window drops the view; the
// state keeps the id, and widening opens the thread again if it is still listed.
void EmailScreen::renderDetail()
{
    const std::optional<EmailThread> selected = isWide() ? m_state->selectedThread() : std::nullopt;
    if (!selected) {
        if (m_threadView)
            m_threadView->deleteLater();
        // Cleared at once, as deleteLater() removes the view only when control is back in the
        // event loop and openThreadView() must not return it meanwhile.
        m_threadView = nullptr;
        m_detailStack->setCurrentWidget(m_emptyDetail);
        return;
    }
    // The open thread keeps its view (and its scroll) across the list's reloads.
    if (m_threadView && m_threadView->state()->thread().threadId == selected->threadId) {
        m_detailStack->setCurrentWidget(m_threadView);
        return;
    }
    if (m_threadView)
        m_threadView->deleteLater();
    m_threadView = new ThreadView(*selected, sendersOf(m_state), m_detail);
    // Once the thread has loaded, list and counters are read again. That refresh comes back to
    // this method with the same thread id and keeps the view, so it does not set off another load
    // in a circle.
    connect(m_threadView->state(), &ThreadViewState::loaded, m_state, &EmailState::refreshAll);
    // Its messages join the focus chain once they are shown (after the view's own rebuild).
    connect(m_threadView->state(), &ThreadViewState::changed, this, &EmailScreen::keepComposeLast);
    m_detailStack->addWidget(m_threadView);
    m_detailStack->setCurrentWidget(m_threadView);
    keepComposeLast();
}

void EmailScreen::keepComposeLast()
{
    // Widgets made later (the open thread) join the end of the focus chain; the floating button
    // goes after them again, as it stands last on screen.
    QWidget* last = nullptr;
    // Qt's focus chain is a ring through the whole window, so the walk starts after this page and
    // stops when it is back at it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // isAncestorOf leaves out the window's other widgets. The policy is tested as a bit:
        // StrongFocus contains TabFocus and passes, ClickFocus does not.
        if (w != m_compose && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    }
    if (last)
        QWidget::setTabOrder(last, m_compose);
}

// Runs at every show, resize and render, but acts only when the answer of isWide() differs from
// the last one. m_shownWide starts empty, so the first call always sets the layout.
void EmailScreen::applyWidth()
{
    const bool wide = isWide();
    if (m_shownWide == wide)
        return;
    m_shownWide = wide;
    if (wide) {
        m_listPane->setFixedWidth(kListPaneWidth);
    } else {
        // setFixedWidth() had set both the minimum and the maximum to 400; both must be released
        // for the list to fill the page.
        m_listPane->setMinimumWidth(0);
        m_listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_divider->setVisible(wide);
    m_detail->setVisible(wide);
    // While the loading or error view is up there is nothing to draw; render() does it when the
    // content comes back.
    if (m_stack->currentWidget() == m_content) {
        renderRows();
        renderDetail();
    }
}

// With two panes the selection is enough, as selectionChanged draws the view, and the task ends at
// once. In one pane it lasts until the pushed page is closed. The id comes by value because a
// coroutine can outlive its caller's string.
QCoro::Task<> EmailScreen::openThread(QString threadId)
{
    if (isWide()) {
        m_state->selectThread(threadId);
        co_return;
    }
    std::optional<EmailThread> thread;
    for (const EmailThread& t : m_state->threads()) {
        if (t.threadId == threadId)
            thread = t;
    }
    // The thread may have left the list since the click; then nothing opens.
    if (!thread)
        co_return;
    QPointer<EmailScreen> self(this);
    const SendersSource senders = sendersOf(m_state);
    PushPageOptions options;
    options.title = i18n::tr(L("nav.email"));
    // The builder gets a copy of the thread, so a reload of the list cannot change it under the
    // pushed page.
    const EmailThread shown = *thread;
    PageBuilder builder = [shown, senders](PushedPage&) -> QWidget* { return new ThreadScreen(shown, senders); };
    QCoro::Task<std::any> page = pushPageAny(this, std::move(builder), std::move(options));
    co_await std::move(page);
    // Reading or answering in the pushed page may have changed the list and the counters. The
    // member is reached only after the test, as the screen can be destroyed during the wait.
    if (self)
        m_state->refreshAll();
}

// Without a mailbox to send from, a snack bar says so and no sheet opens. Otherwise the task waits
// for the sheet, and an empty result, where nothing was sent, leaves the list as it is.
QCoro::Task<> EmailScreen::compose()
{
    const QList<EmailAccount> senders = m_state->senders();
    if (senders.isEmpty()) {
        showSnackBar(this, i18n::tr(L("email.noAccounts")));
        co_return;
    }
    QPointer<EmailScreen> self(this);
    ComposeInput input;
    input.senders = senders;
    QCoro::Task<std::optional<QJsonObject>> shown = openComposeSheet(this, std::move(input));
    const std::optional<QJsonObject> sent = co_await std::move(shown);
    if (self && sent)
        m_state->refreshAll();
}

void EmailScreen::showWayBack() { m_back->show(); }

QCoro::Task<> EmailScreen::manageAccounts()
{
    QPointer<EmailScreen> self(this);
    PageBuilder builder = [](PushedPage&) -> QWidget* { return new EmailAccountsScreen; };
    QCoro::Task<> page = pushOwnHeaderPage(this, std::move(builder));
    co_await std::move(page);
    if (!self)
        co_return;
    // Mailboxes may have been added, changed or removed on that page, which touches the filter and
    // the senders as well as the threads.
    spawn(m_state->loadAccounts());
    spawn(m_state->load());
}

// The window is looked up at each show, because the page may have been put into another one since
// it was made.
void EmailScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The layout follows the window's width, not the page's.
    if (window() != m_watchedWindow) {
        // m_watchedWindow is a QPointer and reads null if the former window is gone, so the filter
        // is taken off a living window only.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    applyWidth();
    placeComposeButton();
}

// Catches a window that crosses 920 while the page itself keeps its size and gets no resizeEvent.
// The event is passed on, so the window still handles it.
bool EmailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWidth();
    return QWidget::eventFilter(watched, event);
}

void EmailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    // No layout holds the button, so it has to be moved whenever the page's size changes.
    placeComposeButton();
}

void EmailScreen::placeComposeButton()
{
    // Above the assistant's launcher when the page ends in the window's corner.
    const int bottom = std::max(kComposeMargin, floating_corner::bottomClearance(this));
    // In a page of 1000 by 700 with no clearance the button stands at 920, 620. A clearance of 90
    // beats the margin of 24 and lifts it to 700 - 56 - 90 = 554.
    m_compose->move(width() - m_compose->width() - kComposeMargin, height() - m_compose->height() - bottom);
    m_compose->raise();
}

}  // namespace orvo
