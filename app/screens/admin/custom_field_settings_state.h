#pragma once

// The logic of the custom-field settings page: the list of every definition of one entity type
// (active or not), and the activity and delete requests behind its controls (its dialog saves a
// new or edited definition itself).

#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class CustomFieldSettingsState : public QObject {
    Q_OBJECT
public:
    explicit CustomFieldSettingsState(QString entityType, QObject* parent = nullptr);

    const QString& entityType() const { return m_entityType; }
    EntityListState* list() const { return m_list; }
    // Whether the user may change definitions ("company.edit"), asked anew at every call.
    static bool canEdit();

    // The row's activity; the list shows the new state once it is loaded again.
    [[nodiscard]] QCoro::Task<> setActive(QJsonObject row, bool active);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject row);

Q_SIGNALS:
    // A refused or failed change, for the snack bar.
    void message(const QString& text);

private:
    // Runs one change; on success the list is loaded again.
    [[nodiscard]] QCoro::Task<> apply(QCoro::Task<> change);

    QString m_entityType;
    EntityListState* m_list;
    // A definition's switch and its removal each send once until the list is read again.
    FlowGuard m_flows{this};
    LoadGuard m_guard{this};
};

}  // namespace orvo
