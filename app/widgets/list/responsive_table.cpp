#include "widgets/list/responsive_table.h"

#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/list/row_check_box.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace orvo {

namespace {

QFrame* verticalDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("vertical"));
    return line;
}

// Rows measured for the natural width of a column: enough for any page, and a bound on the
// cost for very long lists (longer texts further down are elided, with a tool tip).
constexpr int kMeasuredRows = 200;

// Gives a column its width without the table view's own answer to it, a repaint of the columns
// on a zero timer that lands after the first paint; the caller lays the pane out once instead.
// Says whether the width changed.
bool setColumnWidthQuietly(TablePane* pane, int column, int width)
{
    QHeaderView* header = pane->horizontalHeader();
    const int before = header->sectionSize(column);
    const QSignalBlocker block(header);
    pane->setColumnWidth(column, width);
    return header->sectionSize(column) != before;
}

}  // namespace

std::optional<double> followOffset(double leader, double follower, double followerMax)
{
    if (std::abs(leader - follower) <= 0.5)
        return std::nullopt;
    return std::clamp(leader, 0.0, std::max(0.0, followerMax));
}

QList<int> spreadColumnWidths(const QList<TableColumnDef>& columns, QList<int> widths, int room)
{
    int sum = 0;
    for (int w : std::as_const(widths))
        sum += w;
    const int extra = room - sum;
    if (extra <= 0 || widths.isEmpty())
        return widths;
    // Who takes a part, and how big a part: the shares, else one each for the columns without a
    // fixed width.
    QList<int> parts;
    int total = 0;
    for (qsizetype d = 0; d < widths.size(); ++d) {
        const TableColumnDef* def = d < columns.size() ? &columns.at(d) : nullptr;
        parts.append(def ? std::max(0, def->share) : 0);
        total += parts.last();
    }
    if (total == 0) {
        for (qsizetype d = 0; d < widths.size(); ++d) {
            const bool fixed = d < columns.size() && columns.at(d).width;
            parts[d] = fixed ? 0 : 1;
            total += parts[d];
        }
    }
    if (total == 0) {
        widths.last() += extra;
        return widths;
    }
    // The last column with a part takes what rounding left, so the widths add up to the room.
    qsizetype last = parts.size() - 1;
    while (parts.at(last) == 0)
        --last;
    int given = 0;
    for (qsizetype d = 0; d <= last; ++d) {
        if (parts.at(d) == 0)
            continue;
        const int part = d == last ? extra - given : int(qint64(extra) * parts.at(d) / total);
        widths[d] += part;
        given += part;
    }
    return widths;
}

PaneSplit splitColumns(int columnCount, int frozenLeading, bool frozenTrailing)
{
    PaneSplit split;
    const int n = std::max(0, columnCount);
    const int leading = std::clamp(frozenLeading, 0, n);
    split.leftFirst = 0;
    split.leftLast = leading - 1;
    // The last column goes right only when it is not already one of the leading ones.
    const bool right = frozenTrailing && n - 1 >= leading;
    const int middleEnd = right ? n - 1 : n;
    split.middleFirst = leading;
    split.middleLast = middleEnd - 1;
    if (right) {
        split.rightFirst = n - 1;
        split.rightLast = n - 1;
    }
    return split;
}

