#include "widgets/list/responsive_table_pane.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/row_keys.h"
#include "widgets/ui_helpers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace orvo {


namespace {

constexpr int kHeaderHeight = 46;
constexpr int kSortIconSize = 16;
constexpr int kSortIconGap = 4;
// Row heights: the data table's rows, and the taller striped rows of the frozen-column panes.
constexpr int kTableRowHeight = 52;
constexpr int kPaneRowHeight = 56;
// Compact tables: header and rows alike.
constexpr int kCompactRowHeight = 36;

}  // namespace

// ----- TableHeader ---------------------------------------------------------------------------

TableHeader::TableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_padding(kCellPadding)
{
    setObjectName(QStringLiteral("tableHeader"));
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(24);
    setMouseTracking(true);
    setFixedHeight(kHeaderHeight);
    m_font = QApplication::font();
    m_font.setPointSizeF(logicalPxToPt(13));
    m_font.setWeight(QFont::DemiBold);
}

const JsonRowsModel* TableHeader::rowsModel() const
{
    return qobject_cast<const JsonRowsModel*>(model());
}

void TableHeader::setSort(std::optional<QString> key, bool ascending)
{
    if (m_sortKey == key && m_ascending == ascending)
        return;
    m_sortKey = std::move(key);
    m_ascending = ascending;
    viewport()->update();
}

void TableHeader::setSortable(bool sortable)
{
    if (m_sortable == sortable)
        return;
    m_sortable = sortable;
    viewport()->update();
}

bool TableHeader::isSortable(int logicalIndex) const
{
    const JsonRowsModel* m = rowsModel();
    const TableColumnDef* def = m ? m->columnDef(logicalIndex) : nullptr;
    return m_sortable && def && def->sortKey;
}

int TableHeader::sortedColumn() const
{
    const JsonRowsModel* m = rowsModel();
    if (!m || !m_sortKey)
        return -1;
    for (int c = m->firstDefColumn(); c < m->columnCount(); ++c) {
        const TableColumnDef* def = m->columnDef(c);
        if (def && def->sortKey == m_sortKey)
            return c;
    }
    return -1;
}

int TableHeader::labelWidth(int logicalIndex) const
{
    const JsonRowsModel* m = rowsModel();
    const TableColumnDef* def = m ? m->columnDef(logicalIndex) : nullptr;
    if (!def)
        return kCheckColumnWidth;
    int width = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(def->label))) + 1 + 2 * m_padding;
    if (isSortable(logicalIndex))
        width += kSortIconGap + kSortIconSize;
    return width;
}

QSize TableHeader::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), height()};
}

void TableHeader::setCompact(bool compact)
{
    m_font = QApplication::font();
    m_font.setPointSizeF(logicalPxToPt(compact ? 12 : 13));
    m_font.setWeight(compact ? QFont::Bold : QFont::DemiBold);
    m_padding = compact ? kCompactCellPadding : kCellPadding;
    setFixedHeight(compact ? kCompactRowHeight : kHeaderHeight);
    viewport()->update();
}

void TableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const JsonRowsModel* m = rowsModel();
    if (!m || !rect.isValid())
        return;
    painter->fillRect(rect, T::card());
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), T::border());
    if (m->isCheckColumn(logicalIndex)) {
        paintCheckBox(*painter, rect, m->allChecked(), m_hovered == logicalIndex);
        return;
    }
    const TableColumnDef* def = m->columnDef(logicalIndex);
    if (!def)
        return;
    const bool sortable = isSortable(logicalIndex);
    const bool sorted = sortable && logicalIndex == sortedColumn();
    const QRect inner = rect.adjusted(m_padding, 0, -m_padding, -1);
    const QFontMetrics fm(m_font);
    const int iconSpace = sortable ? kSortIconGap + kSortIconSize : 0;
    const int labelSpace = std::max(0, inner.width() - iconSpace);
    const QString label = fm.elidedText(def->label, Qt::ElideRight, labelSpace);
    const int content = std::min(inner.width(), int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(label))) + 1 + iconSpace);
    int x = inner.left();
    if (m_centred)
        x = inner.left() + (inner.width() - content) / 2;
    else if (def->numeric)
        x = inner.right() + 1 - content;

    painter->setFont(m_font);
    painter->setPen(sorted || m_hovered == logicalIndex ? T::text() : T::muted());
    painter->drawText(QRect(x, inner.top(), content - iconSpace, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    if (sortable) {
        const QString glyph = sorted ? (m_ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"))
                                     : QStringLiteral("unfold_more");
        const QColor colour = sorted ? T::accent() : T::muted();
        const QRect iconBox(x + content - kSortIconSize, inner.top() + (inner.height() - kSortIconSize) / 2,
                            kSortIconSize, kSortIconSize);
        painter->drawPixmap(iconBox, icons::pixmap(glyph, colour, kSortIconSize));
    }
}

void TableHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    event->accept();
}

void TableHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || pressed != logicalIndexAt(event->position().toPoint()))
        return;
    const JsonRowsModel* m = rowsModel();
    if (!m)
        return;
    if (m->isCheckColumn(pressed)) {
        Q_EMIT toggleAllClicked();
    } else if (isSortable(pressed)) {
        const QString key = *m->columnDef(pressed)->sortKey;
        Q_EMIT sortClicked(key);
    }
}

void TableHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int hovered = logicalIndexAt(event->position().toPoint());
    const JsonRowsModel* m = rowsModel();
    const bool active = m && hovered >= 0 && (m->isCheckColumn(hovered) || isSortable(hovered));
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const int shown = active ? hovered : -1;
    if (shown != m_hovered) {
        m_hovered = shown;
        viewport()->update();
    }
}

void TableHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click toggles or sorts again, as a second single click would.
    mousePressEvent(event);
}

void TableHeader::leaveEvent(QEvent* event)
{
    QHeaderView::leaveEvent(event);
    if (m_hovered >= 0) {
        m_hovered = -1;
        viewport()->update();
    }
}

bool TableHeader::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int logical = logicalIndexAt(help->pos());
    const JsonRowsModel* m = rowsModel();
    const TableColumnDef* def = m && logical >= 0 ? m->columnDef(logical) : nullptr;
    if (def && labelWidth(logical) > sectionSize(logical))
        QToolTip::showText(help->globalPos(), def->label, viewport(), QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height()));
    else
        QToolTip::hideText();
    return true;
}

// ----- TablePane -----------------------------------------------------------------------------

TablePane::TablePane(Role role, JsonRowsModel* model, QWidget* parent)
    : QTableView(parent), m_role(role), m_model(model), m_header(new TableHeader(this)),
      m_delegate(new TableCellDelegate(this))
{
    setHorizontalHeader(m_header);
    setModel(model);
    setItemDelegate(m_delegate);
    m_header->setCentred(role == Role::right);
    m_delegate->setCentred(role == Role::right);
    m_delegate->setBaseFont(font());

    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The pane that scrolls takes the keyboard; the frozen panes follow it. Tab leaves the table.
    // Without rows there is nothing to show the keyboard on: no stop then.
    const auto takeFocus = [this] {
        const bool keyed = m_role == Role::single || m_role == Role::middle;
        setFocusPolicy(keyed && m_model->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    };
    takeFocus();
    setTabKeyNavigation(false);
    connect(model, &QAbstractItemModel::modelReset, this, [this, takeFocus] {
        if (m_keyRow >= m_model->rowCount())
            m_keyRow = m_model->rowCount() - 1;
        takeFocus();
    });
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(role == Role::single ? kTableRowHeight : kPaneRowHeight);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
    // The corner between the two scroll bars shows the table's own background.
    auto* corner = new QWidget(this);
    corner->setAutoFillBackground(false);
    setCornerWidget(corner);
    // The pane paints its whole background itself. Marked opaque, its viewport scrolls by moving
    // the pixels already drawn and paints only the strip that comes into view; a styled
    // background would make every scroll step repaint the whole body.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    switch (role) {
    case Role::single:
    case Role::middle:
        // Shown whenever there is anything to scroll; with nothing to scroll a bar would only
        // draw an empty track.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        break;
    case Role::left:
    case Role::right:
        // Frozen panes follow the middle pane and have no scroll bars of their own.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    }
}

void TablePane::showColumnRange(int first, int last)
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnHidden(c, c < first || c > last);
}

QList<int> TablePane::visibleColumns() const
{
    QList<int> shown;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            shown.append(c);
    return shown;
}

