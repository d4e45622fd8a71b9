#include "widgets/views/card_grid.h"

#include "widgets/layout/floating_corner.h"
#include "widgets/views/key_ring.h"
#include "widgets/views/page_flow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace orvo {

namespace {

// How far the keyboard's ring stands out of its card.
constexpr int kRingOutset = 3;

}  // namespace

CardGrid::CardGrid(CardGridOptions options, QWidget* parent)
    : QScrollArea(parent), m_options(std::move(options)), m_content(new QWidget), m_ring(new KeyRing(m_content))
{
    setObjectName(QStringLiteral("cardGrid"));
    setFocusPolicy(Qt::NoFocus);  // until it has cards
    setFrameShape(QFrame::NoFrame);
    // The grid sizes and places its cards itself: only those near the viewport exist.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    if (m_options.fitHeight) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(0);
    }
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CardGrid::placeCards);
}

QWidget* CardGrid::keyRing() const { return m_ring; }

int CardGrid::columnsFor(int width, const CardGridOptions& options)
{
    const int least = std::max(1, options.minCardWidth);
    const int spacing = std::max(0, options.spacing);
    int columns = std::max(1, (width + spacing) / (least + spacing));
    if (options.maxColumns > 0)
        columns = std::min(columns, options.maxColumns);
    return columns;
}

void CardGrid::setCards(int count, Builder builder, CardKey key)
{
    // What the reader had: the card at the top (and how far it was scrolled past) and the
    // keyboard's card, found again by their keys among the new cards.
    QScrollBar* bar = verticalScrollBar();
    const int oldTop = firstVisibleCard();
    const QString topKey = m_keys.value(oldTop);
    const int topOffset = oldTop >= 0 ? bar->value() - rowTop(oldTop / m_columns) : 0;
    const QString focusKey = m_focusKey;
    const int oldValue = bar->value();

    dropAll();
    m_count = std::max(0, count);
    m_builder = std::move(builder);
    m_key = std::move(key);
    m_measuredFor = -1;

    int newTop = -1;
    int newFocus = -1;
    if (m_key) {
        for (int i = 0; i < m_count && (newTop < 0 || newFocus < 0); ++i) {
            const QString k = m_key(i);
            if (newTop < 0 && !topKey.isEmpty() && k == topKey)
                newTop = i;
            if (newFocus < 0 && !focusKey.isEmpty() && k == focusKey)
                newFocus = i;
        }
    }
    // The keyboard's card gone: its neighbour in the same list, the first card of another.
    if (newFocus < 0 && m_focus >= 0)
        newFocus = m_key && newTop < 0 ? std::min(0, m_count - 1) : std::min(m_focus, m_count - 1);
    m_focus = newFocus;
    if (hasFocus() && m_focus < 0 && m_count > 0)
        m_focus = 0;
    rememberFocusKey();
    setFocusPolicy(m_count > 0 ? Qt::StrongFocus : Qt::NoFocus);

    relayout(false);
    int value = oldValue;
    if (m_key)
        value = newTop >= 0 ? rowTop(newTop / m_columns) + topOffset : 0;
    bar->setValue(value);
    placeCards();
    placeRing();
}

void CardGrid::setFocusIndex(int index)
{
    m_focus = std::clamp(index, -1, m_count - 1);
    rememberFocusKey();
    // Before the grid has its size the card's place is not known yet: it is brought into view
    // once the grid is laid out.
    m_revealFocus = !isVisible();
    if (m_focus >= 0 && !m_revealFocus)
        ensureCardVisible(m_focus);
    placeRing();
}

void CardGrid::rememberFocusKey()
{
    m_focusKey = m_key && m_focus >= 0 ? m_key(m_focus) : QString();
}

void CardGrid::ensureCardVisible(int index)
{
    if (index < 0 || index >= m_count)
        return;
    const QRect r = cardRect(index);
    const int room = kRingOutset + 1;
    if (m_options.fitHeight) {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            auto* page = qobject_cast<QScrollArea*>(above);
            if (!page || !page->widget() || !page->widget()->isAncestorOf(m_content))
                continue;
            const QPoint centre = m_content->mapTo(page->widget(), r.center());
            page->ensureVisible(centre.x(), centre.y(), r.width() / 2 + room, r.height() / 2 + room);
            return;
        }
        return;
    }
    ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + room, r.height() / 2 + room);
}

int CardGrid::rowCount() const { return m_count == 0 ? 0 : (m_count + m_columns - 1) / m_columns; }

int CardGrid::rowTop(int row) const { return m_options.margins.top() + row * (m_cardHeight + m_options.spacing); }

