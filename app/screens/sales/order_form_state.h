#pragma once

// The order form's state: everything the form edits, the two loads it starts on opening (the
// company's order statuses and the requests an order can be linked to), the running total and
// the request body.

#include "models/sales.h"
#include "screens/sales/record_form_state.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class OrderFormState : public RecordFormState {
    Q_OBJECT
public:
    // Without an order: a new one, assigned to the signed-in user.
    explicit OrderFormState(std::optional<OrderRecord> order = std::nullopt, QObject* parent = nullptr);

    static const QStringList& orderTypes();
    static const QStringList& builtInStatuses();
    // The delivery address fields by their body keys, in form order.
    static const QStringList& deliveryKeys();
    // "paid" when something was paid and it covers a total above 0, "partial" when something
    // was paid, "later" otherwise.
    static QString paymentModeFor(double paid, double total);
    // The order's date pickers: from yesterday (now less 24 hours), opening on today, up to
    // 1 January three years on.
    static DatePickerOptions datePickerOptions(const QDateTime& now);

    QString title() const override;
    const QString& currency() const { return m_currency; }

    const QString& orderType() const { return m_orderType; }
    QList<FormChoice> orderTypeChoices() const;
    void chooseOrderType(const QString& type);

    bool requiresDelivery() const { return m_requiresDelivery; }
    void setRequiresDelivery(bool on);

    // The lines, edited in place by the line editor; call itemsChanged() after a change.
    QList<OrderItem>* items() { return &m_items; }
    const QList<OrderItem>& itemList() const { return m_items; }
    void itemsChanged();

    const QString& discountText() const { return m_discount; }
    void setDiscountText(const QString& text);
    const QString& shippingText() const { return m_shipping; }
    void setShippingText(const QString& text);
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& text);
    const QString& customerNotes() const { return m_customerNotes; }
    void setCustomerNotes(const QString& text);

    const QString& paymentMode() const { return m_paymentMode; }
    void setPaymentMode(const QString& mode);
    const QString& amountPaidText() const { return m_amountPaid; }
    void setAmountPaidText(const QString& text);
    const QString& dueDate() const { return m_dueDate; }
    void setDueDate(const QDate& day);

    const QString& requestedDate() const { return m_requestedDate; }
    void setRequestedDate(const QDate& day);
    const QString& promisedDate() const { return m_promisedDate; }
    void setPromisedDate(const QDate& day);
    QString deliveryField(const QString& key) const { return m_delivery.value(key); }
    void setDeliveryField(const QString& key, const QString& text);

    const QList<QJsonObject>& requests() const { return m_requests; }
    const std::optional<qint64>& linkedRequestId() const { return m_linkedRequestId; }
    QList<FormChoice> requestChoices() const;
    void chooseRequest(const QString& value);
    // The unconverted requests; any failure leaves the choices as they are.
    [[nodiscard]] QCoro::Task<> loadRequests();

    // The sum of the line totals; that less the discount plus the shipping; what "amount_paid"
    // carries in the current payment mode.
    double subtotal() const;
    double total() const;
    double amountPaid() const;

    QJsonObject body() const override;

protected:
    std::optional<QString> validationMessage() const override;
    void statusesTaken() override;
    void startOwnLoads() override;

private:
    void setText(QString& field, const QString& text);

    QString m_orderNumber;
    QString m_orderType = QStringLiteral("product_sale");
    bool m_requiresDelivery = false;
    QList<OrderItem> m_items;
    QString m_discount = QStringLiteral("0");
    QString m_shipping = QStringLiteral("0");
    QString m_notes;
    QString m_customerNotes;
    QString m_paymentMode = QStringLiteral("later");
    QString m_amountPaid = QStringLiteral("0");
    QString m_dueDate;
    QString m_requestedDate;
    QString m_promisedDate;
    QMap<QString, QString> m_delivery;
    QString m_currency = QStringLiteral("AMD");
    QList<QJsonObject> m_requests;
    std::optional<qint64> m_linkedRequestId;
    LoadGuard m_requestsGuard;
};

}  // namespace orvo
