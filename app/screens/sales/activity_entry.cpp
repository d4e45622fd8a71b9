/*
 * Reads single entries of the activity log, each a JSON object, into the values that the views
 * show: category, colour, labels, day header and linked record. The functions hold no state and
 * build on each other: the colour is picked from the category, and the description falls back to
 * the type label. Missing fields lead to a fallback text or an empty optional, not to an error.
 */
#include "screens/sales/activity_entry.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/views/code_pills.h"

#include <QStringList>

namespace orvo {

namespace {

#define L QStringLiteral

QString text(const QJsonObject& entry, const char* key)
{
    return asString(entry.value(QString::fromLatin1(key)));
}

}  // namespace

QString activityCategory(const QJsonObject& entry)
{
    // A category sent by the server wins over the one read from the type.
    const QString category = text(entry, "category");
    if (!category.isEmpty())
        return category;
    const QString type = text(entry, "activity_type");
    // Matching the beginning covers every event of a record kind: "order_status_changed" without a
    // category becomes "orders". The results are the plural keys that activityColor compares with,
    // so the two functions have to change together.
    if (type.startsWith(QLatin1String("request")))
        return L("requests");
    if (type.startsWith(QLatin1String("order")))
        return L("orders");
    if (type.startsWith(QLatin1String("delivery")))
        return L("deliveries");
    if (type.startsWith(QLatin1String("transaction")))
        return L("transactions");
    return L("other");
}

QColor activityColor(const QString& category)
{
    if (category == QLatin1String("requests"))
        return T::accent();
    if (category == QLatin1String("orders"))
        return QColor(kSuccessRgb);
    if (category == QLatin1String("deliveries"))
        return QColor(kWarningRgb);
    if (category == QLatin1String("transactions"))
        return QColor(0x06B6D4);
    return QColor(kNeutralRgb);
}

QString activityTypeLabel(const QJsonObject& entry)
{
    const QString type = text(entry, "activity_type");
    if (type.isEmpty())
        return L("—");
    return codeLabel(CodeKind::ActivityType, type);
}

QString activityDescription(const QJsonObject& entry)
{
    for (const char* key : {"activity_description", "description"}) {
        // A field that is present but empty is passed over like an absent one, so the next source
        // gets its turn.
        const QString description = text(entry, key);
        if (!description.isEmpty())
            return description;
    }
    return activityTypeLabel(entry);
}

QString activityUserName(const QJsonObject& entry)
{
    return fullName(entry, L("user_first_name"), L("user_last_name"), i18n::tr(L("actl.system")));
}

QString activityGroup(const QJsonObject& entry, const QDateTime& now, const QTimeZone& zone)
{
    const std::optional<QDateTime> at = asDate(entry.value(L("created_at")));
    if (!at)
        return L("—");
    // Both moments are moved to the same zone before their dates are taken. An entry from 23:50
    // seen at 00:30 is therefore "Yesterday", although only 40 minutes have passed.
    const QDate day = at->toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    if (day == today)
        return i18n::tr(L("actl.today"));
    if (day == today.addDays(-1))
        return i18n::tr(L("actl.yesterday"));
    return i18n::fmtDate(*at);
}

// This is a weaker test than activityTarget: an entry with id 0 or with an unknown kind is linked
// and still has no target. Code that opens a record must check the target as well.
bool activityLinked(const QJsonObject& entry)
{
    return asIntOrNull(entry.value(L("entity_id"))).has_value();
}

std::optional<ActivityTarget> activityTarget(const QJsonObject& entry)
{
    const std::optional<qint64> id = asIntOrNull(entry.value(L("entity_id")));
    // Only positive ids name a record, so 0 and negative numbers end here before the kind is
    // looked at.
    if (!id || *id <= 0)
        return std::nullopt;
    const QString type = text(entry, "entity_type");
    QString segment;
    if (type == QLatin1String("request"))
        segment = L("requests");
    else if (type == QLatin1String("order"))
        segment = L("orders");
    else if (type == QLatin1String("delivery"))
        segment = L("deliveries");
    else if (type == QLatin1String("transaction"))
        segment = L("transactions");
    else
        return std::nullopt;
    const std::optional<QString> number = asStringOrNull(entry.value(L("entity_number")));
    // Without a number of its own the record is titled by its id, so id 42 gives "#42".
    return ActivityTarget{segment, *id, number ? *number : L("#") + QString::number(*id)};
}

QString activityExportFileName(const QDate& today)
{
    return L("activity-log-") + today.toString(L("yyyy-MM-dd")) + L(".csv");
}

}  // namespace orvo
