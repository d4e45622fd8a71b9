/*
 * Reads names, counts and details out of the server's role objects and makes the requests of the
 * roles page. The functions in `roles` work on JSON alone; RolesState owns the list and fetches
 * the rest. Failures end differently by request: a role's details fall back to the row at hand,
 * the templates pass the exception on, and a removal hands back a text.
 */
#include "screens/admin/roles_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"
#include "widgets/list/list_row_delete.h"

#include <QJsonArray>
#include <QPointer>

#define L QStringLiteral

namespace orvo {

namespace roles {

namespace {

// `key` wins whenever it holds a value, even 0; `other` is read only when it does not. A row with
// just "user_count" 7 gives 7 users.
qint64 firstCount(const QJsonObject& row, const QString& key, const QString& other)
{
    return row.contains(key) && !isAbsent(row.value(key)) ? asInt(row.value(key)) : asInt(row.value(other));
}

}  // namespace

QString roleName(const QJsonObject& row)
{
    if (const std::optional<QString> name = asStringOrNull(row.value(L("role_name"))))
        return *name;
    return asString(row.value(L("name")));
}

qint64 usersCount(const QJsonObject& row) { return firstCount(row, L("users_count"), L("user_count")); }

qint64 permissionsCount(const QJsonObject& row) { return firstCount(row, L("permissions_count"), L("permission_count")); }

SubtitleParts rowSubtitle(const QJsonObject& row)
{
    return SubtitleParts()
        .outside(asString(row.value(L("role_key"))))
        .own(i18n::tr(L("role.usersCount")).replace(L("{n}"), QString::number(usersCount(row))))
        .own(i18n::tr(L("role.permissionsCount")).replace(L("{n}"), QString::number(permissionsCount(row))));
}

// Entries that are not objects are dropped and not counted. A list with entries sets the
// permission count: 5 listed beside a "permissions_count" of 8 give 5. The stored figure is used
// only when the list is empty.
RoleDetail detailOf(const QJsonObject& role)
{
    RoleDetail detail;
    detail.role = role;
    for (const QJsonValue& entry : role.value(L("permissions")).toArray())
        if (entry.isObject())
            detail.permissions.append(entry.toObject());
    detail.permissionCount = detail.permissions.isEmpty() ? asInt(role.value(L("permissions_count"))) : detail.permissions.size();
    detail.userCount = asInt(role.value(L("users_count")));
    return detail;
}

}  // namespace roles

RolesState::RolesState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/roles");
    // With search and paging off, the list is asked for as a whole.
    q.searchable = false;
    q.paginated = false;
    m_list = new EntityListState(std::move(q), this);
}

QCoro::Task<roles::RoleDetail> RolesState::loadDetail(QJsonObject row)
{
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/roles/") + QString::number(asInt(row.value(L("id")))));
        const QJsonObject answer = co_await std::move(call);
        if (answer.value(L("data")).isObject())
            co_return roles::detailOf(answer.value(L("data")).toObject());
    } catch (...) {
        // The sheet shows the row instead, without a word.
    }
    co_return roles::detailOf(row);
}

// A "data" that is not an array gives an empty list, which the sheet shows as having no templates.
QCoro::Task<QList<QJsonObject>> RolesState::loadTemplates()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/roles/templates"));
    const QJsonObject answer = co_await std::move(call);
    QList<QJsonObject> templates;
    for (const QJsonValue& entry : answer.value(L("data")).toArray())
        if (entry.isObject())
            templates.append(entry.toObject());
    co_return templates;
}

// No coroutine itself: it hands on the task of deleteListRow, which is given the list the row
// belongs to.
QCoro::Task<std::optional<QString>> RolesState::remove(qint64 id)
{
    return deleteListRow(m_list, L("/roles/") + QString::number(id));
}

}  // namespace orvo
