#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace orvo {

class AppShellState;
class AppState;
struct NavEntry;

// The entries of the sidebar: the navigation tree filtered by the user's permissions, groups
// opened by the user or holding the page on show. One keyboard stop: Up and Down move between
// rows, Enter or Space opens a page or opens and closes a group, Right opens a group (or moves
// into it), Left closes it (or moves to its group). Collapsed, only the top-level icons show.
class NavList : public QWidget {
    Q_OBJECT
public:
    // `forceExpanded`: never collapsed (the drawer's copy).
    NavList(AppState& app, AppShellState& state, bool forceExpanded, QWidget* parent = nullptr);

    struct Row {
        const NavEntry* entry = nullptr;  // null for the divider
        int depth = 0;
        int parent = -1;  // the row of its group
        QRect rect;
    };
    const QList<Row>& rows() const { return m_rows; }
    // The row of the entry with this label key (-1 when not drawn).
    int rowOf(const QString& labelKey) const;
    int cursor() const { return m_cursor; }
    void setCursor(int row);

    bool collapsed() const;
    bool isSelected(const Row& row) const;
    bool holdsPage(const Row& row) const;

    // Whether the row's label is cut short at the list's width (its whole label is then its tip).
    bool isLabelCut(int row) const;

    // What a click or Enter on a row does.
    void activate(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void openPage(const QString& routeKey);
    void toggleGroup(const QString& labelKey);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

public Q_SLOTS:
    // Lays the rows out again from the state (after any change of it).
    void rebuild();

private:
    void addRows(const QList<NavEntry>& entries, int depth, int parent, int& y);
    int rowAt(const QPoint& pos) const;
    void step(int direction);
    void paintRow(class QPainter& p, const Row& row, int index) const;
    QFont labelFont(const Row& row) const;
    QRect labelRect(const Row& row) const;

    AppState& m_app;
    AppShellState& m_state;
    bool m_forceExpanded;
    QList<Row> m_rows;
    int m_cursor = -1;
    int m_hover = -1;
    int m_height = 0;
    QString m_markedShown = QStringLiteral("?");
};

}  // namespace orvo
