/*
 * Turns the two JSON lists of a contact into one timeline, and each entry into the texts and flags
 * of its card. The filters take two routes: timelineQuery() writes them into the request for
 * logged communications, while socialMessagePasses() applies them to social messages locally.
 * socialEntry() then gives a social message the field names of a logged entry, so that sorting and
 * timelineCard() can read both alike, with "_source" telling them apart. The functions share no
 * state beyond constant lists and one constant date, so the same input, users, language and time
 * zone give the same result.
 */
#include "screens/sales/communications_timeline.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/editors/comm_log_state.h"
#include "widgets/views/code_pills.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

QString textOf(const QJsonObject& map, const QString& key)
{
    return asString(map.value(key));
}

// Guards the translation lookup: "sms" becomes the text of "comm.ch.sms", whereas an unlisted
// "fax" is shown as "fax" rather than as a missing translation key. The match is case-sensitive.
QString labelOf(const QString& prefix, const QStringList& keys, const QString& key)
{
    return keys.contains(key) ? i18n::tr(prefix + key) : key;
}

QDateTime sortMoment(const QJsonObject& entry)
{
    // Unreadable times sort as the start of 1970 in local time: after every real entry.
    static const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    return asDate(entry.value(L("created_at"))).value_or(epoch);
}

QString shortTime(const QJsonValue& value)
{
    const std::optional<QDateTime> moment = asDate(value);
    return moment ? i18n::fmtShortDateTime(*moment) : QString();
}

// Skips empty parts so that no separator is left hanging: an empty name and "Email" give "Email",
// not " | Email".
QString joinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(separator);
}

// Derived from the message's kind, not from the file itself, so a PNG sent as "image" is also
// called image/jpeg. timelineCard() tests just the "image/" prefix, for which this is enough.
QString mediaType(const QString& messageType)
{
    if (messageType == L("image"))
        return L("image/jpeg");
    if (messageType == L("video"))
        return L("video/mp4");
    if (messageType == L("audio"))
        return L("audio/mpeg");
    return L("application/octet-stream");
}

}  // namespace

// These keys fill the channel drop-down and also decide which channels get a translated label, so
// a new key needs a "comm.ch." text with it.
const QStringList& commChannelKeys()
{
    static const QStringList keys{L("email"),     L("sms"),       L("phone"),    L("whatsapp"),
                                  L("telegram"),  L("messenger"), L("instagram"), L("twitter"),
                                  L("linkedin"),  L("website_chat"), L("other")};
    return keys;
}

const QStringList& commActionTypeKeys()
{
    static const QStringList keys{L("inbound"), L("outbound"), L("internal_comments"), L("scheduled_action")};
    return keys;
}

QString commChannelLabel(const QString& channel)
{
    return labelOf(L("comm.ch."), commChannelKeys(), channel);
}

QString commActionTypeLabel(const QString& actionType)
{
    return labelOf(L("comm.at."), commActionTypeKeys(), actionType);
}

// A filter that is not set adds no parameter, and a search of blanks alone counts as not set. One
// day is sent as a range with equal ends: "2024-05-03" goes into both date_from and date_to.
QueryMap timelineQuery(qint64 contactId, const TimelineFilters& filters)
{
    QueryMap query{{L("contact_id"), QString::number(contactId)}};
    const QString search = filters.search.trimmed();
    if (!search.isEmpty())
        query.insert(L("search"), search);
    if (filters.channel)
        query.insert(L("channel"), *filters.channel);
    if (filters.actionType)
        query.insert(L("type"), *filters.actionType);
    if (filters.day) {
        query.insert(L("date_from"), *filters.day);
        query.insert(L("date_to"), *filters.day);
    }
    return query;
}

