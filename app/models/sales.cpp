/*
 * Reads orders and requests with their lines from server JSON, and writes single lines back. Both
 * record readers share the same contact name and line helpers and keep the whole source object in
 * `raw`, so members without a field of their own stay reachable. A line that is read and written
 * again comes out with its defaults filled in and without the members its type does not know.
 */
#include "models/sales.h"

#include "models/record_support.h"

namespace orvo {

using records::field;
using records::fieldOr;

namespace {

// The contact's name of an order or request row: list rows carry "first_name"/"last_name", some
// answers only "contact_first_name"/"contact_last_name".
QString readContactName(const QJsonObject& json)
{
    // Each half falls back on its own, so "first_name" can be joined with "contact_last_name". An
    // empty "first_name" still counts as present and keeps "contact_first_name" from being used.
    return records::joinNonEmpty(asString(fieldOr(json, "first_name", "contact_first_name")),
                                 asString(fieldOr(json, "last_name", "contact_last_name")));
}

template <typename Item>
QList<Item> readLines(const QJsonObject& json)
{
    QList<Item> lines;
    // Skipped elements leave no gap: [{…}, 5, {…}] gives two lines, so a line's index here can
    // differ from its index in the JSON list.
    for (const QJsonValue& line : records::optionalList(field(json, "items"), "items")) {
        if (line.isObject())
            lines.append(Item::fromJson(line.toObject()));
    }
    return lines;
}

// A default-built QJsonValue is null, so an unset optional is written as null and its key is kept.
// An optional holding an empty text is written as "".
QJsonValue nullable(const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue nullable(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

}  // namespace

OrderItem OrderItem::fromJson(const QJsonObject& json)
{
    OrderItem i;
    i.productId = asIntOrNull(field(json, "product_id"));
    i.itemName = asStringOrNull(fieldOr(json, "item_name", "product_name"));
    // A line without a quantity counts as one piece: unit price 250, discount 20 and tax 10 then
    // make lineTotal() 1 × 250 − 20 + 10 = 240.
    i.quantity = asDouble(field(json, "quantity"), 1.0);
    i.unitPrice = asDouble(field(json, "unit_price"));
    i.discountAmount = asDouble(field(json, "discount_amount"));
    i.taxAmount = asDouble(field(json, "tax_amount"));
    return i;
}

QJsonObject OrderItem::toJson() const
{
    // A name that was read from "product_name" goes back under "item_name".
    return QJsonObject{
        {QStringLiteral("product_id"), nullable(productId)},
        {QStringLiteral("item_name"), nullable(itemName)},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit_price"), unitPrice},
        {QStringLiteral("discount_amount"), discountAmount},
        {QStringLiteral("tax_amount"), taxAmount},
    };
}

RequestItem RequestItem::fromJson(const QJsonObject& json)
{
    RequestItem i;
    i.productId = asIntOrNull(field(json, "product_id"));
    i.itemName = asStringOrNull(fieldOr(json, "item_name", "product_name"));
    i.quantity = asDouble(field(json, "quantity"), 1.0);
    i.unit = asStringOrNull(field(json, "unit"));
    i.specialRequirements = asStringOrNull(field(json, "special_requirements"));
    return i;
}

QJsonObject RequestItem::toJson() const
{
    return QJsonObject{
        {QStringLiteral("product_id"), nullable(productId)},
        {QStringLiteral("item_name"), nullable(itemName)},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit"), nullable(unit)},
        {QStringLiteral("special_requirements"), nullable(specialRequirements)},
    };
}

OrderRecord OrderRecord::fromJson(const QJsonObject& json)
{
    OrderRecord r;
    r.id = asInt(field(json, "id"));
    r.orderNumber = asString(field(json, "order_number"));
    r.contactId = asIntOrNull(field(json, "contact_id"));
    r.contactName = readContactName(json);
    // The fallbacks here repeat the member initialisers in the header, which these assignments
    // overwrite; change both together.
    r.orderType = asString(field(json, "order_type"), QStringLiteral("standard"));
    r.status = asString(field(json, "status"), QStringLiteral("pending"));
    r.requiresDelivery = asBool(field(json, "requires_delivery"));
    r.discountAmount = asDouble(field(json, "discount_amount"));
    r.shippingAmount = asDouble(field(json, "shipping_amount"));
    // Taken as sent, not added up from the lines.
    r.totalAmount = asDouble(field(json, "total_amount"));
    r.amountPaid = asDouble(field(json, "amount_paid"));
    r.currency = asString(field(json, "currency"), QStringLiteral("AMD"));
    r.notes = asStringOrNull(field(json, "notes"));
    r.items = readLines<OrderItem>(json);
    // Later edits to `items` do not reach this copy, which also still holds the elements readLines
    // skipped.
    r.raw = json;
    return r;
}

RequestRecord RequestRecord::fromJson(const QJsonObject& json)
{
    RequestRecord r;
    r.id = asInt(field(json, "id"));
    r.requestNumber = asString(field(json, "request_number"));
    r.contactId = asIntOrNull(field(json, "contact_id"));
    r.contactName = readContactName(json);
    r.requestType = asString(field(json, "request_type"), QStringLiteral("product"));
    r.priority = asString(field(json, "priority"), QStringLiteral("medium"));
    r.subject = asStringOrNull(field(json, "subject"));
    r.description = asStringOrNull(field(json, "description"));
    r.status = asString(field(json, "status"), QStringLiteral("pending"));
    r.estimatedValue = asDouble(field(json, "estimated_value"));
    r.desiredDate = asDate(field(json, "desired_date"));
    r.items = readLines<RequestItem>(json);
    r.raw = json;
    return r;
}

}  // namespace orvo
