#pragma once

// The narrow layout of tables and the plain rows of list pages: a vertical list of row views,
// one per row, separated by 1-pixel dividers, optionally with group header bands. Row views are
// made as the list scrolls towards them, so a long list costs only what is on screen.
//
// A list that opens at its end (a conversation) shows its last rows first, sits at the bottom
// while it has few rows, makes earlier views as the reader scrolls up, and keeps the row being
// read in place when rows come in above it; while the reader is at the end, rows added at the
// end keep the end in view.

#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <functional>

class QVBoxLayout;

namespace orvo {

class KeyRing;

class CardList : public QScrollArea {
    Q_OBJECT
public:
    // Makes the view of row `index`, a child of `parent`.
    using Builder = std::function<QWidget*(int index, QWidget* parent)>;
    // The group label of row `index`; a band with the label goes before the first row and before
    // every row whose label differs from the row above.
    using GroupLabel = std::function<QString(int index)>;

    explicit CardList(QWidget* parent = nullptr);

    // Opens at the end instead of the top (set before the first setRows).
    void setOpensAtEnd(bool atEnd);
    bool opensAtEnd() const { return m_atEnd; }
    // Without dividers the rows follow one another directly (rows that draw their own gaps, such
    // as the bubbles of a conversation). Set before the first setRows; on by default.
    void setDividers(bool dividers) { m_dividers = dividers; }
    // How many views are made at once, and at each step of scrolling towards rows without views
    // (40 by default; rows that cost more to make take fewer a step, so no frame waits for them).
    void setBuildStep(int rows) { m_buildStep = std::max(1, rows); }
    // How many views setRows makes at once, when that differs from a step of scrolling (enough to
    // fill the viewport, while each step stays small); 0 (the default): one build step.
    void setFirstBuild(int rows) { m_firstBuild = std::max(0, rows); }
    // At most this many views exist while the reader goes up a long list: the views farthest
    // below the viewport go as earlier ones are made (a conversation read back over thousands of
    // messages), and are made again on the way down. 0 (the default): views stay once made.
    void setMaxViews(int views) { m_maxViews = std::max(0, views); }

    // Replaces the rows; the views of the first rows (of the last rows when it opens at its end)
    // are made at once, and the list shows its top (its end).
    void setRows(int count, Builder builder, GroupLabel group = {});
    // `count` rows came in before the first (older messages): the builder and the group labels
    // now count from the new first row. The views made so far stay, and so does the row at the
    // top of the view; the new rows' views are made as the list scrolls up to them.
    void prependRows(int count);
    // `count` rows came in after the last. A list that opens at its end makes their views at
    // once and keeps the end in view if the reader was at the end.
    void appendRows(int count);

    // The same rows' views made again by the builder (what they show changed), as many as
    // there were, with the scroll position and the keyboard's row kept.
    void rebuildViews();
    // Row `index`'s view made again by the builder (what that row shows changed), when it has
    // one; the other views, the scroll position and the keyboard's row stay.
    void rebuildRow(int index);
    int rowCount() const { return m_count; }
    // How many row views exist (the rest are made on scrolling).
    int builtCount() const { return int(m_entries.size()); }
    // The first row whose view exists (0 unless the list opens at its end or grew at its top).
    int firstBuilt() const { return m_first; }
    // The view of row `index`, or nullptr when it has not been made yet.
    QWidget* rowView(int index) const;
    // The group header bands, top first.
    QList<QWidget*> groupHeaders() const;
    // The first row whose view shows at the top of the viewport (-1 without views).
    int firstVisibleRow() const;
    // The list shows its end (a list that opens at its end then follows rows added there).
    bool atEnd() const;
    // Makes the views through row `index` and shows it `offset` pixels below the top of the
    // viewport, where it stays while the rows are laid out (after setRows: the row the reader had
    // before the rows were replaced). A list read from its end stops following its end until the
    // reader scrolls there again.
    void showRowAt(int index, int offset);

    // Makes the views of every row (tests, screenshots).
    void buildAll();

    // The keyboard's row (-1: none): Up, Down, Home, End, Page Up and Page Down move it, Enter
    // activates the row (its clickable view, else rowActivated), Space toggles its check box, the
    // menu key offers the row's buttons in a menu.
    int keyRow() const { return m_keyRow; }
    void setKeyRow(int row);
    // The ring around the keyboard's row, shown while the list has the focus.
    QWidget* keyRing() const;

Q_SIGNALS:
    // Enter on a row whose view is not clickable itself.
    void rowActivated(int index);
    // The reader moved the list (not the list putting the row read back after rows came).
    void readerScrolled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* separator;  // the band or divider above the view; nullptr above the first row
        QWidget* view;
    };

    void placeRing();
    void activate(int index);
    void clearViews();
    // Makes views until `index` has one, below or above those made so far.
    void buildThrough(int index);
    void buildBelow(int count);
    void buildAbove(int count);
    void dropFarBelow();
    int firstBuild() const { return m_firstBuild > 0 ? m_firstBuild : m_buildStep; }
    void buildNearEdges();
    QWidget* makeSeparator(int index);
    QWidget* makeView(int index);
    void replaceSeparator(int index);
    // The reader moved the view: remembers the row at its top, and whether it is at the end.
    void noteScroll();
    // The rows moved: the remembered row (or the end) goes back where the reader had it.
    void keepPlace();
    bool holdsPlace() const { return m_atEnd || m_holdRow; }

    QWidget* m_content;
    QVBoxLayout* m_column;
    int m_count = 0;
    Builder m_builder;
    GroupLabel m_group;
    // The views of rows m_first … m_first + size - 1, in order.
    QList<Entry> m_entries;
    int m_first = 0;
    KeyRing* m_ring;
    int m_keyRow = -1;
    bool m_atEnd = false;
    bool m_dividers = true;
    int m_buildStep = 40;
    int m_firstBuild = 0;
    int m_maxViews = 0;
    // What keepPlace restores: the end, or the row at the top and its distance from the top.
    bool m_pinnedToEnd = false;
    bool m_holdRow = false;  // a list that opens at its top holds its row after prependRows
    QPointer<QWidget> m_anchor;
    int m_anchorOffset = 0;
    bool m_restoring = false;
};

}  // namespace orvo
