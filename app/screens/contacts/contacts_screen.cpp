/*
 * Builds one contact list page and keeps it in step with its ContactsState, which holds the rows,
 * search, filters, selection and total. User input goes to the state or its list, and their
 * signals come back to the render functions, which redraw the header, body, statistics or rows.
 * The constructor creates the widgets first, then connects the signals, then calls relabel() for
 * the first texts and columns. Showing the screen opens the state. Row data is parsed once into
 * hashes keyed by contact id, which the table's cell functions read, so the hashes must be filled
 * before the table gets its rows.
 */
#include "screens/contacts/contacts_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/contacts/contacts_cells.h"
#include "screens/contacts/contacts_filter_panel.h"
#include "screens/contacts/contacts_page_bar.h"
#include "screens/contacts/contacts_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/custom_fields/custom_field_cells.h"
#include "widgets/list/card_corner_mask.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/loading_bar.h"
#include "widgets/list/row_check_box.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/pill.h"
#include "widgets/views/stat_cards_row.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// QStringLiteral takes only a literal, so keys held in a const char* go through
// QString::fromLatin1 instead. The macro is defined after the includes so that its one-letter name
// cannot change anything inside the headers.
#define L QStringLiteral

constexpr int kWordReach = 10;  // how far back a cut text looks for a blank to end on
constexpr int kNameAvatarRadius = 14;
constexpr int kCardAvatarRadius = 16;
constexpr QRgb kFiltersTint = 0x3B82F6;
constexpr int kChipsBesideSearch = 640;
// Below this width the tool bar's labels would wrap it onto three lines and crowd the list out.
constexpr int kCompactToolbar = 560;
constexpr int kFilterPanelMinCap = 160;  // the panel's least height in a very short window
constexpr int kSideMargin = 24;
constexpr int kNarrowSideMargin = 16;
// The list's least height: three contact cards (up to 84 high each with a wrapped line) and its frame.
constexpr int kListLeastHeight = 3 * 84 + 4;

QString fieldText(const QJsonObject& row, const char* key) { return asString(row.value(QLatin1String(key))); }

// The label is translated here, once, and stored as plain text. A column therefore keeps the
// language it was made in, and a language change needs new columns.
TableColumnDef column(const QString& labelKey, std::function<TableCell(const QJsonObject&)> cell, int width = 170)
{
    TableColumnDef def;
    def.label = i18n::tr(labelKey);
    def.cell = std::move(cell);
    def.width = width;
    return def;
}

// The cell function keeps the key as a bare pointer and reads it long after this call returns, so
// pass a string literal or something else that outlives the table.
TableColumnDef clampColumn(const QString& labelKey, const char* key, int maxChars, int width = 170)
{
    return column(labelKey, [key, maxChars](const QJsonObject& row) {
        return TableCell::clamped(fieldText(row, key), maxChars, kWordReach);
    }, width);
}

// A missing status name and an empty one are treated alike: both give a dash instead of an empty
// pill.
TableCell statusCell(const Contact& c)
{
    if (!c.statusName || c.statusName->isEmpty())
        return TableCell(L("—"));
    TableCell cell = TableCell::pillOf(*c.statusName, contacts::statusColour(c.statusColor));
    cell.pillDot = false;
    return cell;
}

