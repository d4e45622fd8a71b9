/*
 * Draws and drives one grid of a table over a row model that several grids may share, with the
 * pointer, the keyboard and the wheel handled here instead of by the stock item view. Painting
 * goes in layers: background, row tints and lines, then the cells through the delegate, then the
 * keyboard ring. A left press is turned into a hit by hitAt and kept until the release, which acts
 * only if it lands on a matching hit. Keyboard moves go through one key row, whose changes are
 * signalled so that sibling panes can be given the same row. Results leave as signals or as calls
 * to a cell action's own callback.
 */
#include "widgets/list/responsive_table_pane.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/views/clamp_text.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/row_keys.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/key_ring.h"
#include "widgets/views/page_flow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace orvo {

namespace {

// Row heights: the data table's rows, and the taller striped rows of the frozen-column panes.
constexpr int kTableRowHeight = 52;
// Outside compact mode the pane's role picks between these two heights; setCompact replaces both
// with kCompactRowHeight.
constexpr int kPaneRowHeight = 56;

}  // namespace

TablePane::TablePane(Role role, JsonRowsModel* model, QWidget* parent)
    : QTableView(parent), m_role(role), m_model(model), m_header(new TableHeader(this)),
      m_delegate(new TableCellDelegate(this)), m_stripeOpacity(role == Role::single ? 0.0 : 0.45)
{
    setHorizontalHeader(m_header);
    setModel(model);
    setItemDelegate(m_delegate);
    m_header->setCentred(role == Role::right);
    m_delegate->setCentred(role == Role::right);
    // The delegate keeps its own copy of the font; later changes reach it through changeEvent.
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
        // Keeps the key row inside the new rows: with row 7 keyed, a reset to 3 rows gives 2, and
        // a reset to none gives -1, which means no row.
        if (m_keyRow >= m_model->rowCount())
            m_keyRow = m_model->rowCount() - 1;
        takeFocus();
    });
    // Rows can also arrive without a reset. An empty pane has no focus policy, so without this it
    // would stay out of the tab order after its first rows came.
    connect(model, &QAbstractItemModel::rowsInserted, this, takeFocus);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Bar values are pixels in this mode; scrollRowIntoView adds pixel distances to them and
    // depends on it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Move events must arrive with no button held, or the hover tint and the hand cursor would not
    // follow the pointer.
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Takes the header's own style-dependent minimum out of play, so that it cannot limit the
    // heights set here and in setCompact.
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

// Both ends are inclusive: of 6 columns, the range 2 to 4 hides 0, 1 and 5. A range with `first`
// above `last` hides every column.
void TablePane::showColumnRange(int first, int last)
{
    // Hiding a column is a resize to the header, which the table view answers with a repaint on
    // a zero timer that comes after the next paint; laid out here instead, the next paint is the
    // only one.
    bool changed = false;
    {
        const QSignalBlocker block(horizontalHeader());
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const bool hide = c < first || c > last;
            // Compared before the column is switched, as afterwards the two would agree. A call
            // that changes nothing then skips the layout.
            changed = changed || isColumnHidden(c) != hide;
            setColumnHidden(c, hide);
        }
    }
    if (changed)
        doItemsLayout();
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
    // Compact rows are 36 high in every role; leaving compact mode brings back 52 for the single
    // table and 56 for a frozen-layout pane.
    verticalHeader()->setDefaultSectionSize(compact ? kCompactRowHeight
                                                    : m_role == Role::single ? kTableRowHeight : kPaneRowHeight);
}

