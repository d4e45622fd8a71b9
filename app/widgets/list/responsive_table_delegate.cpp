/*
 * Measures, paints and hit-tests the cells of a table backed by a JsonRowsModel. One method,
 * geometry, turns a cell, its rectangle and an alignment into boxes for the icon, the text and the
 * buttons; painting, hit tests and tooltips share it, so they agree only when given the same
 * rectangle and alignment. Text widths are remembered per font, and setBaseFont empties them
 * whenever the fonts change. Check boxes and uncut pills are drawn once into pixmaps and copied
 * from then on. A column with its own paint function skips this layout and gets the bare cell
 * rectangle.
 */
#include "widgets/list/responsive_table_delegate.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/pill.h"
#include "widgets/plain_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <QToolTip>

#include <cmath>

namespace orvo {

namespace {

constexpr int kIconSize = 18;
constexpr int kAvatarSize = 30;
constexpr int kIconGap = 8;
constexpr int kActionsLead = 8;  // between the content and the first action button
constexpr int kLineGap = 2;      // between a cell's text and its second line
constexpr int kLabelledPadding = 10;  // inside a labelled action button, left and right
constexpr int kLabelledIconGap = 6;
constexpr int kActionBadgeHeight = 16;

// The room a text needs when drawn: fractional advances rounded up, so that eliding never cuts a
// text that was measured to fit.
int textRoom(const QFont& font, const QString& text)
{
    // An advance of 41.2 gives 42 + 1 = 43. Empty text gives 0 without the extra pixel, so an
    // absent second line adds no width.
    return text.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

// The width of what leads the text: an avatar or an icon, with the gap after it.
int leadWidth(const TableCell& cell)
{
    // An avatar wins over an icon when a cell has both: 30 + 8 = 38 pixels, against 18 + 8 = 26
    // for an icon. paint makes the same choice.
    if (cell.avatar)
        return kAvatarSize + kIconGap;
    return cell.icon.isEmpty() ? 0 : kIconSize + kIconGap;
}

}  // namespace

namespace {

constexpr int kCheckSide = 18;
constexpr int kCheckPicture = 36;  // the box with room for its hover halo
// Pictures kept for reuse; a bound keeps a long-lived table from hoarding them.
constexpr int kPictureCacheLimit = 512;

// A picture drawn once per key and device pixel ratio, then reused.
template <typename Draw>
const QPixmap& cachedPicture(const QString& key, QSize size, qreal dpr, Draw draw)
{
    // Each lambda passed as Draw has its own type, so each caller gets its own copy of this
    // function and its own cache; the limit counts for each cache separately.
    static QHash<QString, QPixmap> cache;
    const QString fullKey = key + QLatin1Char('@') + QString::number(dpr);
    auto found = cache.constFind(fullKey);
    if (found != cache.constEnd())
        return *found;
    // Emptied before the insert, so the reference handed back is to a live entry. A later call may
    // clear or rehash the same cache, so callers draw the picture at once and do not keep the
    // reference.
    if (cache.size() > kPictureCacheLimit)
        cache.clear();
    // Allocated in device pixels but drawn in logical ones: a 36 by 36 picture at ratio 1.5 holds
    // 54 by 54 pixels, while the draw function still works in 36 by 36.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined; without this the area around the shape would show
    // garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter);
    // The painter has to let go of the pixmap before the pixmap is copied into the hash.
    painter.end();
    return *cache.insert(fullKey, picture);
}

qreal deviceRatio(const QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    // A painter that is not active has no device; 1.0 then stands in for the ratio.
    return device ? device->devicePixelRatio() : 1.0;
}

}  // namespace

// With a null painter it only measures, and the cell rectangle is not looked at. The result is the
// full width the pill wants, even when it was drawn narrower, so callers can size a column by it.
int paintPill(QPainter* painter, const QRect& cell, Qt::Alignment align, const QString& label,
              const QColor& colour, bool dot)
{
    const QFont base = QApplication::font();
    const QSize size = Pill::sizeFor(label, dot, base);
    // A pixel more than the rounded advance, so that the label is never cut at the last glyph.
    const int width = size.width() + 1;
    if (!painter)
        return width;
    const int w = std::min(width, cell.width());
    int x = cell.left();
    // QRect::right() is the last pixel inside, hence the + 1: a cell at 100 that is 80 wide has
    // right() 179, and a 50-pixel pill starts at 130 and fills it up to 179.
    if (align & Qt::AlignRight)
        x = cell.right() + 1 - w;
    else if (align & Qt::AlignHCenter)
        x = cell.left() + (cell.width() - w) / 2;
    const int y = cell.top() + (cell.height() - size.height()) / 2;
    // The cache key below has no width in it, so a shortened pill must not be stored there: it
    // would turn up in cells with room for the whole one.
    if (w < width) {
        // Cut short: drawn as it is, with the label elided.
        Pill::paint(painter, QPoint(x, y), label, colour, dot, base, w);
        return width;
    }
    // The same few statuses fill a whole table: each is drawn once and reused.
    const QString key = QStringLiteral("pill|%1|%2|%3|%4").arg(label).arg(colour.rgba()).arg(dot ? 1 : 0).arg(base.pointSizeF());
    const QPixmap& picture = cachedPicture(key, QSize(width, size.height()), deviceRatio(painter), [&](QPainter& p) {
        Pill::paint(&p, QPoint(0, 0), label, colour, dot, base, width);
    });
    painter->drawPixmap(x, y, picture);
    return width;
}

// The picture is centred on the cell and may reach past a cell smaller than 36 pixels. The theme
// colours are part of the key, so a change of theme leads to new pictures instead of stale ones.
void paintCheckBox(QPainter& painter, const QRect& cell, bool checked, bool hovered)
{
    const QColor accent = T::accent();
    const QColor muted = T::muted();
    const QString key = QStringLiteral("check|%1|%2|%3|%4").arg(checked).arg(hovered).arg(accent.rgba()).arg(muted.rgba());
    const QPixmap& picture = cachedPicture(key, QSize(kCheckPicture, kCheckPicture), deviceRatio(&painter), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // (36 - 18) / 2 = 9, so the box spans 9 to 27 and its centre is at 18. The halo of radius
        // 17 then spans 1 to 35, leaving a pixel on each side for its soft edge.
        const qreal offset = (kCheckPicture - kCheckSide) / 2.0;
        const QRectF box(offset, offset, kCheckSide, kCheckSide);
        if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::tinted(accent, 0.12));
            p.drawEllipse(box.center(), 17.0, 17.0);
        }
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawRoundedRect(box, 4, 4);
            QPainterPath tick;
            tick.moveTo(box.left() + 4.2, box.top() + 9.4);
            tick.lineTo(box.left() + 7.6, box.top() + 12.8);
            tick.lineTo(box.left() + 13.8, box.top() + 5.6);
            QPen pen(QColor(kOnAccentRgb), 2.2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(muted, 2));
            p.setBrush(Qt::NoBrush);
            // A 2-pixel pen straddles its path, so the path is moved in by 1 and the outer edge
            // matches that of the filled, checked box.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        }
    });
    painter.drawPixmap(cell.left() + (cell.width() - kCheckPicture) / 2, cell.top() + (cell.height() - kCheckPicture) / 2, picture);
}