// The sums are looked up in the state by contact id, not read from the row. That is why new
// finance data needs only a repaint of the views and no new rows. A look without a colour of its
// own is shown muted.
TableCell moneyCell(const ContactsState* state, const QJsonObject& row, contacts::MoneyKind kind)
{
    const contacts::MoneyLook look = contacts::moneyLook(state->financeOf(asInt(row.value(L("id")))), kind);
    TableCell cell(look.text);
    cell.colour = look.colour;
    cell.muted = !look.colour;
    cell.bold = look.semiBold;
    return cell;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_contactType and
// m_initialSearch already hold the moved-in values when m_state is built from them. Keep them
// declared before m_state; the parameters themselves have been moved from by then.
ContactsScreen::ContactsScreen(std::optional<QString> contactType, std::optional<QString> titleKey,
                               std::optional<QString> initialSearch, QWidget* parent)
    : QWidget(parent),
      m_contactType(std::move(contactType)),
      m_titleKey(std::move(titleKey)),
      m_initialSearch(std::move(initialSearch)),
      m_state(new ContactsState(m_contactType, m_initialSearch, this)),
      m_avatars(new NetworkImageCache(this))
{
    setObjectName(L("contactsScreen"));
    // No widget has been built yet, so anything prompts() hands over may reach the screen's widget
    // members only later, when it is called.
    m_actions = new ContactActions(m_state, prompts(), m_state);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QWidget(this);
    content->setObjectName(L("contactsContent"));
    auto* column = new QVBoxLayout(content);
    m_pageColumn = column;
    column->setContentsMargins(kSideMargin, 20, kSideMargin, 16);
    column->setSpacing(12);
    buildHeader(column);
    buildSearchRow(column);
    // An empty layout that keeps the place between the search row and the list.
    // ensureFilterPanel() fills it later without having to know a position in the column.
    m_filterSlot = new QVBoxLayout;
    m_filterSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_filterSlot);
    buildListCard(column);
    // The head, the filters and the pager stay with the rows; in a low or narrow window the page
    // scrolls as a whole and the rows keep room for three cards. The selection's actions stay
    // in sight under it.
    QScrollArea* scroll = ui::plainScrollArea(content, this);
    scroll->setObjectName(L("contactsScroll"));
    outer->addWidget(scroll, 1);
    m_foot = new QVBoxLayout;
    m_foot->setContentsMargins(kSideMargin, 0, kSideMargin, 16);
    buildSelectionBar(m_foot);
    outer->addLayout(m_foot);
    // The name column paints photos straight from this cache, so a photo that arrives late shows
    // only after a repaint. The rows themselves have not changed, and updating the viewports is
    // enough.
    connect(m_avatars, &NetworkImageCache::changed, this, [this] {
        for (QAbstractItemView* view : m_table->findChildren<QAbstractItemView*>())
            view->viewport()->update();
    });

    EntityListState* list = m_state->list();
    // This handler covers what depends on the load state and the total. The table's rows are not
    // touched here; they are replaced only by renderRows(), on rowsChanged.
    connect(list, &EntityListState::changed, this, [this] {
        renderHeader();
        renderBody();
        m_pageBar->render();
        renderStats();
    });
    connect(list, &EntityListState::rowsChanged, this, &ContactsScreen::renderRows);
    connect(list, &EntityListState::selectionChanged, this, [this] {
        m_table->setSelectedIds(m_state->list()->selectedIds());
        renderActions();
    });
    connect(&AppState::instance(), &AppState::changed, this, &ContactsScreen::renderActions);
    // Taps on table rows and on cards both end in the screen's own signal, so opening a contact
    // has this single path, and outside listeners can still connect to the same signal.
    connect(this, &ContactsScreen::contactTapped, this, [this](const QJsonObject& row) {
        Contact contact = Contact::fromJson(row);
        spawn(m_actions->openContact(std::move(contact)));
    });
    connect(list, &EntityListState::optionsChanged, this, [this] { m_pageBar->render(); });
    connect(m_state, &ContactsState::filtersChanged, this, &ContactsScreen::renderHeader);
    // The order matters: the panel must exist before it can be shown, and it must be shown before
    // fitFilterPanel(), which returns early for a hidden one. The button's check mark is set from
    // the state at the end; setChecked() does not emit clicked, so this cannot toggle the filters
    // again.
    connect(m_state, &ContactsState::showFiltersChanged, this, [this] {
        if (m_state->showFilters())
            ensureFilterPanel();
        if (m_filterScroll)
            m_filterScroll->setVisible(m_state->showFilters());
        fitFilterPanel();
        m_filtersButton->setChecked(m_state->showFilters());
    });
    connect(m_state, &ContactsState::choicesChanged, this, &ContactsScreen::rebuildColumns);
    connect(m_state, &ContactsState::financeChanged, this, [this] {
        for (QAbstractItemView* view : m_table->findChildren<QAbstractItemView*>())
            view->viewport()->update();
    });

    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // With this context F5 works only while the focus is on the screen or a widget inside it, so
    // it does not collide with the same key on another page of the window.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, list, &EntityListState::reload);

    // Gives the widgets their first texts and the table its first columns. It uses the search
    // field, the table and the page bar without null checks, so it has to come after all the build
    // functions.
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ContactsScreen::relabel);
}

