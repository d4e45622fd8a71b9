/*
 * Builds contacts and their history entries from JSON rows, and derives the name and initials that
 * stand for a contact on screen. Contact details are read as optionals, and fullName depends on
 * this: it walks through them in a fixed order and falls back to the id when none is set.
 */
#include "models/contacts.h"

#include "models/record_support.h"

namespace orvo {

using records::field;
using records::joinedName;

Contact Contact::fromJson(const QJsonObject& json)
{
    Contact c;
    c.id = asInt(field(json, "id"));
    c.contactType = asString(field(json, "contact_type"), QStringLiteral("lead"));
    c.firstName = asString(field(json, "first_name"));
    c.lastName = asString(field(json, "last_name"));
    c.email = asStringOrNull(field(json, "email"));
    c.phone = asStringOrNull(field(json, "phone"));
    c.mobile = asStringOrNull(field(json, "mobile"));
    c.contactCompanyName = asStringOrNull(field(json, "contact_company_name"));
    c.jobTitle = asStringOrNull(field(json, "job_title"));
    c.addressLine1 = asStringOrNull(field(json, "address_line1"));
    c.city = asStringOrNull(field(json, "city"));
    c.country = asStringOrNull(field(json, "country"));
    c.notes = asStringOrNull(field(json, "notes"));
    c.statusId = asIntOrNull(field(json, "status_id"));
    c.statusName = asStringOrNull(field(json, "status_name"));
    c.statusColor = asStringOrNull(field(json, "status_color"));
    c.leadSourceId = asIntOrNull(field(json, "lead_source_id"));
    c.sourceName = asStringOrNull(field(json, "source_name"));
    c.assignedTo = asIntOrNull(field(json, "assigned_to"));
    // Only the joined form is kept; the two parts remain available in raw.
    c.assigneeName = joinedName(json, "assigned_first_name", "assigned_last_name");
    c.leadScore = asIntOrNull(field(json, "lead_score"));
    c.createdAt = asDate(field(json, "created_at"));
    c.raw = json;
    return c;
}

QString Contact::fullName() const
{
    // With both names empty, no e-mail and a mobile of "555", the result is "555"; the phone is
    // not looked at.
    const QString name = records::trimmedName(firstName, lastName);
    if (!name.isEmpty())
        return name;
    if (email)
        return *email;
    if (mobile)
        return *mobile;
    if (phone)
        return *phone;
    // The number is filled in after the lookup, so a translation may place {id} wherever its
    // grammar needs it. "Contact #{id}" with id 42 becomes "Contact #42".
    return records::lookupText(QStringLiteral("contacts.unnamed"), QStringLiteral("Contact #{id}"))
        .replace(QStringLiteral("{id}"), QString::number(id));
}

QString Contact::initials() const
{
    // Unlike fullName, this ignores e-mail and phone numbers, so a contact known only by e-mail
    // gets "#".
    return records::initialsOf(firstName, lastName, QStringLiteral("#"));
}

// Keeps no copy of the row, so a key not read here is not available from the entry later.
Interaction Interaction::fromJson(const QJsonObject& json)
{
    Interaction i;
    i.typeName = asStringOrNull(field(json, "type_name"));
    i.channel = asStringOrNull(field(json, "channel"));
    i.direction = asString(field(json, "direction"), QStringLiteral("outbound"));
    i.subject = asStringOrNull(field(json, "subject"));
    i.content = asStringOrNull(field(json, "content"));
    i.summary = asStringOrNull(field(json, "summary"));
    i.createdAt = asDate(field(json, "created_at"));
    return i;
}

}  // namespace orvo
