/*
 * Turns server JSON into users, locations and the phones of locations, and derives names, initials
 * and addresses from them. The readers fill a fresh value field by field, and a location hands
 * each element of its phone list to the phone reader. Phones also go the other way, through
 * toJson. Nothing is shared between calls: each works on its argument or its own object.
 */
#include "models/team.h"

#include "models/record_support.h"

namespace orvo {

using records::field;

TeamUser TeamUser::fromJson(const QJsonObject& json)
{
    TeamUser u;
    u.id = asInt(field(json, "id"));
    u.email = asString(field(json, "email"));
    u.firstName = asString(field(json, "first_name"));
    u.lastName = asString(field(json, "last_name"));
    u.phone = asStringOrNull(field(json, "phone"));
    u.avatarUrl = asStringOrNull(field(json, "avatar_url"));
    u.role = asStringOrNull(field(json, "role"));
    u.companyRoleName = asStringOrNull(field(json, "company_role_name"));
    u.companyRoleId = asIntOrNull(field(json, "company_role_id"));
    u.pbxExtension = asStringOrNull(field(json, "pbx_extension"));
    u.isActive = asBool(field(json, "is_active"));
    u.lastLogin = asDate(field(json, "last_login"));
    return u;
}

QString TeamUser::fullName() const
{
    const QString name = records::trimmedName(firstName, lastName);
    return name.isEmpty() ? email : name;
}

QString TeamUser::initials() const
{
    return records::initialsOf(firstName, lastName, QStringLiteral("?"));
}

LocationPhone LocationPhone::fromJson(const QJsonObject& json)
{
    LocationPhone p;
    p.id = asIntOrNull(field(json, "id"));
    p.phoneNumber = asString(field(json, "phone_number"));
    p.phoneType = asString(field(json, "phone_type"), QStringLiteral("main"));
    p.extension = asStringOrNull(field(json, "extension"));
    p.isPrimary = asBool(field(json, "is_primary"));
    return p;
}

QJsonObject LocationPhone::toJson() const
{
    QJsonObject o{
        {QStringLiteral("phone_number"), phoneNumber},
        {QStringLiteral("phone_type"), phoneType},
        {QStringLiteral("is_primary"), isPrimary},
    };
    // The key is left out both for a missing and for an empty extension, so the receiver cannot
    // tell the two apart.
    if (extension && !extension->isEmpty())
        o.insert(QStringLiteral("extension"), *extension);
    return o;
}

LocationItem LocationItem::fromJson(const QJsonObject& json)
{
    LocationItem l;
    l.id = asInt(field(json, "id"));
    l.name = asString(field(json, "location_name"));
    l.locationType = asString(field(json, "location_type"), QStringLiteral("branch"));
    l.addressLine1 = asStringOrNull(field(json, "address_line1"));
    l.addressLine2 = asStringOrNull(field(json, "address_line2"));
    l.city = asStringOrNull(field(json, "city"));
    l.stateProvince = asStringOrNull(field(json, "state_province"));
    l.postalCode = asStringOrNull(field(json, "postal_code"));
    l.country = asStringOrNull(field(json, "country"));
    l.latitude = asStringOrNull(field(json, "latitude"));
    l.longitude = asStringOrNull(field(json, "longitude"));
    l.description = asStringOrNull(field(json, "description"));
    l.isPrimary = asBool(field(json, "is_primary"));
    // A record without this flag counts as active, matching the member's default, so absence has
    // to be tested before the value is read as a bool.
    const QJsonValue active = field(json, "is_active");
    l.isActive = isAbsent(active) ? true : asBool(active);
    // Phones keep the order of the JSON array. An element that is not an object throws, so no
    // half-read location is returned.
    for (const QJsonValue& p : records::optionalList(field(json, "phones"), "phones"))
        l.phones.append(LocationPhone::fromJson(records::requireObject(p, "phones[]")));
    return l;
}

QString LocationItem::address() const
{
    QStringList parts;
    for (const std::optional<QString>* part : {&addressLine1, &addressLine2, &city, &country}) {
        if (*part && !(*part)->isEmpty())
            parts.append(**part);
    }
    return parts.join(QStringLiteral(", "));
}

bool LocationItem::hasCoords() const
{
    // The texts are not parsed, so "0" counts as a coordinate.
    return latitude && !latitude->isEmpty() && longitude && !longitude->isEmpty();
}

}  // namespace orvo