ContactsScreen::~ContactsScreen() = default;

void ContactsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrow, the type chips go under the search box so that it keeps room to type in.
    m_searchRow->setDirection(width() < kChipsBesideSearch ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // True only when the width crosses the limit, so the buttons and margins are not redone on
    // each resize step. For example, going from 600 to 559 switches to compact, 559 to 500 does
    // nothing, and 560 switches back.
    if ((width() < kCompactToolbar) != m_compactToolbar) {
        m_compactToolbar = !m_compactToolbar;
        nameToolbarButtons();
        // Narrow, the sides keep less room: the cards keep their width beside the page's own
        // scroll bar.
        const int side = m_compactToolbar ? kNarrowSideMargin : kSideMargin;
        // Both layouts get the same sides so that the selection bar stays in line with the page
        // above it. Their top margins differ (20 and 0), so top and bottom are carried over from
        // what was set before.
        for (QVBoxLayout* layout : {m_pageColumn, m_foot}) {
            const QMargins was = layout->contentsMargins();
            layout->setContentsMargins(side, was.top(), side, was.bottom());
        }
    }
    // Needed on each resize, not only at the limits above: the panel's cap depends on the screen's
    // height, and its wanted height may depend on its width.
    fitFilterPanel();
}

// Safe to call again: once the panel exists, nothing happens. The scroll area starts hidden, and
// the showFiltersChanged handler decides whether it is seen.
void ContactsScreen::ensureFilterPanel()
{
    if (m_filterPanel)
        return;
    m_filterPanel = new ContactsFilterPanel(m_state, this);
    // In a short window the panel scrolls within part of the height, so the list keeps room.
    m_filterScroll = ui::plainScrollArea(m_filterPanel, this);
    m_filterScroll->setObjectName(L("contactsFilterScroll"));
    m_filterScroll->setVisible(false);
    m_filterPanel->installEventFilter(this);
    m_filterSlot->addWidget(m_filterScroll);
}

// Gives the panel its wanted height, but at most half of the screen's height, and that cap never
// falls below kFilterPanelMinCap. In a screen 600 high a panel wanting 420 gets 300 and scrolls,
// while one wanting 200 gets 200. At a height of 250 half would be 125, so the cap is 160.
void ContactsScreen::fitFilterPanel()
{
    // isVisibleTo() asks whether the panel would be seen if this screen were, so the height is
    // also set while the screen itself is still hidden. A plain isVisible() would skip that case.
    if (!m_filterScroll || !m_filterScroll->isVisibleTo(this))
        return;
    const int panelWidth = m_filterScroll->viewport()->width();
    // Where the panel's height depends on its width, it is measured at the viewport's real width.
    // Until there is a usable width, the size hint stands in.
    const int wanted = m_filterPanel->hasHeightForWidth() && panelWidth > 0 ? m_filterPanel->heightForWidth(panelWidth)
                                                                           : m_filterPanel->sizeHint().height();
    m_filterScroll->setFixedHeight(std::min(wanted, std::max(kFilterPanelMinCap, height() / 2)));
}

// An event filter runs before the panel handles the event itself, so measuring at once would still
// see the old layout. The queued call measures after the panel has dealt with the request. The
// event is passed on, since swallowing it would keep the panel from laying itself out.
bool ContactsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's rows change with the filters shown (campaign choices, custom fields).
    if (watched == m_filterPanel && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &ContactsScreen::fitFilterPanel, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Runs on each showing, not just the first, so open() has to cope with being called repeatedly.
void ContactsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state->open();
}

// ----- building ----------------------------------------------------------------------------------

