#include "screens/warehouse/adjust_stock_state.h"

#define L QStringLiteral

namespace orvo {

using warehouse::readTypedNumber;
using warehouse::TypedNumber;

AdjustStockState::AdjustStockState(const AdjustmentChoices& choices, QObject* parent)
    : DialogSaveState(parent),
      m_warehouses(warehouse::choicesOf(choices.warehouses, L("warehouse_name"))),
      m_products(warehouse::choicesOf(choices.products, L("product_name")))
{
}

QStringList AdjustStockState::manualTypes() { return {L("receive"), L("issue"), L("adjustment"), L("return"), L("damage")}; }

QStringList AdjustStockState::invalidFields() const
{
    QStringList invalid;
    if (readTypedNumber(quantity).kind != TypedNumber::Kind::number)
        invalid << L("quantity");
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
    const TypedNumber cost = readTypedNumber(costPrice);
    if (cost.kind == TypedNumber::Kind::number)
        body.insert(L("cost_price"), cost.value);
    if (!notes.trimmed().isEmpty())
        body.insert(L("notes"), notes.trimmed());
    return body;
}

QCoro::Task<bool> AdjustStockState::save()
{
    if (!acceptFields(invalidFields()))
        co_return false;
    const std::optional<QJsonObject> sent = body();
    if (!sent)
        co_return false;
    auto call = send(Method::post, L("/warehouse/movements"), *sent);
    co_return co_await std::move(call);
}

}  // namespace orvo
