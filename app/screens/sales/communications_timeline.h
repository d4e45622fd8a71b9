#pragma once

// One contact's timeline as data: the query of the logged communications, the social messages
// that pass the same filters (the social route takes none, so they are filtered here), the merge
// of both newest first, and what one entry's card shows. Pure functions, tested without widgets.

#include "api/api_client.h"
#include "models/session.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The channel keys and the action-type keys, in the order the drop-downs offer them.
const QStringList& commChannelKeys();
const QStringList& commActionTypeKeys();

// "comm.ch." / "comm.at." and the key when it is one of the keys, else the key as sent.
QString commChannelLabel(const QString& channel);
QString commActionTypeLabel(const QString& actionType);

struct TimelineFilters {
    QString search;                     // as typed; trimmed where it is used
    std::optional<QString> channel;     // a channel key; none = all
    std::optional<QString> actionType;  // an action-type key; none = all
    std::optional<QString> day;         // "YYYY-MM-DD"; none = any day

    bool operator==(const TimelineFilters&) const = default;
};

// The query of GET /customer-interactions/communications.
QueryMap timelineQuery(qint64 contactId, const TimelineFilters& filters);

// Whether a social message passes every active filter (its local day for the day filter).
bool socialMessagePasses(const QJsonObject& message, const TimelineFilters& filters);
// A social message as a timeline entry ("_source" "social", "id" "sm_<id>", ...).
QJsonObject socialEntry(const QJsonObject& message);

// The maps of both "data" lists (other items dropped): the communications tagged "manual", then
// the social messages that pass the filters, all sorted newest first; an entry without a readable
// "created_at" counts as 1 January 1970 and so comes last.
QList<QJsonObject> mergeTimeline(const QJsonArray& communications, const QJsonArray& social,
                                 const TimelineFilters& filters);

// The notified worker ids: a list, or a text holding a JSON list; anything else gives none.
QList<qint64> notifiedIds(const QJsonValue& value);
// The full name of the company user with `id`, else "#" and the id.
QString workerName(qint64 id, const QList<User>& users);

struct TimelineAttachment {
    QString name;      // "file" when the entry gives none
    QString path;
    bool isImage = false;

    bool operator==(const TimelineAttachment&) const = default;
};

// What one entry's card shows.
struct TimelineCard {
    enum class Recording { none, ready, pending };

    bool social = false;
    bool inbound = false;          // the icon green
    QString channelIcon;
    QString title;
    QString actionLabel;
    QString content;
    std::optional<QString> scheduledLine;  // "Scheduled: <time>"
    std::optional<QString> notifiedLine;   // who was notified, under it
    Recording recording = Recording::none;
    QString recordingPath;
    QList<TimelineAttachment> attachments;
    QString footer;
    bool deletable = false;        // a logged entry, and the user may delete it
    qint64 id = 0;                 // the server id of a logged entry

    bool operator==(const TimelineCard&) const = default;
};

TimelineCard timelineCard(const QJsonObject& entry, const QList<User>& users, bool mayDelete);

}  // namespace orvo
