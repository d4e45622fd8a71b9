#pragma once

// One scrolling grid of a responsive table with its header: the whole table in the data-table
// layout, or one of the three panes of the frozen-column layout. All panes of a table share one
// model; each shows its own range of columns.

#include "widgets/list/json_rows_model.h"
#include "widgets/list/table_header.h"

#include <QTableView>

#include <optional>

namespace orvo {

class TableCellDelegate;

class TablePane : public QTableView {
    Q_OBJECT
public:
    enum class Role { single, left, middle, right };

    TablePane(Role role, JsonRowsModel* model, QWidget* parent = nullptr);

    Role role() const { return m_role; }
    TableHeader* tableHeader() const { return m_header; }
    TableCellDelegate* cellDelegate() const { return m_delegate; }
    // Shows exactly the model columns in [first, last]; the others are hidden.
    void showColumnRange(int first, int last);
    QList<int> visibleColumns() const;
    // Wheel turns over this pane scroll `leader` instead (frozen panes follow their leader).
    void setWheelLeader(QAbstractScrollArea* leader) { m_wheelLeader = leader; }
    // Whether a tap on a row of this pane is a row tap.
    void setRowTaps(bool on) { m_rowTaps = on; }
    int hoveredRow() const { return m_hoverRow; }
    // Sum of the widths of the shown columns.
    int columnsWidth() const;
    // Smaller type and lower rows (see ResponsiveTableOptions::compact).
    void setCompact(bool compact);
    // Odd rows on the field colour at `opacity`; 0: no stripes. The panes of the three-pane
    // layout start striped at 0.45, the single table without stripes.
    void setStripeOpacity(qreal opacity);
    qreal stripeOpacity() const { return m_stripeOpacity; }

    // The keyboard's row (-1: none). The panes of one table share it; the ring shows on every
    // pane while the pane that takes the keyboard has the focus.
    int keyRow() const { return m_keyRow; }
    void setKeyRow(int row);
    void setKeyRingShown(bool shown);
    bool keyRingShown() const { return m_ringShown; }
    // Scrolls so that `row` is wholly in view.
    void scrollRowIntoView(int row);
    // Where a user presses `row` (points of the viewport): its own tap first, when rows take
    // taps, then each of its cell actions.
    QList<QPoint> tapPoints(int row) const;

Q_SIGNALS:
    void rowTapped(int row);
    void checkToggled(int row, bool checked);
    // The keyboard moved to another row, or the focus came or went.
    void keyRowChanged(int row);
    void keyFocusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveKeyRow(int row);
    // The row's cell actions in a menu under the row (the menu key).
    void openRowActions(int row);
    void setHover(int row, std::optional<QPoint> pos);
    void updateRow(int row);
    // What lies under a point of the viewport.
    struct Hit {
        int row = -1;
        int column = -1;
        bool check = false;
        int action = -1;
        bool whole = false;  // a clamped text: the tap shows it whole
    };
    Hit hitAt(const QPoint& pos) const;

    Role m_role;
    JsonRowsModel* m_model;
    TableHeader* m_header;
    TableCellDelegate* m_delegate;
    QAbstractScrollArea* m_wheelLeader = nullptr;
    bool m_rowTaps = true;
    int m_hoverRow = -1;
    int m_keyRow = -1;
    bool m_ringShown = false;
    qreal m_stripeOpacity;
    Hit m_press;
};

}  // namespace orvo
