#pragma once

// How the activity log reads one entry: its category and colour, its type label, its
// description, its day in the timeline, the record it names, and the export's file name.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace orvo {

// "category" when given, else the record kind the type begins with ("requests" ... ), else "other".
QString activityCategory(const QJsonObject& entry);
// The category's colour: the theme's accent for requests, fixed colours for the others, grey
// for status changes, "other" and anything unknown.
QColor activityColor(const QString& category);
// "order_status_changed" reads "Order status changed" in the current language; a type it does not
// know as sent; "—" without a type.
QString activityTypeLabel(const QJsonObject& entry);
// "activity_description", else "description", else the type label.
QString activityDescription(const QJsonObject& entry);
// "user_first_name" and "user_last_name" joined; "System" when both are empty.
QString activityUserName(const QJsonObject& entry);
// The day header of the entry in the timeline: "Today" and "Yesterday" by the calendar days of
// `zone` (the day before is the calendar day before, whatever the length of the night between),
// else the date; "—" when "created_at" does not read as a date.
QString activityGroup(const QJsonObject& entry, const QDateTime& now = QDateTime::currentDateTime(),
                      const QTimeZone& zone = QTimeZone::systemTimeZone());

// The record an entry names: its kind's path segment, its id and the title of its view.
struct ActivityTarget {
    QString segment;
    qint64 id = 0;
    QString title;
    bool operator==(const ActivityTarget&) const = default;
};
// "entity_id" reads as a whole number.
bool activityLinked(const QJsonObject& entry);
// Nothing for an id that is absent, 0 or negative, or a kind other than the four record kinds.
std::optional<ActivityTarget> activityTarget(const QJsonObject& entry);

// The export's name when the server gives it none: "activity-log-YYYY-MM-DD.csv" for `today`.
QString activityExportFileName(const QDate& today);

}  // namespace orvo