void ContactsScreen::buildHeader(QVBoxLayout* column)
{
    auto* titleRow = new QHBoxLayout;
    // The program's own title (with the count): a second line in a window too narrow for it.
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(L("pageTitle"));
    m_title->setProperty("textStyle", L("appBarTitle"));
    m_title->setTitleWrap();
    titleRow->addWidget(m_title, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(L("refreshButton"));
    m_refresh->setIcon(icons::icon(L("refresh"), Token::muted));
    m_refresh->setIconSize(QSize(22, 22));
    connect(m_refresh, &QToolButton::clicked, m_state->list(), &EntityListState::reload);
    titleRow->addWidget(m_refresh);
    column->addLayout(titleRow);

    // The tool bar keeps to the right edge and wraps in a narrow window.
    auto* toolbarBox = new QWidget(this);
    auto* toolbar = new FlowLayout(toolbarBox, 8, 8);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setAlignment(Qt::AlignRight);
    m_filtersButton = new QPushButton(this);
    m_filtersButton->setObjectName(L("filtersButton"));
    m_filtersButton->setProperty("variant", L("outlined"));
    m_filtersButton->setProperty("tint", L("blue"));
    m_filtersButton->setCheckable(true);
    m_filtersButton->setIcon(icons::icon(L("filter_list"), QColor(kFiltersTint)));
    // The click only asks the state to toggle. Whether the panel shows, and whether this button
    // stays checked, follows from the state's showFiltersChanged.
    connect(m_filtersButton, &QPushButton::clicked, m_state, &ContactsState::toggleFilters);
    m_filterBadge = Badge::attachTo(m_filtersButton, 0);
    m_filterBadge->setObjectName(L("filterBadge"));
    m_filterBadge->setColour(QColor(kFiltersTint));
    toolbar->addWidget(m_filtersButton);
    buildActionButtons(toolbar);
    column->addWidget(toolbarBox);

    // Holds the statistic cards that renderStats() makes. It stays empty when the list is neither
    // a lead nor a customer list.
    m_statsSlot = new QVBoxLayout;
    m_statsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_statsSlot);
}

void ContactsScreen::buildSearchRow(QVBoxLayout* column)
{
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    m_searchRow = row;
    row->setSpacing(14);
    m_search = new QLineEdit(this);
    m_search->setObjectName(L("searchField"));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    // Set before textChanged is connected, so that filling in the initial search text does not
    // itself start a search.
    m_search->setText(m_state->list()->searchText());
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The clear button loads at once; typing waits for the pause.
        if (text.isEmpty() && !m_state->list()->searchText().isEmpty()) {
            // Deleting the last character by hand takes this path as well as the clear button. If
            // the list has no search text yet, an emptied box goes the ordinary way below.
            m_state->list()->setSearchTextNow(text);
            return;
        }
        m_state->list()->setSearchText(text);
    });
    row->addWidget(m_search, 2);
    // A screen made for a fixed type has no chips: m_chips stays null and m_chipButtons empty, so
    // the loops over the buttons in relabel() and renderHeader() do nothing there.
    if (!m_contactType) {
        m_chips = new ChipStrip(this);
        m_chips->setObjectName(L("typeChips"));
        // The order all, lead, customer is shared with chipKeys in relabel() and the values in
        // renderHeader(), which match the buttons by index. A new chip has to be added at the same
        // place in all three.
        const QList<std::optional<QString>> values{std::nullopt, L("lead"), L("customer")};
        for (const std::optional<QString>& value : values) {
            auto* chip = new QPushButton(this);
            chip->setObjectName(L("typeChip_") + value.value_or(L("all")));
            chip->setProperty("chip", true);
            chip->setCheckable(true);
            connect(chip, &QPushButton::clicked, this, [this, value] {
                m_state->chooseType(value);
                // A checkable button flips its own check mark when clicked, so clicking the chip
                // already chosen would leave it unchecked. Rendering the header here restores the
                // marks from the state, whether or not the state reports a change.
                renderHeader();
            });
            m_chipButtons.append(chip);
        }
        m_chips->setChips(m_chipButtons);
        row->addWidget(m_chips, 3);
    }
    column->addLayout(row);
}

