/*
 * Turns server answers into plain records and derives the labels and states that depend on their
 * fields. Each fromJson looks a key up, passes the value through a reader for its type and, for
 * nested objects and lists, through the require and optional helpers, whose JsonTypeError leaves
 * the whole read. PageShape and pageRow are the non-template part of Paged::fromJson, which calls
 * the first once and the second for each row. Nothing here keeps state between calls, so records
 * may be read in any order.
 */
#include "models/models.h"

#include "models/record_support.h"

namespace orvo {

using records::field;
using records::joinedName;

// ----- Paged lists -------------------------------------------------------------------------------

PageShape PageShape::fromJson(const QJsonObject& answer)
{
    // The paging numbers sit in a nested object, while the rows are its sibling under "data". An
    // answer without "pagination" therefore still gives its rows, with page 1 of 1 and total 0:
    // the total is never counted from the rows.
    const QJsonObject pagination = records::optionalObject(field(answer, "pagination"), "pagination");
    PageShape shape;
    shape.rows = records::optionalList(field(answer, "data"), "data");
    shape.page = asInt(field(pagination, "page"), 1);
    shape.pages = asInt(field(pagination, "pages"), 1);
    shape.total = asInt(field(pagination, "total"), 0);
    return shape;
}

// Paged::fromJson calls this before its item reader, so an item reader only ever sees objects. One
// bad row throws and gives up the whole page instead of being skipped.
QJsonObject pageRow(const QJsonValue& row)
{
    return records::requireObject(row, "data[]");
}

// ----- Session records ---------------------------------------------------------------------------

User User::fromJson(const QJsonObject& json)
{
    User u;
    u.id = asInt(field(json, "id"));
    u.email = asString(field(json, "email"));
    u.firstName = asString(field(json, "first_name"));
    u.lastName = asString(field(json, "last_name"));
    // Kept optional so that a user without a role differs from one whose role is some text.
    u.role = asStringOrNull(field(json, "role"));
    return u;
}

QString User::fullName() const
{
    // With first name "" and last name "Lee" this gives "Lee". The e-mail fallback may itself be
    // empty, so callers can still receive an empty name.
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
    // A status sent without a type applies to leads and customers alike, the same as the member
    // default.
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
    // The two required objects come first, so an answer without a user or company throws before
    // any list is read. The lists below may be absent and then stay empty.
    b.user = User::fromJson(records::requireObject(field(json, "user"), "user"));
    b.company = Company::fromJson(records::requireObject(field(json, "company"), "company"));
    // Rights go into a set, so a repeated one counts once and `can` needs a single lookup.
    for (const QJsonValue& p : records::optionalList(field(json, "permissions"), "permissions")) {
        if (!isAbsent(p))  // a null holds no right
            b.permissions.insert(asString(p));
    }
    // Unlike a null permission, a null entry here is not skipped: it is no object, so it throws
    // and no Bootstrap is returned.
    for (const QJsonValue& s : records::optionalList(field(json, "contact_statuses"), "contact_statuses"))
        b.contactStatuses.append(ContactStatus::fromJson(records::requireObject(s, "contact_statuses[]")));
    for (const QJsonValue& u : records::optionalList(field(json, "users"), "users"))
        b.users.append(User::fromJson(records::requireObject(u, "users[]")));
    // Left as raw JSON, so new counters from the server need no change in this record.
    b.counters = records::optionalObject(field(json, "counters"), "counters");
    return b;
}

// ----- Contacts and catalogue --------------------------------------------------------------------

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
    // Ids of linked records are optional, so "no status", "no source" and "nobody assigned" do not
    // look like a record with id 0.
    c.statusId = asIntOrNull(field(json, "status_id"));
    c.statusName = asStringOrNull(field(json, "status_name"));
    c.statusColor = asStringOrNull(field(json, "status_color"));
    c.leadSourceId = asIntOrNull(field(json, "lead_source_id"));
    c.sourceName = asStringOrNull(field(json, "source_name"));
    c.assignedTo = asIntOrNull(field(json, "assigned_to"));
    c.assigneeName = joinedName(json, "assigned_first_name", "assigned_last_name");
    c.leadScore = asIntOrNull(field(json, "lead_score"));
    c.createdAt = asDate(field(json, "created_at"));
    // A snapshot of the row as it was read: changing a member later does not change it. The copy
    // is cheap because QJsonObject shares its data implicitly.
    c.raw = json;
    return c;
}

// Goes through the fallbacks in order and returns at the first one present. A contact with id 17
// and no names, e-mail or numbers shows as "Contact #17", so the result is never empty in that
// last case.
QString Contact::fullName() const
{
    const QString name = records::trimmedName(firstName, lastName);
    if (!name.isEmpty())
        return name;
    if (email)
        return *email;
    if (mobile)
        return *mobile;
    if (phone)
        return *phone;
    return QStringLiteral("Contact #") + QString::number(id);
}

