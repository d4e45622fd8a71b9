/*
 * Draws one list held by an EntityListState: a title row, a search field with chips, a selection
 * band, and a card that shows the rows, an error or an empty notice. Input travels from the
 * widgets' signals into the state's methods, and the picture comes back through the state's
 * signals: changed() runs render(), rowsChanged() runs renderRows() and selectionChanged() runs
 * renderSelection(). These renderers read the state afresh and block the signals of the search
 * field, chips and check boxes they write, so drawing is not taken for input. The constructor
 * builds the widgets before it connects the state, because the renderers use nearly all of them.
 * Showing the view starts the state, which then loads page 1.
 */
#include "widgets/list/entity_list_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/list/accent_band.h"
#include "widgets/list/card_corner_mask.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/loading_bar.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/row_check_box.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/title_row_layout.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/follow_rights.h"
#include "i18n/counts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent, const char* objectName)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// A middle dot with two spaces on each side. It stands before the total, both after the title and
// after the page position.
const QString kSeparator = QStringLiteral("  \u00B7  ");

QToolButton* iconButton(const char* objectName, const char* glyph, QWidget* parent, int size = 20)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(icons::icon(QString::fromLatin1(glyph), Token::muted));
    button->setIconSize(QSize(size, size));
    return button;
}

// One sortable column is enough for the table to be given a sort handler; an empty column list
// gives false.
bool anySortKey(const QList<TableColumnDef>& columns)
{
    return std::any_of(columns.begin(), columns.end(), [](const TableColumnDef& c) { return c.sortKey.has_value(); });
}

}  // namespace

// `state` must not be null: the builders connect to it and read its options without a check. Later
// methods do check m_state, since the state may be destroyed before the view.
EntityListView::EntityListView(EntityListState* state, EntityListViewOptions options, QWidget* parent)
    : QWidget(parent), m_state(state), m_options(std::move(options))
{
    Q_ASSERT(state);
    // A state that nobody owns is adopted and goes with the view. One that has a parent stays with
    // that parent and may outlive the view or go before it.
    if (!state->parent())
        state->setParent(this);
    setObjectName(QStringLiteral("entityList"));
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(14);
    buildTitleRow(m_column);
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    m_headerSlot->setSpacing(10);
    m_column->addLayout(m_headerSlot);
    buildSearchRow(m_column);
    buildSelectionBar(m_column);
    buildCard(m_column);

    // The order matters. buildRowsArea() ends in renderRows(), which calls render() and
    // renderSelection(), and those touch the title, chips, card and selection bar, so it comes
    // last.
    placeFilterBar();
    placeHeaderWidgets();
    rebuildChips();
    buildRowsArea();

    connect(state, &EntityListState::changed, this, &EntityListView::render);
    connect(state, &EntityListState::rowsChanged, this, &EntityListView::renderRows);
    connect(state, &EntityListState::selectionChanged, this, &EntityListView::renderSelection);
    // New options may add or remove filter fields and chips. The rows area is built again only
    // when row ids come or go, because the check boxes and the table's selection handlers are
    // decided while it is built; otherwise the widgets stay and are just rendered again.
    connect(state, &EntityListState::optionsChanged, this, [this] {
        placeFilterBar();
        rebuildChips();
        if (m_rowChecksOn != m_state->hasRowIds())
            buildRowsArea();
        render();
        renderSelection();
    });

    // The desktop's "pull down to reload".
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The key works while the focus is in this view or one of its children, so two lists in the
    // same window do not compete for it.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, &EntityListView::refreshClicked);
    // The desktop's "find": the keyboard goes to the page's search field.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("findShortcut"));
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        // render() hides the field of a list that is not searchable; the shortcut then does
        // nothing instead of sending the focus to a hidden widget.
        if (m_search->isVisible()) {
            m_search->setFocus(Qt::ShortcutFocusReason);
            m_search->selectAll();
        }
    });

    // A language change relabels the page in place: what was typed, the chip, the page and the
    // selection stay, and nothing is loaded again.
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &EntityListView::relabel);
    // What rows and cells offer by right is read when they are drawn.
    followRights(this, [this] { redrawRows(); });
}

EntityListView::~EntityListView() = default;

// Qt sends this at every show, not just the first. start() returns at once when it has run before,
// so hiding the page and showing it again loads nothing.
void EntityListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_state)
        m_state->start();
}

