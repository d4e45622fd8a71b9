/*
 * Holds the fields of the member form and turns them into requests. The constructor fills them
 * from the member being edited and registers two callbacks: a check that refuses invalid input,
 * and send(), which creates or updates the member and then uploads a picked picture. The id of a
 * member created by an earlier attempt is kept, so saving again updates that member instead of
 * creating a second one. After a wait, the coroutines test that the form or the load still counts
 * before they touch the fields again.
 */
#include "screens/admin/user_form_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/file_dialogs.h"
#include "platform/platform.h"

#include <QJsonArray>
#include <QPointer>

#define L QStringLiteral

namespace orvo {

namespace {

// A form without a role sends an explicit null, so the key is present in both bodies.
QJsonValue idOrNull(const std::optional<qint64>& id) { return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null); }

QString firstLetter(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A character outside the basic plane takes two QChars, and taking one would cut it in half.
    return trimmed.isEmpty() ? QString() : trimmed.left(trimmed.at(0).isHighSurrogate() ? 2 : 1);
}

// The texts both bodies carry, trimmed, and the role and the flag after them.
void insertProfile(OrderedJsonObject& body, const UserFormState& form)
{
    body.insert(L("first_name"), form.firstName.trimmed());
    body.insert(L("last_name"), form.lastName.trimmed());
    body.insert(L("phone"), form.phone.trimmed());
    body.insert(L("pbx_extension"), form.pbx.trimmed());
    body.insert(L("company_role_id"), idOrNull(form.roleId));
    body.insert(L("is_active"), form.isActive);
}

}  // namespace

UserFormState::UserFormState(std::optional<TeamUser> member, std::optional<QJsonObject> raw, team::Viewer viewer,
                             QObject* parent)
    : SavingFormState(parent), m_member(std::move(member)), m_viewer(std::move(viewer))
{
    if (m_member) {
        firstName = m_member->firstName;
        lastName = m_member->lastName;
        email = m_member->email;
        phone = m_member->phone.value_or(QString());
        pbx = m_member->pbxExtension.value_or(QString());
        roleId = m_member->companyRoleId;
        isActive = m_member->isActive;
        if (m_member->avatarUrl && !m_member->avatarUrl->isEmpty())
            m_avatarUrl = m_member->avatarUrl;
    }
    // Read from the raw row; when the key is absent the field keeps its default.
    if (raw && raw->contains(L("author_visible")))
        authorVisible = asBool(raw->value(L("author_visible")));
    setCheck([this] {
        if (const std::optional<QString> refusal = invalidText()) {
            refuse(*refusal);
            return false;
        }
        return true;
    });
    setSaveCall([this] { return send(); });
}

bool UserFormState::showAuthorVisible() const
{
    return isOwner() && m_viewer.isOwner && m_viewer.isSelf(*m_member);
}

// The owner's role is fixed for every viewer. Other members' roles are open, except that a viewer
// who is not the owner cannot change their own.
bool UserFormState::roleLocked() const { return isOwner() || (m_member && m_viewer.isSelf(*m_member) && !m_viewer.isOwner); }

bool UserFormState::activeLocked() const { return m_member && m_viewer.isSelf(*m_member) && !m_viewer.isOwner; }

std::optional<int> UserFormState::roleIndex() const
{
    // No value covers two cases: no role is set, or the role is not among those loaded. In the
    // second case roleId is kept and still saved.
    if (!roleId)
        return std::nullopt;
    for (int i = 0; i < m_roles.size(); ++i)
        if (asInt(m_roles[i].value(L("id"))) == *roleId)
            return i;
    return std::nullopt;
}

void UserFormState::setRoles(QList<QJsonObject> roles)
{
    m_roles = std::move(roles);
    const QString byName = m_member ? m_member->companyRoleName.value_or(QString()) : QString();
    // Some members come with a role name but no id, so the id is looked up once the roles are
    // known. A role already set is left alone.
    if (!roleId && !byName.isEmpty())
        for (const QJsonObject& role : std::as_const(m_roles))
            if (asString(role.value(L("role_name"))) == byName)
                roleId = asInt(role.value(L("id")));
    Q_EMIT rolesChanged();
}

QCoro::Task<> UserFormState::loadRoles()
{
    const LoadTicket ticket = m_loads.begin();
    QList<QJsonObject> roles;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/roles"));
        const QJsonObject answer = co_await std::move(call);
        // Checked right after the wait, so a load that no longer counts ends without touching the
        // form.
        if (!ticket)
            co_return;
        for (const QJsonValue& entry : answer.value(L("data")).toArray())
            if (entry.isObject())
                roles.append(entry.toObject());
    } catch (...) {
        // The drop-down stays empty; the form still saves the role it holds.
        co_return;
    }
    if (ticket)
        setRoles(std::move(roles));
}