// Gives the horizontal part only; the vertical flag is added where text is drawn. Centring
// overrides the right alignment of numeric columns, and a missing definition counts as left.
Qt::Alignment cellAlignment(const TableColumnDef* def, bool centred)
{
    if (centred)
        return Qt::AlignHCenter;
    return def && def->numeric ? Qt::AlignRight : Qt::AlignLeft;
}

TableCellDelegate::TableCellDelegate(QObject* parent) : QAbstractItemDelegate(parent)
{
    // The fonts are derived at once, so cells can be measured before anyone sets another base
    // font.
    setBaseFont(QApplication::font());
}

const QFont& TableCellDelegate::fontOf(FontKind kind) const
{
    switch (kind) {
    case BoldFont:
        return m_bold;
    case SecondaryFont:
        return m_secondary;
    case MonoFont:
        return m_mono;
    case TextFont:
        break;
    }
    return m_text;
}

int TableCellDelegate::room(FontKind kind, const QString& text) const
{
    if (text.isEmpty())
        return 0;
    // One table per font, because the key is the text alone and the same text has a different
    // width in each font.
    QHash<QString, int>& rooms = m_rooms[kind];
    const auto found = rooms.constFind(text);
    if (found != rooms.constEnd())
        return *found;
    // Bounds the memory used by a table whose texts keep changing. Dropping everything costs only
    // new measurements.
    if (rooms.size() > 20000)
        rooms.clear();
    const int width = textRoom(fontOf(kind), text);
    rooms.insert(text, width);
    return width;
}

