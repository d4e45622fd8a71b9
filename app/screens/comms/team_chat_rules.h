#pragma once

// What team chat decides without widgets and without the server: the records as shared handles,
// names and titles, the search filters, the typing line, the reaction summary of a message, where
// a day begins in the message list, and how text goes into the composer.

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvo {

// A record of the server (a conversation, a user, a message, an attachment, a contact) as it
// arrived, held by reference: the page and every view it feeds share the very same object, so a
// change made in place (an unread count, a presence) shows everywhere at the next rebuild.
using ChatRecord = std::shared_ptr<QJsonObject>;
using ChatRecords = QList<ChatRecord>;

ChatRecord makeChatRecord(QJsonObject json);
// A record's "id" (read as asInt); 0 for no record.
qint64 chatRecordId(const ChatRecord& record);
// The records of a list answer's "data" (a missing or null "data" gives none; other items are
// dropped). A "data" that is no list, or a list of junk, cannot be read (answerRows).
ChatRecords chatRecordsOf(const QJsonObject& envelope);
// The map items of a list value (a message's "attachments", "shares", "reactions").
QList<QJsonObject> chatObjectsOf(const QJsonValue& list);

// The sixteen emoji of reactions and of the composer's picker, in their fixed order; the heart
// carries its variation selector.
const QStringList& chatReactionSet();

// The name of a contact record: its first and last name; else the trimmed "snapshot_name"; else
// "phone" (or "mobile" when "phone" is absent or null; an empty "phone" hides "mobile"); else
// "name", or "—".
QString chatContactName(const QJsonObject& contact);
// First and last name joined, "—" when both are empty (users, members, message senders).
QString chatPersonName(const QJsonObject& person);
// A conversation's title: "display_name", else "name" (absent or null counts as absent); "—" when
// both are absent. A present but empty "display_name" is an empty title.
QString chatConversationTitle(const QJsonObject& conversation);
// "dm" is a direct conversation; any other type a group.
bool chatIsDirect(const QJsonObject& conversation);

// The search filters of the two tabs: the trimmed, lower-cased text looked for in the title (the
// "display_name", else the "name") or the last message's preview; in the full name or the e-mail.
// A blank text keeps every record.
ChatRecords filterChatConversations(const ChatRecords& conversations, const QString& search);
ChatRecords filterChatUsers(const ChatRecords& users, const QString& search);

// Who is typing where: first names in the order they began, by user id.
using TypingMarks = QList<QPair<qint64, QString>>;
// "Anna, Davit is typing…": the names joined by ", ", a blank and "chat.isTyping"; nothing for
// nobody.
std::optional<QString> chatTypingText(const TypingMarks& marks);

// One chip of a message's reactions: how many gave the emoji, and whether the user is among them.
struct ChatReaction {
    QString emoji;
    int count = 0;
    bool mine = false;

    bool operator==(const ChatReaction&) const = default;
};
// The reactions of a message, one per emoji in the order each first appears; items that are no
// map or have no emoji are skipped.
QList<ChatReaction> aggregateChatReactions(const QJsonObject& message, qint64 myUserId);

// The local date a day separator shows above `message`: when it has a "created_at" and the
// previous message (nullptr for the first) has none or one of another local day.
std::optional<QDate> chatDaySeparator(const QJsonObject* previous, const QJsonObject& message);

// The composer's text and selection (anchor and cursor, in UTF-16 units); a selection of -1 has
// never been placed.
struct ComposerText {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    bool hasSelection() const { return selectionStart >= 0 && selectionEnd >= 0; }
    bool operator==(const ComposerText&) const = default;
};
// `inserted` in place of the selected range (at the end when no selection was placed), the
// cursor right after it and nothing selected.
ComposerText insertIntoComposer(const ComposerText& composer, const QString& inserted);
// The composer once `sent` (its text when the send began) has gone: what was typed after it
// stays, the selection moving with it. A composer that no longer begins with what was sent (the
// user rewrote it meanwhile) stays as it is: nothing typed is thrown away.
ComposerText composerWithoutSent(const ComposerText& composer, const QString& sent);
// `draft` with `typed` after it, the selection moving with `typed` (the draft from before an edit
// and what was typed on while the edit was saved).
ComposerText composerAfter(const ComposerText& draft, const ComposerText& typed);

// The loaded messages (oldest first) with the newest page read again: the page stands for every
// message from its first on, the older ones stay as they were. Nothing when the page does not
// reach back to the loaded messages (more came in than one page holds, and joining the two would
// leave a gap); a page shorter than `pageSize` is the whole conversation.
std::optional<QList<ChatRecord>> mergeNewestChatPage(const QList<ChatRecord>& loaded, const QList<ChatRecord>& page,
                                                     int pageSize);

// The presence dot's colour ("online" green, "away" amber, anything else `muted`) and label
// ("chat.presence." and the value; a value without a text shows its key).
QColor chatPresenceColour(const QString& presence, const QColor& muted);
QString chatPresenceLabel(const QString& presence);
// A user's presence: "presence_status" as text, "offline" when absent.
QString chatPresenceOf(const QJsonObject& person);

}  // namespace orvo
