#pragma once

// Painting of table cells and of the small controls tables draw without widgets: check boxes,
// status pills and cell action buttons.

#include "widgets/list/json_rows_model.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>
#include <QRect>

namespace orvo {

// Width of the leading column of check boxes.
inline constexpr int kCheckColumnWidth = 52;
// Inner spacing of a cell, left and right (in compact tables, columns stand 22 apart).
inline constexpr int kCellPadding = 14;
inline constexpr int kCompactCellPadding = 11;
// Compact tables: header and rows alike.
inline constexpr int kCompactRowHeight = 36;
inline constexpr int kCellActionSize = 30;
inline constexpr int kCellActionGap = 2;  // between two action buttons of a cell
// What follows a clamped text (TableCell::wholeText).
inline const QString kClampEllipsis = QStringLiteral("…");

// A status pill: a capsule of `colour` at 14 % holding an optional dot and the label in `colour`.
// Returns the width it takes; draws nothing with a null painter.
int paintPill(QPainter* painter, const QRect& cell, Qt::Alignment align, const QString& label,
              const QColor& colour, bool dot = true);
// A check box of 18 × 18 centred in `cell`.
void paintCheckBox(QPainter& painter, const QRect& cell, bool checked, bool hovered = false);

// Where the parts of a cell lie.
struct CellGeometry {
    QRect icon;
    QRect text;          // text and secondary line, or the pill
    QList<QRect> actions;
};

class TableCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit TableCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The width of one action button: a square, or a labelled button's text and icon.
    int actionWidth(const CellAction& action) const;
    // Natural width of a cell's content, padding included.
    int naturalWidth(const TableCell& cell) const;
    // Layout of `cell` in `rect`.
    CellGeometry geometry(const TableCell& cell, const QRect& rect, Qt::Alignment align) const;
    // The index of the action under `pos` in a cell at `rect`, or -1.
    int actionAt(const TableCell& cell, const QRect& rect, Qt::Alignment align, const QPoint& pos) const;

    const QFont& textFont() const { return m_text; }
    void setBaseFont(const QFont& font);
    // Smaller text and padding (see ResponsiveTableOptions::compact).
    void setCompact(bool compact);
    int cellPadding() const { return m_compact ? kCompactCellPadding : kCellPadding; }
    // The frozen last pane centres its cells.
    void setCentred(bool centred) { m_centred = centred; }
    bool centred() const { return m_centred; }
    // The pointer's position in the view's viewport (action buttons under it are tinted), or
    // nothing when it is elsewhere.
    void setHoverPos(std::optional<QPoint> pos) { m_hoverPos = pos; }

private:
    enum FontKind { TextFont, BoldFont, SecondaryFont, MonoFont };
    // The font of a cell's main text.
    static FontKind textKind(const TableCell& cell) { return cell.mono ? MonoFont : cell.bold ? BoldFont : TextFont; }
    // The room a text needs in one of the cell fonts; remembered, as the same texts come back
    // on every paint.
    int room(FontKind kind, const QString& text) const;
    const QFont& fontOf(FontKind kind) const;
    int actionsWidth(const QList<CellAction>& actions) const;
    void paintLabelledAction(QPainter& painter, const QRect& box, const CellAction& action) const;
    void paintActionBadge(QPainter& painter, const QRect& box, qint64 count) const;

    mutable QHash<QString, int> m_rooms[4];
    bool m_centred = false;
    bool m_compact = false;
    QFont m_base;
    std::optional<QPoint> m_hoverPos;
    QFont m_text;
    QFont m_secondary;
    QFont m_bold;
    QFont m_mono;
};

// The alignment of a column's cells in a view: numeric columns right, the frozen last pane
// centred, others left.
Qt::Alignment cellAlignment(const TableColumnDef* def, bool centred);

}  // namespace orvo