ResponsiveTable::ResponsiveTable(ResponsiveTableOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_model(new JsonRowsModel(this))
{
    setObjectName(QStringLiteral("responsiveTable"));
    m_model->setColumns(m_options.columns);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_cards = new CardList(this);
    m_stack->addWidget(m_cards);
    if (m_options.allRows) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    ui::sizeStackToCurrentPage(m_stack);
    // Enter on a card that is not clickable itself is the row's tap.
    connect(m_cards, &CardList::rowActivated, this, &ResponsiveTable::tapRow);

    // A table with frozen columns never shows the single table and one without never shows the
    // three panes (the frozen columns are fixed for the table's life): only the set it shows is
    // made here, the other one if somebody asks for it.
    syncSelectionModel();
    ensureBuilt(layoutFor(std::numeric_limits<int>::max(), m_options));
}

ResponsiveTable::~ResponsiveTable()
{
    // The panes lose the focus while the widgets below are taken down; nothing of this table may
    // answer them then.
    for (TablePane* pane : panes())
        disconnect(pane, nullptr, this, nullptr);
    disconnect(m_cards, nullptr, this, nullptr);
}

void ResponsiveTable::ensureBuilt(Layout layout) const
{
    // Making a pane is not a change a reader of the table sees.
    auto* self = const_cast<ResponsiveTable*>(this);
    if (layout == Layout::dataTable && !m_single)
        self->buildSingle();
    else if (layout == Layout::threePane && !m_threePane)
        self->buildThreePane();
    ui::sizeStackToCurrentPage(m_stack);
}

TablePane* ResponsiveTable::dataTable() const
{
    ensureBuilt(Layout::dataTable);
    return m_single;
}

TablePane* ResponsiveTable::leftPane() const
{
    ensureBuilt(Layout::threePane);
    return m_left;
}

TablePane* ResponsiveTable::middlePane() const
{
    ensureBuilt(Layout::threePane);
    return m_middle;
}

TablePane* ResponsiveTable::rightPane() const
{
    ensureBuilt(Layout::threePane);
    return m_right;
}

QList<TablePane*> ResponsiveTable::panes() const
{
    QList<TablePane*> made;
    for (TablePane* pane : {m_single, m_left, m_middle, m_right})
        if (pane)
            made.append(pane);
    return made;
}

void ResponsiveTable::buildSingle()
{
    m_single = new TablePane(TablePane::Role::single, m_model, this);
    m_single->setObjectName(QStringLiteral("dataTable"));
    m_single->viewport()->installEventFilter(this);
    m_stack->addWidget(m_single);
    m_single->setCompact(m_options.compact);
    m_single->setStripeOpacity(m_options.striped ? m_options.stripeOpacity : 0.0);
    connectPane(m_single);
    if (m_options.allRows) {
        m_single->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A sideways bar that comes or goes changes the height the rows need.
        connect(m_single->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitHeight(); });
    }
    syncHeaders();
}

void ResponsiveTable::buildThreePane()
{
    m_threePane = new QWidget(this);
    m_threePane->setObjectName(QStringLiteral("threePane"));
    auto* row = new QHBoxLayout(m_threePane);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto frozenBox = [this](TablePane::Role role, const char* name, TablePane*& pane, QWidget*& foot) {
        auto* box = new QWidget(m_threePane);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        pane = new TablePane(role, m_model, box);
        pane->setObjectName(QString::fromLatin1(name));
        foot = new QWidget(box);
        column->addWidget(pane, 1);
        column->addWidget(foot);
        return box;
    };
    m_leftBox = frozenBox(TablePane::Role::left, "leftPane", m_left, m_leftFoot);
    m_middle = new TablePane(TablePane::Role::middle, m_model, m_threePane);
    m_middle->setObjectName(QStringLiteral("middlePane"));
    m_middle->viewport()->installEventFilter(this);
    m_rightBox = frozenBox(TablePane::Role::right, "rightPane", m_right, m_rightFoot);
    m_leftDivider = verticalDivider(m_threePane);
    m_rightDivider = verticalDivider(m_threePane);
    row->addWidget(m_leftBox);
    row->addWidget(m_leftDivider);
    row->addWidget(m_middle, 1);
    row->addWidget(m_rightDivider);
    row->addWidget(m_rightBox);
    m_left->setWheelLeader(m_middle);
    m_right->setWheelLeader(m_middle);
    m_right->setRowTaps(false);
    m_stack->addWidget(m_threePane);

    for (TablePane* pane : {m_left, m_middle, m_right}) {
        pane->setCompact(m_options.compact);
        pane->setStripeOpacity(m_options.stripeOpacity);
        connectPane(pane);
    }
    // The frozen panes follow the middle pane's vertical position; the middle's header strip
    // follows its horizontal position by itself.
    connect(m_middle->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        follow(m_left, value);
        follow(m_right, value);
    });
    for (TablePane* pane : {m_left, m_right})
        connect(pane->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this, pane] { follow(pane, m_middle->verticalScrollBar()->value()); });
    syncHeaders();
}

void ResponsiveTable::tapRow(int row)
{
    if (!m_options.onRowTap || row < 0 || row >= m_model->rowCount())
        return;
    const QJsonObject tapped = m_model->row(row);  // a copy: the callback may replace the rows
    const auto onRowTap = m_options.onRowTap;
    onRowTap(tapped);
}