int CardGrid::rowAt(int y) const
{
    const int pitch = std::max(1, m_cardHeight + m_options.spacing);
    return std::clamp((y - m_options.margins.top()) / pitch, 0, std::max(0, rowCount() - 1));
}

QRect CardGrid::cardRect(int index) const
{
    const int row = index / m_columns;
    const int column = index % m_columns;
    return {m_options.margins.left() + column * (m_cardWidth + m_options.spacing), rowTop(row), m_cardWidth, m_cardHeight};
}

int CardGrid::firstVisibleCard() const
{
    if (m_count == 0)
        return -1;
    const int top = verticalScrollBar()->value();
    int row = rowAt(top);
    // Scrolled into the gap under a row: the next row is the first in view.
    if (rowTop(row) + m_cardHeight <= top && row + 1 < rowCount())
        ++row;
    return std::min(m_count - 1, row * m_columns);
}

void CardGrid::measureHeight()
{
    if (m_options.cardHeight > 0) {
        m_cardHeight = m_options.cardHeight;
        return;
    }
    if (m_count == 0) {
        m_cardHeight = 0;
        return;
    }
    if (m_measuredFor == m_cardWidth && m_cardHeight > 0)
        return;
    const auto heightOf = [this](QWidget* card) {
        card->ensurePolished();
        const int asked = card->hasHeightForWidth() ? card->heightForWidth(m_cardWidth) : card->sizeHint().height();
        return std::max({asked, card->minimumSizeHint().height(), card->minimumHeight(), 1});
    };
    int height = 1;
    if (m_options.fitHeight) {
        // The whole grid is on the page, so every card is made anyway: the tallest sets the
        // height, or a card whose text wraps once more than the first card's would be cut.
        for (int i = 0; i < m_count; ++i) {
            QWidget* card = m_views.value(i);
            height = std::max(height, heightOf(card ? card : buildCard(i)));
        }
    } else {
        // Any card tells: a long list's cards are made to one measure.
        height = heightOf(m_views.isEmpty() ? buildCard(std::max(0, firstVisibleCard())) : m_views.cbegin().value());
    }
    m_cardHeight = height;
    m_measuredFor = m_cardWidth;
}

void CardGrid::relayout(bool place)
{
    const int width = viewport()->width();
    const QMargins& margins = m_options.margins;
    const int inner = std::max(0, width - margins.left() - margins.right());
    m_columns = m_options.columnsRule ? std::max(1, m_options.columnsRule(width)) : columnsFor(inner, m_options);
    const int spacing = std::max(0, m_options.spacing);
    m_cardWidth = std::max(1, (inner - (m_columns - 1) * spacing) / m_columns);
    measureHeight();
    const int rows = rowCount();
    const int cards = rows == 0 ? 0 : margins.top() + margins.bottom() + rows * m_cardHeight + (rows - 1) * spacing;
    // Room under the last row for the assistant's launcher when the grid ends in the window's corner.
    const int height = cards + (m_options.fitHeight || rows == 0 ? 0 : floating_corner::endRoom(this, cards));
    m_content->resize(width, height);
    if (m_options.fitHeight && this->height() != height)
        setFixedHeight(height);
    // The range now, not when the scroll area next looks: a kept scroll position is set at once.
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, m_content->height() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    if (!place)
        return;
    placeCards();
    placeRing();
}

void CardGrid::placeCards()
{
    if (m_count == 0 || !m_builder || m_dropping)
        return;
    const int top = verticalScrollBar()->value();
    const int screen = std::max(1, viewport()->height());
    // Made: a screen above and two below the top of the view; let go: beyond one more screen.
    const int firstRow = rowAt(top - screen);
    const int lastRow = rowAt(top + 2 * screen);
    const int keepFrom = rowAt(top - 2 * screen);
    const int keepTo = rowAt(top + 3 * screen);
    const QList<int> made = m_views.keys();
    for (int index : made) {
        const int row = index / m_columns;
        if (row < keepFrom || row > keepTo)
            dropCard(index);
    }
    for (int index = firstRow * m_columns; index < std::min(m_count, (lastRow + 1) * m_columns); ++index) {
        QWidget* card = m_views.value(index);
        if (!card)
            card = buildCard(index);
        card->setGeometry(cardRect(index));
        card->show();
    }
    // The cards made earlier but not in reach now keep their places too.
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.value()->geometry() != cardRect(it.key()))
            it.value()->setGeometry(cardRect(it.key()));
}

QWidget* CardGrid::buildCard(int index)
{
    QWidget* card = m_builder(index, m_content);
    if (!card)
        card = new QWidget(m_content);
    card->setParent(m_content);
    card->installEventFilter(this);
    if (!card->testAttribute(Qt::WA_SetCursor))
        card->setCursor(Qt::PointingHandCursor);
    m_views.insert(index, card);
    m_keys.insert(index, m_key ? m_key(index) : QString());
    return card;
}

