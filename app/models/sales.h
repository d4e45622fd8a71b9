#pragma once

// The order and request records that the sales forms edit. The records themselves are read once and
// not changed; their lines are created and changed in place by the line-item editors and sent back
// with `toJson`.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// One order line. Discount and tax are amounts for the whole line, in the order's currency.
struct OrderItem {
    std::optional<qint64> productId;
    std::optional<QString> itemName;  // "item_name", else "product_name"
    double quantity = 1.0;
    double unitPrice = 0.0;
    double discountAmount = 0.0;
    double taxAmount = 0.0;

    static OrderItem fromJson(const QJsonObject& json);
    // The request body of the line: "product_id", "item_name", "quantity", "unit_price",
    // "discount_amount", "tax_amount", nulls written. (Qt's JSON objects keep their keys sorted,
    // so the keys are not sent in that order; the server reads them by name.)
    QJsonObject toJson() const;
    // quantity × unit price − discount + tax
    double lineTotal() const { return quantity * unitPrice - discountAmount + taxAmount; }
};

// One request line.
struct RequestItem {
    std::optional<qint64> productId;
    std::optional<QString> itemName;  // "item_name", else "product_name"
    double quantity = 1.0;
    std::optional<QString> unit;
    std::optional<QString> specialRequirements;

    static RequestItem fromJson(const QJsonObject& json);
    // "product_id", "item_name", "quantity", "unit", "special_requirements", nulls written.
    QJsonObject toJson() const;
};

struct OrderRecord {
    qint64 id = 0;
    QString orderNumber;
    std::optional<qint64> contactId;
    QString contactName;
    QString orderType = QStringLiteral("standard");
    QString status = QStringLiteral("pending");
    bool requiresDelivery = false;
    double discountAmount = 0.0;
    double shippingAmount = 0.0;
    double totalAmount = 0.0;
    double amountPaid = 0.0;
    QString currency = QStringLiteral("AMD");
    std::optional<QString> notes;
    QList<OrderItem> items;
    QJsonObject raw;

    // Throws JsonTypeError when "items" is present but not a list; non-object lines are skipped.
    static OrderRecord fromJson(const QJsonObject& json);
};

struct RequestRecord {
    qint64 id = 0;
    QString requestNumber;
    std::optional<qint64> contactId;
    QString contactName;
    QString requestType = QStringLiteral("product");
    QString priority = QStringLiteral("medium");
    std::optional<QString> subject;
    std::optional<QString> description;
    QString status = QStringLiteral("pending");
    double estimatedValue = 0.0;
    std::optional<QDateTime> desiredDate;
    QList<RequestItem> items;
    QJsonObject raw;

    // Throws JsonTypeError when "items" is present but not a list; non-object lines are skipped.
    static RequestRecord fromJson(const QJsonObject& json);
};

}  // namespace orvo
