/*
 * Decides what the signed-in user may do to a member, words the texts of a member row, and owns
 * the list behind the page. The team functions keep no state: they work from the member and, for
 * rights, from a Viewer that current() reads out of AppState. TeamState passes its list to the
 * delete call so that both concern the same rows.
 */
#include "screens/admin/team_state.h"

#include "i18n/i18n.h"
#include "state/app_state.h"
#include "widgets/list/list_row_delete.h"

#include <QStringList>

#define L QStringLiteral

namespace orvo {

namespace team {

Viewer Viewer::current()
{
    Viewer viewer;
    const AppState& app = AppState::instance();
    // Without a bootstrap record the id stays empty, so isSelf() is false for every member.
    if (app.bootstrap()) {
        viewer.id = app.bootstrap()->user.id;
        viewer.isOwner = app.bootstrap()->user.role == u"author";
    }
    // The id and the owner flag are a snapshot, but this asks AppState again at each call.
    viewer.can = [](const QString& permission) { return AppState::instance().can(permission); };
    return viewer;
}

MemberRights rightsFor(const TeamUser& member, const Viewer& viewer)
{
    const bool self = viewer.isSelf(member);
    MemberRights rights;
    // The permission is needed in each case, even on one's own row. A plain member holding both
    // permissions may edit their own row but not delete it.
    rights.edit = viewer.can(L("users.edit")) && (!member.isOwner() || self);
    rights.remove = viewer.can(L("users.delete")) && !member.isOwner() && !self;
    return rights;
}

bool mayCreate(const Viewer& viewer) { return viewer.can(L("users.create")); }

QString roleLabel(const TeamUser& member)
{
    if (member.isOwner())
        return i18n::tr(L("team.owner"));
    const QString name = member.companyRoleName.value_or(QString());
    return name.isEmpty() ? L("-") : name;
}

QString statusLabel(const TeamUser& member) { return i18n::tr(member.isActive ? L("team.active") : L("team.inactive")); }

QString lastLoginDate(const TeamUser& member)
{
    return member.lastLogin ? i18n::fmtDate(*member.lastLogin) : i18n::tr(L("team.never"));
}

QString lastLoginDateTime(const TeamUser& member)
{
    return member.lastLogin ? i18n::fmtDateTime(*member.lastLogin) : i18n::tr(L("team.never"));
}

QString cardSubtitle(const TeamUser& member)
{
    QStringList parts{member.email, member.isOwner() ? i18n::tr(L("team.owner")) : member.companyRoleName.value_or(QString()),
                      statusLabel(member)};
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

QStringList cardSubtitleLines(const TeamUser& member)
{
    QStringList rest{member.isOwner() ? i18n::tr(L("team.owner")) : member.companyRoleName.value_or(QString()), statusLabel(member)};
    // With no role this leaves the status alone, without a stray separator.
    rest.removeAll(QString());
    QStringList lines{member.email, rest.join(L(" · "))};
    lines.removeAll(QString());
    return lines;
}

}  // namespace team

TeamState::TeamState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/users");
    q.searchable = false;
    q.paginated = false;
    m_list = new EntityListState(std::move(q), this);
}

QCoro::Task<std::optional<QString>> TeamState::remove(qint64 id)
{
    return deleteListRow(m_list, L("/users/") + QString::number(id));
}

}  // namespace orvo