void TableCellDelegate::setBaseFont(const QFont& font)
{
    // The remembered widths belong to the old fonts; left in place, they would be returned for the
    // new ones and texts would be cut or spaced wrongly.
    for (auto& rooms : m_rooms)
        rooms.clear();
    // The font is kept as it was given, so that setCompact can derive the others from it again.
    m_base = font;
    m_text = font;
    m_text.setPointSizeF(logicalPxToPt(m_compact ? 12.5 : 13.5));
    // The size comes before the copies below: the bold font is copied from this one and takes its
    // size along.
    m_bold = m_text;
    m_bold.setWeight(QFont::DemiBold);
    m_mono = ui::monoFont(m_text, m_compact ? 12 : 13);
    m_secondary = font;
    m_secondary.setPointSizeF(logicalPxToPt(m_compact ? 11 : 12));
}

void TableCellDelegate::setCompact(bool compact)
{
    m_compact = compact;
    // The flag has to be set first, since setBaseFont picks the sizes by it. This call also
    // forgets the widths measured at the old density.
    setBaseFont(m_base);
}

// Buttons are placed first and take their room from the right; the icon and text then share what
// is left. A part the cell lacks keeps its default box, which paint takes as nothing to draw.
CellGeometry TableCellDelegate::geometry(const TableCell& cell, const QRect& rect, Qt::Alignment align) const
{
    CellGeometry g;
    QRect inner = rect.adjusted(cellPadding(), 0, -cellPadding(), 0);
    const int actions = actionsWidth(cell.actions);
    const bool hasContent = !cell.text.isEmpty() || !cell.secondary.isEmpty() || !cell.icon.isEmpty() || cell.avatar;
    if (actions > 0) {
        // Alone in a cell the buttons follow the column's alignment; after content they close it.
        int x = inner.right() + 1 - actions;
        if (!hasContent && (align & Qt::AlignHCenter))
            x = inner.left() + (inner.width() - actions) / 2;
        else if (!hasContent && (align & Qt::AlignLeft))
            x = inner.left();
        // Appends one box per action in the order of the cell's list, so an index into these boxes
        // is also an index into the cell's actions.
        for (const CellAction& action : cell.actions) {
            const int w = actionWidth(action);
            g.actions.append(QRect(x, rect.top() + (rect.height() - kCellActionSize) / 2, w, kCellActionSize));
            x += w + kCellActionGap;
        }
        // With the inner area from 10 to 189 and 60 pixels of buttons, the buttons start at 130
        // and the content ends at 121, which leaves the 8-pixel gap. In a cell too narrow for
        // that, the content area shrinks to one pixel rather than turning negative.
        inner.setRight(std::max(inner.left(), inner.right() - actions - kActionsLead));
    }
    if (!hasContent)
        return g;
    int textWidth = 0;
    // A pill replaces both lines of text, so the second line does not count here.
    if (cell.pill) {
        textWidth = paintPill(nullptr, inner, align, cell.text, *cell.pill, cell.pillDot);
    } else {
        textWidth = std::max(room(textKind(cell), cell.text), room(SecondaryFont, cell.secondary));
    }
    const int iconWidth = leadWidth(cell);
    // Icon and text are aligned as one block, and when space is short the text gives way: an icon
    // part of 26 and a text of 100 in 90 pixels leave 64 for the text.
    const int content = std::min(inner.width(), iconWidth + textWidth);
    int x = inner.left();
    if (align & Qt::AlignRight)
        x = inner.right() + 1 - content;
    else if (align & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - content) / 2;
    if (iconWidth > 0) {
        const int side = cell.avatar ? kAvatarSize : kIconSize;
        g.icon = QRect(x, rect.top() + (rect.height() - side) / 2, side, side);
    }
    // The box takes the full height of the cell; centring one line or two in it is left to paint.
    // Its width stops at 0 when not even the icon fits.
    g.text = QRect(x + iconWidth, rect.top(), std::max(0, content - iconWidth), rect.height());
    return g;
}

// Has to match how paintLabelledAction lays the button out: a 50-pixel label gives 2 * 10 + 18 + 6
// + 50 = 94. The label is measured in the bold font because it is drawn in it.
int TableCellDelegate::actionWidth(const CellAction& action) const
{
    if (action.label.isEmpty())
        return kCellActionSize;
    return 2 * kLabelledPadding + kIconSize + kLabelledIconGap + room(BoldFont, action.label);
}