void ContactsScreen::buildListCard(QVBoxLayout* column)
{
    auto* card = new QFrame(this);
    card->setObjectName(L("listCard"));
    card->setProperty("surface", L("card"));
    auto* cardColumn = new QVBoxLayout(card);
    // One pixel on each side keeps the pages from covering the card's frame.
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    m_body = new QStackedWidget(card);
    cardColumn->addWidget(m_body, 1);

    m_content = new QWidget(m_body);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_loadingBar = new LoadingBar(m_content, 2);
    content->addWidget(m_loadingBar);

    ResponsiveTableOptions options;
    options.mobileCardBuilder = [this](const QJsonObject& row, QWidget* parent) { return contactCard(row, parent); };
    options.onRowTap = [this](const QJsonObject& row) { Q_EMIT contactTapped(row); };
    // The same id keys the selection, the parsed-row hashes and the finance lookup, so all of them
    // must read it from this field.
    options.rowId = [](const QJsonObject& row) { return asInt(row.value(L("id"))); };
    options.onSelect = [this](qint64 id, bool selected) { m_state->list()->setRowSelected(id, selected); };
    options.onToggleAll = [this] { m_state->list()->togglePageSelection(); };
    options.breakpoint = 760;
    // These two settings rely on the column order in rebuildColumns(): the name comes first and
    // the actions column last.
    options.frozenLeading = 1;
    options.frozenTrailing = true;
    options.defaultColWidth = 170;
    m_table = new ResponsiveTable(std::move(options), m_content);
    m_table->setObjectName(L("contactsTable"));
    m_table->setSelectedIds(m_state->list()->selectedIds());
    content->addWidget(m_table, 1);
    m_body->addWidget(m_content);

    m_errorView = new LoadStateView(m_body);
    m_errorView->setObjectName(L("errorView"));
    // Retry goes to the first page, whereas the refresh button and F5 call reload.
    connect(m_errorView, &LoadStateView::retryClicked, m_state->list(), &EntityListState::firstPage);
    m_body->addWidget(m_errorView);

    m_emptyView = new QWidget(m_body);
    m_emptyView->setObjectName(L("emptyView"));
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->setContentsMargins(24, 120, 24, 24);
    m_emptyText = ui::plainLabel(QString(), m_emptyView);
    m_emptyText->setObjectName(L("emptyText"));
    m_emptyText->setProperty("tone", L("muted"));
    m_emptyText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_emptyView);
    // An error or empty page in a narrow window does not need the width of the hidden table.
    ui::sizeStackToCurrentPage(qobject_cast<QStackedLayout*>(m_body->layout()));

    new CardCornerMask(card);
    card->setMinimumHeight(kListLeastHeight);
    column->addWidget(card, 1);

    m_pageBar = new ContactsPageBar(m_state, this);
    column->addWidget(m_pageBar);
}

void ContactsScreen::relabel()
{
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_search->setPlaceholderText(i18n::tr(L("contacts.searchHint")));
    m_emptyText->setText(i18n::tr(L("contacts.notFound")));
    // Matched to the chip buttons by index. The array has three entries, so it must not be shorter
    // than the list of chips built in buildSearchRow().
    const char* chipKeys[] = {"common.all", "contacts.leads", "contacts.customers"};
    for (int i = 0; i < m_chipButtons.size(); ++i)
        m_chipButtons.at(i)->setText(i18n::tr(QString::fromLatin1(chipKeys[i])));
    relabelActions();
    // The language is part of what the columns were made for, so after a change of language this
    // really rebuilds them and is not skipped.
    rebuildColumns();
    renderHeader();
    renderStats();
    m_pageBar->render();
}

// ----- rendering ---------------------------------------------------------------------------------

