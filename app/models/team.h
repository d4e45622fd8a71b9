#pragma once

// The company's users as the users page lists them, and its locations with their phones.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// A company user as the users page lists them.
struct TeamUser {
    qint64 id = 0;
    QString email;
    QString firstName;
    QString lastName;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> role;  // account role; "author" is the company's owner
    std::optional<QString> companyRoleName;
    std::optional<qint64> companyRoleId;
    std::optional<QString> pbxExtension;
    bool isActive = false;
    std::optional<QDateTime> lastLogin;

    static TeamUser fromJson(const QJsonObject& json);
    bool isOwner() const { return role == u"author"; }
    // "First Last" trimmed; the e-mail when both names are empty.
    QString fullName() const;
    // Upper-cased first letters of the names; "?" when both are empty.
    QString initials() const;
};

struct LocationPhone {
    std::optional<qint64> id;  // none for a phone the form has just added
    QString phoneNumber;
    QString phoneType = QStringLiteral("main");
    std::optional<QString> extension;
    bool isPrimary = false;

    static LocationPhone fromJson(const QJsonObject& json);
    // "phone_number", "phone_type", "extension" (only when not empty), "is_primary"; never the id.
    QJsonObject toJson() const;

    bool operator==(const LocationPhone&) const = default;
};

struct LocationItem {
    qint64 id = 0;
    QString name;
    QString locationType = QStringLiteral("branch");
    std::optional<QString> addressLine1;
    std::optional<QString> addressLine2;
    std::optional<QString> city;
    std::optional<QString> stateProvince;
    std::optional<QString> postalCode;
    std::optional<QString> country;
    std::optional<QString> latitude;  // texts: numbers arrive in their decimal form
    std::optional<QString> longitude;
    std::optional<QString> description;
    bool isPrimary = false;
    bool isActive = true;
    QList<LocationPhone> phones;

    // Throws JsonTypeError when "phones" is present but not a list of objects.
    static LocationItem fromJson(const QJsonObject& json);
    // Address lines, city and country that are set, joined with ", ".
    QString address() const;
    bool hasCoords() const;

    bool operator==(const LocationItem&) const = default;
};

}  // namespace orvo