void ResponsiveTable::connectPane(TablePane* pane)
{
    pane->setRowTaps(pane->role() != TablePane::Role::right && bool(m_options.onRowTap));
    connect(pane, &TablePane::rowTapped, this, &ResponsiveTable::tapRow);
    // One keyboard row for all panes; the frozen panes show the ring while the middle one has
    // the keyboard.
    connect(pane, &TablePane::keyRowChanged, this, [this, pane](int row) {
        for (TablePane* other : panes())
            if (other != pane)
                other->setKeyRow(row);
    });
    if (pane == m_middle) {
        connect(pane, &TablePane::keyFocusChanged, this, [this](bool focused) {
            m_left->setKeyRingShown(focused);
            m_right->setKeyRingShown(focused);
        });
    }
    connect(pane, &TablePane::checkToggled, this, [this](int row, bool checked) {
        const auto id = m_model->rowIdOf(row);
        if (id && m_options.onSelect) {
            const auto onSelect = m_options.onSelect;
            onSelect(*id, checked);
        }
    });
    connect(pane->tableHeader(), &TableHeader::toggleAllClicked, this, [this] {
        if (m_options.onToggleAll) {
            const auto onToggleAll = m_options.onToggleAll;
            onToggleAll();
        }
    });
    connect(pane->tableHeader(), &TableHeader::sortClicked, this, [this](const QString& key) {
        if (m_options.onSort) {
            const auto onSort = m_options.onSort;
            onSort(key);
        }
    });
}

bool ResponsiveTable::selectionOn() const
{
    return m_options.rowId && m_options.onSelect && m_selected.has_value();
}

ResponsiveTable::Layout ResponsiveTable::layoutFor(int width, const ResponsiveTableOptions& options)
{
    if (width < options.breakpoint)
        return Layout::narrow;
    return options.frozenLeading >= 1 || options.frozenTrailing ? Layout::threePane : Layout::dataTable;
}

void ResponsiveTable::setRows(QList<QJsonObject> rows)
{
    m_model->setRows(std::move(rows));
    m_widthsDirty = true;
    m_cardsDirty = true;
    switch (m_layout) {
    case Layout::narrow:
        rebuildCards();
        break;
    case Layout::dataTable:
        applyDataTableWidths();
        break;
    case Layout::threePane:
        applyThreePane();
        break;
    case Layout::none:
        break;
    }
    syncHeaders();
    layOutPanesNow();
    fitHeight();
}

void ResponsiveTable::appendRows(const QList<QJsonObject>& more)
{
    if (more.isEmpty())
        return;
    const int before = m_model->rowCount();
    m_model->appendRows(more);
    // The natural widths come from the first rows only: rows past them change no width.
    if (before < kMeasuredRows)
        m_widthsDirty = true;
    if (m_layout == Layout::narrow && !m_cardsDirty)
        m_cards->appendRows(int(more.size()));
    else
        m_cardsDirty = true;
    if (m_layout == Layout::dataTable && m_widthsDirty)
        applyDataTableWidths();
    else if (m_layout == Layout::threePane)
        applyThreePane();
    layOutPanesNow();
    fitHeight();
}

void ResponsiveTable::setColumns(QList<TableColumnDef> columns)
{
    m_options.columns = columns;
    m_model->setColumns(std::move(columns));
    m_widthsDirty = true;
    if (m_layout == Layout::dataTable)
        applyDataTableWidths();
    else if (m_layout == Layout::threePane)
        applyThreePane();
    syncHeaders();
    layOutPanesNow();
    fitHeight();
}

void ResponsiveTable::setSelectedIds(std::optional<SelectedIds> ids)
{
    m_selected = std::move(ids);
    const bool wasOn = m_model->selectionOn();
    syncSelectionModel();
    if (wasOn != m_model->selectionOn()) {
        m_widthsDirty = true;
        if (m_layout == Layout::dataTable)
            applyDataTableWidths();
        else if (m_layout == Layout::threePane)
            applyThreePane();
        layOutPanesNow();
    }
    for (TablePane* pane : panes())
        pane->tableHeader()->viewport()->update();
    syncCardChecks();
}

void ResponsiveTable::syncCardChecks()
{
    // The cards made so far show the selection too: each ticks its row's check box (the first
    // RowCheckBox in it), whoever made the card.
    if (!m_options.rowId || !m_selected)
        return;
    for (int i = 0; i < m_cards->builtCount() && i < m_model->rowCount(); ++i) {
        QWidget* card = m_cards->rowView(i);
        auto* check = card ? card->findChild<RowCheckBox*>() : nullptr;
        if (!check)
            continue;
        const QSignalBlocker quiet(check);
        check->setChecked(m_selected->contains(m_options.rowId(m_model->row(i))));
    }
}

void ResponsiveTable::redrawRows()
{
    m_model->refreshCells();
    if (m_layout == Layout::narrow)
        m_cards->rebuildViews();
    else
        m_cardsDirty = true;
    fitHeight();
}

void ResponsiveTable::setSort(std::optional<QString> sortKey, bool ascending)
{
    m_sortKey = std::move(sortKey);
    m_ascending = ascending;
    syncHeaders();
}

