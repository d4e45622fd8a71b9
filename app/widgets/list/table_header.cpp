/*
 * Paints a table's header row and turns mouse events on it into two signals, one for the
 * select-all box and one carrying a sort key. Labels, sort keys and the check state are read from
 * the JsonRowsModel on each use; the header itself keeps only the current sort, the look, and the
 * pressed and hovered sections. It never sorts: the sort mark changes only when setSort() is
 * called. labelWidth() is the shared measure behind the painted-text report and the tool tip, and
 * it follows the font and padding that setCompact() sets.
 */
#include "widgets/list/table_header.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/ui_helpers.h"
#include "widgets/plain_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace orvo {

namespace {

constexpr int kHeaderHeight = 46;
constexpr int kSortIconSize = 16;
constexpr int kSortIconGap = 4;

}  // namespace

TableHeader::TableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_padding(kCellPadding)
{
    setObjectName(QStringLiteral("tableHeader"));
    // A label cut short ends in an ellipsis and shows whole as a tool tip.
    ui::markElidesText(this);
    // The base class's own click, highlight and move handling stays off, because the mouse
    // handlers below decide what a click means and send their own signals.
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
    // Null when no model is set or when it is of another class; the callers check for that before
    // use.
    return qobject_cast<const JsonRowsModel*>(model());
}

void TableHeader::setSort(std::optional<QString> key, bool ascending)
{
    // Callers may repeat the current sort freely: without a change nothing is repainted.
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
    // Three things must hold: sorting is on for the whole header, the section has a column
    // definition (the check column has none), and that definition names a sort key.
    return m_sortable && def && def->sortKey;
}

int TableHeader::sortedColumn() const
{
    const JsonRowsModel* m = rowsModel();
    // An unset key has to leave here. Two empty optionals compare equal, so the loop would
    // otherwise match the first column that has no sort key.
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
    // The text width is rounded up with one pixel to spare: a label of 50.3 takes 51 + 1, plus the
    // padding on both sides. A sortable column adds 4 + 16 for the gap and icon, whether or not it
    // is the sorted one, so sorting doesn't change the width.
    int width = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(def->label))) + 1 + 2 * m_padding;
    if (isSortable(logicalIndex))
        width += kSortIconGap + kSortIconSize;
    return width;
}

QList<PaintedText> TableHeader::paintedTexts() const
{
    QList<PaintedText> texts;
    const JsonRowsModel* m = rowsModel();
    for (int i = 0; m && i < count(); ++i) {
        const TableColumnDef* def = m->columnDef(i);
        const int at = sectionViewportPosition(i);
        // A section partly in sight counts. One 30 wide at -30 ends exactly at the left edge and
        // is left out, while at -29 it is still listed.
        if (!def || def->label.isEmpty() || isSectionHidden(i) || at + sectionSize(i) <= 0 || at >= viewport()->width())
            continue;
        texts.append({def->label, labelWidth(i), sectionSize(i)});
    }
    return texts;
}

QSize TableHeader::sizeHint() const
{
    // The table asks for this on every relayout and uses only the height. The base class would
    // measure the contents of up to two hundred sections through the style each time a column
    // changes; the labels here are painted by this class anyway, at the header's fixed height.
    return {length(), height()};
}

// Starts again from the application font, so switching back and forth doesn't add up. Font and
// padding both feed labelWidth(), so widths measured before this call no longer hold.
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
    // The bottom is one pixel short to keep the content clear of the border line drawn above.
    const QRect inner = rect.adjusted(m_padding, 0, -m_padding, -1);
    const QFontMetrics fm(m_font);
    const int iconSpace = sortable ? kSortIconGap + kSortIconSize : 0;
    const int labelSpace = std::max(0, inner.width() - iconSpace);
    const QString label = ui::elideRight(fm, def->label, labelSpace);
    // Label and icon are placed as one block. With an inner width of 100, a label of 60.2 and a
    // sort icon, the block is 61 + 1 + 20 = 82 wide; it never exceeds the inner width.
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
    // Any other button clears the pressed section, so a left release after it can't complete an
    // earlier press.
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    event->accept();
}

void TableHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed section is cleared before any return, so one press gives at most one click. The
    // release must land on the same section, which lets the user cancel by dragging away.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || pressed != logicalIndexAt(event->position().toPoint()))
        return;
    const JsonRowsModel* m = rowsModel();
    if (!m)
        return;
    if (m->isCheckColumn(pressed)) {
        Q_EMIT toggleAllClicked();
    } else if (isSortable(pressed)) {
        // Both dereferences rely on isSortable(), which has just found the definition and its key
        // present.
        const QString key = *m->columnDef(pressed)->sortKey;
        Q_EMIT sortClicked(key);
    }
}

void TableHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int hovered = logicalIndexAt(event->position().toPoint());
    const JsonRowsModel* m = rowsModel();
    // Only sections that react to a click count as hovered, so plain titles keep the arrow cursor
    // and are never highlighted.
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
    // The check column flips back, as a check box does; a double click on a sortable title sorts
    // once, not once and back.
    mousePressEvent(event);
    const JsonRowsModel* m = rowsModel();
    // With no pressed section, the release that follows a double click emits nothing.
    if (m_pressed >= 0 && !(m && m->isCheckColumn(m_pressed)))
        m_pressed = -1;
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
    // Everything but tool tips must reach the base class, painting included.
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int logical = logicalIndexAt(help->pos());
    const JsonRowsModel* m = rowsModel();
    const TableColumnDef* def = m && logical >= 0 ? m->columnDef(logical) : nullptr;
    // The same comparison that paintedTexts() offers its callers: natural width against the
    // section's width. The check column has no definition and so shows no tip.
    if (def && labelWidth(logical) > sectionSize(logical))
        ui::showToolTip(help->globalPos(), def->label, viewport(), QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height()));
    else
        QToolTip::hideText();
    return true;
}

}  // namespace orvo