int TableCellDelegate::actionsWidth(const QList<CellAction>& actions) const
{
    int width = 0;
    for (const CellAction& action : actions)
        width += actionWidth(action);
    // There is one gap fewer than there are buttons; the check for an empty list keeps the count
    // from becoming -1.
    return actions.isEmpty() ? 0 : width + int(actions.size() - 1) * kCellActionGap;
}

// The width a column needs to show this cell, padding included. It needs no rectangle, so columns
// can be sized before they are laid out.
int TableCellDelegate::naturalWidth(const TableCell& cell) const
{
    int width = 0;
    if (cell.pill) {
        width = paintPill(nullptr, {}, Qt::AlignLeft, cell.text, *cell.pill, cell.pillDot);
    } else if (!cell.text.isEmpty() || !cell.secondary.isEmpty()) {
        width = std::max(room(textKind(cell), cell.text), room(SecondaryFont, cell.secondary));
        if (cell.wholeText)
            width += room(BoldFont, kClampEllipsis);
    }
    width += leadWidth(cell);
    // The gap before the buttons counts only when something stands before them, as a cell of
    // buttons alone has no lead.
    if (const int actions = actionsWidth(cell.actions))
        width += actions + (width > 0 ? kActionsLead : 0);
    return width + 2 * cellPadding();
}

