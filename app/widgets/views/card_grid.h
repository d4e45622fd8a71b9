#pragma once

// A grid of cards that fits its width: as many columns as cards of the least width fit, the
// cards sharing the width evenly, every card one height. Only the cards near the viewport
// exist: the others are made as the grid scrolls to them and let go when far away again, so a
// library of thousands costs what is on screen.
//
// The grid is one Tab stop with a ring on the keyboard's card: the arrows move it (Left and Right
// along the cards, Up and Down a row), Home and End go to the first and the last card, the page
// keys a screen of rows; Enter, or a click on a card, opens the card (cardActivated) as its page's
// flow (page_flow.h). The menu key offers the card's buttons in a menu.

#include <QHash>
#include <QMargins>
#include <QScrollArea>

#include <functional>
#include <optional>

namespace orvo {

class KeyRing;

struct CardGridOptions {
    int minCardWidth = 220;  // a card is never narrower, unless the grid itself is
    int cardHeight = 0;      // 0: the height the first card (fitHeight: the tallest) asks for at the column width
    int spacing = 12;        // between cards, across and down
    int maxColumns = 0;      // 0: as many as fit
    QMargins margins{3, 3, 3, 3};  // room for the keyboard's ring around the outer cards
    // When given, the columns for the grid's whole width, instead of as many as fit.
    std::function<int(int width)> columnsRule;
    // The grid is as high as its cards and never scrolls itself: for grids stacked on a page that
    // scrolls. The page's scroll area then brings the keyboard's card into view.
    bool fitHeight = false;
};

class CardGrid : public QScrollArea {
    Q_OBJECT
public:
    // Makes the view of card `index`, a child of `parent`.
    using Builder = std::function<QWidget*(int index, QWidget* parent)>;
    // What card `index` shows (its record's id), to find it again among replaced cards.
    using CardKey = std::function<QString(int index)>;

    explicit CardGrid(CardGridOptions options = {}, QWidget* parent = nullptr);

    // The columns of a grid whose cards have `width` pixels (margins aside) under `options`.
    static int columnsFor(int width, const CardGridOptions& options);

    // Replaces the cards. With `key`, the keyboard's card follows its record to its new place
    // and the grid keeps the card at its top where it was when that record is still there (a
    // refresh); otherwise it shows its top and the keyboard's card is the first (another list).
    // Without `key` the keyboard's place and the scroll position stay as far as the new count
    // allows.
    void setCards(int count, Builder builder, CardKey key = {});
    int count() const { return m_count; }
    int columnCount() const { return m_columns; }
    // The width and height every card gets now.
    QSize cardSize() const { return {m_cardWidth, m_cardHeight}; }
    // The view of card `index`, or nullptr while it is not made.
    QWidget* cardView(int index) const { return m_views.value(index); }
    int builtCount() const { return int(m_views.size()); }
    // The first card of the first row in view (-1 without cards).
    int firstVisibleCard() const;

    // The keyboard's card (-1: none).
    int focusIndex() const { return m_focus; }
    void setFocusIndex(int index);
    // Scrolls so that card `index` is in view.
    void ensureCardVisible(int index);
    QWidget* keyRing() const;
    // Opens card `index` as Enter or a click does (nothing while the grid's page's flow runs).
    void activateCard(int index);

Q_SIGNALS:
    // Enter on the keyboard's card, or a click on a card.
    void cardActivated(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Columns, card size and the content's height for the viewport's width; then the cards
    // unless the caller places them itself.
    void relayout(bool place = true);
    void measureHeight();
    // Makes the cards near the viewport, places them, and lets go of those far from it.
    void placeCards();
    QWidget* buildCard(int index);
    void dropCard(int index);
    void dropAll();
    QRect cardRect(int index) const;
    int rowTop(int row) const;
    int rowCount() const;
    int rowAt(int y) const;
    std::optional<int> cardAfterKey(int key) const;
    void placeRing();
    void rememberFocusKey();

    CardGridOptions m_options;
    QWidget* m_content;
    KeyRing* m_ring;
    int m_count = 0;
    Builder m_builder;
    CardKey m_key;
    QHash<int, QWidget*> m_views;
    QHash<int, QString> m_keys;  // the keys of the made cards, read when they were made
    int m_columns = 1;
    int m_cardWidth = 0;
    int m_cardHeight = 0;
    int m_measuredFor = -1;  // the card width m_cardHeight was measured at
    int m_focus = -1;
    QString m_focusKey;
    bool m_revealFocus = false;  // the keyboard's card comes into view once the grid is shown
    int m_pressed = -1;  // the card a mouse button went down on
    // Cards are being let go: hiding one that holds the focus can scroll the grid, and the cards
    // must not be placed (nor made from a builder whose data is gone) meanwhile.
    bool m_dropping = false;
};

}  // namespace orvo
