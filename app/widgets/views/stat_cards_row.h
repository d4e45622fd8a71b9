#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace orvo {

// One statistic card: a translated label, a formatted value, a Material Icons name and a colour.
struct StatCard {
    QString label;
    QString value;
    QString icon;
    QColor colour;
};

// A grid of statistic cards: as many columns as 240-pixel slots fit the width, at least 2 and at
// most the number of cards, and fewer where a card would be too narrow for its figure even in its
// smallest font or for its caption's longest word; cards 76 high (a row whose caption wraps
// higher), 10 apart. It is as high as its rows. Where two cards no longer fit side by side (a
// narrow window) the cards stand in one row that scrolls sideways instead of one under another,
// so that the page keeps its height for what follows (a list).
class StatCardsRow : public QWidget {
    Q_OBJECT
public:
    explicit StatCardsRow(const QList<StatCard>& cards, QWidget* parent = nullptr);

    const QList<StatCard>& cards() const { return m_cards; }
    // Other cards (new figures, other captions): the cards are made anew in place.
    void setCards(const QList<StatCard>& cards);
    int columns() const { return columnsAt(width()); }
    // Whether at `width` the cards stand in a strip that scrolls sideways.
    bool isStripAt(int width) const;

    static int columnsFor(int width, int cardCount);

    static constexpr int kSlotWidth = 240;
    static constexpr int kCardHeight = 76;
    static constexpr int kGap = 10;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // The least width of a card that shows every figure whole, and the columns at `width`.
    int leastCardWidth() const;
    int columnsAt(int width) const;
    // The height of each row of cards at `width`.
    QList<int> rowHeights(int width) const;

    // The width of a card in the strip at the row's width `width`.
    int stripCardWidth(int width) const;

    QList<StatCard> m_cards;
    QScrollArea* m_area;
    QWidget* m_content;
    QList<QWidget*> m_views;
};

}  // namespace orvo