// Each active filter can reject the message on its own, and with none active every message passes.
bool socialMessagePasses(const QJsonObject& message, const TimelineFilters& filters)
{
    // Maps the platform in the same way as socialEntry(), so a message kept by this filter carries
    // the chosen channel in its entry.
    if (filters.channel && platformToChannel(textOf(message, L("platform"))) != *filters.channel)
        return false;
    // A message without a direction shows as inbound but does not match a direction filter.
    if (filters.actionType && textOf(message, L("direction")) != *filters.actionType)
        return false;
    const QString needle = filters.search.trimmed().toLower();
    if (!needle.isEmpty()) {
        // The space keeps a search from matching across the join: content "hi" and sender "Anna"
        // give "hi anna", which does not contain "ia". Both sides are lower-cased, so case does
        // not matter.
        const QString haystack = (textOf(message, L("content")) + L(" ") + textOf(message, L("sender_name"))).toLower();
        if (!haystack.contains(needle))
            return false;
    }
    // Compares the day in the user's time zone: 22:30 UTC on 3 May is 02:30 on 4 May at UTC+4 and
    // belongs to 4 May there. A message with an unreadable time fails any day filter, though it is
    // listed when no day is set.
    if (filters.day) {
        const std::optional<QDateTime> moment = asDate(message.value(L("created_at")));
        if (!moment || moment->toLocalTime().date().toString(L("yyyy-MM-dd")) != *filters.day)
            return false;
    }
    return true;
}

// The "sm_" prefix keeps a social id from being equal to the number of a logged entry. An empty
// title is stored because timelineCard() composes the title of a social entry itself.
QJsonObject socialEntry(const QJsonObject& message)
{
    const QString platform = textOf(message, L("platform"));
    const QString direction = textOf(message, L("direction"));
    QJsonObject entry{{L("_source"), L("social")},
                      {L("id"), L("sm_") + QString::number(asInt(message.value(L("id"))))},
                      {L("action_type"), direction.isEmpty() ? L("inbound") : direction},
                      {L("channel"), platformToChannel(platform)},
                      {L("message_title"), QString()},
                      {L("message_content"), textOf(message, L("content"))},
                      {L("created_at"), message.value(L("created_at"))},
                      {L("_platform"), platform},
                      {L("_account_name"), textOf(message, L("account_name"))}};
    // Looks at the direction as sent, so a message without one gets no sender name, and its card
    // uses the general word for a customer.
    if (direction == L("inbound"))
        entry.insert(L("user_first_name"), textOf(message, L("sender_name")));
    QJsonArray attachments;
    const QString media = textOf(message, L("media_url"));
    if (!media.isEmpty()) {
        // The name is what follows the last slash: "media/a/photo.jpg" gives "photo.jpg". A path
        // ending in a slash gives an empty name, which timelineCard() replaces with "file".
        attachments.append(QJsonObject{{L("file_name"), media.section(QLatin1Char('/'), -1)},
                                       {L("file_path"), media},
                                       {L("file_type"), mediaType(textOf(message, L("message_type")))}});
    }
    entry.insert(L("attachments"), attachments);
    return entry;
}

QList<QJsonObject> mergeTimeline(const QJsonArray& communications, const QJsonArray& social,
                                 const TimelineFilters& filters)
{
    QList<QJsonObject> entries;
    for (const QJsonValue& item : communications) {
        if (!item.isObject())
            continue;
        QJsonObject entry = item.toObject();
        // insert() replaces any "_source" that came with the item, so the tag is set by this
        // function alone.
        entry.insert(L("_source"), L("manual"));
        entries.append(entry);
    }
    for (const QJsonValue& item : social) {
        if (item.isObject() && socialMessagePasses(item.toObject(), filters))
            entries.append(socialEntry(item.toObject()));
    }
    // The stable sort keeps entries of the same moment in the order they were appended: logged
    // before social, and each list as received. The comparison must stay a strict ">", because the
    // sort requires that equal entries compare false both ways.
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return sortMoment(a) > sortMoment(b);
    });
    return entries;
}

// The list [4, 9] and the text "[4, 9]" both give 4 and 9. A text that is not valid JSON decodes
// to a null document, which is not an array and so ends in an empty list.
QList<qint64> notifiedIds(const QJsonValue& value)
{
    QJsonArray list;
    if (value.isArray()) {
        list = value.toArray();
    } else if (value.isString() && !value.toString().isEmpty()) {
        const QJsonDocument decoded = QJsonDocument::fromJson(value.toString().toUtf8());
        if (!decoded.isArray())
            return {};
        list = decoded.array();
    }
    QList<qint64> ids;
    for (const QJsonValue& item : list)
        ids.append(asInt(item));
    return ids;
}

QString workerName(qint64 id, const QList<User>& users)
{
    for (const User& user : users)
        if (user.id == id)
            return user.fullName();
    return L("#") + QString::number(id);
}

