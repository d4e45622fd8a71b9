/*
 * Loads the products offered for one warehouse, keeps what the user picks and types for them, and
 * posts the result. Filtering computes a new list from the loaded rows on each call, while
 * selection and quantities are stored by product id and so don't depend on which rows are visible.
 * load() replaces the rows; requestItems() then joins the selected ids with their quantities, and
 * submit() sends that array. Changes of selection and of the requests' progress are announced with
 * changed(), but filters and typed quantities are stored silently.
 */
#include "screens/warehouse/seed_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

qint64 idOf(const QJsonObject& row) { return asInt(row.value(L("id"))); }
bool inWarehouse(const QJsonObject& row) { return asBool(row.value(L("already_in_warehouse"))); }

}  // namespace

SeedState::SeedState(qint64 warehouseId, QObject* parent) : QObject(parent), m_warehouseId(warehouseId) {}

// A row must pass every filter that is set. The search ignores case and looks in name and SKU
// joined by a space: " Tea " becomes "tea" and matches "green tea gt-01". An unset category lets
// all rows through.
QList<QJsonObject> SeedState::filtered() const
{
    const QString needle = search.trimmed().toLower();
    QList<QJsonObject> rows;
    for (const QJsonObject& row : m_items) {
        if (hideExisting && inWarehouse(row))
            continue;
        if (hideInactive && !asBool(row.value(L("is_active"))))
            continue;
        if (category && asString(row.value(L("category_name"))) != *category)
            continue;
        if (!needle.isEmpty()) {
            const QString hay = (asString(row.value(L("product_name"))) + L(" ") + asString(row.value(L("sku")))).toLower();
            if (!hay.contains(needle))
                continue;
        }
        rows.append(row);
    }
    return rows;
}

QStringList SeedState::categories() const
{
    QStringList names;
    for (const QJsonObject& row : m_items) {
        const QString name = asString(row.value(L("category_name")));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end());  // by character codes: upper case first
    return names;
}

// Ids are appended in the order of picking and at most once, and requestItems() keeps that order.
// changed() is sent even when the selection was already as asked, so a listener must not answer it
// by calling this again.
void SeedState::setSelected(qint64 id, bool on)
{
    if (on && !m_selected.contains(id))
        m_selected.append(id);
    else if (!on)
        m_selected.removeAll(id);
    Q_EMIT changed();
}

bool SeedState::allVisibleSelected() const
{
    // Starts as false so that an empty view, or one holding just products already in the
    // warehouse, doesn't count as fully selected.
    bool any = false;
    for (const QJsonObject& row : filtered()) {
        if (inWarehouse(row))
            continue;
        any = true;
        if (!m_selected.contains(idOf(row)))
            return false;
    }
    return any;
}

void SeedState::setAllVisibleSelected(bool on)
{
    for (const QJsonObject& row : filtered()) {
        if (inWarehouse(row))
            continue;
        const qint64 id = idOf(row);
        if (on && !m_selected.contains(id))
            m_selected.append(id);
        else if (!on)
            m_selected.removeAll(id);
    }
    // Sent once after the loop, so a listener redraws once however many rows were switched.
    Q_EMIT changed();
}

// The pointer refers into m_items and is valid until load() replaces that list, so use it at once
// and don't keep it across an await.
const QJsonObject* SeedState::product(qint64 id) const
{
    for (const QJsonObject& row : m_items) {
        if (idOf(row) == id)
            return &row;
    }
    return nullptr;
}

QString SeedState::quantityText(qint64 id) const
{
    // Any stored entry wins, even an empty one. A field the user cleared therefore stays empty on
    // screen instead of showing the catalogue stock again.
    if (const auto typed = m_quantities.constFind(id); typed != m_quantities.constEnd())
        return *typed;
    const QJsonObject* row = product(id);
    return row ? asString(row->value(L("stock_quantity"))) : QString();
}

void SeedState::setQuantityText(qint64 id, const QString& text) { m_quantities.insert(id, text); }

QList<qint64> SeedState::invalidQuantities() const
{
    QList<qint64> invalid;
    for (const qint64 id : m_selected) {
        // The catalogue text is checked too when nothing was typed, because quantityText() falls
        // back to it.
        const QString text = quantityText(id).trimmed();
        if (!text.isEmpty() && !parseDoubleText(text))
            invalid.append(id);
    }
    return invalid;
}

QJsonArray SeedState::requestItems() const
{
    QJsonArray items;
    for (const qint64 id : m_selected) {
        const QJsonObject* row = product(id);
        // A typed "12.5" gives 12.5. A cleared field has no number, so a catalogue stock of "40"
        // gives 40, and null is sent when that can't be read either.
        std::optional<double> quantity = parseDoubleText(quantityText(id).trimmed());
        if (!quantity && row)
            quantity = parseDoubleText(asString(row->value(L("stock_quantity"))).trimmed());
        items.append(QJsonObject{{L("product_id"), id},
                                 {L("quantity"), quantity ? QJsonValue(*quantity) : QJsonValue(QJsonValue::Null)}});
    }
    return items;
}

QCoro::Task<> SeedState::load()
{
    const LoadTicket ticket = m_guard.current();
    const QString path = L("/warehouse/warehouses/") + QString::number(m_warehouseId) + L("/seedable-products");
    QJsonObject answer;
    std::optional<QString> failure;
    try {
        auto call = ApiClient::instance().get(path);
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // The dialog may have been closed during the request; the members may be used only after this
    // check.
    if (!ticket.ownerAlive())
        co_return;
    m_loading = false;
    m_error = failure;
    // After a failure the earlier rows stay, and m_error tells the view to show the message
    // instead.
    if (!failure)
        m_items = warehouse::objectsOf(answer.value(L("data")));
    Q_EMIT changed();
}

// Sends the array it is given rather than building it anew, so the caller decides at which moment
// the selection is read. The result is also empty when the owner died during the request, and then
// there is no state left to ask for a refusal text.
QCoro::Task<std::optional<QJsonObject>> SeedState::submit(QJsonArray items)
{
    const LoadTicket ticket = m_guard.current();
    m_saving = true;
    m_refusal.clear();
    Q_EMIT changed();
    const QString path = L("/warehouse/warehouses/") + QString::number(m_warehouseId) + L("/seed-from-products");
    const QJsonValue body(QJsonObject{{L("items"), items}});
    QJsonObject answer;
    std::optional<QString> refusal;
    try {
        auto call = ApiClient::instance().post(path, body);
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        refusal = e.error();
    }
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    m_saving = false;
    Q_EMIT changed();
    if (refusal) {
        m_refusal = *refusal;
        co_return std::nullopt;
    }
    co_return answer.value(L("data")).toObject();
}

}  // namespace orvo