void ContactsScreen::renderHeader()
{
    const qint64 total = m_state->list()->total();
    QString title = i18n::tr(m_titleKey.value_or(L("nav.contacts.all")));
    // The count is added only from one upwards: a total of 42 ends the title with " (42)", while
    // an empty or not yet loaded list shows the bare title.
    if (total >= 1)
        title += L(" (") + QString::number(total) + L(")");
    m_title->setFullText(title);
    m_filterBadge->setCount(m_state->activeFilterCount());
    const std::optional<QString> type = m_state->type();
    const QList<std::optional<QString>> values{std::nullopt, L("lead"), L("customer")};
    // The first value is an empty optional, and two empty optionals compare equal, so the "all"
    // chip is checked when the state has no type.
    for (int i = 0; i < m_chipButtons.size(); ++i)
        m_chipButtons.at(i)->setChecked(values.at(i) == type);
}

void ContactsScreen::renderStats()
{
    if (!m_state->isLeadList() && !m_state->isCustomerList())
        return;
    const qint64 total = m_state->list()->total();
    // Until there is a total of at least one, the card shows dashes instead of a zero.
    const QString count = total >= 1 ? QString::number(total) : L("--");
    const QString none = L("--");
    QList<StatCard> cards;
    if (m_state->isLeadList()) {
        cards = {{i18n::tr(L("leads.total")), count, L("groups"), T::accent()},
                 {i18n::tr(L("leads.newThisMonth")), none, L("event_available"), QColor(contacts::kViolet)},
                 {i18n::tr(L("leads.converted")), none, L("how_to_reg"), QColor(contacts::kGreen)},
                 {i18n::tr(L("leads.conversionRate")), none, L("trending_up"), QColor(contacts::kAmber)}};
    } else {
        cards = {{i18n::tr(L("customers.total")), count, L("groups"), T::accent()},
                 {i18n::tr(L("leads.newThisMonth")), none, L("event_available"), QColor(contacts::kViolet)},
                 {i18n::tr(L("customers.active")), count, L("verified_user"), QColor(contacts::kGreen)}};
    }
    // The list's changed signal can come often while the numbers stay the same, so the cards are
    // replaced only when their number, a label or a value differs. Comparing the labels also
    // catches a change of language.
    if (m_stats && m_stats->cards().size() == cards.size()) {
        bool same = true;
        for (int i = 0; i < cards.size() && same; ++i)
            same = m_stats->cards().at(i).label == cards.at(i).label && m_stats->cards().at(i).value == cards.at(i).value;
        if (same)
            return;
    }
    // On the first run the pointer is null and the delete does nothing. Later, deleting the old
    // row of cards also takes it out of the slot's layout.
    delete m_stats;
    m_stats = new StatCardsRow(cards, this);
    m_stats->setObjectName(L("statCards"));
    m_statsSlot->addWidget(m_stats);
}

// Rows take precedence: while there are any, the table stays up even if a later load fails.
// Without rows, an error comes first, then the empty page once loading has ended; during a load
// the table page stays so that its loading bar can be seen.
void ContactsScreen::renderBody()
{
    EntityListState* list = m_state->list();
    m_loadingBar->setActive(list->loading());
    if (list->rows().isEmpty() && list->error()) {
        m_errorView->showError(*list->error());
        m_body->setCurrentWidget(m_errorView);
    } else if (list->rows().isEmpty() && !list->loading()) {
        // Before the first load has started an empty list means nothing yet, so the table page is
        // shown rather than the "not found" text.
        m_body->setCurrentWidget(list->started() ? m_emptyView : m_content);
    } else {
        m_body->setCurrentWidget(m_content);
    }
    m_pageBar->setVisible(list->total() > 0);
}

void ContactsScreen::renderRows()
{
    // Every cell reads its row as a contact: each row is read once per load, not once per cell.
    m_rowContacts.clear();
    m_rowCustomFields.clear();
    for (const QJsonObject& row : m_state->list()->rows()) {
        const Contact contact = Contact::fromJson(row);
        m_rowCustomFields.insert(contact.id, readCustomFields(row.value(L("custom_fields"))));
        m_rowContacts.insert(contact.id, contact);
    }
    m_table->setRows(m_state->list()->rows());
    m_table->setSelectedIds(m_state->list()->selectedIds());
    // Whether there are rows decides which page of the stack is shown, so the choice is made again
    // after they change.
    renderBody();
}

