/*
 * Reads one notification from its JSON object, leaving the message unset when there is none and
 * keeping nothing between calls.
 */
#include "models/notifications.h"

#include "models/record_support.h"

namespace orvo {

using records::field;

AppNotification AppNotification::fromJson(const QJsonObject& json)
{
    AppNotification n;
    n.id = asInt(field(json, "id"));
    n.title = asString(field(json, "title"));
    n.message = asStringOrNull(field(json, "message"));
    n.isRead = asBool(field(json, "is_read"));
    return n;
}

}  // namespace orvo