// Expects an entry as mergeTimeline() makes it. Missing fields are replaced by defaults first,
// since the title, icon, labels and footer below are built from them.
TimelineCard timelineCard(const QJsonObject& entry, const QList<User>& users, bool mayDelete)
{
    TimelineCard card;
    card.social = textOf(entry, L("_source")) == L("social");
    // This default is for logged entries; socialEntry() has already put "inbound" where a social
    // message had no direction.
    QString actionType = textOf(entry, L("action_type"));
    if (actionType.isEmpty())
        actionType = L("outbound");
    QString channel = textOf(entry, L("channel"));
    if (channel.isEmpty())
        channel = L("other");
    card.inbound = actionType == L("inbound");
    card.channelIcon = commChannelIcon(channel);
    card.actionLabel = commActionTypeLabel(actionType);
    const QString platform = codeLabel(CodeKind::Platform, textOf(entry, L("_platform")));
    // Three forms of title: sender and platform for a received social message, the outbound label
    // and platform for a sent one, and for a logged entry its own title or else its action label.
    if (card.social && card.inbound) {
        QString sender = textOf(entry, L("user_first_name"));
        if (sender.isEmpty())
            sender = i18n::tr(L("rec.customer"));
        card.title = sender + L(" (") + platform + L(")");
    } else if (card.social) {
        card.title = i18n::tr(L("comm.at.outbound")) + L(" · ") + platform;
    } else {
        const QString title = textOf(entry, L("message_title"));
        card.title = title.isEmpty() ? card.actionLabel : title;
    }
    card.content = textOf(entry, L("message_content"));

    // Both lines hang on a readable scheduled_at: without it, the notified workers are not shown
    // either. The flag for all workers takes precedence over a list of ids.
    if (actionType == L("scheduled_action")) {
        if (const std::optional<QDateTime> at = asDate(entry.value(L("scheduled_at")))) {
            card.scheduledLine = i18n::tr(L("comm.scheduledFor")) + L(": ") + i18n::fmtShortDateTime(*at);
            const QList<qint64> ids = notifiedIds(entry.value(L("notify_worker_ids")));
            if (asBool(entry.value(L("notify_all_workers")))) {
                card.notifiedLine = i18n::tr(L("comm.notifiedAll"));
            } else if (!ids.isEmpty()) {
                // Ids 4 and 9, with only 4 among the users, give the full name of 4 followed by ",
                // #9".
                QStringList names;
                for (qint64 id : ids)
                    names.append(workerName(id, users));
                card.notifiedLine = i18n::tr(L("comm.notified")) + L(": ") + names.join(L(", "));
            }
        }
    }

    // Ready needs both the flag and a URL. The flag without a URL falls through to the pending
    // check, and if that is not set either the card shows no recording.
    const QString recordingUrl = textOf(entry, L("recording_url"));
    if (asBool(entry.value(L("has_recording"))) && !recordingUrl.isEmpty()) {
        card.recording = TimelineCard::Recording::ready;
        card.recordingPath = recordingUrl;
    } else if (asBool(entry.value(L("recording_pending")))) {
        card.recording = TimelineCard::Recording::pending;
    }

    // A value that is not an array reads as an empty one, so the loop is skipped. A file without a
    // path is dropped, because the path is what a save would need.
    for (const QJsonValue& item : entry.value(L("attachments")).toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject file = item.toObject();
        const QString path = textOf(file, L("file_path"));
        if (path.isEmpty())
            continue;
        QString name = textOf(file, L("file_name"));
        if (name.isEmpty())
            name = L("file");
        card.attachments.append({name, path, textOf(file, L("file_type")).startsWith(L("image/"))});
    }

    // Joined in two steps: the inner one drops a missing name or account, the outer one a missing
    // time. A full footer of a logged entry reads "name | channel · time".
    const QString who = card.social
        ? joinNonEmpty({platform, textOf(entry, L("_account_name"))}, L(" | "))
        : joinNonEmpty({fullName(entry, L("user_first_name"), L("user_last_name"), QString()), commChannelLabel(channel)},
                       L(" | "));
    card.footer = joinNonEmpty({who, shortTime(entry.value(L("created_at")))}, L(" · "));
    card.deletable = !card.social && mayDelete;
    // A social id such as "sm_12" is not a number, so the card keeps 0; deletable is false for
    // these entries.
    card.id = card.social ? 0 : asInt(entry.value(L("id")));
    return card;
}

}  // namespace orvo
