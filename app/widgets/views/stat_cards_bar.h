#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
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

// The statistics a StatCardsBar shows: loaded once from its endpoint.
class StatCardsBarState : public QObject {
    Q_OBJECT
public:
    explicit StatCardsBarState(QString endpoint, QObject* parent = nullptr);

    // Nothing until an answer arrived; an answer without "data" gives an empty object. A failed
    // call, or a "data" that is not an object, leaves it empty (and nothing is retried).
    const std::optional<QJsonObject>& data() const { return m_data; }
    bool started() const { return m_started; }

    // Runs the one load; later calls do nothing.
    [[nodiscard]] QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    QString m_endpoint;
    std::optional<QJsonObject> m_data;
    bool m_started = false;
};

// A strip of statistic cards loaded from the server when the bar is first shown. It takes no
// space until the figures are there, and shows nothing at all when the load fails.
class StatCardsBar : public QWidget {
    Q_OBJECT
public:
    StatCardsBar(const QString& endpoint, const QList<StatCardDef>& cards, QWidget* parent = nullptr);

    StatCardsBarState* state() const { return m_state; }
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
    StatCardsBarState* m_state;
    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
};

}  // namespace orvo
