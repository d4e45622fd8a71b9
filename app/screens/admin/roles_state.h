#pragma once

// The roles page without widgets: the unpaged list of the company's roles, the readings of a
// role row (its names and counts come under two sets of keys), and the calls behind the detail
// and templates sheets and the delete.

#include "widgets/list/entity_list_state.h"
#include "widgets/dialogs/subtitle_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

namespace roles {

// "role_name", else "name"; "" when both are absent.
QString roleName(const QJsonObject& row);
// "users_count", else "user_count"; "permissions_count", else "permission_count" (0 when absent).
qint64 usersCount(const QJsonObject& row);
qint64 permissionsCount(const QJsonObject& row);
// The narrow row's second line: key · N Users · N Permissions, without the empty parts.
SubtitleParts rowSubtitle(const QJsonObject& row);

// What the detail sheet shows: the detail when the server gave one, else the list row.
struct RoleDetail {
    QJsonObject role;
    // The permission entries in server order (none for the list row).
    QList<QJsonObject> permissions;
    // Their number when there are any, else "permissions_count".
    qint64 permissionCount = 0;
    // "users_count" alone: the detail answer has no other key for it.
    qint64 userCount = 0;
};
RoleDetail detailOf(const QJsonObject& role);

}  // namespace roles

class RolesState : public QObject {
    Q_OBJECT
public:
    explicit RolesState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }

    // GET /roles/{id}; any failure, or an answer without an object, gives the row itself.
    [[nodiscard]] static QCoro::Task<roles::RoleDetail> loadDetail(QJsonObject row);
    // GET "/roles/templates"; throws the ApiException of a failure.
    [[nodiscard]] static QCoro::Task<QList<QJsonObject>> loadTemplates();
    // DELETE the role; its refusal text, or nothing when it is gone (and the list reloading).
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(qint64 id);

private:
    EntityListState* m_list;
};

}  // namespace orvo