QString UserFormState::previewInitials() const
{
    const QString letters = (firstLetter(firstName) + firstLetter(lastName)).toUpper();
    return letters.isEmpty() ? L("??") : letters;
}

QCoro::Task<> UserFormState::pickAvatar()
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    QPointer<UserFormState> self(this);
    QCoro::Task<QStringList> ask =
        dialogs->openFiles(i18n::tr(L("team.upload")), {L("Images (*.png *.jpg *.jpeg *.gif *.webp)")}, false);
    const QStringList chosen = co_await std::move(ask);
    if (self && !chosen.isEmpty() && !chosen.first().isEmpty())
        choosePicture(chosen.first());
}

void UserFormState::choosePicture(const QString& localPath)
{
    // Picking and removing undo each other, so the last action decides. A new pick clears the
    // removal mark, and a removal forgets both the pick and the stored address.
    m_pickedAvatarPath = localPath;
    m_avatarRemoved = false;
    Q_EMIT pictureChanged();
}

void UserFormState::removeAvatar()
{
    m_pickedAvatarPath.reset();
    m_avatarUrl.reset();
    m_avatarRemoved = true;
    Q_EMIT pictureChanged();
}

std::optional<QString> UserFormState::invalidText() const
{
    // A new member needs an "@" in the e-mail and a password. Once this form has created the
    // member, a retry passes without the password.
    if (!isEdit() && !(email.trimmed().contains(QLatin1Char('@')) && (!password.isEmpty() || m_createdId)))
        return i18n::tr(L("login.email")) + L(" / ") + i18n::tr(L("team.password"));
    // An empty password passes here and is left out of the edit body. Otherwise five characters
    // are refused and six accepted.
    if (!password.isEmpty() && password.size() < 6)
        return i18n::tr(L("team.min6"));
    return std::nullopt;
}

OrderedJsonObject UserFormState::createBody() const
{
    OrderedJsonObject body;
    body.insert(L("email"), email.trimmed());
    // The password goes out as typed, while the other texts are trimmed.
    body.insert(L("password"), password);
    insertProfile(body, *this);
    return body;
}

OrderedJsonObject UserFormState::editBody() const
{
    OrderedJsonObject body;
    insertProfile(body, *this);
    if (!password.isEmpty())
        body.insert(L("password"), password);
    // The empty address is sent only for a removal. A newly picked picture goes through the upload
    // in send() instead.
    if (m_avatarRemoved && !m_pickedAvatarPath)
        body.insert(L("avatar_url"), QString());
    if (showAuthorVisible())
        body.insert(L("author_visible"), authorVisible);
    return body;
}

QCoro::Task<QJsonObject> UserFormState::send()
{
    QPointer<UserFormState> self(this);
    ApiClient& api = ApiClient::instance();
    QJsonObject answer;
    qint64 id = 0;
    if (!isEdit() && !m_createdId) {
        QCoro::Task<QJsonObject> call = api.post(L("/users"), createBody());
        answer = co_await std::move(call);
        if (!self)
            co_return answer;
        id = asInt(answer.value(L("data")).toObject().value(L("id")));
        // Stored and announced before the upload, because the upload can throw after the member
        // already exists. The next save then takes the other branch, and the page knows it must
        // reload.
        m_createdId = id;
        Q_EMIT memberCreated();
    } else {
        // An edit, or the member this form created before its picture failed: what was changed
        // since goes to that member.
        id = isEdit() ? m_member->id : *m_createdId;
        if (id > 0) {
            QCoro::Task<QJsonObject> call = api.put(L("/users/") + QString::number(id), editBody());
            answer = co_await std::move(call);
            if (!self)
                co_return answer;
        }
    }
    // The upload comes last because its path needs the member's id, which a new member has only
    // after the create call. It is skipped without a usable id.
    if (m_pickedAvatarPath && id > 0) {
        UploadOptions upload;
        upload.fileField = L("avatar");
        QCoro::Task<QJsonObject> call = api.uploadFile(L("/users/") + QString::number(id) + L("/avatar"), *m_pickedAvatarPath, upload);
        co_await std::move(call);
    }
    // The result is the answer to the create or update call; the upload's answer is not used.
    co_return answer;
}

void UserFormState::releaseFields()
{
    // Empties the texts, the password among them. The role, the flags and the picture choice are
    // not touched.
    for (QString* text : {&firstName, &lastName, &email, &password, &phone, &pbx})
        text->clear();
}

}  // namespace orvo
