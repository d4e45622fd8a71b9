/*
 * Holds the chat's logic apart from its widgets: reading server JSON into shared records, choosing
 * names and labels, filtering lists, summing up reactions, editing the composer's text and merging
 * message pages. The functions keep no state between calls; they take records or text and return
 * new values. Records are shared pointers, so filtered and merged lists point to the same objects
 * as their sources.
 */
#include "screens/comms/team_chat_rules.h"

#include "api/list_answer.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "utils/record_format.h"

#include <QJsonArray>

namespace orvo {

namespace {

const QString kDash = QStringLiteral("—");

// The fallback key is read only when the first is absent; an empty string under the first key is
// returned as it is.
QString textOr(const QJsonObject& record, const char* key, const char* fallbackKey)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return asString(isAbsent(value) ? record.value(QLatin1String(fallbackKey)) : value);
}

// Only the haystack is lowered here, so callers must pass a needle already in lower case.
bool holds(const QString& haystack, const QString& needle)
{
    return haystack.toLower().contains(needle);
}

}  // namespace

ChatRecord makeChatRecord(QJsonObject json)
{
    return std::make_shared<QJsonObject>(std::move(json));
}

// A null record gives 0 instead of being dereferenced.
qint64 chatRecordId(const ChatRecord& record)
{
    return record ? asInt(record->value(QStringLiteral("id"))) : 0;
}

ChatRecords chatRecordsOf(const QJsonObject& envelope)
{
    ChatRecords rows;
    for (const QJsonObject& item : answerRows(envelope))
        rows.append(makeChatRecord(item));
    return rows;
}

QList<QJsonObject> chatObjectsOf(const QJsonValue& list)
{
    QList<QJsonObject> items;
    // A value that is not an array reads as an empty one, so a missing list gives no items;
    // entries that are not objects are skipped.
    for (const QJsonValue& item : list.toArray()) {
        if (item.isObject())
            items.append(item.toObject());
    }
    return items;
}

const QStringList& chatReactionSet()
{
    static const QStringList set{
        QStringLiteral("👍"), QStringLiteral("❤️"), QStringLiteral("😂"), QStringLiteral("🎉"),
        QStringLiteral("😮"), QStringLiteral("😢"), QStringLiteral("🔥"), QStringLiteral("👏"),
        QStringLiteral("🙏"), QStringLiteral("💯"), QStringLiteral("✅"), QStringLiteral("❌"),
        QStringLiteral("💪"), QStringLiteral("🚀"), QStringLiteral("😍"), QStringLiteral("🤔"),
    };
    return set;
}

// Tries the joined first and last name, then the snapshot name, then a phone number, and last the
// plain name or a dash. A contact with only a last name gets no leading space, because empty parts
// are left out before joining.
QString chatContactName(const QJsonObject& contact)
{
    QStringList parts;
    for (const char* key : {"first_name", "last_name"}) {
        const QString part = asString(contact.value(QLatin1String(key)));
        if (!part.isEmpty())
            parts << part;
    }
    const QString joined = parts.join(QLatin1Char(' ')).trimmed();
    if (!joined.isEmpty())
        return joined;
    const QString snapshot = asString(contact.value(QStringLiteral("snapshot_name"))).trimmed();
    if (!snapshot.isEmpty())
        return snapshot;
    const QString phone = textOr(contact, "phone", "mobile");
    if (!phone.isEmpty())
        return phone;
    return asString(contact.value(QStringLiteral("name")), kDash);
}

QString chatPersonName(const QJsonObject& person)
{
    return fullName(person, QStringLiteral("first_name"), QStringLiteral("last_name"));
}

QString chatConversationTitle(const QJsonObject& conversation)
{
    const QJsonValue display = conversation.value(QStringLiteral("display_name"));
    // A display name that is present is used even if it is empty; only an absent one falls back to
    // the name.
    if (!isAbsent(display))
        return asString(display);
    return asString(conversation.value(QStringLiteral("name")), kDash);
}

bool chatIsDirect(const QJsonObject& conversation)
{
    return asString(conversation.value(QStringLiteral("type"))) == QLatin1String("dm");
}

ChatRecords filterChatConversations(const ChatRecords& conversations, const QString& search)
{
    const QString q = search.trimmed().toLower();
    // A blank search keeps the whole list, in its order.
    if (q.isEmpty())
        return conversations;
    ChatRecords kept;
    for (const ChatRecord& c : conversations) {
        if (holds(textOr(*c, "display_name", "name"), q) || holds(asString(c->value(QStringLiteral("last_message_preview"))), q))
            kept.append(c);
    }
    return kept;
}

ChatRecords filterChatUsers(const ChatRecords& users, const QString& search)
{
    const QString q = search.trimmed().toLower();
    if (q.isEmpty())
        return users;
    ChatRecords kept;
    for (const ChatRecord& u : users) {
        if (holds(chatPersonName(*u), q) || holds(asString(u->value(QStringLiteral("email"))), q))
            kept.append(u);
    }
    return kept;
}

std::optional<QString> chatTypingText(const TypingMarks& marks)
{
    if (marks.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const auto& mark : marks)
        names << mark.second;
    // The number of names picks the plural form, and the names go in afterwards: marks for Ann and
    // Bo use the form for 2 and put "Ann, Bo" in place of {names}.
    return i18n::trCount(QStringLiteral("chat.isTyping"), names.size()).replace(QStringLiteral("{names}"), names.join(QStringLiteral(", ")));
}

