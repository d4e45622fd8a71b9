#pragma once
// The warehouse form without widgets: its fields, the location and manager choices, the body it
// sends and the save, which runs from inside the dialog so that a refusal keeps what was typed.
#include "screens/warehouse/warehouse_api.h"
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class WarehouseFormState : public RecordSaveState {
    Q_OBJECT
public:
    // `warehouse` is the record edited, nothing for a new warehouse; `locations` and `users` are
    // the rows of "/locations" and "/users" (empty when they failed to load). A save sends the
    // body: POST for a new warehouse, PUT for an edit.
    WarehouseFormState(std::optional<QJsonObject> warehouse, const QList<QJsonObject>& locations,
                       const QList<QJsonObject>& users, QObject* parent = nullptr);

    QString name;
    QString code;
    QString description;
    bool isDefault = false;
    bool isActive = true;

    const QList<WarehouseChoice>& locationChoices() const { return m_locations; }
    const QList<WarehouseChoice>& managerChoices() const { return m_managers; }
    std::optional<qint64> locationId() const { return m_locationId; }
    std::optional<qint64> managerId() const { return m_managerId; }
    // The entry the drop-down shows: 0 is "None", i + 1 the i-th choice. A stored id without a
    // choice shows "None" and is still sent until another entry is chosen.
    int locationIndex() const;
    int managerIndex() const;
    void chooseLocation(int index);
    void chooseManager(int index);

    // The body of the save; nothing while the trimmed name is empty. An id is left out when it is
    // unset, except that clearing a stored one sends null.
    std::optional<QJsonObject> body() const;

private:
    std::optional<QJsonObject> m_warehouse;
    QList<WarehouseChoice> m_locations;
    QList<WarehouseChoice> m_managers;
    std::optional<qint64> m_locationId;
    std::optional<qint64> m_managerId;
};

}  // namespace orvo
