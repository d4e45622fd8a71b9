#pragma once

// The delivery form's state. A new delivery ships part of one order: the user picks the order,
// its lines arrive, and for each line the quantity going out now is typed (never more than what
// remains of it). An existing delivery is edited for its logistics only; its order and lines stay.

#include "screens/sales/record_form_state.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class DeliveryFormState : public RecordFormState {
    Q_OBJECT
public:
    // Without a delivery: a new one.
    explicit DeliveryFormState(std::optional<QJsonObject> delivery = std::nullopt, QObject* parent = nullptr);

    static const QStringList& deliveryTypes();
    static const QStringList& builtInStatuses();
    // The body keys of the form's free-text fields, in body order ("number_of_packages" included).
    static const QStringList& textKeys();
    // How far a deliver-now quantity may pass what remains before it counts as more: fractional
    // quantities do not subtract exactly in binary.
    static constexpr double kQuantityTolerance = 1e-9;

    // What remains to deliver of an order line: its "quantity" less its "quantity_fulfilled".
    static double remainingOf(const QJsonObject& line);

    // The lines a save sends, from the order's lines and the deliver-now texts typed for them (by
    // position): lines whose quantity is not above 0 are left out. `overItem` names the first line
    // asked for more than remains (its "item_name", "#" when absent); nothing is sent then.
    struct DeliveredLines {
        QJsonArray lines;
        std::optional<QString> overItem;
    };
    static DeliveredLines deliveredLines(const QList<QJsonObject>& items, const QStringList& quantities);

    // The scheduled-date picker: from 1 January of last year up to 1 January three years on,
    // opening on the field's date when it has one, else on today.
    static DatePickerOptions datePickerOptions(const QDateTime& now, const QString& fieldText);

    QString title() const override;
    // The edited delivery's order number ("—" when absent).
    const QString& orderNumber() const { return m_orderNumber; }

    // Creating: the orders on offer, the chosen one, its lines and their deliver-now texts.
    const QList<QJsonObject>& orders() const { return m_orders; }
    QList<FormChoice> orderChoices() const;
    const std::optional<qint64>& orderId() const { return m_orderId; }
    // Every choice (the same order again included) drops the lines and typed quantities and loads
    // the chosen order's lines; only the answer for the latest choice is taken.
    void chooseOrder(const QString& value);
    const QList<QJsonObject>& items() const { return m_items; }
    const QStringList& quantities() const { return m_quantities; }
    void setQuantity(int line, const QString& text);

    const QString& deliveryType() const { return m_deliveryType; }
    QList<FormChoice> deliveryTypeChoices() const;
    void chooseDeliveryType(const QString& type);

    QString text(const QString& key) const { return m_texts.value(key); }
    void setText(const QString& key, const QString& text);
    const QString& scheduledDate() const { return m_scheduledDate; }
    void setScheduledDate(const QDate& day);
    bool signatureRequired() const { return m_signatureRequired; }
    void setSignatureRequired(bool on);

    // The first 100 orders, for creating; any failure leaves the list empty.
    [[nodiscard]] QCoro::Task<> loadOrders();
    // The chosen order's lines and the prefill of recipient, address and instructions.
    [[nodiscard]] QCoro::Task<> loadOrder(qint64 id);

    QJsonObject body() const override;

protected:
    std::optional<QString> validationMessage() const override;
    void startOwnLoads() override;

private:
    void prefillFrom(const QJsonObject& order);

    QString m_deliveryNumber;
    QString m_orderNumber;
    QList<QJsonObject> m_orders;
    std::optional<qint64> m_orderId;
    QList<QJsonObject> m_items;
    QStringList m_quantities;
    QString m_deliveryType = QStringLiteral("physical_shipping");
    QMap<QString, QString> m_texts;
    QString m_scheduledDate;
    bool m_signatureRequired = false;
    LoadGuard m_ordersGuard;
    LoadGuard m_orderGuard;
};

}  // namespace orvo