void ResponsiveTable::syncSelectionModel()
{
    const bool on = selectionOn();
    m_model->setSelection(on ? m_options.rowId : RowIdFn{}, on ? m_selected : std::nullopt);
    m_model->setMaySelect(m_options.maySelect);
}

void ResponsiveTable::syncHeaders()
{
    bool anySortKey = false;
    for (const TableColumnDef& def : m_options.columns)
        anySortKey = anySortKey || def.sortKey.has_value();
    for (TablePane* pane : panes()) {
        pane->tableHeader()->setSortable(bool(m_options.onSort) && anySortKey);
        pane->tableHeader()->setSort(m_sortKey, m_ascending);
        pane->tableHeader()->viewport()->update();
    }
}

void ResponsiveTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
    // Wrapped texts of the cards take other heights at another width.
    if (event->size().width() != event->oldSize().width())
        fitHeight();
}

void ResponsiveTable::fitHeight()
{
    if (!m_options.allRows)
        return;
    // Not laid out yet, a table that is a table at every width is measured as one already.
    const Layout shown = m_layout != Layout::none ? m_layout : layoutFor(width(), m_options);
    int height = 0;
    if (shown == Layout::dataTable) {
        dataTable();
        const QScrollBar* bar = m_single->horizontalScrollBar();
        height = m_single->horizontalHeader()->height() + 2 * m_single->frameWidth()
                 + (bar->maximum() > 0 ? bar->sizeHint().height() : 0);
        for (int r = 0; r < m_model->rowCount(); ++r)
            height += m_single->rowHeight(r);
    } else if (m_layout == Layout::narrow) {  // cards are made once the table is laid out
        m_cards->buildAll();
        const QWidget* content = m_cards->widget();
        const int room = std::max(0, width() - 2 * m_cards->frameWidth());
        const QLayout* column = content->layout();
        height = 2 * m_cards->frameWidth()
                 + (column && column->hasHeightForWidth() ? column->totalHeightForWidth(room) : content->sizeHint().height());
    } else {
        return;
    }
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void ResponsiveTable::chooseLayout()
{
    const Layout layout = layoutFor(width(), m_options);
    if (layout == m_layout) {
        if (layout == Layout::threePane)
            applyThreePane();
        return;
    }
    m_layout = layout;
    switch (layout) {
    case Layout::narrow:
        if (m_cardsDirty)
            rebuildCards();
        m_stack->setCurrentWidget(m_cards);
        break;
    case Layout::dataTable:
        m_stack->setCurrentWidget(dataTable());
        m_single->showColumnRange(0, m_model->columnCount() - 1);
        applyDataTableWidths();
        break;
    case Layout::threePane:
        ensureBuilt(Layout::threePane);
        m_stack->setCurrentWidget(m_threePane);
        applyThreePane();
        break;
    case Layout::none:
        break;
    }
    fitHeight();
}

void ResponsiveTable::rebuildCards()
{
    m_cardsDirty = false;
    const auto builder = m_options.mobileCardBuilder;
    m_cards->setRows(m_model->rowCount(), [this, builder](int index, QWidget* parent) -> QWidget* {
        if (!builder || index >= m_model->rowCount())
            return nullptr;
        return builder(m_model->row(index), parent);
    });
}

void ResponsiveTable::measureNaturalWidths()
{
    m_widthsDirty = false;
    const TableCellDelegate* delegate = m_single->cellDelegate();
    const TableHeader* header = m_single->tableHeader();
    const int first = m_model->firstDefColumn();
    const int rows = std::min(m_model->rowCount(), kMeasuredRows);
    m_natural.clear();
    QList<int> measured;  // the columns whose cells are measured
    for (int d = 0; d < m_options.columns.size(); ++d) {
        const TableColumnDef& def = m_options.columns.at(d);
        if (def.width) {
            m_natural.append(-1);
        } else if (def.paint) {
            m_natural.append(m_options.defaultColWidth);
        } else {
            m_natural.append(header->labelWidth(first + d));
            measured.append(d);
        }
    }
    // Row by row, as a view paints: a page that reads a row's record once for all its cells
    // (its last one kept) reads each row once here too, not once a cell.
    for (int r = 0; r < rows; ++r)
        for (const int d : measured)
            m_natural[d] = std::max(m_natural.at(d), delegate->naturalWidth(m_model->cell(r, first + d)));
}

void ResponsiveTable::applyDataTableWidths()
{
    if (m_layout != Layout::dataTable)
        return;
    if (m_widthsDirty || m_natural.size() != m_options.columns.size())
        measureNaturalWidths();
    m_single->showColumnRange(0, m_model->columnCount() - 1);
    const int first = m_model->firstDefColumn();
    bool changed = false;
    if (first == 1)
        changed = setColumnWidthQuietly(m_single, 0, kCheckColumnWidth);
    QList<int> widths;
    const TableHeader* header = m_single->tableHeader();
    for (int d = 0; d < m_options.columns.size(); ++d) {
        const auto& fixed = m_options.columns.at(d).width;
        // A column given its width still has room for its header's label.
        widths.append(fixed ? std::max(*fixed, header->labelWidth(first + d)) : m_natural.at(d));
    }
    // The table is at least as wide as the space.
    const int room = m_single->viewport()->width() - (first == 1 ? kCheckColumnWidth : 0);
    widths = spreadColumnWidths(m_options.columns, std::move(widths), room);
    for (int d = 0; d < widths.size(); ++d)
        changed = setColumnWidthQuietly(m_single, first + d, widths.at(d)) || changed;
    if (changed)
        m_single->doItemsLayout();
}

void ResponsiveTable::applyThreePane()
{
    if (m_layout != Layout::threePane)
        return;
    const int first = m_model->firstDefColumn();
    const PaneSplit split = splitColumns(int(m_options.columns.size()), m_options.frozenLeading, m_options.frozenTrailing);
    const TableHeader* header = m_left->tableHeader();
    auto widthOf = [this, header, first](int d) {
        const auto& fixed = m_options.columns.at(d).width;
        // Never narrower than the header's label.
        return std::max(fixed ? *fixed : m_options.defaultColWidth, header->labelWidth(first + d));
    };
    for (TablePane* pane : {m_left, m_middle, m_right}) {
        bool changed = false;
        if (first == 1)
            changed = setColumnWidthQuietly(pane, 0, kCheckColumnWidth);
        for (int d = 0; d < m_options.columns.size(); ++d)
            changed = setColumnWidthQuietly(pane, first + d, widthOf(d)) || changed;
        if (changed)
            pane->doItemsLayout();
    }
    // The check column belongs to the left pane.
    const int leftFirst = 0;
    const int leftLast = first + split.leftLast;
    m_left->showColumnRange(leftFirst, leftLast);
    m_middle->showColumnRange(first + split.middleFirst, first + split.middleLast);
    m_right->showColumnRange(first + split.rightFirst, first + split.rightLast);

    const int leftWidth = leftLast >= leftFirst ? m_left->columnsWidth() : 0;
    const int rightWidth = split.rightLast >= split.rightFirst ? m_right->columnsWidth() : 0;
    m_leftBox->setVisible(leftWidth > 0);
    m_leftDivider->setVisible(leftWidth > 0);
    m_rightBox->setVisible(rightWidth > 0);
    m_rightDivider->setVisible(rightWidth > 0);
    m_leftBox->setFixedWidth(leftWidth);
    m_rightBox->setFixedWidth(rightWidth);
    syncFeet();
    follow(m_left, m_middle->verticalScrollBar()->value());
    follow(m_right, m_middle->verticalScrollBar()->value());
}

void ResponsiveTable::syncFeet()
{
    // Whatever the middle pane's body lacks of its height under the header (its horizontal bar,
    // when shown), the frozen panes leave free too.
    const int foot = std::max(0, m_middle->height() - m_middle->horizontalHeader()->height() - m_middle->viewport()->height());
    m_leftFoot->setFixedHeight(foot);
    m_rightFoot->setFixedHeight(foot);
}

void ResponsiveTable::layOutPanesNow()
{
    // A new model lays its views out on a zero timer, which may come after the first paint: the
    // scroll bars would then appear in a second pass that paints every row again.
    switch (m_layout) {
    case Layout::dataTable:
        m_single->doItemsLayout();
        break;
    case Layout::threePane:
        for (TablePane* pane : {m_left, m_middle, m_right})
            pane->doItemsLayout();
        break;
    case Layout::narrow:
    case Layout::none:
        break;
    }
}

void ResponsiveTable::follow(TablePane* follower, int leaderValue)
{
    if (m_layout != Layout::threePane || follower->parentWidget()->isHidden())
        return;
    QScrollBar* bar = follower->verticalScrollBar();
    if (const auto offset = followOffset(leaderValue, bar->value(), bar->maximum()))
        bar->setValue(int(std::lround(*offset)));
}

bool ResponsiveTable::eventFilter(QObject* watched, QEvent* event)
{
    if (m_single && watched == m_single->viewport() && event->type() == QEvent::Resize)
        applyDataTableWidths();
    else if (m_middle && watched == m_middle->viewport() && event->type() == QEvent::Resize)
        syncFeet();
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
