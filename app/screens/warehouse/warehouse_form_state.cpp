/*
 * Carries a warehouse record into editable fields and back into the JSON that a save sends. The
 * constructor copies the record and the choice rows into members, and the base class gets body()
 * as a callback, so each call reads the fields as they stand then. Drop-down entries and ids are
 * translated by indexOf and idAt, which share one numbering with entry 0 as no choice.
 */
#include "screens/warehouse/warehouse_form_state.h"

#include "models/json_readers.h"
#include "utils/record_format.h"

#define L QStringLiteral

namespace orvo {

namespace {

int indexOf(const QList<WarehouseChoice>& choices, std::optional<qint64> id)
{
    if (!id)
        return 0;
    // With ids 7 and 9, id 9 gives entry 2, while an id of 12 matches nothing and falls through to
    // 0.
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].id == *id)
            return i + 1;
    }
    return 0;
}

std::optional<qint64> idAt(const QList<WarehouseChoice>& choices, int index)
{
    // Entry 0 and a drop-down's -1 for no selection both give nothing. With two choices, entry 2
    // reads choices[1] and entry 3 is out of range.
    if (index <= 0 || index > choices.size())
        return std::nullopt;
    return choices[index - 1].id;
}

std::optional<QString> recordPath(const std::optional<QJsonObject>& warehouse)
{
    if (!warehouse)
        return std::nullopt;
    return L("/warehouse/warehouses/") + QString::number(asInt(warehouse->value(L("id"))));
}

// An id goes when set; clearing one the record held sends null, since leaving the key out would
// keep the old value.
void putId(QJsonObject& body, const QString& key, std::optional<qint64> id, const std::optional<QJsonObject>& stored)
{
    // With 5 stored and nothing chosen now, the key goes out as null; a new warehouse with nothing
    // chosen gets no key.
    if (id)
        body.insert(key, *id);
    else if (stored && asIntOrNull(stored->value(key)))
        body.insert(key, QJsonValue::Null);
}

}  // namespace

// The base class is initialised before m_warehouse, so recordPath reads the record before it is
// moved from.
WarehouseFormState::WarehouseFormState(std::optional<QJsonObject> warehouse, const QList<QJsonObject>& locations,
                                       const QList<QJsonObject>& users, QObject* parent)
    : RecordSaveState(L("/warehouse/warehouses"), recordPath(warehouse), parent), m_warehouse(std::move(warehouse))
{
    setBody([this] { return body(); });
    for (const QJsonObject& row : locations)
        m_locations.append({asInt(row.value(L("id"))), asString(row.value(L("location_name")))});
    for (const QJsonObject& row : users) {
        m_managers.append({asInt(row.value(L("id"))),
                           fullName(row, L("first_name"), L("last_name"), asString(row.value(L("email"))))});
    }
    // Without a record the defaults of the class stand: active, and not the default warehouse.
    if (m_warehouse) {
        const QJsonObject& w = *m_warehouse;
        name = asString(w.value(L("warehouse_name")));
        code = asString(w.value(L("warehouse_code")));
        description = asString(w.value(L("description")));
        // Set directly rather than through chooseLocation, so an id missing from the choices
        // survives.
        m_locationId = asIntOrNull(w.value(L("location_id")));
        m_managerId = asIntOrNull(w.value(L("manager_user_id")));
        isDefault = asBool(w.value(L("is_default")));
        isActive = asBool(w.value(L("is_active")));
    }
}

int WarehouseFormState::locationIndex() const { return indexOf(m_locations, m_locationId); }
int WarehouseFormState::managerIndex() const { return indexOf(m_managers, m_managerId); }
void WarehouseFormState::chooseLocation(int index) { m_locationId = idAt(m_locations, index); }
void WarehouseFormState::chooseManager(int index) { m_managerId = idAt(m_managers, index); }

std::optional<QJsonObject> WarehouseFormState::body() const
{
    // A name of spaces only counts as empty and yields no body. Code and description may be empty
    // and are still sent, so an edit can clear them.
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return std::nullopt;
    QJsonObject body{{L("warehouse_name"), trimmedName}, {L("warehouse_code"), code.trimmed()}};
    putId(body, L("location_id"), m_locationId, m_warehouse);
    putId(body, L("manager_user_id"), m_managerId, m_warehouse);
    body.insert(L("description"), description.trimmed());
    body.insert(L("is_default"), isDefault);
    body.insert(L("is_active"), isActive);
    return body;
}

}  // namespace orvo
