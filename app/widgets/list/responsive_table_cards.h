#pragma once

// The narrow layout of tables and the plain rows of list pages: a vertical list of row views,
// one per row, separated by 1-pixel dividers, optionally with group header bands. Row views are
// made as the list scrolls towards them, so a long list costs only what is on screen.

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace orvo {

class CardList : public QScrollArea {
    Q_OBJECT
public:
    // Makes the view of row `index`, a child of `parent`.
    using Builder = std::function<QWidget*(int index, QWidget* parent)>;
    // The group label of row `index`; a band with the label goes before the first row and before
    // every row whose label differs from the row above.
    using GroupLabel = std::function<QString(int index)>;

    explicit CardList(QWidget* parent = nullptr);

    // Replaces the rows; the views of the first rows are made at once.
    void setRows(int count, Builder builder, GroupLabel group = {});
    // The same rows' views made again by the builder (what they show changed), as many as
    // there were, with the scroll position and the keyboard's row kept.
    void rebuildViews();
    int rowCount() const { return m_count; }
    // How many row views exist (the rest are made on scrolling).
    int builtCount() const { return int(m_entries.size()); }
    // The view of row `index`, or nullptr when it has not been made yet.
    QWidget* rowView(int index) const;
    // The group header bands, in order.
    QList<QWidget*> groupHeaders() const { return m_headers; }

    // Makes the views of every row (tests, screenshots).
    void buildAll();

    // The keyboard's row (-1: none): Up, Down, Home, End, Page Up and Page Down move it, Enter
    // activates the row (its clickable view, else rowActivated), Space toggles its check box, the
    // menu key offers the row's buttons in a menu.
    int keyRow() const { return m_keyRow; }
    void setKeyRow(int row);
    // The ring around the keyboard's row, shown while the list has the focus.
    QWidget* keyRing() const { return m_ring; }

Q_SIGNALS:
    // Enter on a row whose view is not clickable itself.
    void rowActivated(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeRing();
    void activate(int index);
    void openRowActions(int index);
    void buildMore();
    void buildUpTo(int count);
    void insert(int at, QWidget* widget);

    QWidget* m_content;
    QVBoxLayout* m_column;
    int m_count = 0;
    Builder m_builder;
    GroupLabel m_group;
    QList<QWidget*> m_items;    // every view, band and divider in the column
    QList<QWidget*> m_entries;
    QList<QWidget*> m_headers;
    QString m_lastGroup;
    QWidget* m_ring;
    int m_keyRow = -1;
};

}  // namespace orvo
