/*
 * Reads call log rows and call totals from server JSON, and answers what a call list asks of a
 * row: how long, with whom, and whether it was missed. The CallItem methods compute from the
 * stored fields at each call, so changing a field later changes their answers.
 */
#include "models/telephony.h"

#include "models/record_support.h"

namespace orvo {

using records::field;
using records::joinedName;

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
    // Either a local path or a URL is enough; just the fact is kept, not the location.
    c.hasRecording = !asString(field(json, "recording_local_path")).isEmpty()
        || !asString(field(json, "call_recording_url")).isEmpty();
    c.contactName = joinedName(json, "first_name", "last_name");
    c.userName = joinedName(json, "user_first_name", "user_last_name");
    c.createdAt = asDate(field(json, "created_at"));
    return c;
}

QString CallItem::durationLabel() const
{
    // A negative duration is broken data; it shows as no time rather than as "-1:55".
    const qint64 seconds = callDurationSeconds > 0 ? callDurationSeconds : 0;
    // Seconds are padded to two digits, minutes are not: 125 gives "2:05" and 45 gives "0:45".
    return QString::number(seconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CallItem::otherParty() const
{
    // Any direction other than "inbound" takes the called number. The "?" replaces a missing
    // number, while an empty text is returned as it is.
    const std::optional<QString>& number = direction == u"inbound" ? phoneFrom : phoneTo;
    return number.value_or(QStringLiteral("?"));
}

bool CallItem::isMissed() const
{
    return callStatus == u"missed" || callStatus == u"no_answer";
}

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