void TablePane::setCompact(bool compact)
{
    m_header->setCompact(compact);
    m_delegate->setCompact(compact);
    verticalHeader()->setDefaultSectionSize(compact ? kCompactRowHeight
                                                    : m_role == Role::single ? kTableRowHeight : kPaneRowHeight);
}

int TablePane::columnsWidth() const
{
    int width = 0;
    for (int c : visibleColumns())
        width += columnWidth(c);
    return width;
}

void TablePane::paintEvent(QPaintEvent* event)
{
    const int rows = m_model->rowCount();
    const QRect area = event->rect();
    {
        QPainter painter(viewport());
        painter.fillRect(area, T::card());
    }
    if (rows > 0) {
        QPainter painter(viewport());
        int first = rowAt(area.top());
        int last = rowAt(area.bottom());
        if (first < 0)
            first = 0;
        if (last < 0)
            last = rows - 1;
        const int width = viewport()->width();
        const QColor line = T::border();
        const QColor stripe = ui::tinted(T::field(), 0.45);
        const QColor hover = ui::tinted(T::accent(), 0.06);
        const QColor selected = ui::tinted(T::accent(), 0.12);
        for (int r = first; r <= last; ++r) {
            const int y = rowViewportPosition(r);
            const int h = rowHeight(r);
            const QRect band(0, y, width, h);
            if (m_role == Role::single) {
                if (m_model->isRowChecked(r))
                    painter.fillRect(band, selected);
                else if (r == m_hoverRow)
                    painter.fillRect(band, hover);
            } else if (r % 2 == 1) {
                painter.fillRect(band, stripe);
            }
            painter.fillRect(QRect(0, y + h - 1, width, 1), line);
        }
    }
    QTableView::paintEvent(event);
    if (m_ringShown && m_keyRow >= 0 && m_keyRow < rows) {
        QPainter painter(viewport());
        QRect band(0, rowViewportPosition(m_keyRow), viewport()->width(), rowHeight(m_keyRow));
        // One ring across the panes of a table: the sides that meet another pane run on past the
        // edge, so only the outer ends show.
        if (m_role == Role::left || m_role == Role::middle)
            band.setRight(band.right() + 4);
        if (m_role == Role::right || m_role == Role::middle)
            band.setLeft(band.left() - 4);
        paintKeyRing(painter, band);
    }
}

void TablePane::setKeyRow(int row)
{
    const int clamped = row < m_model->rowCount() ? row : m_model->rowCount() - 1;
    if (clamped == m_keyRow)
        return;
    updateRow(m_keyRow);
    m_keyRow = clamped;
    updateRow(m_keyRow);
}

void TablePane::setKeyRingShown(bool shown)
{
    if (shown == m_ringShown)
        return;
    m_ringShown = shown;
    updateRow(m_keyRow);
}

void TablePane::scrollRowIntoView(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int top = rowViewportPosition(row);
    const int bottom = top + rowHeight(row);
    QScrollBar* bar = verticalScrollBar();
    if (top < 0)
        bar->setValue(bar->value() + top);
    else if (bottom > viewport()->height())
        bar->setValue(bar->value() + bottom - viewport()->height());
}

void TablePane::moveKeyRow(int row)
{
    setKeyRow(row);
    scrollRowIntoView(m_keyRow);
    Q_EMIT keyRowChanged(m_keyRow);
}

void TablePane::keyPressEvent(QKeyEvent* event)
{
    const int rows = m_model->rowCount();
    const int rowSize = std::max(1, verticalHeader()->defaultSectionSize());
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (const std::optional<int> next = rowAfterKey(event->key(), m_keyRow, rows, viewport()->height() / rowSize)) {
            moveKeyRow(*next);
            event->accept();
            return;
        }
    }
    const bool onRow = m_keyRow >= 0 && m_keyRow < rows;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onRow && m_rowTaps && mods == Qt::NoModifier) {
            event->accept();
            Q_EMIT rowTapped(m_keyRow);
            return;
        }
        break;
    case Qt::Key_Space:
        if (onRow && m_model->isCheckColumn(0) && mods == Qt::NoModifier) {
            event->accept();
            Q_EMIT checkToggled(m_keyRow, !m_model->isRowChecked(m_keyRow));
            return;
        }
        break;
    case Qt::Key_Menu:
        if (onRow) {
            event->accept();
            openRowActions(m_keyRow);
            return;
        }
        break;
    default:
        break;
    }
    // Not the item view's own keys (it would move its hidden current index); the scroll area's.
    QAbstractScrollArea::keyPressEvent(event);
}

