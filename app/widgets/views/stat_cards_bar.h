#pragma once

#include "utils/load_guard.h"

#include <QCoroTask>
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

// The statistics a StatCardsBar shows, loaded from its endpoint. A screen's state object may own
// it (and reload it after a bulk change); a bar made from an endpoint alone owns its own.
class StatCardsBarState : public QObject {
    Q_OBJECT
public:
    explicit StatCardsBarState(QString endpoint, QObject* parent = nullptr);

    // Nothing until an answer arrived; an answer without "data" gives an empty object. A failed
    // call, or a "data" that is not an object, changes nothing (and nothing is retried).
    const std::optional<QJsonObject>& data() const { return m_data; }
    bool started() const { return m_started; }

    // The first load, when the bar is first shown; later calls do nothing.
    [[nodiscard]] QCoro::Task<> load();
    // Loads again (the figures changed after a bulk action). The figures shown stay until the
    // answer arrives, and stay as they were when it fails; of overlapping reloads the last wins.
    [[nodiscard]] QCoro::Task<> reload();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QCoro::Task<> fetch();

    QString m_endpoint;
    std::optional<QJsonObject> m_data;
    bool m_started = false;
    LoadGuard m_loads{this};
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