void TablePane::setStripeOpacity(qreal opacity)
{
    m_stripeOpacity = opacity;
    viewport()->update();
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
        // The scope ends this painter before the base class opens its own on the same viewport;
        // two painters may not be active on one device. The fill covers the whole dirty area
        // because an opaque viewport is not cleared beforehand.
        QPainter painter(viewport());
        painter.fillRect(area, T::card());
    }
    if (rows > 0) {
        QPainter painter(viewport());
        // rowAt gives -1 where no row lies. With 3 rows of 52 in a viewport 400 high, the bottom
        // of a full repaint is below the last row, so `last` becomes 2.
        int first = rowAt(area.top());
        int last = rowAt(area.bottom());
        if (first < 0)
            first = 0;
        if (last < 0)
            last = rows - 1;
        const int width = viewport()->width();
        const QColor line = T::border();
        const QColor stripe = ui::tinted(T::field(), m_stripeOpacity);
        const QColor hover = ui::tinted(T::accent(), 0.06);
        const QColor selected = ui::tinted(T::accent(), 0.12);
        for (int r = first; r <= last; ++r) {
            const int y = rowViewportPosition(r);
            const int h = rowHeight(r);
            const QRect band(0, y, width, h);
            // One tint at most per row: checked wins over hovered, hovered over the stripe. The
            // first two belong to the single table, so in the frozen layout only the stripes show.
            if (m_role == Role::single && m_model->isRowChecked(r))
                painter.fillRect(band, selected);
            else if (m_role == Role::single && r == m_hoverRow)
                painter.fillRect(band, hover);
            else if (r % 2 == 1 && m_stripeOpacity > 0)
                painter.fillRect(band, stripe);
            // The separator is the row's own lowest pixel line, drawn over its tint: a row at y
            // 104 and 52 high has it at 155.
            painter.fillRect(QRect(0, y + h - 1, width, 1), line);
        }
    }
    QTableView::paintEvent(event);
    // Drawn after the base class so that the ring lies over the cells.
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

// Only the upper end is clamped: 9 in a model of 4 rows becomes 3, and -1 stays as no row. No
// signal is sent from here; moveKeyRow and mousePressEvent send it, so a pane can be given a
// sibling's row without announcing it again.
void TablePane::setKeyRow(int row)
{
    const int clamped = row < m_model->rowCount() ? row : m_model->rowCount() - 1;
    if (clamped == m_keyRow)
        return;
    // The old row is repainted to lose the ring, the new one below to gain it.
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

// Scrolls by the least distance that will do. A row whose top is at -20 moves the bar back 20; one
// ending at 422 in a viewport 400 high moves it on 22. A row already in view leaves the bar alone.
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

// Scrolls and signals even if setKeyRow finds the row unchanged, so a key row that was scrolled
// away comes back into view.
void TablePane::moveKeyRow(int row)
{
    setKeyRow(row);
    scrollRowIntoView(m_keyRow);
    Q_EMIT keyRowChanged(m_keyRow);
}

// Plain keys are offered to rowAfterKey first; what it does not take goes on to the row's own
// keys, and the rest to the scroll area.
void TablePane::keyPressEvent(QKeyEvent* event)
{
    const int rows = m_model->rowCount();
    // At least 1, as the page size below divides by it: a viewport of 520 with rows of 52 pages by
    // 10.
    const int rowSize = std::max(1, verticalHeader()->defaultSectionSize());
    // Keypad keys carry this modifier; with it removed, the keypad's Enter counts as unmodified
    // like the main one.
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
            // The key counts as handled even when no press is granted. The PagePress lives until
            // the signal's direct slots have returned.
            if (const PagePress press(this); press)
                Q_EMIT rowTapped(m_keyRow);
            return;
        }
        break;
    case Qt::Key_Space:
        if (onRow && m_model->isCheckColumn(0) && mods == Qt::NoModifier) {
            event->accept();
            // On a row that cannot be selected the key is still swallowed, so it does not reach
            // the scroll area.
            if (m_model->isRowSelectable(m_keyRow))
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

// Goes through the model's columns, not just the visible ones, so the pane with the keyboard also
// offers the actions that sit in the frozen panes.
void TablePane::openRowActions(int row)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Worked out once, at the row's lower left corner; it places the menu and is also the position
    // handed to the chosen action.
    const QPoint at = viewport()->mapToGlobal(QPoint(0, rowViewportPosition(row) + rowHeight(row)));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const TableColumnDef* def = m_model->columnDef(c);
        if (!def || def->paint || !def->cell)
            continue;
        const TableCell cell = m_model->cell(row, c);
        for (const CellAction& action : cell.actions) {
            // The callback and the row are copied into the connection: popup returns at once, and
            // the model may have changed by the time an entry is chosen.
            const auto onTap = action.onTap;
            const QJsonObject rowData = m_model->row(row);
            QAction* item = menu->addAction(icons::icon(action.icon, action.colour.value_or(T::muted())), ui::literalAmpersands(action.toolTip));
            connect(item, &QAction::triggered, this, [this, onTap, rowData, at] {
                if (const PagePress press(this); press && onTap)
                    onTap(rowData, at);
            });
        }
    }
    if (menu->isEmpty()) {
        // A menu that was not shown does not close, so delete-on-close would not free it.
        menu->deleteLater();
        return;
    }
    menu->popup(at);
}

