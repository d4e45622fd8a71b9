/*
 * Checks a manual stock movement and builds the request that records it. invalidFields() reads the
 * typed texts, and body() gives a result only when none is refused and there is a warehouse and a
 * product.
 */
#include "screens/warehouse/adjust_stock_state.h"

#include "api/api_client.h"

#define L QStringLiteral

namespace orvo {

using warehouse::readTypedNumber;
using warehouse::TypedNumber;

AdjustStockState::AdjustStockState(const AdjustmentChoices& choices, QObject* parent)
    : SavingFormState(parent),
      m_warehouses(warehouse::choicesOf(choices.warehouses, L("warehouse_name"))),
      m_products(warehouse::choicesOf(choices.products, L("product_name")))
{
    // The check also demands a body, which is what lets the save call dereference body() without
    // testing it again.
    setCheck([this] { return checkFields(invalidFields()) && body(); });
    setSaveCall([this] { return ApiClient::instance().post(L("/warehouse/movements"), QJsonValue(*body())); });
}

QStringList AdjustStockState::manualTypes() { return {L("receive"), L("issue"), L("adjustment"), L("return"), L("damage")}; }

QStringList AdjustStockState::invalidFields() const
{
    QStringList invalid;
    if (readTypedNumber(quantity).kind != TypedNumber::Kind::number)
        invalid << L("quantity");
    // The price is optional, so only a text that is no number is refused here, while the quantity
    // must be a number.
    if (readTypedNumber(costPrice).kind == TypedNumber::Kind::invalid)
        invalid << L("cost_price");
    return invalid;
}

std::optional<QJsonObject> AdjustStockState::body() const
{
    if (!invalidFields().isEmpty() || m_warehouses.isEmpty() || m_products.isEmpty())
        return std::nullopt;
    QJsonObject body{{L("warehouse_id"), m_warehouses.value(warehouseIndex).id},
                     {L("product_id"), m_products.value(productIndex).id},
                     {L("movement_type"), type},
                     {L("quantity"), readTypedNumber(quantity).value}};
    // An invalid price has already been ruled out above, so the key is left out only for an empty
    // one.
    const TypedNumber cost = readTypedNumber(costPrice);
    if (cost.kind == TypedNumber::Kind::number)
        body.insert(L("cost_price"), cost.value);
    if (!notes.trimmed().isEmpty())
        body.insert(L("notes"), notes.trimmed());
    return body;
}

}  // namespace orvo
