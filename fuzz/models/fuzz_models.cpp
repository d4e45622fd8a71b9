// Feeds arbitrary JSON to every record reader, the tolerant readers and the records' derived
// values. A reader may refuse a wrong shape with JsonTypeError; anything else (a crash, another
// exception, a sanitizer report) is a finding.

#include "models/catalogue.h"
#include "models/contacts.h"
#include "models/custom_field.h"
#include "models/email.h"
#include "models/marketing.h"
#include "models/notifications.h"
#include "models/paged.h"
#include "models/sales.h"
#include "models/session.h"
#include "models/tasks.h"
#include "models/team.h"
#include "models/telephony.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace orvo;

namespace {

// Keeps the results alive; unsigned so that summing arbitrary values wraps instead of overflowing.
quint64 g_sink = 0;

// The overload is picked by the result's type: a text counts by its length, a date by its day, a
// missing date as 0. A negative number is cast to unsigned first, so -1 adds the largest quint64
// and the sum wraps.
void consume(const QString& s) { g_sink += quint64(s.size()); }
void consume(qint64 v) { g_sink += quint64(v); }
void consume(bool v) { g_sink += v ? 1 : 0; }
void consume(const std::optional<QDateTime>& d) { g_sink += d ? quint64(d->date().day()) : 0; }

// Runs outside guarded(), so these readers have to take any JSON value without throwing: even a
// JsonTypeError from here would end the run as a finding.
void readers(const QJsonValue& v)
{
    consume(asInt(v, 7));
    consume(asIntOrNull(v).value_or(0));
    const double d = asDouble(v, 0.5);
    // Only the NaN test reaches the sink. Casting an arbitrary double such as 1e300 to an integer
    // would be undefined behaviour in the fuzz target itself.
    consume(std::isnan(d));
    consume(asString(v, QStringLiteral("x")));
    consume(asStringOrNull(v).value_or(QString()));
    consume(asBool(v));
    consume(asDate(v));
    consume(readCustomFields(v).size());
    // Tries the same value under each field type, whether or not its shape fits. The bound relies
    // on `file` being the last enumerator; a type added after it would not be tried until the
    // bound moves.
    for (int t = 0; t <= int(CfType::file); ++t) {
        CustomFieldDef def;
        def.fieldType = CfType(t);
        consume(def.displayValue(v));
    }
}

// Swallows JsonTypeError and nothing else, so any other exception still leaves the fuzz target and
// stops it.
template <typename F>
void guarded(F&& read)
{
    try {
        read();
    } catch (const JsonTypeError&) {
        // a refused shape is the documented outcome
    }
}

// Offers one object to every record type, whatever it was meant to be. Readers that may refuse a
// shape each get their own guarded() call, so one refusal does not keep the later ones from
// running.
void records(const QJsonObject& o)
{
    // Taken once, so that both overdue checks below compare with the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    guarded([&] {
        const Bootstrap b = Bootstrap::fromJson(o);
        consume(b.can(QStringLiteral("contacts.view")));
        consume(b.user.fullName() + b.user.initials());
    });
    guarded([&] { consume(Paged<Contact>::fromJson(o, &Contact::fromJson).total); });
    guarded([&] { consume(Paged<QJsonObject>::fromJson(o, keepRow).items.size()); });
    guarded([&] { consume(readPagedRows(o, QStringLiteral("items")).total); });
    guarded([&] { consume(Paged<OrderRecord>::fromJson(o, &OrderRecord::fromJson).pages); });
    // The derived values are computed inside the guard because the record exists only there; a
    // refusal while reading skips them too.
    guarded([&] {
        const OrderRecord r = OrderRecord::fromJson(o);
        for (const OrderItem& i : r.items)
            consume(i.toJson().size() + qint64(i.lineTotal() > 0));
    });
    guarded([&] {
        const RequestRecord r = RequestRecord::fromJson(o);
        for (const RequestItem& i : r.items)
            consume(i.toJson().size());
    });
    guarded([&] {
        const LocationItem l = LocationItem::fromJson(o);
        consume(l.address());
        consume(l.hasCoords());
        for (const LocationPhone& p : l.phones)
            consume(p.toJson().size());
    });

    // No guard from here on: these readers have to accept every object, with missing or mistyped
    // members included. Moving one that can throw JsonTypeError down here would turn a permitted
    // refusal into a finding.
    const Contact c = Contact::fromJson(o);
    consume(c.fullName() + c.initials());
    consume(c.isLead());
    consume(User::fromJson(o).fullName());
    consume(Company::fromJson(o).name);
    consume(ContactStatus::fromJson(o).statusType);
    consume(LeadSource::fromJson(o).name);
    consume(Interaction::fromJson(o).direction);
    consume(Product::fromJson(o).salePrice.value_or(0) > 0);
    consume(ProductCategory::fromJson(o).productsCount);
    const TaskItem t = TaskItem::fromJson(o);
    consume(t.isOverdue(now));
    const ScheduledAction a = ScheduledAction::fromJson(o);
    consume(a.isOverdue(now));
    consume(qint64(a.notifyWorkerIds.size()));
    consume(AppNotification::fromJson(o).title);
    const CallItem call = CallItem::fromJson(o);
    consume(call.durationLabel() + call.otherParty());
    consume(call.isMissed());
    consume(CallStats::fromJson(o).avgSeconds);
    const TeamUser u = TeamUser::fromJson(o);
    consume(u.fullName() + u.initials());
    consume(MarketingPost::fromJson(o).hashtags.join(QString()));
    consume(EmailAccount::fromJson(o).canSend());
    consume(EmailThread::fromJson(o).senderLabel());
    const EmailMessage m = EmailMessage::fromJson(o);
    consume(m.displayBody() + m.senderLabel());
    consume(qint64(m.attachments.size()));
    // Here the input supplies both the definition and the value shown with it, while readers()
    // pairs values with definitions that have nothing but a type set. Without a "value" member,
    // displayValue gets an undefined QJsonValue.
    const CustomFieldDef def = CustomFieldDef::fromJson(o);
    consume(def.options.join(QString()));
    consume(def.displayValue(o.value(QLatin1String("value"))));
}

// Visits a value, then its members or elements, each as a possible record of its own.
void walk(const QJsonValue& v, int depth)
{
    readers(v);
    // The check follows readers(), so values at depth 4 are still read but not opened. In
    // [[[[{}]]]] the outer array has depth 0 and the object depth 4: it goes through readers() but
    // not through records().
    if (depth > 3)
        return;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        records(o);
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(it.value(), depth + 1);
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            walk(e, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy is made: the array points into the fuzzer's buffer and must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    readers(QJsonValue(QString::fromUtf8(bytes)));  // the whole input as one text value

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Input that is not JSON leaves the document null, so neither branch runs and only the text
    // reading above has been exercised.
    if (doc.isObject())
        walk(doc.object(), 0);
    else if (doc.isArray())
        walk(doc.array(), 0);
    return 0;
}