void TablePane::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The first focus picks the first row; later ones return to the row last used. The row is
    // signalled before the focus is.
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

// Sorts a point into one kind of target: check box first, then action button, then clamped text. A
// hit with a row and none of these is the plain row; row -1 means the point is on no cell.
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
        hit.whole = hit.action < 0 && cell.wholeText.has_value();
    }
    return hit;
}

// Tries the visible columns in order and takes the centre of the first cell that hitAt sees as
// plain row, so the point agrees with what a real press would do. If every centre is a check box,
// a button or a clamped text, the list holds only the actions.
QList<QPoint> TablePane::tapPoints(int row) const
{
    QList<QPoint> rowTap;
    QList<QPoint> actions;
    for (const int column : visibleColumns()) {
        const QModelIndex index = m_model->index(row, column);
        const QRect rect = visualRect(index);
        const TableColumnDef* def = m_model->columnDef(column);
        if (!index.isValid() || rect.isEmpty() || !def)
            continue;
        if (!def->paint && def->cell) {
            const TableCell cell = m_model->cell(row, column);
            for (const QRect& action : m_delegate->geometry(cell, rect, cellAlignment(def, m_delegate->centred())).actions)
                actions.append(action.center());
        }
        const Hit hit = hitAt(rect.center());
        if (m_rowTaps && rowTap.isEmpty() && !hit.check && hit.action < 0 && !hit.whole)
            rowTap.append(rect.center());
    }
    return rowTap + actions;
}

void TablePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    m_press = hitAt(event->position().toPoint());
    // Does not go through moveKeyRow, which would scroll a half-visible row: the content would
    // shift under the pointer, and the release could land on another row.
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
    // Taking the press out means that one press serves one release.
    const Hit press = std::exchange(m_press, Hit{});
    const Hit hit = hitAt(event->position().toPoint());
    event->accept();
    // The column matters only for clamped texts. A plain row tap may begin in column 1 and end in
    // column 3 of the same row.
    if (press.row < 0 || hit.row != press.row || hit.check != press.check || hit.action != press.action
        || hit.whole != press.whole || (hit.whole && hit.column != press.column))
        return;
    // Check boxes are settled before the page press is asked for, so they can be toggled while
    // another flow runs.
    if (hit.check) {
        if (m_model->isRowSelectable(hit.row))
            Q_EMIT checkToggled(hit.row, !m_model->isRowChecked(hit.row));
        return;
    }
    // A tap opens or changes its row: its page's flow, none while another runs.
    const PagePress flow(this);
    if (!flow)
        return;
    if (hit.action >= 0) {
        // Copies: the action may replace the rows under us.
        const QJsonObject row = m_model->row(hit.row);
        const CellAction action = m_model->cell(hit.row, hit.column).actions.at(hit.action);
        if (action.onTap)
            action.onTap(row, event->globalPosition().toPoint());
    } else if (hit.whole) {
        const std::optional<QString> whole = m_model->cell(hit.row, hit.column).wholeText;
        if (whole)
            spawn(showWholeText(this, *whole));
    } else if (m_rowTaps) {
        Q_EMIT rowTapped(hit.row);
    }
}

void TablePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // A double click is one press: its second half must not tap the row or run its action again
    // (the first tap may still be waiting for the server). A check box still flips back, as a
    // check box does.
    mousePressEvent(event);
    // With the press emptied its row is -1, and the release that follows returns at its first
    // test.
    if (!m_press.check)
        m_press = Hit{};
}

// The base class is not called, so dragging does not start the item view's own selection handling.
void TablePane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitAt(pos);
    const bool clickable = hit.check || hit.action >= 0 || hit.whole || (m_rowTaps && hit.row >= 0);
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

// The row is repainted even when it stays the same, since the pointer may have moved from one
// action button to another within it. The delegate must have the new position before that paint.
void TablePane::setHover(int row, std::optional<QPoint> pos)
{
    m_delegate->setHoverPos(pos);
    if (row != m_hoverRow) {
        updateRow(m_hoverRow);
        m_hoverRow = row;
    }
    updateRow(row);
}

// Callers pass rows without checking them: -1 for none, or a row the model no longer has, is
// ignored here.
void TablePane::updateRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void TablePane::wheelEvent(QWheelEvent* event)
{
    // Sent to the leader's viewport, where a scroll area takes its wheel events; this pane's own
    // scrolling is skipped.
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
