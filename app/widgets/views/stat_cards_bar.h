#pragma once

#include "widgets/views/stat_cards_bar_state.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace orvo {

// One figure of a StatCardsBar: its translated caption, the key of its value in the answer's
// "data" object, and whether the value is money.
struct StatCardDef {
    QString label;
    QString key;
    bool isMoney = false;
};

// A strip of statistic cards loaded from the server when the bar is first shown. It takes no
// space until the figures are there, and shows nothing at all when the load fails.
class StatCardsBar : public QWidget {
    Q_OBJECT
public:
    // Draws `state`, which must outlive the bar unless it has no parent: the bar then takes it
    // over.
    StatCardsBar(StatCardsBarState* state, const QList<StatCardDef>& cards, QWidget* parent = nullptr);
    // A bar with a state of its own on `endpoint`.
    StatCardsBar(const QString& endpoint, const QList<StatCardDef>& cards, QWidget* parent = nullptr);

    StatCardsBarState* state() const { return m_state; }
    // Other captions (a language change); the figures stay.
    void setCards(const QList<StatCardDef>& cards);
    // A card's value: money with the default currency, else the whole number (0 when absent).
    static QString valueText(const QJsonObject& data, const StatCardDef& stat);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void fitHeight();

    QList<StatCardDef> m_cards;
    QPointer<StatCardsBarState> m_state;
    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
};

}  // namespace orvo