void TablePane::openRowActions(int row)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = viewport()->mapToGlobal(QPoint(0, rowViewportPosition(row) + rowHeight(row)));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const TableColumnDef* def = m_model->columnDef(c);
        if (!def || def->paint || !def->cell)
            continue;
        const TableCell cell = m_model->cell(row, c);
        for (const CellAction& action : cell.actions) {
            const auto onTap = action.onTap;
            const QJsonObject rowData = m_model->row(row);
            QAction* item = menu->addAction(icons::icon(action.icon, action.colour.value_or(T::muted())), action.toolTip);
            connect(item, &QAction::triggered, this, [onTap, rowData, at] {
                if (onTap)
                    onTap(rowData, at);
            });
        }
    }
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->popup(at);
}

void TablePane::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_keyRow < 0 && m_model->rowCount() > 0)
        moveKeyRow(0);
    setKeyRingShown(true);
    Q_EMIT keyFocusChanged(true);
}

void TablePane::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // A menu opened from the row keeps the ring: the keyboard comes back here.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    setKeyRingShown(false);
    Q_EMIT keyFocusChanged(false);
}

TablePane::Hit TablePane::hitAt(const QPoint& pos) const
{
    Hit hit;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return hit;
    hit.row = index.row();
    hit.column = index.column();
    if (m_model->isCheckColumn(hit.column)) {
        hit.check = true;
        return hit;
    }
    const TableColumnDef* def = m_model->columnDef(hit.column);
    if (def && !def->paint && def->cell) {
        const TableCell cell = m_model->cell(hit.row, hit.column);
        if (!cell.actions.isEmpty())
            hit.action = m_delegate->actionAt(cell, visualRect(index), cellAlignment(def, m_delegate->centred()), pos);
    }
    return hit;
}

void TablePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    m_press = hitAt(event->position().toPoint());
    if (m_press.row >= 0 && m_press.row != m_keyRow) {
        setKeyRow(m_press.row);
        Q_EMIT keyRowChanged(m_keyRow);
    }
    event->accept();
}

void TablePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const Hit press = std::exchange(m_press, Hit{});
    const Hit hit = hitAt(event->position().toPoint());
    event->accept();
    if (press.row < 0 || hit.row != press.row || hit.check != press.check || hit.action != press.action)
        return;
    if (hit.check) {
        Q_EMIT checkToggled(hit.row, !m_model->isRowChecked(hit.row));
    } else if (hit.action >= 0) {
        // Copies: the action may replace the rows under us.
        const QJsonObject row = m_model->row(hit.row);
        const CellAction action = m_model->cell(hit.row, hit.column).actions.at(hit.action);
        if (action.onTap)
            action.onTap(row, event->globalPosition().toPoint());
    } else if (m_rowTaps) {
        Q_EMIT rowTapped(hit.row);
    }
}

void TablePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Treated as a second press, so that a quick second click is not lost.
    mousePressEvent(event);
}

void TablePane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitAt(pos);
    const bool clickable = hit.check || hit.action >= 0 || (m_rowTaps && hit.row >= 0);
    viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setHover(hit.row, pos);
    if (event->buttons() == Qt::NoButton)
        event->accept();
}

void TablePane::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    setHover(-1, std::nullopt);
}

void TablePane::setHover(int row, std::optional<QPoint> pos)
{
    m_delegate->setHoverPos(pos);
    if (row != m_hoverRow) {
        updateRow(m_hoverRow);
        m_hoverRow = row;
    }
    updateRow(row);
}

void TablePane::updateRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void TablePane::wheelEvent(QWheelEvent* event)
{
    if (m_wheelLeader) {
        QCoreApplication::sendEvent(m_wheelLeader->viewport(), event);
        return;
    }
    QTableView::wheelEvent(event);
}

void TablePane::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_delegate->setBaseFont(font());
}

}  // namespace orvo
