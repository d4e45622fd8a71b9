/*
 * Keeps the transfer being typed as indices into two fixed choice lists plus a list of lines, and
 * turns them into the request only in body(). That one method decides both whether a save may go
 * ahead and what it sends, so the check and the POST cannot disagree. Changes to the lines are
 * announced by linesChanged; the indices and notes are plain fields set from outside.
 */
#include "screens/warehouse/transfer_form_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

TransferFormState::TransferFormState(const TransferChoices& choices, QObject* parent)
    : SavingFormState(parent),
      m_warehouses(warehouse::choicesOf(choices.warehouses, L("warehouse_name"))),
      m_products(warehouse::choicesOf(choices.products, L("product_name")))
{
    // With a single warehouse both indices are 0, so body() finds equal ids and the save is
    // refused.
    toIndex = m_warehouses.size() > 1 ? 1 : 0;
    setCheck([this] {
        if (body())
            return true;
        refuse(i18n::tr(L("common.noData")));
        return false;
    });
    // Dereferences body() without a test: this relies on the check above having passed first.
    setSaveCall([this] { return ApiClient::instance().post(L("/warehouse/transfers"), QJsonValue(*body())); });
}

bool TransferFormState::addLine(int productIndex, const QString& quantityText)
{
    const warehouse::TypedNumber quantity = warehouse::readTypedNumber(quantityText);
    if (quantity.kind != warehouse::TypedNumber::Kind::number || productIndex < 0 || productIndex >= m_products.size())
        return false;
    const WarehouseChoice& product = m_products[productIndex];
    m_lines.append({product.id, product.text, quantity.value});
    Q_EMIT linesChanged();
    return true;
}

void TransferFormState::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    Q_EMIT linesChanged();
}

std::optional<QJsonObject> TransferFormState::body() const
{
    // value() gives a default choice with id 0 for an index out of range, where operator[] would
    // be undefined.
    const qint64 from = m_warehouses.value(fromIndex).id;
    const qint64 to = m_warehouses.value(toIndex).id;
    if (from == to || m_lines.isEmpty())
        return std::nullopt;
    QJsonArray items;
    for (const TransferLine& line : m_lines)
        items.append(QJsonObject{{L("product_id"), line.productId}, {L("quantity"), line.quantity}});
    return QJsonObject{{L("from_warehouse_id"), from}, {L("to_warehouse_id"), to}, {L("notes"), notes.trimmed()},
                       {L("items"), items}};
}

}  // namespace orvo
