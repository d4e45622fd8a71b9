#include "widgets/views/stat_cards_bar.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace orvo {

StatCardsBarState::StatCardsBarState(QString endpoint, QObject* parent) : QObject(parent), m_endpoint(std::move(endpoint)) {}

QCoro::Task<> StatCardsBarState::load()
{
    if (m_started)
        co_return;
    m_started = true;
    QPointer<StatCardsBarState> self(this);
    const QString path = m_endpoint;
    std::optional<QJsonObject> data;
    try {
        auto request = ApiClient::instance().get(path);
        const QJsonObject envelope = co_await std::move(request);
        const QJsonValue value = envelope.value(QStringLiteral("data"));
        if (value.isObject())
            data = value.toObject();
        else if (value.isUndefined())
            data = QJsonObject();
    } catch (const std::exception&) {
        // The figures are an extra: a failure shows nothing.
    }
    if (!self || !data)
        co_return;
    m_data = std::move(data);
    Q_EMIT changed();
}

StatCardsBar::StatCardsBar(const QString& endpoint, const QList<StatCardDef>& cards, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_state(new StatCardsBarState(endpoint, this))
{
    setObjectName(QStringLiteral("statCardsBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    connect(m_state, &StatCardsBarState::changed, this, &StatCardsBar::render);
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
    if (!m_state->data())
        return {0, 0};
    return QWidget::sizeHint();
}

QSize StatCardsBar::minimumSizeHint() const
{
    if (!m_state->data())
        return {0, 0};
    return QWidget::minimumSizeHint();
}

void StatCardsBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_state->started())
        spawn(m_state->load());
}

void StatCardsBar::render()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QJsonObject>& figures = m_state->data();
    if (!figures) {
        m_scroll->hide();
        updateGeometry();
        return;
    }
    for (const StatCardDef& stat : m_cards) {
        auto* card = new QFrame(m_strip);
        card->setObjectName(QStringLiteral("statBarCard"));
        card->setProperty("surface", QStringLiteral("field"));
        card->setMinimumWidth(96);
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
        m_row->addWidget(card);
    }
    m_row->addStretch(1);
    m_scroll->show();
    fitHeight();
}

void StatCardsBar::fitHeight()
{
    if (!m_scroll->isVisibleTo(this))
        return;
    // As high as the cards, plus the horizontal scroll bar when they do not fit side by side.
    const bool overflows = m_strip->sizeHint().width() > width();
    const int bar = overflows ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(m_strip->sizeHint().height() + bar);
    updateGeometry();
}

void StatCardsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

}  // namespace orvo
