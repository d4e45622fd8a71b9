#pragma once
// The movement journal without widgets: the paged list of "/warehouse/movements", its filters
// of movement type and first and last day besides the warehouse, and the texts of one movement.
#include "screens/warehouse/stock_list_state.h"

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class WarehouseMovementsState : public StockListState {
    Q_OBJECT
public:
    explicit WarehouseMovementsState(QObject* parent = nullptr);

    const std::optional<QString>& type() const { return m_type; }
    const std::optional<QDate>& from() const { return m_from; }
    const std::optional<QDate>& to() const { return m_to; }

    // Each stores its filter (nothing: no filter) and loads page 1.
    void setType(std::optional<QString> type);
    void setFrom(std::optional<QDate> day);
    void setTo(std::optional<QDate> day);

    // Every movement type, in the filter's order; each is shown as the key itself.
    static QStringList journalTypes();
    // "2024-03-05": the day's year (not padded), month and day.
    static QString dateKey(const QDate& day);

    // One movement's texts and colour: the signed change ("+0", "-3"), its colour and arrow
    // (red and upward below zero, else green and downward), "before → after", and the line of
    // type, warehouse, reference, time and performer.
    static QString changeText(const QJsonObject& movement);
    static QColor changeColour(const QJsonObject& movement);
    static QString changeIcon(const QJsonObject& movement);
    static QString beforeAfter(const QJsonObject& movement);
    static QString subtitle(const QJsonObject& movement);
    // The time of the movement in the short form, empty when it does not read as a time.
    static QString performedAt(const QJsonObject& movement);

private:
    std::optional<QString> m_type;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
};

}  // namespace orvo
