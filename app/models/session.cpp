/*
 * Builds the signed-in session from one bootstrap answer, along with the small records it consists
 * of. Bootstrap::fromJson checks the shape of each nested part before handing it to that part's
 * own reader. A failed check throws, so the caller never gets a half-filled session.
 */
#include "models/session.h"

#include "models/record_support.h"

namespace orvo {

using records::field;

User User::fromJson(const QJsonObject& json)
{
    User u;
    u.id = asInt(field(json, "id"));
    u.email = asString(field(json, "email"));
    u.firstName = asString(field(json, "first_name"));
    u.lastName = asString(field(json, "last_name"));
    u.role = asStringOrNull(field(json, "role"));
    return u;
}

QString User::fullName() const
{
    // Names made only of blanks trim to nothing too, so they also lead to the e-mail.
    const QString name = records::trimmedName(firstName, lastName);
    return name.isEmpty() ? email : name;
}

QString User::initials() const
{
    return records::initialsOf(firstName, lastName, QStringLiteral("?"));
}

Company Company::fromJson(const QJsonObject& json)
{
    Company c;
    c.name = asString(field(json, "company_name"));
    c.logoUrl = asStringOrNull(field(json, "logo_url"));
    return c;
}

ContactStatus ContactStatus::fromJson(const QJsonObject& json)
{
    ContactStatus s;
    s.id = asInt(field(json, "id"));
    s.name = asString(field(json, "status_name"));
    s.statusType = asString(field(json, "status_type"), QStringLiteral("both"));
    return s;
}

LeadSource LeadSource::fromJson(const QJsonObject& json)
{
    LeadSource s;
    s.id = asInt(field(json, "id"));
    s.name = asString(field(json, "source_name"));
    return s;
}

Bootstrap Bootstrap::fromJson(const QJsonObject& json)
{
    Bootstrap b;
    // A missing "user" or "company" throws as well, because an undefined value is not an object.
    b.user = User::fromJson(records::requireObject(field(json, "user"), "user"));
    b.company = Company::fromJson(records::requireObject(field(json, "company"), "company"));
    for (const QJsonValue& p : records::optionalList(field(json, "permissions"), "permissions")) {
        if (!isAbsent(p))  // a null holds no right
            b.permissions.insert(asString(p));
    }
    // Stricter than the lines of an order: a single element that is not an object, as in [{…}, 5],
    // fails the whole bootstrap.
    for (const QJsonValue& s : records::optionalList(field(json, "contact_statuses"), "contact_statuses"))
        b.contactStatuses.append(ContactStatus::fromJson(records::requireObject(s, "contact_statuses[]")));
    for (const QJsonValue& u : records::optionalList(field(json, "users"), "users"))
        b.users.append(User::fromJson(records::requireObject(u, "users[]")));
    // Kept as raw JSON; its members are not checked here.
    b.counters = records::optionalObject(field(json, "counters"), "counters");
    return b;
}

}  // namespace orvo