void CardGrid::dropCard(int index)
{
    QWidget* card = m_views.take(index);
    m_keys.remove(index);
    if (!card)
        return;
    if (m_pressed == index)
        m_pressed = -1;
    const bool wasDropping = m_dropping;
    m_dropping = true;
    // The keyboard stays in the grid rather than moving on to whatever follows the card.
    if (card->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    // Deleted later: this may run inside a handler of the card.
    card->hide();
    m_dropping = wasDropping;
    card->deleteLater();
}

void CardGrid::dropAll()
{
    const bool wasDropping = m_dropping;
    m_dropping = true;
    const QList<int> made = m_views.keys();
    for (int index : made)
        dropCard(index);
    m_dropping = wasDropping;
}

void CardGrid::placeRing()
{
    const bool shown = hasFocus() && m_focus >= 0 && m_focus < m_count;
    m_ring->place(shown ? cardRect(m_focus).adjusted(-kRingOutset, -kRingOutset, kRingOutset, kRingOutset) : QRect());
}

std::optional<int> CardGrid::cardAfterKey(int key) const
{
    if (m_count <= 0)
        return std::nullopt;
    const int last = m_count - 1;
    const bool none = m_focus < 0 || m_focus > last;
    const int row = none ? 0 : m_focus / m_columns;
    const int column = none ? 0 : m_focus % m_columns;
    const int lastRow = last / m_columns;
    const int screenRows = std::max(1, viewport()->height() / std::max(1, m_cardHeight + m_options.spacing));
    // A move by rows keeps the column; below the last card of a short last row it is the last card.
    const auto down = [&](int rows) { return std::min(last, std::min(lastRow, row + rows) * m_columns + column); };
    const auto up = [&](int rows) { return std::max(0, row - rows) * m_columns + column; };
    switch (key) {
    case Qt::Key_Right: return none ? 0 : std::min(last, m_focus + 1);
    case Qt::Key_Left: return none ? 0 : std::max(0, m_focus - 1);
    case Qt::Key_Down: return none ? 0 : down(1);
    case Qt::Key_Up: return none ? last : up(1);
    case Qt::Key_PageDown: return none ? 0 : down(screenRows);
    case Qt::Key_PageUp: return none ? last : up(screenRows);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    default: return std::nullopt;
    }
}

void CardGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (const std::optional<int> next = cardAfterKey(event->key())) {
            event->accept();
            setFocusIndex(*next);
            return;
        }
        if (m_focus >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            event->accept();
            activateCard(m_focus);
            return;
        }
    }
    if (event->key() == Qt::Key_Menu && cardView(m_focus)) {
        event->accept();
        offerViewButtons(cardView(m_focus), this);
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void CardGrid::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    if (m_focus < 0 && m_count > 0) {
        // The keyboard starts on the first card in view, not back at the top.
        m_focus = firstVisibleCard();
        rememberFocusKey();
    }
    placeRing();
}

void CardGrid::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    placeRing();
}

void CardGrid::activateCard(int index)
{
    const PagePress press(this);
    if (press)
        Q_EMIT cardActivated(index);
}

bool CardGrid::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* card = qobject_cast<QWidget*>(watched);
        const int index = card ? m_views.key(card, -1) : -1;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            // What reaches the card itself is a click on its content: its buttons keep theirs.
            if (type == QEvent::MouseButtonPress) {
                m_pressed = index;
                setFocus(Qt::MouseFocusReason);
                setFocusIndex(index);
            } else {
                const bool inside = card->rect().contains(mouse->position().toPoint());
                const bool same = m_pressed == index;
                m_pressed = -1;
                if (same && inside)
                    activateCard(index);
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void CardGrid::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_revealFocus) {
        m_revealFocus = false;
        relayout();
        ensureCardVisible(m_focus);
    }
}

void CardGrid::resizeEvent(QResizeEvent* event)
{
    // The card at the top stays at the top when the columns change.
    const int top = firstVisibleCard();
    const int past = top >= 0 ? verticalScrollBar()->value() - rowTop(top / m_columns) : 0;
    QScrollArea::resizeEvent(event);
    relayout();
    if (m_revealFocus && isVisible()) {
        m_revealFocus = false;
        ensureCardVisible(m_focus);
    } else if (top >= 0) {
        verticalScrollBar()->setValue(rowTop(top / m_columns) + std::clamp(past, 0, m_cardHeight));
    }
}

}  // namespace orvo