QString Contact::initials() const
{
    return records::initialsOf(firstName, lastName, QStringLiteral("#"));
}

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

Product Product::fromJson(const QJsonObject& json)
{
    Product p;
    p.id = asInt(field(json, "id"));
    p.name = asString(field(json, "product_name"));
    p.sku = asStringOrNull(field(json, "sku"));
    p.categoryName = asStringOrNull(field(json, "category_name"));
    p.shortDescription = asStringOrNull(field(json, "short_description"));
    p.fullDescription = asStringOrNull(field(json, "full_description"));
    p.price = asDouble(field(json, "price"));
    // Presence is tested before conversion because asDouble returns a plain number. Without the
    // test, a product that has no sale price could not be told from one on sale for 0.
    const QJsonValue sale = field(json, "sale_price");
    if (!isAbsent(sale))
        p.salePrice = asDouble(sale);
    p.currency = asString(field(json, "currency"), QStringLiteral("USD"));
    p.stockQuantity = asInt(field(json, "stock_quantity"));
    p.stockStatus = asString(field(json, "stock_status"), QStringLiteral("in_stock"));
    p.isFeatured = asBool(field(json, "is_featured"));
    p.isActive = asBool(field(json, "is_active"));
    p.primaryImage = asStringOrNull(field(json, "primary_image"));
    p.raw = json;
    return p;
}

ProductCategory ProductCategory::fromJson(const QJsonObject& json)
{
    ProductCategory c;
    c.id = asInt(field(json, "id"));
    c.name = asString(field(json, "category_name"));
    c.productsCount = asInt(field(json, "products_count"));
    return c;
}

// ----- Tasks, scheduled actions, notifications, calls --------------------------------------------

TaskItem TaskItem::fromJson(const QJsonObject& json)
{
    TaskItem t;
    t.id = asInt(field(json, "id"));
    t.title = asString(field(json, "title"));
    t.description = asStringOrNull(field(json, "description"));
    t.priority = asString(field(json, "priority"), QStringLiteral("medium"));
    // The fallback is one of the two statuses that isOpen accepts, so a task sent without a status
    // counts as open.
    t.status = asString(field(json, "status"), QStringLiteral("pending"));
    t.dueDate = asDate(field(json, "due_date"));
    t.assignedTo = asIntOrNull(field(json, "assigned_to"));
    t.assigneeName = joinedName(json, "assigned_first_name", "assigned_last_name");
    t.creatorName = joinedName(json, "created_first_name", "created_last_name");
    t.relatedEntityType = asStringOrNull(field(json, "related_entity_type"));
    t.reminderAt = asDate(field(json, "reminder_at"));
    // Optional integers rather than booleans, so a flag the server left out stays distinct from an
    // explicit 0.
    t.notifyBell = asIntOrNull(field(json, "notify_bell"));
    t.notifySms = asIntOrNull(field(json, "notify_sms"));
    t.notifyEmail = asIntOrNull(field(json, "notify_email"));
    t.createdAt = asDate(field(json, "created_at"));
    return t;
}

// Lists the open statuses, so a status unknown to this code counts as closed and such a task can
// never be overdue. ScheduledAction::isDone works the other way round.
bool TaskItem::isOpen() const
{
    return status == u"pending" || status == u"in_progress";
}

bool TaskItem::isOverdue(const QDateTime& now) const
{
    // The order matters: `dueDate` must be tested before it is dereferenced. The comparison is
    // strict, so a task due exactly at `now` is not overdue yet.
    return isOpen() && dueDate && *dueDate < now;
}

namespace {

// The worker ids of "notify_worker_ids": a JSON list, or a text holding one.
QList<qint64> parseIds(const QJsonValue& value)
{
    QJsonValue list = value;
    if (value.isString()) {
        // Blank text means no workers and returns before the decoder runs.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        // Text that does not decode becomes a null value, which the array test below turns into an
        // empty list. So the text "[3, 5]" and the list [3, 5] give the same ids, and broken text
        // gives none.
        list = decodeJsonText(text).value_or(QJsonValue());
    }
    if (!list.isArray())
        return {};
    QList<qint64> ids;
    const QJsonArray elements = list.toArray();
    ids.reserve(elements.size());
    // An element that cannot be read as a number is given the fallback 0 rather than dropped, so
    // the result has as many entries as the list.
    for (const QJsonValue& e : elements)
        ids.append(asInt(e, 0));
    return ids;
}

}  // namespace

