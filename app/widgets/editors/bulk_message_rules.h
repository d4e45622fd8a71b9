#pragma once

// The bulk message sheet's rules that need neither widgets nor the server: SMS encoding and
// segments, the sheet's own text/HTML conversions, editing at the caret, the preview query, the
// local recipient count, the entries of its grouped drop-downs, how a template fills the message,
// the send bodies and the headline of the outcome.

#include "api/api_client.h"
#include "models/contacts.h"
#include "utils/ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace orvo::bulk {

// ---- SMS ----

// Whether an SMS body must go as UCS-2: any code point of 128 or more, or one below 128 that the
// GSM 03.38 basic table lacks ([ \ ] ^ { | } ~, the grave accent, tab and the other controls).
// The table's own non-ASCII letters count as UCS-2 too, and nothing counts double.
bool isUnicode(QStringView text);

// Segments of an SMS body of `text`'s UTF-16 length: 0 when empty; one up to 160 (70 for UCS-2),
// else by 153 (67) per segment, rounded up.
int segments(QStringView text);

// `text` cut to at most `limit` UTF-16 units without splitting a surrogate pair; unchanged when
// `limit` is 0 or the text is short enough.
QString clipToLimit(const QString& text, int limit);

// ---- the sheet's text/HTML conversions (its own; the templates page and the website differ) ----

// "<p>" + the trimmed text with "&", "<", ">" escaped and every line feed made "<br>" + "</p>".
// Typed text stays text: "a < b" must not open a tag in the message sent.
QString textToHtml(const QString& text);

// HTML to text: line breaks and paragraph ends become line feeds, other tags go, the entities
// &nbsp; &amp; &lt; &gt; are read (each everywhere, in that order), and the result is trimmed.
QString stripHtml(const QString& html);

// ---- editing at the caret ----

// A text field's content and its selection; a negative end means "no selection" (the caret then
// counts as standing at the end of the text).
struct TextValue {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    bool operator==(const TextValue&) const = default;
};

// The selection, or the end of the text twice when there is none; clamped and ordered.
std::pair<int, int> effectiveSelection(const TextValue& value);

// The selection s replaced by open + s + close. The caret goes after the closing text when s was
// not empty, else between the two.
TextValue wrapSelection(const TextValue& value, const QString& open, const QString& close);

// The selection replaced by `insert`, the caret after it.
TextValue replaceSelection(const TextValue& value, const QString& insert);

// ---- audience ----

// The filters flattened into a preview query: "contact_ids" left out, a "cf" map as one
// "cf[<name>]" entry per field (empty values too), every other value as text when not empty.
QueryMap previewQuery(const QJsonObject& filters);

// The filters name contacts one by one ("contact_ids" is a non-empty list).
bool namesContacts(const QJsonObject& filters);

struct RecipientCounts {
    qint64 total = 0;        // contacts
    qint64 withAddress = 0;  // of them, with an address for the channel
    qint64 unique = 0;       // distinct addresses: the messages that will go out

    bool operator==(const RecipientCounts&) const = default;
};

// The counts of a selection: e-mail addresses trimmed, lower-cased and only with an "@"; mobile
// numbers trimmed, nothing more.
RecipientCounts countRecipients(const QList<Contact>& contacts, bool email);

// The counts of a server preview's "data" for the channel.
RecipientCounts countsFromPreview(const QJsonObject& data, bool email);

inline constexpr qint64 kDefaultMaxRecipients = 500;

// A preview's "max_recipients": 500 when absent or below 1.
qint64 maxRecipientsFromPreview(const QJsonObject& data);

// ---- grouped drop-downs ----

// One entry of a drop-down whose entries are grouped under disabled headings.
struct ChoiceEntry {
    QString value;
    QString label;
    bool heading = false;

    bool operator==(const ChoiceEntry&) const = default;
};

inline constexpr QLatin1String kSenderGroupPrefix("__group_");
inline constexpr QLatin1String kTemplateGroupPrefix("__cat_");

// Sender accounts grouped "system", "company", "user" (empty groups left out); each account's
// value is its id as text.
QList<ChoiceEntry> senderChoices(const QList<QJsonObject>& accounts, bool email);

// Templates grouped by trimmed category (blank ones under "Other"), groups and templates in
// code-unit order of their names; each template's value is its id as text.
QList<ChoiceEntry> templateChoices(const QList<QJsonObject>& templates);

// The rows of an answer's "data": only its objects; none when absent. Throws JsonTypeError when
// "data" is something other than a list.
QList<QJsonObject> rowsOf(const QJsonObject& answer);

// Rows without "is_active", or with one that reads true.
QList<QJsonObject> activeTemplates(const QJsonObject& answer);

// What applying a template writes; a field left empty (nullopt) is not touched.
struct TemplateFill {
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<QString> html;
};

TemplateFill templateFill(const QJsonObject& tpl, const QString& channel, bool htmlMode);

// ---- sending ----

// The campaign keys that end every send body.
struct CampaignFields {
    QString name;           // trimmed; empty without a campaign
    bool excludeReceived = false;
    QString excludeScope = QStringLiteral("same_channel");
    QString freqCapDays;    // trimmed, sent as text even when empty
};

void appendCampaignFields(OrderedJsonObject& body, const CampaignFields& fields);

// ---- outcome ----

enum class Tone { accent, success, warning, danger, muted };

// The e-mail job followed after the send.
struct JobProgress {
    qint64 id = 0;
    QString status;
    qint64 sent = 0;
    qint64 failed = 0;
    qint64 total = 0;
};

inline const QStringList& finalJobStatuses()
{
    static const QStringList statuses = {QStringLiteral("completed"), QStringLiteral("partial"),
                                         QStringLiteral("failed"), QStringLiteral("cancelled")};
    return statuses;
}

struct SendOutcome {
    QString headline;
    Tone tone = Tone::accent;  // of the icon
    QString icon;              // a Material Icons name
    qint64 sent = 0;
    qint64 failed = 0;
    qint64 total = 0;
    bool followsJob = false;
    bool inProgress = false;   // a job still "pending" or "processing"
};

// The result view's headline and figures, from the send answer and the job when there is one.
SendOutcome sendOutcome(const QJsonObject& sendResult, const std::optional<JobProgress>& job);

// A failed recipient of the e-mail job in the shape of an SMS failure ("mobile", "name", "error").
QJsonObject failureFromJobRecipient(const QJsonObject& recipient);

}  // namespace orvo::bulk
