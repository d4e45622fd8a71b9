/*
 * Turns the figures held by a StatCardsBarState into a row of cards that scrolls sideways. The
 * first show starts the load, and the state's changed signal leads to render(), which discards the
 * cards, builds new ones and has fitHeight() set the height. Figures and load status live in the
 * state, not in the bar, so a new bar on a loaded state draws at once without fetching.
 */
#include "widgets/views/stat_cards_bar.h"

#include "models/json_readers.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

// The state is made without a parent so that the other constructor adopts it and it is destroyed
// with the bar.
StatCardsBar::StatCardsBar(const QString& endpoint, const QList<StatCardDef>& cards, QWidget* parent)
    : StatCardsBar(new StatCardsBarState(endpoint), cards, parent)
{
}

StatCardsBar::StatCardsBar(StatCardsBarState* state, const QList<StatCardDef>& cards, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_state(state)
{
    if (!state->parent())
        state->setParent(this);
    setObjectName(QStringLiteral("statCardsBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // The keyboard goes to what it holds: the area itself would be a stop that shows nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::markScrollsSideways(m_scroll);
    m_strip = new QWidget;
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    m_scroll->setWidget(m_strip);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    m_scroll->hide();
    connect(state, &StatCardsBarState::changed, this, &StatCardsBar::render);
    // A state that already holds figures (reopened screen) shows them at once.
    render();
}

// Works before the figures arrive too: the definitions are kept, and the render that follows the
// answer uses them.
void StatCardsBar::setCards(const QList<StatCardDef>& cards)
{
    m_cards = cards;
    render();
}

QString StatCardsBar::valueText(const QJsonObject& data, const StatCardDef& stat)
{
    const QJsonValue value = data.value(stat.key);
    if (stat.isMoney)
        return money(value, kDefaultCurrency);
    return QString::number(asInt(value));
}

QSize StatCardsBar::sizeHint() const
{
    // This asks whether an answer has arrived, not whether it holds anything: an empty object
    // counts as figures, and its cards take their space.
    if (!m_state || !m_state->data())
        return {0, 0};
    return QWidget::sizeHint();
}

QSize StatCardsBar::minimumSizeHint() const
{
    if (!m_state || !m_state->data())
        return {0, 0};
    return QWidget::minimumSizeHint();
}

void StatCardsBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checks started() rather than data(), so showing the bar again neither doubles a running load
    // nor repeats a failed one.
    if (m_state && !m_state->started())
        spawn(m_state->load());
}

void StatCardsBar::render()
{
    // takeAt hands over the layout item, and deleting it does not delete its widget, so both are
    // deleted. The stretch at the end has no widget; deleting the null pointer does nothing.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QJsonObject> figures = m_state ? m_state->data() : std::nullopt;
    if (!figures) {
        m_scroll->hide();
        updateGeometry();
        return;
    }
    for (const StatCardDef& stat : m_cards) {
        auto* card = new QFrame(m_strip);
        card->setObjectName(QStringLiteral("statBarCard"));
        card->setProperty("surface", QStringLiteral("field"));
        auto* texts = new QVBoxLayout(card);
        texts->setContentsMargins(14, 10, 14, 10);
        texts->setSpacing(2);
        auto* value = ui::plainLabel(valueText(*figures, stat), card);
        value->setObjectName(QStringLiteral("statBarValue"));
        value->setFont(ui::sizedFont(value->font(), 18, QFont::Bold));
        texts->addWidget(value);
        auto* label = ui::plainLabel(stat.label, card);
        label->setObjectName(QStringLiteral("statBarLabel"));
        label->setProperty("tone", QStringLiteral("muted"));
        label->setFont(ui::sizedFont(label->font(), 12));
        texts->addWidget(label);
        // At least 96 wide (with its margins), and never narrower than its figure and caption:
        // a strip too narrow for its cards scrolls sideways.
        texts->addStrut(96 - 2 * 14);
        m_row->addWidget(card);
    }
    // The stretch takes the spare width, so the cards keep their natural width at the start of the
    // row.
    m_row->addStretch(1);
    // Must come before fitHeight(), which returns early while the area is hidden.
    m_scroll->show();
    fitHeight();
}

void StatCardsBar::fitHeight()
{
    // isVisibleTo ignores whether the bar itself is on screen yet, so the height is also set when
    // the constructor renders.
    if (!m_scroll->isVisibleTo(this))
        return;
    // As high as the cards, plus the horizontal scroll bar when they do not fit side by side.
    const bool overflows = m_strip->sizeHint().width() > width();
    // Cards that need 430 in a bar 400 wide add the scroll bar's height; from 430 on nothing is
    // added. Without it the scroll bar would take its room from the cards, which cannot scroll
    // vertically.
    const int bar = overflows ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(m_strip->sizeHint().height() + bar);
    updateGeometry();
}

void StatCardsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides whether the scroll bar is needed. The computed height does not depend on
    // the bar's own height, so the resize it causes settles.
    fitHeight();
}

}  // namespace orvo