ScheduledAction ScheduledAction::fromJson(const QJsonObject& json)
{
    ScheduledAction a;
    a.id = asInt(field(json, "id"));
    a.channel = asString(field(json, "channel"), QStringLiteral("other"));
    a.messageTitle = asString(field(json, "message_title"));
    a.messageBody = asString(records::fieldOr(json, "message_body", "message_content"));
    a.status = asString(field(json, "status"), QStringLiteral("pending"));
    a.scheduledAt = asDate(field(json, "scheduled_at"));
    a.isRead = asBool(field(json, "is_read"));
    a.notifyAllWorkers = asBool(field(json, "notify_all_workers"));
    a.notifyWorkerIds = parseIds(field(json, "notify_worker_ids"));
    a.contactName = joinedName(json, "contact_first_name", "contact_last_name");
    a.userName = joinedName(json, "user_first_name", "user_last_name");
    return a;
}

// Lists the finished statuses, so an unknown status counts as not done and the action can still
// become overdue. A new final status must be added here.
bool ScheduledAction::isDone() const
{
    return status == u"completed" || status == u"cancelled" || status == u"rejected";
}

// `now` is converted to local time before its date is taken, or a UTC value near midnight could
// pick the wrong day. With `now` at 15:00 on 10 March, an action of 09:00 that day is not overdue,
// while one of 23:59 on 9 March is.
bool ScheduledAction::isOverdue(const QDateTime& now) const
{
    if (!scheduledAt || isDone())
        return false;
    // startOfDay copes with a day whose local midnight falls into a clock change.
    return *scheduledAt < now.toLocalTime().date().startOfDay();
}

AppNotification AppNotification::fromJson(const QJsonObject& json)
{
    AppNotification n;
    n.id = asInt(field(json, "id"));
    n.title = asString(field(json, "title"));
    n.message = asStringOrNull(field(json, "message"));
    n.isRead = asBool(field(json, "is_read"));
    return n;
}

CallItem CallItem::fromJson(const QJsonObject& json)
{
    CallItem c;
    c.id = asInt(field(json, "id"));
    c.direction = asString(field(json, "direction"), QStringLiteral("inbound"));
    c.phoneFrom = asStringOrNull(field(json, "phone_from"));
    c.phoneTo = asStringOrNull(field(json, "phone_to"));
    c.callDurationSeconds = asInt(field(json, "call_duration_seconds"));
    c.waitSeconds = asInt(field(json, "wait_seconds"));
    c.callStatus = asString(field(json, "call_status"));
    c.summary = asStringOrNull(field(json, "summary"));
    c.aiAnalysisStatus = asStringOrNull(field(json, "ai_analysis_status"));
    c.transcriptStatus = asStringOrNull(field(json, "transcript_status"));
    c.pbxLabel = asStringOrNull(field(json, "pbx_label"));
    // Either a local path or a URL is enough. Only the flag is kept, so the record cannot say
    // where the recording is.
    c.hasRecording = !asString(field(json, "recording_local_path")).isEmpty()
        || !asString(field(json, "call_recording_url")).isEmpty();
    // In a call row the unprefixed names belong to the contact and the "user_" ones to the user;
    // scheduled actions prefix both.
    c.contactName = joinedName(json, "first_name", "last_name");
    c.userName = joinedName(json, "user_first_name", "user_last_name");
    c.createdAt = asDate(field(json, "created_at"));
    return c;
}

QString CallItem::durationLabel() const
{
    // A negative duration is broken data; it shows as no time rather than as "-1:55".
    const qint64 seconds = callDurationSeconds > 0 ? callDurationSeconds : 0;
    // Seconds are padded to two digits, so 125 s gives "2:05" and not "2:5"; 0 s gives "0:00".
    return QString::number(seconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The other side is the caller of an inbound call and the called number otherwise. Any direction
// but "inbound" takes the second branch, while a missing one was read as "inbound". The reference
// avoids copying the optional; the text itself is returned by value.
QString CallItem::otherParty() const
{
    const std::optional<QString>& number = direction == u"inbound" ? phoneFrom : phoneTo;
    return number.value_or(QStringLiteral("?"));
}

// Two server statuses count as missed; any other, an empty one included, does not.
bool CallItem::isMissed() const
{
    return callStatus == u"missed" || callStatus == u"no_answer";
}

// The figures are taken as sent and not checked against each other, so do not assume that missed
// and completed add up to the total.
CallStats CallStats::fromJson(const QJsonObject& json)
{
    CallStats s;
    s.total = asInt(field(json, "total"));
    s.missed = asInt(field(json, "missed"));
    s.completed = asInt(field(json, "completed"));
    s.avgSeconds = asInt(field(json, "avg_seconds"));
    return s;
}

}  // namespace orvo
