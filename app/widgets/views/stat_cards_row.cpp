#include "widgets/views/stat_cards_row.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/fit_text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <numeric>

namespace orvo {

namespace {

// The icon in the card's colour on a rounded square of that colour at 12 %.
class IconTile : public QWidget {
public:
    IconTile(QString icon, QColor colour, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)), m_colour(colour)
    {
        setFixedSize(42, 42);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(m_colour, 0.12));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.drawPixmap(QPoint((width() - 22) / 2, (height() - 22) / 2), icons::pixmap(m_icon, m_colour, 22));
    }

private:
    QString m_icon;
    QColor m_colour;
};

QWidget* makeCard(const StatCard& card, QWidget* parent)
{
    auto* view = new QFrame(parent);
    view->setObjectName(QStringLiteral("statCard"));
    view->setProperty("surface", QStringLiteral("card"));
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new IconTile(card.icon, card.colour, view), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    auto* value = new FitText(card.value, ui::sizedFont(view->font(), 22, QFont::Bold), view);
    value->setObjectName(QStringLiteral("statValue"));
    texts->addWidget(value);
    // The caption is what tells the figure's meaning: it wraps rather than being cut, and the
    // row gives it the columns its longest word needs (see leastCardWidth).
    auto* label = new QLabel(card.label, view);
    label->setObjectName(QStringLiteral("statLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12.5));
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    texts->addWidget(label);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return view;
}

}  // namespace

StatCardsRow::StatCardsRow(const QList<StatCard>& cards, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_area(new QScrollArea(this)), m_content(new QWidget)
{
    setObjectName(QStringLiteral("statCardsRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The cards lie in an area that scrolls sideways only as a strip; as a grid it shows them all.
    m_area->setObjectName(QStringLiteral("statCardsArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setWidgetResizable(false);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::markScrollsSideways(m_area);
    m_area->setWidget(m_content);
    m_area->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    for (const StatCard& card : m_cards)
        m_views.append(makeCard(card, m_content));
}

void StatCardsRow::setCards(const QList<StatCard>& cards)
{
    qDeleteAll(m_views);
    m_views.clear();
    m_cards = cards;
    for (const StatCard& card : m_cards) {
        QWidget* view = makeCard(card, m_content);
        view->show();
        m_views.append(view);
    }
    place();
    updateGeometry();
}

int StatCardsRow::columnsFor(int width, int cardCount)
{
    const int upper = std::max(2, cardCount);
    return std::clamp(width / kSlotWidth, 2, upper);
}

int StatCardsRow::leastCardWidth() const
{
    int least = 0;
    for (const QWidget* view : m_views) {
        const auto* value = view->findChild<FitText*>(QStringLiteral("statValue"));
        // The figure in the smallest font it may take, beside the icon, inside the card's margins.
        const int figure = value ? QFontMetrics(value->fittedFont(1)).horizontalAdvance(value->text()) : 0;
        // The caption's longest word: it wraps between words, never inside one.
        int word = 0;
        if (const auto* label = view->findChild<QLabel*>(QStringLiteral("statLabel"))) {
            const int widest = ui::widestWord(QFontMetrics(label->font()), label->text());
            word = widest > 0 ? widest + 2 : 0;
        }
        least = std::max(least, view->minimumSizeHint().width() + std::max(figure, word));
    }
    return least;
}

int StatCardsRow::columnsAt(int width) const
{
    int count = columnsFor(width, int(m_cards.size()));
    // Fewer columns rather than a figure cut.
    const int least = leastCardWidth();
    while (count > 1 && (width - (count - 1) * kGap) / count < least)
        --count;
    return count;
}

bool StatCardsRow::isStripAt(int width) const
{
    return m_views.size() > 1 && columnsAt(width) < 2;
}

int StatCardsRow::stripCardWidth(int width) const
{
    // Wide enough for every figure and caption word, and narrow enough that the next card shows
    // in part: the strip is seen to go on.
    return std::max(leastCardWidth(), std::min(kSlotWidth, (width - kGap) * 2 / 3));
}

QList<int> StatCardsRow::rowHeights(int width) const
{
    QList<int> heights;
    if (m_views.isEmpty())
        return heights;
    if (isStripAt(width)) {
        int height = kCardHeight;
        for (const QWidget* view : m_views)
            height = std::max(height, view->heightForWidth(stripCardWidth(width)));
        return {height};
    }
    const int columns = columnsAt(width);
    const int cardWidth = std::max(0, (width - (columns - 1) * kGap) / columns);
    for (int i = 0; i < m_views.size(); ++i) {
        // A caption on two lines makes its row higher.
        const int height = std::max(kCardHeight, m_views.at(i)->heightForWidth(cardWidth));
        if (i % columns == 0)
            heights << height;
        else
            heights.last() = std::max(heights.last(), height);
    }
    return heights;
}

int StatCardsRow::heightForWidth(int width) const
{
    const QList<int> heights = rowHeights(width);
    if (heights.isEmpty())
        return 0;
    // A strip wider than the row has its scroll bar under the cards.
    const int bar = isStripAt(width) ? m_area->horizontalScrollBar()->sizeHint().height() : 0;
    return std::accumulate(heights.begin(), heights.end(), 0) + int(heights.size() - 1) * kGap + bar;
}

QSize StatCardsRow::sizeHint() const
{
    const int width = int(m_cards.size()) * kSlotWidth;
    return {width, heightForWidth(width)};
}

QSize StatCardsRow::minimumSizeHint() const
{
    // A strip gives way down to a card's width. Its height is the one its present width needs: a
    // layout that does not ask heights for widths still gives a grid all its rows.
    const int width = m_views.isEmpty() ? 2 * 120 : leastCardWidth();
    return {width, heightForWidth(std::max(width, this->width()))};
}

void StatCardsRow::resizeEvent(QResizeEvent*)
{
    place();
}

void StatCardsRow::place()
{
    m_area->setGeometry(rect());
    if (m_views.isEmpty())
        return;
    const QList<int> heights = rowHeights(width());
    if (isStripAt(width())) {
        const int cardWidth = stripCardWidth(width());
        for (int i = 0; i < m_views.size(); ++i)
            m_views[i]->setGeometry(i * (cardWidth + kGap), 0, cardWidth, heights.first());
        m_content->resize(int(m_views.size()) * (cardWidth + kGap) - kGap, heights.first());
    } else {
        const int count = columns();
        const int cardWidth = std::max(0, (width() - (count - 1) * kGap) / count);
        int top = 0;
        for (int i = 0; i < m_views.size(); ++i) {
            const int r = i / count;
            const int c = i % count;
            if (c == 0 && r > 0)
                top += heights.at(r - 1) + kGap;
            m_views[i]->setGeometry(c * (cardWidth + kGap), top, cardWidth, heights.at(r));
        }
        m_content->resize(width(), top + heights.last());
    }
    if (height() != heightForWidth(width()))
        updateGeometry();
}

}  // namespace orvo
