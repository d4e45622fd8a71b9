/*
 * Holds one entity type's custom-field definitions as a single unpaged, unsearched list and sends
 * the activity and delete requests made on its rows. Each request first takes a ticket for its
 * row, then builds the call as a task and passes it to apply(). There the change is joined with
 * two callbacks: one turns a failure text into message(), the other refreshes the list.
 */
#include "screens/admin/custom_field_settings_state.h"

#include "models/json_readers.h"
#include "state/app_state.h"
#include "widgets/custom_fields/custom_field_changes.h"

namespace orvo {

CustomFieldSettingsState::CustomFieldSettingsState(QString entityType, QObject* parent)
    : QObject(parent), m_entityType(std::move(entityType))
{
    EntityListStateOptions q;
    q.endpoint = QStringLiteral("/custom-fields/all");
    q.baseQuery = {{QStringLiteral("entity_type"), m_entityType}};
    q.searchable = false;
    q.paginated = false;
    // Parented to this object, which therefore deletes the list along with itself.
    m_list = new EntityListState(std::move(q), this);
}

bool CustomFieldSettingsState::canEdit()
{
    return AppState::instance().can(QStringLiteral("company.edit"));
}

QCoro::Task<> CustomFieldSettingsState::apply(QCoro::Task<> change)
{
    const auto onFailure = [this](const QString& text) { Q_EMIT message(text); };
    const auto reload = [this] { return m_list->refresh(); };
    QCoro::Task<> applied = applyDefinitionChange(m_guard.current(), std::move(change), onFailure, reload);
    co_await std::move(applied);
}

QCoro::Task<> CustomFieldSettingsState::setActive(QJsonObject row, bool active)
{
    // A second press before the list shows the change would send the same value again.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"active", row.value(QStringLiteral("id")).toVariant()));
    if (!flow)
        co_return;
    const QJsonObject body{{QStringLiteral("is_active"), active}};
    QCoro::Task<> change = updateCustomField(m_entityType, asInt(row.value(QStringLiteral("id"))), body);
    QCoro::Task<> applyTask = apply(std::move(change));
    co_await std::move(applyTask);
}

QCoro::Task<> CustomFieldSettingsState::remove(QJsonObject row)
{
    // The key joins the action with the row's id, so a removal is held back neither by the same
    // row's activity switch nor by another row's removal.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"remove", row.value(QStringLiteral("id")).toVariant()));
    if (!flow)
        co_return;
    QCoro::Task<> change = deleteCustomField(m_entityType, asInt(row.value(QStringLiteral("id"))));
    QCoro::Task<> applyTask = apply(std::move(change));
    co_await std::move(applyTask);
}

}  // namespace orvo
