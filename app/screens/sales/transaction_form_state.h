#pragma once

// The payment transaction form's state: the customer with their orders and last payment (both
// loaded again for every customer chosen, only the latest customer's answers taken), the
// transaction's fields and the request body; and the refund of one payment.

#include "screens/sales/record_form_state.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class TransactionFormState : public RecordFormState {
    Q_OBJECT
public:
    // Without a transaction: a new one, dated `today`.
    explicit TransactionFormState(std::optional<QJsonObject> transaction = std::nullopt, QObject* parent = nullptr,
                                  QDate today = QDate::currentDate());

    static const QStringList& transactionTypes();
    static const QStringList& paymentMethods();
    static const QStringList& currencies();
    // The date picker: from 1 January three years before today's year up to today, opening on
    // today.
    static DatePickerOptions datePickerOptions(const QDate& today);

    QString title() const override;

    const std::optional<qint64>& orderId() const { return m_orderId; }
    const QList<QJsonObject>& orders() const { return m_orders; }
    // "No" and each order: its number, " · " and its total in its own currency.
    QList<FormChoice> orderChoices() const;
    void chooseOrder(const QString& value);

    const QString& transactionType() const { return m_type; }
    QList<FormChoice> typeChoices() const;
    void chooseType(const QString& type);
    const QString& paymentMethod() const { return m_method; }
    QList<FormChoice> methodChoices() const;
    void chooseMethod(const QString& method);
    const QString& currency() const { return m_currency; }
    QList<FormChoice> currencyChoices() const;
    void chooseCurrency(const QString& currency);

    const QString& amountText() const { return m_amount; }
    void setAmountText(const QString& text);
    const QString& date() const { return m_date; }
    void setDate(const QDate& day);
    const QString& reference() const { return m_reference; }
    void setReference(const QString& text);
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& text);

    const std::optional<QJsonObject>& lastPayment() const { return m_lastPayment; }
    // "Last payment: <date> · <amount> (<method>)", empty without a last payment.
    QString lastPaymentText() const;

    // The customer's orders (at most 50); a failure keeps what the list holds.
    [[nodiscard]] QCoro::Task<> loadOrders();
    // The customer's latest payment; hidden at once, and on a failure.
    [[nodiscard]] QCoro::Task<> loadLastPayment();

    QJsonObject body() const override;

protected:
    std::optional<QString> validationMessage() const override;
    void startOwnLoads() override;
    void customerChanged() override;

private:
    void setField(QString& field, const QString& text);

    QString m_number;
    std::optional<qint64> m_orderId;
    QList<QJsonObject> m_orders;
    QString m_type = QStringLiteral("payment");
    QString m_method = QStringLiteral("cash");
    QString m_amount;
    QString m_currency = QStringLiteral("AMD");
    QString m_date;
    QString m_reference;
    QString m_notes;
    std::optional<QJsonObject> m_lastPayment;
    LoadGuard m_ordersGuard;
    LoadGuard m_lastPaymentGuard;
};

// The refund of one payment. The amount text is read as a decimal number (0 when it does not
// read); it must be above 0 and not above the payment's amount (equal is allowed).
struct RefundRequest {
    QString amount;
    QString reason;
    QString notes;

    // The amount to refund, or nothing when it is not a valid refund of `paymentAmount`.
    std::optional<double> validAmount(double paymentAmount) const;
    // {"amount", "reason", "notes"}, the texts trimmed ("" when empty).
    QJsonObject body(double amount) const;
};

}  // namespace orvo
