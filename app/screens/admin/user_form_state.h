#pragma once

// The member form without widgets: its fields, the role choices of "/roles" with the
// preselection by name, the picture (a chosen file, the stored one, or removed), the checks, the
// bodies it sends, and its save, which runs while the form is open. A new member is one POST; when
// the picture's upload fails afterwards the member stays created, and the next save sends the
// form as an edit of that member and retries the upload, never a second POST.

#include "models/team.h"
#include "screens/admin/team_state.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

class UserFormState : public SavingFormState {
    Q_OBJECT
public:
    // `member` is the one edited with its raw row; nothing for a new member.
    UserFormState(std::optional<TeamUser> member, std::optional<QJsonObject> raw, team::Viewer viewer,
                  QObject* parent = nullptr);

    bool isEdit() const { return m_member.has_value(); }
    // The edited member is the company's owner.
    bool isOwner() const { return m_member && m_member->isOwner(); }
    // The owner editing their own account decides whether the team sees it.
    bool showAuthorVisible() const;
    // The role is fixed for the owner's account and for a member editing their own; a member
    // never deactivates themselves either (the server refuses both).
    bool roleLocked() const;
    bool activeLocked() const;
    // The e-mail is fixed once the member exists on the server.
    bool emailLocked() const { return isEdit() || m_createdId.has_value(); }
    // The password is asked for until the member exists.
    bool creating() const { return !isEdit() && !m_createdId; }

    QString firstName;
    QString lastName;
    QString email;
    QString password;
    QString phone;
    QString pbx;
    std::optional<qint64> roleId;
    bool isActive = true;
    bool authorVisible = true;

    const QList<QJsonObject>& roles() const { return m_roles; }
    // The index in roles() of the chosen role; nothing when no loaded role has that id.
    std::optional<int> roleIndex() const;
    // The roles' answer: the choices, and the role preselected by name when the member has no
    // role id (the last role of that name wins).
    void setRoles(QList<QJsonObject> roles);
    // GET "/roles"; a failure leaves the choices empty without a word.
    [[nodiscard]] QCoro::Task<> loadRoles();

    const std::optional<QString>& avatarUrl() const { return m_avatarUrl; }
    const std::optional<QString>& pickedAvatarPath() const { return m_pickedAvatarPath; }
    bool avatarRemoved() const { return m_avatarRemoved; }
    // There is a picture to show (a chosen file, or a stored address).
    bool hasPicture() const { return m_pickedAvatarPath || (m_avatarUrl && !m_avatarUrl->isEmpty()); }
    // The first letters of the two name fields, upper-cased; "??" while both are empty.
    QString previewInitials() const;
    // The file dialog, images only, one file; a cancelled dialog changes nothing.
    [[nodiscard]] QCoro::Task<> pickAvatar();
    void choosePicture(const QString& localPath);
    void removeAvatar();

    const std::optional<qint64>& createdId() const { return m_createdId; }

    // The refusal of the fields as they stand, before anything is sent.
    std::optional<QString> invalidText() const;
    OrderedJsonObject createBody() const;
    OrderedJsonObject editBody() const;

    // The typed texts are forgotten (the dialog closed).
    void releaseFields();

Q_SIGNALS:
    void rolesChanged();
    void pictureChanged();
    // The server created the member, whatever follows (the picture may still fail).
    void memberCreated();

private:
    [[nodiscard]] QCoro::Task<QJsonObject> send();

    std::optional<TeamUser> m_member;
    team::Viewer m_viewer;
    QList<QJsonObject> m_roles;
    std::optional<QString> m_avatarUrl;
    std::optional<QString> m_pickedAvatarPath;
    bool m_avatarRemoved = false;
    std::optional<qint64> m_createdId;
    LoadGuard m_loads{this};
};

}  // namespace orvo