// ----- building --------------------------------------------------------------------------------

void EntityListView::buildTitleRow(QVBoxLayout* column)
{
    // The title and its count; the header actions go after it, under it when the row runs out of
    // width. The title is the program's own: on a page too narrow for it, it takes a second line,
    // and only what goes past that is cut with an ellipsis.
    m_titleRow = new TitleRowLayout(nullptr, 8);
    auto* titleBox = new QWidget(this);
    titleBox->setObjectName(QStringLiteral("titleBox"));
    auto* titleLine = new QHBoxLayout(titleBox);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    m_title = new ElidedLabel(QString(), titleBox);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    m_title->setTitleWrap();
    m_count = plainLabel(QString(), titleBox, "count");
    m_count->setProperty("tone", QStringLiteral("muted"));
    QFont countFont = m_count->font();
    countFont.setPointSizeF(logicalPxToPt(19));
    countFont.setWeight(QFont::DemiBold);
    m_count->setFont(countFont);
    titleLine->addWidget(m_title, 0);
    titleLine->addWidget(m_count);
    // The spare width goes behind the count, so the count stays right beside the title however
    // wide the row is.
    titleLine->addStretch(1);
    // Item 0 of the row. placeFilterBar() inserts at index 1 and placeHeaderWidgets() right before
    // the refresh button, which gives title, filter button, header actions, refresh. Anything new
    // put in front of the title box shifts that index.
    m_titleRow->addWidget(titleBox);
    m_refresh = iconButton("refreshButton", "refresh", this, 22);
    connect(m_refresh, &QToolButton::clicked, this, &EntityListView::refreshClicked);
    m_titleRow->addWidget(m_refresh);
    column->addLayout(m_titleRow);
}

