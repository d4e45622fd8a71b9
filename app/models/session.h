#pragma once

// The session records: who is signed in (the bootstrap record), their company, the users of the
// company, and the contact statuses and lead sources every contact screen offers.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace orvo {

struct User {
    qint64 id = 0;
    QString email;
    QString firstName;
    QString lastName;
    std::optional<QString> role;

    static User fromJson(const QJsonObject& json);
    // "First Last" trimmed; the e-mail when both names are empty.
    QString fullName() const;
    // Upper-cased first letters of the names; "?" when both are empty.
    QString initials() const;
};

struct Company {
    QString name;
    std::optional<QString> logoUrl;

    static Company fromJson(const QJsonObject& json);
};

struct ContactStatus {
    qint64 id = 0;
    QString name;
    QString statusType = QStringLiteral("both");  // "lead", "customer" or "both"

    static ContactStatus fromJson(const QJsonObject& json);
};

struct LeadSource {
    qint64 id = 0;
    QString name;

    static LeadSource fromJson(const QJsonObject& json);
};

// The record of "/app/bootstrap": who is signed in, for which company, with which rights.
struct Bootstrap {
    User user;
    Company company;
    QSet<QString> permissions;
    QList<ContactStatus> contactStatuses;
    QList<User> users;
    QJsonObject counters;

    // Throws JsonTypeError when "user" or "company" is not an object, a list member is not a list
    // (or holds a non-object record), or "counters" is not an object.
    static Bootstrap fromJson(const QJsonObject& json);
    // Exact, case-sensitive membership; knows nothing of roles.
    bool can(const QString& permission) const { return permissions.contains(permission); }
};

}  // namespace orvo