// Emojis keep the order in which they first appear. For user 7, the reactions 👍 by 5, 🎉 by 5 and 👍
// by 7 become 👍 with count 2, marked as mine, then 🎉 with count 1, not mine.
QList<ChatReaction> aggregateChatReactions(const QJsonObject& message, qint64 myUserId)
{
    QList<ChatReaction> summary;
    for (const QJsonObject& item : chatObjectsOf(message.value(QStringLiteral("reactions")))) {
        const QString emoji = asString(item.value(QStringLiteral("emoji")));
        if (emoji.isEmpty())
            continue;
        const bool mine = asInt(item.value(QStringLiteral("user_id"))) == myUserId;
        auto it = std::find_if(summary.begin(), summary.end(), [&](const ChatReaction& r) { return r.emoji == emoji; });
        if (it == summary.end()) {
            summary.append({emoji, 1, mine});
            continue;
        }
        ++it->count;
        it->mine = it->mine || mine;
    }
    return summary;
}

std::optional<QDate> chatDaySeparator(const QJsonObject* previous, const QJsonObject& message)
{
    const std::optional<QDateTime> at = asDate(message.value(QStringLiteral("created_at")));
    if (!at)
        return std::nullopt;
    // Days are compared in local time, so 23:50 and 00:10 on the reader's clock are split even if
    // they share a UTC date. A previous message without a readable date does not suppress the
    // separator.
    const QDate day = at->toLocalTime().date();
    if (previous) {
        const std::optional<QDateTime> before = asDate(previous->value(QStringLiteral("created_at")));
        if (before && before->toLocalTime().date() == day)
            return std::nullopt;
    }
    return day;
}

// Replaces the selection, or appends when there is none. The ends may come in either order:
// "abcdef" with a selection from 4 to 1 and "XY" inserted gives "aXYef" with the cursor at 3.
ComposerText insertIntoComposer(const ComposerText& composer, const QString& inserted)
{
    const int length = int(composer.text.size());
    int start = length;
    int end = length;
    if (composer.hasSelection()) {
        start = std::clamp(std::min(composer.selectionStart, composer.selectionEnd), 0, length);
        end = std::clamp(std::max(composer.selectionStart, composer.selectionEnd), 0, length);
    }
    ComposerText next;
    next.text = composer.text.left(start) + inserted + composer.text.mid(end);
    next.selectionStart = next.selectionEnd = start + int(inserted.size());
    return next;
}

ComposerText composerWithoutSent(const ComposerText& composer, const QString& sent)
{
    // Text that no longer begins with what was sent is left whole, so nothing typed is lost.
    if (!composer.text.startsWith(sent))
        return composer;
    ComposerText rest;
    rest.text = composer.text.mid(sent.size());
    if (rest.text.isEmpty())
        return {};
    // Positions move left by the sent length and stop at 0; negative ones stay as they are. After
    // sending "hello" from "hello world", position 8 becomes 3 and position 2 becomes 0.
    const auto shift = [&sent](int at) { return at < 0 ? at : std::max(0, at - int(sent.size())); };
    rest.selectionStart = shift(composer.selectionStart);
    rest.selectionEnd = shift(composer.selectionEnd);
    return rest;
}

// Puts the draft before the typed text and moves the typed text's selection right by the draft's
// length, so it still covers the same characters.
ComposerText composerAfter(const ComposerText& draft, const ComposerText& typed)
{
    if (draft.text.isEmpty())
        return typed;
    ComposerText joined;
    joined.text = draft.text + typed.text;
    const auto shift = [&draft](int at) { return at < 0 ? at : at + int(draft.text.size()); };
    joined.selectionStart = shift(typed.selectionStart);
    joined.selectionEnd = shift(typed.selectionEnd);
    return joined;
}

// Both lists must be in ascending id order. With 10 to 14 loaded and a full page of 13 to 15, the
// result is 10 to 12 followed by the page, whose copies of 13 and 14 replace the loaded ones.
std::optional<ChatRecords> mergeNewestChatPage(const ChatRecords& loaded, const ChatRecords& page, int pageSize)
{
    // A page shorter than pageSize replaces everything loaded, as does any page when nothing is
    // loaded.
    if (loaded.isEmpty() || page.isEmpty() || page.size() < pageSize)
        return page;
    const qint64 first = chatRecordId(page.first());
    // The page starts after the last loaded message, so there may be a gap between them; no merged
    // list is returned rather than one with a hole.
    if (first > chatRecordId(loaded.last()))
        return std::nullopt;
    ChatRecords merged;
    for (const ChatRecord& message : loaded) {
        if (chatRecordId(message) >= first)
            break;
        merged.append(message);
    }
    merged += page;
    return merged;
}

QColor chatPresenceColour(const QString& presence, const QColor& muted)
{
    if (presence == QLatin1String("online"))
        return QColor(kSuccessRgb);
    if (presence == QLatin1String("away"))
        return QColor(kWarningRgb);
    return muted;
}

QString chatPresenceLabel(const QString& presence)
{
    // The presence becomes part of the translation key, so each value in use needs its own text.
    return i18n::tr(QStringLiteral("chat.presence.") + presence);
}

QString chatPresenceOf(const QJsonObject& person)
{
    return asString(person.value(QStringLiteral("presence_status")), QStringLiteral("offline"));
}

}  // namespace orvo
