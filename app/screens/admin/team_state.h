#pragma once

// The users page without widgets: who may do what to a member (the owner and self rules), the
// texts a member row shows, the unpaged list of "/users", and the delete.

#include "models/team.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

namespace team {

// What the signed-in user may do to one member row. The owner's row is edited by the owner alone;
// nobody deletes the owner's row or their own.
struct MemberRights {
    bool view = true;
    bool edit = false;
    bool remove = false;

    bool operator==(const MemberRights&) const = default;
};

// The signed-in user as the rules see them: their id (none without a bootstrap record) and the
// permissions they hold.
struct Viewer {
    std::optional<qint64> id;
    bool isOwner = false;
    std::function<bool(const QString&)> can;

    // From the signed-in state, as it stands when asked.
    static Viewer current();
    bool isSelf(const TeamUser& member) const { return id && *id == member.id; }
};

MemberRights rightsFor(const TeamUser& member, const Viewer& viewer);
bool mayCreate(const Viewer& viewer);

// "Owner" for the owner, else the company role's name, else "-".
QString roleLabel(const TeamUser& member);
// "Active" / "Inactive".
QString statusLabel(const TeamUser& member);
// The last sign-in as a date ("Never" when there was none).
QString lastLoginDate(const TeamUser& member);
// The last sign-in as date and time ("Never" when there was none).
QString lastLoginDateTime(const TeamUser& member);
// The narrow card's second line: e-mail · role · status, without the empty parts.
QString cardSubtitle(const TeamUser& member);
// The same on at most two lines, for a narrow card: the e-mail, then role · status (a line
// without text left out).
QStringList cardSubtitleLines(const TeamUser& member);

}  // namespace team

class TeamState : public QObject {
    Q_OBJECT
public:
    explicit TeamState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }

    // DELETE of the member; the server's refusal text, or nothing when it is gone (and the list
    // reloading).
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(qint64 id);

private:
    EntityListState* m_list;
};

}  // namespace orvo