// Builds both the field and the chip strip whatever the options say; render() hides the part that
// is not wanted, so later options can bring it back without a rebuild. When both are shown,
// stretch factors of 2 and 3 share out the width.
void EntityListView::buildSearchRow(QVBoxLayout* column)
{
    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    auto* row = new QHBoxLayout(m_searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    m_search = new QLineEdit(m_searchRow);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    // Typing goes into the state, which restarts its search pause and emits changed(). The
    // render() that follows finds the same text in the field and leaves it alone, so the two do
    // not call each other in a loop.
    connect(m_search, &QLineEdit::textChanged, m_state, &EntityListState::setSearchText);
    row->addWidget(m_search, 2);

    m_chipStrip = new ChipStrip(m_searchRow);
    row->addWidget(m_chipStrip, 3);
    column->addWidget(m_searchRow);
}

void EntityListView::buildSelectionBar(QVBoxLayout* column)
{
    m_selectionBar = new AccentBand(this);
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    // The count at the left, the bulk actions and the clear button at the right; in a narrow
    // window they go under the count.
    m_bulkSlot = new TitleRowLayout(m_selectionBar, 10);
    TitleRowLayout* row = m_bulkSlot;
    row->setContentsMargins(16, 6, 8, 6);
    auto* lead = new QWidget(m_selectionBar);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(10);
    auto* icon = new QLabel(lead);
    icons::bindLabel(icon, QStringLiteral("check_circle"), Token::accent, 20);
    leadRow->addWidget(icon);
    m_selectionCount = plainLabel(QString(), lead, "selectionCount");
    QFont bold = m_selectionCount->font();
    bold.setWeight(QFont::DemiBold);
    m_selectionCount->setFont(bold);
    leadRow->addWidget(m_selectionCount);
    leadRow->addStretch(1);
    row->addWidget(lead);
    // Also the anchor for the bulk actions: renderSelection() looks up this button's index and
    // inserts them in front of it.
    m_clearSelection = iconButton("clearSelection", "close", m_selectionBar);
    connect(m_clearSelection, &QToolButton::clicked, m_state, &EntityListState::clearSelection);
    row->addWidget(m_clearSelection);
    m_selectionBar->hide();
    column->addWidget(m_selectionBar);
}

// Builds a stack of three pages: the content, a full error and an empty notice. render() picks one
// of them. Within the content the order from top to bottom is error band, select-all row, rows,
// the row for further pages, loading bar and page bar.
void EntityListView::buildCard(QVBoxLayout* column)
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("listCard"));
    card->setProperty("surface", QStringLiteral("card"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    m_body = new QStackedWidget(card);
    m_body->setObjectName(QStringLiteral("body"));
    cardColumn->addWidget(m_body);

    // Rows, with what goes above and below them.
    m_content = new QWidget(m_body);
    m_content->setObjectName(QStringLiteral("content"));
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(0);

    m_errorBand = new QWidget(m_content);
    m_errorBand->setObjectName(QStringLiteral("errorBand"));
    auto* band = new QHBoxLayout(m_errorBand);
    band->setContentsMargins(16, 6, 8, 6);
    band->setSpacing(10);
    auto* bandIcon = new QLabel(m_errorBand);
    icons::bindLabel(bandIcon, QStringLiteral("error_outline"), Token::muted, 18);
    band->addWidget(bandIcon);
    m_errorBandText = plainLabel(QString(), m_errorBand, "errorBandText");
    m_errorBandText->setProperty("tone", QStringLiteral("danger"));
    // With the Ignored policy a long error message does not widen the page: the label takes the
    // width the stretch leaves it, whatever its text would ask for.
    m_errorBandText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    band->addWidget(m_errorBandText, 1);
    m_errorBandRetry = new QPushButton(m_errorBand);
    m_errorBandRetry->setObjectName(QStringLiteral("errorBandRetry"));
    m_errorBandRetry->setProperty("variant", QStringLiteral("text"));
    connect(m_errorBandRetry, &QPushButton::clicked, m_state, &EntityListState::reload);
    band->addWidget(m_errorBandRetry);
    m_contentColumn->addWidget(m_errorBand);

    m_selectAllRow = new QWidget(m_content);
    m_selectAllRow->setObjectName(QStringLiteral("selectAllRow"));
    auto* selectAllRow = new QVBoxLayout(m_selectAllRow);
    selectAllRow->setContentsMargins(0, 0, 0, 0);
    selectAllRow->setSpacing(0);
    auto* selectAllLine = new QHBoxLayout;
    selectAllLine->setContentsMargins(8, 4, 16, 4);
    m_selectAll = new RowCheckBox(QString(), m_selectAllRow);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    // clicked() comes from the user's click and not from setChecked(), so renderSelection() can
    // set the box without changing the selection.
    connect(m_selectAll, &QCheckBox::clicked, m_state, &EntityListState::setPageSelected);
    selectAllLine->addWidget(m_selectAll);
    selectAllLine->addStretch(1);
    selectAllRow->addLayout(selectAllLine);
    selectAllRow->addWidget(ui::horizontalDivider(m_selectAllRow));
    m_contentColumn->addWidget(m_selectAllRow);

    // Holds either the table or the card list. The host and its QVBoxLayout stay when
    // buildRowsArea() swaps what is inside; that method casts the layout to this very type.
    m_rowsHost = new QWidget(m_content);
    m_rowsHost->setObjectName(QStringLiteral("rowsHost"));
    auto* host = new QVBoxLayout(m_rowsHost);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    m_contentColumn->addWidget(m_rowsHost, 1);

    // A list that grows by pages ends with the row that asks for the next one.
    if (m_state->options().append) {
        // Made here or not at all, so m_more stays null for a list whose pages replace each other,
        // and the code that uses it checks for that.
        m_more = new LoadMoreRow(m_state, m_content);
        m_contentColumn->addWidget(m_more);
    }

    m_loadingBar = new LoadingBar(m_content);
    m_contentColumn->addWidget(m_loadingBar);

    m_pageBar = new QWidget(m_content);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    auto* pageColumn = new QVBoxLayout(m_pageBar);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    pageColumn->addWidget(ui::horizontalDivider(m_pageBar));
    // The position at the left, the page buttons at the right (under it in a narrow window).
    auto* pageRow = new TitleRowLayout(nullptr, 8);
    pageRow->setContentsMargins(16, 6, 10, 6);
    m_pageLabel = plainLabel(QString(), m_pageBar, "pageLabel");
    m_pageLabel->setProperty("tone", QStringLiteral("muted"));
    pageRow->addWidget(m_pageLabel);
    auto* pageButtons = new QWidget(m_pageBar);
    auto* buttonRow = new QHBoxLayout(pageButtons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(2);
    m_firstPage = iconButton("firstPage", "first_page", pageButtons);
    m_previousPage = iconButton("previousPage", "chevron_left", pageButtons);
    m_nextPage = iconButton("nextPage", "chevron_right", pageButtons);
    m_lastPage = iconButton("lastPage", "last_page", pageButtons);
    for (QToolButton* b : {m_firstPage, m_previousPage, m_nextPage, m_lastPage})
        buttonRow->addWidget(b);
    pageRow->addWidget(pageButtons);
    // nextPage() asks for the page after the current one without comparing it with the number of
    // pages. It is render() that disables the buttons at both ends and while a visible load runs.
    connect(m_firstPage, &QToolButton::clicked, m_state, &EntityListState::firstPage);
    connect(m_previousPage, &QToolButton::clicked, m_state, &EntityListState::previousPage);
    connect(m_nextPage, &QToolButton::clicked, m_state, &EntityListState::nextPage);
    connect(m_lastPage, &QToolButton::clicked, m_state, &EntityListState::lastPage);
    pageColumn->addLayout(pageRow);
    floating_corner::keepRowClear(m_pageBar, pageRow);
    m_contentColumn->addWidget(m_pageBar);
    m_body->addWidget(m_content);

    // A failed load with nothing to show, and nothing to show.
    m_errorView = new LoadStateView(m_body);
    m_errorView->setObjectName(QStringLiteral("errorView"));
    connect(m_errorView, &LoadStateView::retryClicked, m_state, &EntityListState::reload);
    m_body->addWidget(m_errorView);
    m_emptyView = new LoadStateView(m_body);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    m_body->addWidget(m_emptyView);

    new CardCornerMask(card);
    column->addWidget(card, 1);
}

// Serves the refresh button and F5. An onRefresh handler replaces the state's reload instead of
// adding to it, so a screen that gives one has to reload the list itself if it wants new rows.
void EntityListView::refreshClicked()
{
    // The handler is copied before the call: it may call setOptions(), which replaces m_options
    // while the handler is still running.
    if (const auto onRefresh = m_options.onRefresh)
        onRefresh();
    else if (m_state)
        m_state->reload();
}

// Writes the texts the view takes from the translations itself. The constructor calls it too,
// because the builders leave these texts empty. Titles, column heads and filter labels come with
// the options and are renewed through setOptions() or relabelFrom().
void EntityListView::relabel()
{
    m_refresh->setToolTip(i18n::tr(QStringLiteral("common.refresh")));
    m_search->setPlaceholderText(i18n::tr(QStringLiteral("common.search")));
    m_clearSelection->setToolTip(i18n::tr(QStringLiteral("common.close")));
    m_errorBandRetry->setText(i18n::tr(QStringLiteral("common.retry")));
    m_selectAll->setText(i18n::tr(QStringLiteral("common.selectAll")));
    if (m_more)
        m_more->relabel();
    // The first button is the "all" chip, the one chip whose label is the view's own;
    // rebuildChips() puts it there.
    if (!m_chipButtons.isEmpty())
        m_chipButtons.first()->setText(ui::literalAmpersands(i18n::tr(QStringLiteral("common.all"))));
    // The selection count and the page bar are written by the renderers.
    render();
    renderSelection();
}

// Brings the filter button in line with the options and can be called at any time: when it is
// there and wanted, or absent and not wanted, nothing happens.
void EntityListView::placeFilterBar()
{
    const bool wanted = m_state && !m_state->filterFields().isEmpty();
    if (wanted == (m_filterBar != nullptr))
        return;
    if (!wanted) {
        // deleteLater() acts only once control is back in the event loop. Hiding the bar takes it
        // off the screen now, and clearing the pointer lets a later call make a new one.
        m_filterBar->hide();
        m_filterBar->deleteLater();
        m_filterBar = nullptr;
        return;
    }
    m_filterBar = new FilterBar(m_state, this);
    // First of the header actions: right after the title's stretch.
    m_titleRow->insertWidget(1, m_filterBar);
}

// Puts the options' header actions and header widget in place. The view disposes of what it was
// given: a widget that was in the previous options and is missing from the new ones is deleted,
// while one that appears in both is kept and only moved.
void EntityListView::placeHeaderWidgets()
{
    // Header actions go between the stretch (and the filter button) and the refresh button.
    QList<QPointer<QWidget>> wanted;
    for (QWidget* w : std::as_const(m_options.headerActions))
        if (w)
            wanted.append(w);
    for (const QPointer<QWidget>& old : std::as_const(m_headerActions))
        if (old && !wanted.contains(old))
            old->deleteLater();
    m_headerActions = wanted;
    for (const QPointer<QWidget>& w : std::as_const(m_headerActions)) {
        // Taken out first so that a kept widget is not in the row twice. The refresh button's
        // index is looked up for every widget because each insertion moves it: with actions A and
        // B, A goes before refresh, then B goes before refresh, giving A, B, refresh.
        m_titleRow->removeWidget(w);
        m_titleRow->insertWidget(m_titleRow->indexOf(m_refresh), w);
    }
    // The same header widget stays untouched; another one, or none, replaces the old one, which is
    // deleted.
    if (m_header != m_options.header) {
        if (m_header)
            m_header->deleteLater();
        m_header = m_options.header;
        if (m_header)
            m_headerSlot->addWidget(m_header);
    }
    // A list embedded in another page (no title) takes no page margins.
    if (m_options.title.isEmpty())
        m_column->setContentsMargins(0, 0, 0, 0);
    else
        m_column->setContentsMargins(24, 20, 24, 20);
}

// Keeps m_chipButtons in step with the quick filters: button 0 is "all" and button i + 1 belongs
// to filter i. render() and relabel() rely on this offset.
void EntityListView::rebuildChips()
{
    if (!m_state)
        return;
    const QList<ListFilter>& filters = m_state->options().quickFilters;
    QStringList values;
    for (const ListFilter& filter : filters)
        values.append(filter.value);
    // Filters are compared by value and order, not by label. An empty list never takes this way
    // out, so that chips from earlier options are cleared below.
    if (!filters.isEmpty() && values == m_chipValues) {
        // The same chips under other labels (a language change): relabelled in place, so the
        // focus stays where it was.
        for (int i = 0; i < filters.size(); ++i)
            m_chipButtons.at(i + 1)->setText(ui::literalAmpersands(filters.at(i).label));
        return;
    }
    m_chipValues = values;
    m_chipButtons.clear();
    const auto makeChip = [this](const QString& label, const QString& name, std::optional<QString> value) {
        auto* chip = new QPushButton(ui::literalAmpersands(label));
        chip->setObjectName(name);
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        // The state is the context: a chip of a list whose state is gone does nothing.
        connect(chip, &QPushButton::clicked, m_state, [this, value] {
            m_state->chooseFilter(value);
            render();  // a chip that was already chosen stays chosen
        });
        m_chipButtons.append(chip);
    };
    if (!filters.isEmpty()) {
        // The object names count the filters, not the buttons: with two filters, buttons 0, 1 and
        // 2 are named chip-all, chip-0 and chip-1.
        makeChip(i18n::tr(QStringLiteral("common.all")), QStringLiteral("chip-all"), std::nullopt);
        for (int i = 0; i < filters.size(); ++i)
            makeChip(filters.at(i).label, QStringLiteral("chip-%1").arg(i), filters.at(i).value);
    }
    m_chipStrip->setChips(m_chipButtons);
}

// Replaces the rows widget by one made for the present options: a table when there are columns,
// else a list of cards. What is decided here stays until the next call, so setOptions() and the
// optionsChanged handler compare exactly such choices to know when to call it.
void EntityListView::buildRowsArea()
{
    auto* host = static_cast<QVBoxLayout*>(m_rowsHost->layout());
    // One of the two is null, and both are on the first call. The old widget is hidden now and
    // deleted later, so a handler of its own that led here, such as a row tap that changes the
    // options, can still return.
    for (QWidget* old : {static_cast<QWidget*>(m_table), static_cast<QWidget*>(m_rowList)}) {
        if (old) {
            host->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    m_table = nullptr;
    m_rowList = nullptr;
    m_rowChecks.clear();
    if (!m_state)
        return;

    // Remembered so that the optionsChanged handler can tell whether row ids have come or gone
    // since the rows area was built.
    m_rowChecksOn = m_state->hasRowIds();
    m_tableMode = !m_options.columns.isEmpty();
    if (m_tableMode) {
        ResponsiveTableOptions t;
        t.columns = m_options.columns;
        t.breakpoint = m_options.tableBreakpoint;
        t.striped = m_options.striped;
        t.stripeOpacity = m_options.stripeOpacity;
        // The table's cards come from the same method as those of the plain list, so a selectable
        // list has its check boxes there too.
        t.mobileCardBuilder = [this](const QJsonObject& row, QWidget* parent) { return makeRowView(row, parent); };
        // Whether there is a handler is fixed when the table is made, but which one is read at the
        // tap. New options with another handler therefore need no rebuild, while adding or
        // removing the handler does (see setOptions()).
        if (m_options.onRowTap) {
            t.onRowTap = [this](const QJsonObject& row) {
                if (const auto onRowTap = m_options.onRowTap)
                    onRowTap(row);
            };
        }
        // The row identity and both selection handlers go together: without row ids the table gets
        // none of them.
        if (m_state->hasRowIds()) {
            t.rowId = m_state->options().rowId;
            t.onSelect = [state = m_state](qint64 id, bool selected) {
                if (state)
                    state->setRowSelected(id, selected);
            };
            t.onToggleAll = [state = m_state] {
                if (state)
                    state->togglePageSelection();
            };
        }
        if (anySortKey(m_options.columns)) {
            t.onSort = [state = m_state](const QString& key) {
                if (state)
                    state->toggleSort(key);
            };
        }
        m_table = new ResponsiveTable(std::move(t), m_rowsHost);
        host->addWidget(m_table);
        if (m_more)
            m_more->watch(m_table);
    } else {
        m_rowList = new CardList(m_rowsHost);
        m_rowList->setObjectName(QStringLiteral("rowList"));
        host->addWidget(m_rowList);
        if (m_more)
            m_more->watch(m_rowList);
    }
    // The new widget starts without content. This fills it and, through render() and
    // renderSelection(), also hands a table its sort mark and selected ids.
    renderRows();
}

// Gives the view of one row and never null: with no builder, or one that returns null, the result
// is a blank widget or a check box alone. With row ids the builder's view is wrapped in a line
// that begins with the check box.
QWidget* EntityListView::makeRowView(const QJsonObject& row, QWidget* parent)
{
    const RowBuilder builder = m_options.rowBuilder;
    if (!m_state || !m_state->hasRowIds()) {
        QWidget* view = builder ? builder(row, parent) : nullptr;
        return view ? view : new QWidget(parent);
    }
    auto* wrapper = new QWidget(parent);
    wrapper->setObjectName(QStringLiteral("checkedRow"));
    auto* line = new QHBoxLayout(wrapper);
    line->setContentsMargins(8, 0, 0, 0);
    line->setSpacing(0);
    auto* check = new RowCheckBox(QString(), wrapper);
    check->setObjectName(QStringLiteral("rowCheck"));
    // rowIdOf() gives nothing only when the options have no rowId, and hasRowIds() has ruled that
    // out above; the 0 just satisfies the type.
    const qint64 id = m_state->rowIdOf(row).value_or(0);
    check->setChecked(m_state->isSelected(id));
    // The state is the context object, so the connection ends with it and the lambda needs no
    // check of its own.
    connect(check, &QCheckBox::clicked, m_state, [state = m_state, id](bool on) { state->setRowSelected(id, on); });
    line->addWidget(check, 0, Qt::AlignVCenter);
    QWidget* view = builder ? builder(row, wrapper) : nullptr;
    if (view)
        line->addWidget(view, 1);
    // Recorded so that renderSelection() can tick this box in place when the selection changes
    // elsewhere.
    m_rowChecks.append({id, check});
    return wrapper;
}

// ----- rendering -------------------------------------------------------------------------------

void EntityListView::renderRows()
{
    if (!m_state)
        return;
    // Emptied before the rows are set, because makeRowView() adds an entry for every card it
    // builds; clearing afterwards would lose the new ones.
    m_rowChecks.clear();
    const QList<QJsonObject>& rows = m_state->visibleRows();
    if (m_table) {
        m_table->setRows(rows);
    } else if (m_rowList) {
        CardList::GroupLabel group;
        if (const auto groupBy = m_options.groupBy) {
            // This and the row callback below read the state's rows at the moment they are called
            // instead of keeping a copy. The list may have shrunk by then: if it went from 25 rows
            // to 3, a call for index 10 gives an empty label here and a null view there.
            group = [this, groupBy](int index) {
                const QList<QJsonObject>& current = m_state->visibleRows();
                return index < current.size() ? groupBy(current.at(index)) : QString();
            };
        }
        m_rowList->setRows(int(rows.size()), [this](int index, QWidget* parent) -> QWidget* {
            const QList<QJsonObject>& current = m_state->visibleRows();
            return index < current.size() ? makeRowView(current.at(index), parent) : nullptr;
        }, group);
    }
    // Whether there are rows decides the page of the card and the select-all row, so these are
    // brought up to date after the rows.
    render();
    renderSelection();
}

void EntityListView::renderSelection()
{
    if (!m_state)
        return;
    const SelectedIds& selected = m_state->selectedIds();
    const bool show = m_state->options().selectable && !selected.isEmpty();
    m_selectionBar->setVisible(show);
    // The selection is kept across pages, so this counts ids that are not on screen as well: three
    // rows chosen on page 1 and two on page 2 show as five.
    m_selectionCount->setText(i18n::trCount(QStringLiteral("common.selected"), selected.size()));
    // The bulk actions are made anew at every call because their builder is handed the selected
    // ids; a widget kept from before would still act on the earlier ones. With nothing selected
    // the old widget goes and none follows.
    if (m_bulkActions) {
        m_bulkSlot->removeWidget(m_bulkActions);
        m_bulkActions->hide();
        m_bulkActions->deleteLater();
        m_bulkActions = nullptr;
    }
    if (show && m_options.bulkActionsBuilder) {
        std::function<void()> clear = [state = m_state] {
            if (state)
                state->clearSelection();
        };
        m_bulkActions = m_options.bulkActionsBuilder(m_selectionBar, selected, std::move(clear));
        if (m_bulkActions)
            m_bulkSlot->insertWidget(m_bulkSlot->indexOf(m_clearSelection), m_bulkActions);
    }
    // Without row ids the table gets no set at all, which differs from an empty set: a selectable
    // list where nothing is chosen.
    if (m_table)
        m_table->setSelectedIds(m_state->hasRowIds() ? std::optional<SelectedIds>(selected) : std::nullopt);
    for (const auto& [id, check] : std::as_const(m_rowChecks)) {
        if (!check)
            continue;
        // Keeps signals such as toggled() from going out while the box merely follows the state.
        const QSignalBlocker block(check);
        check->setChecked(selected.contains(id));
    }
    const QSignalBlocker block(m_selectAll);
    m_selectAll->setChecked(m_state->pageAllSelected());
}

// Writes everything except the rows and the selection from the state and the options. It changes
// nothing in the state, so it may be called as often as needed, and several paths do call it more
// than once.
void EntityListView::render()
{
    if (!m_state)
        return;
    const EntityListStateOptions& query = m_state->options();
    const qint64 total = m_state->total();
    m_title->setFullText(m_options.title);
    m_title->setVisible(!m_options.title.isEmpty());
    m_count->setText(total > 0 ? kSeparator + QString::number(total) : QString());
    m_count->setVisible(total > 0);

    const bool searchRow = query.searchable || !query.quickFilters.isEmpty();
    m_searchRow->setVisible(searchRow);
    m_search->setVisible(query.searchable);
    m_chipStrip->setVisible(!query.quickFilters.isEmpty());
    // The field is written only when it differs, as after a change made in code. setText() moves
    // the cursor to the end, which would disturb someone typing in the middle of the text.
    if (m_search->text() != m_state->searchText()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_state->searchText());
    }
    const std::optional<QString>& chosen = m_state->filterValue();
    for (int i = 0; i < m_chipButtons.size(); ++i) {
        // Chip i stands for filter i - 1, and chip 0 is on when no value is chosen. value() is
        // used because the state's setOptions() can emit rowsChanged() before optionsChanged():
        // the buttons may then outnumber the new filters, and a missing one reads as a default
        // filter.
        const bool on = i == 0 ? !chosen.has_value() : (chosen && query.quickFilters.value(i - 1).value == *chosen);
        const QSignalBlocker block(m_chipButtons.at(i));
        m_chipButtons.at(i)->setChecked(on);
    }

    // These are the visible rows, so a local search that matches nothing counts as having no rows
    // and leads to the empty notice, even though a page is loaded.
    const bool hasRows = !m_state->visibleRows().isEmpty();
    const std::optional<QString>& error = m_state->error();
    // An error without rows comes first. A load the user asked for clears the error as it begins,
    // so a retry moves from the error page to the content with its loading bar, then on to
    // whatever the result calls for.
    if (error && !hasRows) {
        m_errorView->showError(*error);
        m_body->setCurrentWidget(m_errorView);
    } else if (hasRows || m_state->loading()) {
        m_body->setCurrentWidget(m_content);
    } else {
        m_emptyView->showEmpty(m_options.emptyText.isEmpty() ? i18n::tr(QStringLiteral("common.noData")) : m_options.emptyText);
        m_body->setCurrentWidget(m_emptyView);
    }
    // Rows kept from before a failed load are marked as such (see the error band).
    m_errorBand->setVisible(error && hasRows);
    m_errorBandText->setText(error.value_or(QString()));
    // Only the card list needs this row; a table offers the same through its onToggleAll handler.
    m_selectAllRow->setVisible(!m_tableMode && m_state->hasRowIds() && hasRows);
    m_loadingBar->setActive(m_state->loadingShown());

    const qint64 page = m_state->page();
    const qint64 pages = m_state->pages();
    // A quiet refresh leaves the arrows as they are: one that has the keyboard keeps it.
    const bool loading = m_state->loadingShown();
    // A single page needs no bar, and a list that appends pages has the row for further pages
    // instead.
    m_pageBar->setVisible(query.paginated && !query.append && pages > 1);
    // For page 2 of 5 with 120 records in all, an English text would read "Page 2 / 5  ·  120".
    m_pageLabel->setText(QStringLiteral("%1 %2 / %3%4%5")
                             .arg(i18n::tr(QStringLiteral("common.page")))
                             .arg(page)
                             .arg(pages)
                             .arg(kSeparator)
                             .arg(total));
    m_firstPage->setEnabled(!loading && page > 1);
    m_previousPage->setEnabled(!loading && page > 1);
    m_nextPage->setEnabled(!loading && page < pages);
    m_lastPage->setEnabled(!loading && page < pages);
    if (m_table)
        m_table->setSort(m_state->sortKey(), m_state->sortAscending());
    renderMore();
}

void EntityListView::renderMore()
{
    if (!m_more || !m_state)
        return;
    // A local search shows part of the rows loaded: it asks for no further page meanwhile.
    const bool searching = m_state->options().localSearch && !m_state->searchText().trimmed().isEmpty();
    m_more->setAsking(!searching);
    m_more->render(!searching && !m_state->rows().isEmpty() && m_state->hasMore());
}

// Draws the same rows again without a load, for when what a row offers has changed but its data
// has not.
void EntityListView::redrawRows()
{
    if (m_table) {
        m_table->redrawRows();
    } else if (m_rowList) {
        // As in renderRows(), the list is emptied before the cards are built again, since building
        // them fills it. renderSelection() then sets the boxes from the state.
        m_rowChecks.clear();
        m_rowList->rebuildViews();
        renderSelection();
    }
}

// Takes over from `next` just the parts that carry texts: title, columns, row builder and empty
// text. The handlers, header widgets, breakpoint and stripes in use stay, and whatever `next`
// holds for them is ignored.
void EntityListView::relabelFrom(const EntityListViewOptions& next)
{
    EntityListViewOptions current = m_options;
    current.title = next.title;
    current.columns = next.columns;
    current.rowBuilder = next.rowBuilder;
    current.emptyText = next.emptyText;
    setOptions(std::move(current));
}

void EntityListView::setOptions(EntityListViewOptions options)
{
    // Lists what buildRowsArea() fixes when it makes the widget: table or cards, whether taps and
    // sorting have handlers, the breakpoint and the stripes. An option that is newly read there
    // has to be compared here too. The comparison stands before the assignment because it needs
    // the old options.
    const bool rebuild = m_options.columns.isEmpty() != options.columns.isEmpty()
        || bool(m_options.onRowTap) != bool(options.onRowTap) || anySortKey(m_options.columns) != anySortKey(options.columns)
        || m_options.tableBreakpoint != options.tableBreakpoint || m_options.striped != options.striped
        || m_options.stripeOpacity != options.stripeOpacity;
    m_options = std::move(options);
    placeHeaderWidgets();
    if (rebuild) {
        buildRowsArea();
    } else if (m_table) {
        // The table stays and takes the new columns in place, so new labels alone do not cost a
        // rebuild of the rows area.
        m_table->setColumns(m_options.columns);
        // The cards are drawn by the row builder, which may show other texts or actions now.
        m_table->redrawRows();
    }
    render();
    renderSelection();
}

}  // namespace orvo