// The rectangle and alignment must be those the cell was painted with, and the position must be in
// the same coordinates. The gaps between buttons belong to none of them and give -1.
int TableCellDelegate::actionAt(const TableCell& cell, const QRect& rect, Qt::Alignment align, const QPoint& pos) const
{
    if (cell.actions.isEmpty())
        return -1;
    const CellGeometry g = geometry(cell, rect, align);
    for (int i = 0; i < g.actions.size(); ++i)
        if (g.actions.at(i).contains(pos))
            return i;
    return -1;
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked: the view has to show a JsonRowsModel directly, with no proxy model in
    // between.
    const auto* model = static_cast<const JsonRowsModel*>(index.model());
    const QRect& r = option.rect;
    if (model->isCheckColumn(index.column())) {
        const bool selectable = model->isRowSelectable(index.row());
        // The hover position is compared with cell rectangles as it stands, so it has to be in the
        // view's painting coordinates. A box that cannot be changed gets no halo.
        const bool hovered = selectable && m_hoverPos && r.contains(*m_hoverPos);
        // A box that cannot be changed is drawn faded, like a disabled check box.
        painter->save();
        if (!selectable)
            painter->setOpacity(0.35);
        paintCheckBox(*painter, r, model->isRowChecked(index.row()), hovered);
        painter->restore();
        return;
    }
    const TableColumnDef* def = model->columnDef(index.column());
    if (!def)
        return;
    // Such a column draws its cell from the row's data. The clip keeps it out of the neighbouring
    // cells, and the save and restore pair keeps its pen, font and clip from leaking into the next
    // cell.
    if (def->paint) {
        painter->save();
        painter->setClipRect(r);
        def->paint(*painter, r, model->row(index.row()));
        painter->restore();
        return;
    }
    const TableCell cell = model->cell(index.row(), index.column());
    const Qt::Alignment align = cellAlignment(def, m_centred);
    const CellGeometry g = geometry(cell, r, align);

    if (cell.avatar)
        InitialsAvatar::paint(*painter, QRectF(g.icon), *cell.avatar);
    else if (!g.icon.isNull())
        painter->drawPixmap(g.icon, icons::pixmap(cell.icon, cell.iconColour.value_or(T::muted()), kIconSize));
    if (cell.pill) {
        paintPill(painter, g.text, align, cell.text, *cell.pill, cell.pillDot);
    } else if (!g.text.isEmpty()) {
        const FontKind kind = textKind(cell);
        const QFont& font = fontOf(kind);
        const QColor colour = cell.colour.value_or(cell.muted ? T::muted() : T::text());
        const QFontMetrics fm(font);
        const int textAlign = int(Qt::AlignVCenter) | int(align & Qt::AlignHorizontal_Mask);
        // Eliding measures the text again: only for a text known not to fit.
        auto fitted = [this](FontKind k, const QString& text, int width) {
            return room(k, text) <= width ? text : QFontMetrics(fontOf(k)).elidedText(text, Qt::ElideRight, width);
        };
        painter->setFont(font);
        painter->setPen(colour);
        if (cell.secondary.isEmpty() && cell.wholeText) {
            const QFont ellipsisFont = fontOf(BoldFont);
            const int ellipsisWidth = room(BoldFont, kClampEllipsis);
            // The bold "…" after it tells of the rest: cut short, the text takes no "…" of its own.
            const int textRoom = std::max(0, g.text.width() - ellipsisWidth);
            QString shown = cell.text;
            if (room(kind, shown) > textRoom) {
                qsizetype fits = 0;
                // Binary search for the longest prefix that fits, as measuring each length would
                // be slow for long texts. With 10 characters of which 6 fit, it tries 5 (fits), 8
                // (too wide), 6 (fits) and 7 (too wide), and ends with 6.
                for (qsizetype low = 0, high = shown.size(); low <= high;) {
                    const qsizetype middle = (low + high) / 2;
                    if (fm.horizontalAdvance(shown.left(middle)) <= textRoom) {
                        fits = middle;
                        low = middle + 1;
                    } else {
                        high = middle - 1;
                    }
                }
                // Characters outside the basic plane, such as emoji, take two UTF-16 units; a cut
                // between them would leave half a character, so the first half goes too.
                if (fits > 0 && shown.at(fits - 1).isHighSurrogate())
                    --fits;
                // Without trimming, a cut just after a word would leave a space before the
                // ellipsis.
                shown = shown.left(fits).trimmed();
            }
            // room rounds up and adds a pixel, so a prefix that just fitted can come out slightly
            // wider than the space; the bound keeps the ellipsis inside the box.
            const int shownWidth = std::min(room(kind, shown), std::max(0, g.text.width() - ellipsisWidth));
            QRect textBox = g.text;
            // Moves the start so that text and ellipsis together end at the right edge: in a box
            // from 100 to 199, a 60-pixel text and a 12-pixel ellipsis start at 128.
            if (align & Qt::AlignRight)
                textBox.setLeft(std::max(g.text.left(), g.text.right() + 1 - ellipsisWidth - shownWidth));
            painter->drawText(QRect(textBox.left(), textBox.top(), shownWidth + 1, textBox.height()),
                              textAlign, shown);
            painter->setFont(ellipsisFont);
            painter->setPen(T::accent());
            painter->drawText(QRect(textBox.left() + shownWidth, textBox.top(), ellipsisWidth + 2, textBox.height()),
                              int(Qt::AlignVCenter | Qt::AlignLeft), kClampEllipsis);
        } else if (cell.secondary.isEmpty()) {
            painter->drawText(g.text, textAlign, fitted(kind, cell.text, g.text.width()));
        } else {
            const QFontMetrics fm2(m_secondary);
            // The two lines are centred as one block: heights of 17 and 15 with the 2-pixel gap
            // make 34, so in a 56-pixel row the first line starts 11 down and the second 30 down.
            const int block = fm.height() + kLineGap + fm2.height();
            const int top = r.top() + (r.height() - block) / 2;
            const QRect first(g.text.left(), top, g.text.width(), fm.height());
            const QRect second(g.text.left(), top + fm.height() + kLineGap, g.text.width(), fm2.height());
            painter->drawText(first, textAlign, fitted(kind, cell.text, first.width()));
            painter->setFont(m_secondary);
            painter->setPen(T::muted());
            painter->drawText(second, textAlign, fitted(SecondaryFont, cell.secondary, second.width()));
        }
    }
    for (int i = 0; i < g.actions.size(); ++i) {
        const QRect& box = g.actions.at(i);
        const CellAction& action = cell.actions.at(i);
        // Drawn before the icon or label, so that the highlight lies beneath them.
        if (m_hoverPos && box.contains(*m_hoverPos)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(ui::tinted(T::text(), 0.08));
            painter->drawRoundedRect(box, 8, 8);
            painter->restore();
        }
        if (!action.label.isEmpty()) {
            paintLabelledAction(*painter, box, action);
            continue;
        }
        const QColor colour = action.colour.value_or(T::muted());
        if (action.outlined) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(colour, 1.5));
            painter->setBrush(Qt::NoBrush);
            // Half of the 1.5-pixel pen falls outside its path; moving the path in by 0.75 keeps
            // the whole outline within the button.
            painter->drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
            painter->restore();
        }
        // QRect::center() rounds down for an even width, which the + 1 makes up for: in a 32-pixel
        // box the centre is 15, the icon starts at 15 - 9 + 1 = 7, and 7 pixels remain on either
        // side.
        const QRect iconBox(box.center().x() - kIconSize / 2 + 1, box.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
        painter->drawPixmap(iconBox, icons::pixmap(action.icon, colour, kIconSize));
        if (action.count > 0)
            paintActionBadge(*painter, box, action.count);
    }
}