void ContactsScreen::rebuildColumns()
{
    // The filter panel's choices arrive by the same signal and change no column: rebuilding
    // anyway would lay out and paint the rows again.
    std::pair<QString, QList<CustomFieldDef>> madeFor{i18n::L10n::instance().lang(), m_state->cfListDefs()};
    if (m_columnsMadeFor == madeFor)
        return;
    m_columnsMadeFor = std::move(madeFor);
    // Looks the row up by id and parses it on the spot if it is not in the hash, so a cell can
    // still be drawn for a row outside the current page's set. The contact is returned by value,
    // so callers hold no reference into a hash that renderRows() clears.
    const auto contactOf = [this](const QJsonObject& row) {
        const auto it = m_rowContacts.constFind(asInt(row.value(L("id"))));
        return it != m_rowContacts.constEnd() ? *it : Contact::fromJson(row);
    };
    QList<TableColumnDef> columns;

    TableColumnDef name = column(L("common.name"), [contactOf](const QJsonObject& row) {
        return TableCell::clamped(contactOf(row).fullName(), 26, kWordReach);
    }, 210);
    // Draws the photo or initials, the name and its ellipsis by hand. The limits of 26 characters
    // and kWordReach repeat those of the cell text above; change both together, or the drawn name
    // and the cell's text will be cut at different places.
    name.paint = [this, contactOf](QPainter& p, const QRect& rect, const QJsonObject& row) {
        const Contact c = contactOf(row);
        const int d = 2 * kNameAvatarRadius;
        // Centres the circle vertically: with a radius of 14 the diameter is 28, so in a row 48
        // high it starts 10 below the top.
        const QRect circle(rect.left() + kCellPadding, rect.top() + (rect.height() - d) / 2, d, d);
        InitialsAvatar::paint(p, QRectF(circle), contacts::avatarLook(c, 11), m_avatars->image(asString(c.raw.value(L("avatar_url")))));
        const ClampedText shown = clampText(c.fullName(), 26, kWordReach);
        // QRect::right() is the last pixel inside the rectangle, so starting 9 after it leaves 8
        // free pixels between circle and name. The same 9 and the cell padding are taken off the
        // width.
        const QRect textBox(circle.right() + 9, rect.top(), rect.right() - circle.right() - 9 - kCellPadding, rect.height());
        QFont font = p.font();
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(T::text());
        const QFontMetrics fm(font);
        // The ellipsis is drawn separately, in the accent colour, so its width is set aside before
        // the name is fitted. In a box 120 wide with an ellipsis of 10, the name gets 110. The
        // lower bound of 0 covers a column too narrow for even the ellipsis.
        const int ellipsis = shown.cut ? fm.horizontalAdvance(kClampEllipsis) : 0;
        const QString text = ui::elideRight(fm, shown.shown, std::max(0, textBox.width() - ellipsis));
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text);
        if (shown.cut) {
            p.setPen(T::accent());
            p.drawText(textBox.adjusted(fm.horizontalAdvance(text), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, kClampEllipsis);
        }
    };
    columns.append(name);
    columns.append(column(L("contacts.mobile"), [contactOf](const QJsonObject& row) {
        return TableCell(contacts::mobileText(contactOf(row)));
    }));
    for (const CustomFieldDef& def : m_state->cfListDefs()) {
        TableColumnDef cf;
        // This label comes from the field's definition as it is, without a translation key.
        cf.label = def.fieldLabel;
        cf.width = 170;
        // The definition is captured by value because the cell function outlives both the loop
        // variable and the list it refers to.
        cf.cell = [this, def](const QJsonObject& row) {
            const auto it = m_rowCustomFields.constFind(asInt(row.value(L("id"))));
            const QJsonObject values =
                it != m_rowCustomFields.constEnd() ? *it : readCustomFields(row.value(L("custom_fields")));
            return TableCell::clamped(cfListCellValue(def, values.value(def.fieldName)), 30, kWordReach);
        };
        columns.append(cf);
    }
    columns.append(clampColumn(L("contacts.email"), "email", 26));
    columns.append(clampColumn(L("contacts.company"), "contact_company_name", 34));
    if (m_state->isCustomerList()) {
        const ContactsState* state = m_state;
        // This helper may capture by reference because it is used only within this function. The
        // cell function inside it lives on in the table, so it copies the state pointer and the
        // kind instead.
        const auto money = [&](const char* key, contacts::MoneyKind kind) {
            TableColumnDef def = column(QString::fromLatin1(key), [state, kind](const QJsonObject& row) {
                return moneyCell(state, row, kind);
            });
            def.numeric = true;
            columns.append(def);
        };
        money("customers.debit", contacts::MoneyKind::debit);
        money("customers.credit", contacts::MoneyKind::credit);
        money("customers.balance", contacts::MoneyKind::balance);
        columns.append(column(L("customers.lastPurchase"), [contactOf](const QJsonObject& row) {
            return TableCell::mutedText(contacts::lastPurchaseText(contactOf(row)));
        }));
    } else if (m_state->isLeadList()) {
        columns.append(clampColumn(L("contacts.leadSource"), "source_name", 24));
        columns.append(column(L("contacts.status"), [contactOf](const QJsonObject& row) { return statusCell(contactOf(row)); }));
        columns.append(column(L("leads.score"), [contactOf](const QJsonObject& row) {
            // A lead without a score is shown as 0, coloured the same way as a real score of 0.
            const qint64 score = contactOf(row).leadScore.value_or(0);
            TableCell cell = TableCell::pillOf(QString::number(score), contacts::scoreColour(score));
            cell.pillDot = false;
            return cell;
        }));
    } else {
        columns.append(column(L("contacts.type"), [contactOf](const QJsonObject& row) {
            return TableCell::pillOf(contacts::typeBadge(contactOf(row)));
        }));
        columns.append(column(L("contacts.status"), [contactOf](const QJsonObject& row) { return statusCell(contactOf(row)); }));
        columns.append(column(L("contacts.assignedTo"), [contactOf](const QJsonObject& row) {
            return TableCell::clamped(contactOf(row).assigneeName, 22, kWordReach);
        }));
    }
    columns.append(actionsColumn());
    m_table->setColumns(columns);
}