void TableCellDelegate::paintLabelledAction(QPainter& painter, const QRect& box, const CellAction& action) const
{
    const QColor colour = action.colour.value_or(T::accent());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Under the mouse this stronger tint lies over the grey highlight that paint has already drawn
    // for the button.
    painter.setBrush(ui::tinted(colour, m_hoverPos && box.contains(*m_hoverPos) ? 0.2 : 0.12));
    painter.drawRoundedRect(box, 8, 8);
    const QRect iconBox(box.left() + kLabelledPadding, box.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
    painter.drawPixmap(iconBox, icons::pixmap(action.icon, colour, kIconSize));
    painter.setFont(m_bold);
    painter.setPen(colour);
    // Runs to the button's right edge, padding included: in a 94-pixel button the icon ends at 27,
    // the text starts at 34 and has 60 pixels, 10 more than its 50-pixel label needs.
    const QRect textBox(iconBox.right() + 1 + kLabelledIconGap, box.top(), box.right() - iconBox.right() - kLabelledIconGap, box.height());
    painter.drawText(textBox, int(Qt::AlignVCenter | Qt::AlignLeft), action.label);
    painter.restore();
}

void TableCellDelegate::paintActionBadge(QPainter& painter, const QRect& box, qint64 count) const
{
    // The count is capped before it is narrowed to int, so a count beyond the range of int cannot
    // wrap into a wrong or negative number.
    const QString text = Badge::countText(int(std::min<qint64>(count, 100)));
    QFont font = m_secondary;
    font.setPointSizeF(logicalPxToPt(10));
    font.setWeight(QFont::Bold);
    // At least as wide as it is high, so a single digit sits in a circle: 6 + 8 = 14 becomes 16,
    // while a 20-pixel text gives a 28-pixel capsule.
    const int width = std::max(kActionBadgeHeight, QFontMetrics(font).horizontalAdvance(text) + 8);
    // The bubble sticks out 4 pixels to the right of the button and 3 above it. That overhang is
    // not part of the button's box, so actionAt does not count it.
    const QRectF bubble(box.right() + 1 - width + 4, box.top() - 3, width, kActionBadgeHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(T::accent());
    painter.drawRoundedRect(bubble, kActionBadgeHeight / 2.0, kActionBadgeHeight / 2.0);
    painter.setFont(font);
    painter.setPen(QColor(kOnAccentRgb));
    painter.drawText(bubble, Qt::AlignCenter, text);
    painter.restore();
}

// Only the width is worked out here; the height is whatever the caller put into the option. A
// width fixed by the column spares measuring the cell.
QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const JsonRowsModel*>(index.model());
    if (model->isCheckColumn(index.column()))
        return {kCheckColumnWidth, option.rect.height()};
    const TableColumnDef* def = model->columnDef(index.column());
    if (def && def->width)
        return {*def->width, option.rect.height()};
    return {naturalWidth(model->cell(index.row(), index.column())), option.rect.height()};
}

bool TableCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return false;
    const auto* model = static_cast<const JsonRowsModel*>(index.model());
    const TableColumnDef* def = model->columnDef(index.column());
    // A column that paints itself has no text box to check for a cut, so it shows no tip; the
    // event still counts as handled.
    if (!def || def->paint) {
        QToolTip::hideText();
        return def != nullptr;
    }
    const TableCell cell = model->cell(index.row(), index.column());
    const Qt::Alignment align = cellAlignment(def, m_centred);
    QString tip = cell.toolTip;
    const int action = actionAt(cell, option.rect, align, event->pos());
    // A button under the mouse decides alone: if it has no tip of its own, none is shown, not even
    // the cell's.
    if (action >= 0) {
        tip = cell.actions.at(action).toolTip;
    } else if (tip.isEmpty() && !cell.pill) {
        const CellGeometry g = geometry(cell, option.rect, align);
        // If either line is cut, the tip shows both in full, so the reader gets the whole cell at
        // once.
        if (room(textKind(cell), cell.text) > g.text.width() || room(SecondaryFont, cell.secondary) > g.text.width())
            tip = cell.secondary.isEmpty() ? cell.text : cell.text + QLatin1Char('\n') + cell.secondary;
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        ui::showToolTip(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}

}  // namespace orvo