QWidget* ContactsScreen::contactCard(const QJsonObject& row, QWidget* parent)
{
    const Contact c = Contact::fromJson(row);
    auto* card = new ClickableRow(parent);
    card->setObjectName(L("contactCard"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(8, 8, 16, 8);
    line->setSpacing(10);
    auto* check = new RowCheckBox(QString(), card);
    check->setObjectName(L("cardCheck"));
    check->setChecked(m_state->list()->isSelected(c.id));
    const qint64 id = c.id;
    // Connected to clicked and not toggled, so only the user's own click changes the selection;
    // setting the check mark from code does not write back to the list. The id is copied because
    // the contact is local to this function.
    connect(check, &QCheckBox::clicked, this, [this, id](bool on) { m_state->list()->setRowSelected(id, on); });
    line->addWidget(check);
    auto* avatar = new InitialsAvatar(c.fullName(), card);
    avatar->setLook(contacts::avatarLook(c, 12), kCardAvatarRadius);
    m_avatars->showOn(avatar, asString(c.raw.value(L("avatar_url"))));
    line->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(c.fullName(), card);
    title->setObjectName(L("cardTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(contacts::cardSubtitle(c), card);
    subtitle->setObjectName(L("cardSubtitle"));
    subtitle->setProperty("tone", L("muted"));
    // The number and the lead's score take a second line beside a wide status rather than be cut.
    subtitle->setMaxLines(2);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    if (c.statusName && !c.statusName->isEmpty()) {
        // A status name the account configured is outside text: short of room it may be cut.
        auto* status = new Pill(*c.statusName, contacts::statusColour(c.statusColor), false, card);
        status->setElides(true);
        line->addWidget(status);
    }
    // The row is captured by value, since the reference passed in may no longer be valid when the
    // card is tapped.
    connect(card, &ClickableRow::activated, this, [this, row] { Q_EMIT contactTapped(row); });
    return card;
}

}  // namespace orvo
