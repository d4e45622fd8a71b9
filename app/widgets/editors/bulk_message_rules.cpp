/*
 * Pure rules behind the bulk message form: each function takes plain values or JSON and returns a
 * new value, so no state is shared apart from constant tables built on first use. BulkMessageState
 * calls them to measure and convert the message, to count recipients, to list senders and
 * templates, and to turn a send answer or job progress into a headline. Lengths and caret
 * positions are UTF-16 units throughout, while the SMS alphabet test goes by code points. rowsOf
 * may throw on a malformed answer, so its callers need a try block.
 */
#include "widgets/editors/bulk_message_rules.h"

#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "models/record_support.h"
#include "utils/html_text.h"

#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvo::bulk {

using i18n::contacts2::tr2;

namespace {

// The GSM 03.38 basic character table without its escape code, in table order.
const QSet<char32_t>& gsm7()
{
    // Built on the first call and kept, so isUnicode, which asks once per character, does not
    // build the table again.
    static const QSet<char32_t> set = [] {
        const QString table = QStringLiteral("@£$¥èéùìòÇØøÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡"
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà\n\r");
        QSet<char32_t> codes;
        for (const uint code : table.toUcs4())
            codes.insert(char32_t(code));
        return codes;
    }();
    return set;
}

QString key(const char* name) { return QString::fromLatin1(name); }

// Reads a field through asString, so an id that arrives as a number can be compared and listed as
// text.
QString text(const QJsonObject& o, const char* name) { return asString(o.value(QLatin1String(name))); }

}  // namespace

bool isUnicode(QStringView body)
{
    // Code point by code point: a surrogate pair is one character here.
    for (const uint code : body.toUcs4()) {
        // The limit of 128 comes first, so "é" (233) makes the body UCS-2 although the table holds
        // it. The table therefore decides only below 128, where for example "[" is missing and "@"
        // is present.
        if (code >= 128 || !gsm7().contains(char32_t(code)))
            return true;
    }
    return false;
}

int segments(QStringView body)
{
    // Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, counts
    // as two.
    const qsizetype n = body.size();
    if (n == 0)
        return 0;
    const bool ucs2 = isUnicode(body);
    // A lone message has more room than a part of a longer one, hence two limits per encoding;
    // testing against the part size alone would make 155 plain characters two segments instead of
    // one.
    const qsizetype single = ucs2 ? 70 : 160;
    const qsizetype part = ucs2 ? 67 : 153;
    if (n <= single)
        return 1;
    // Adding part - 1 rounds the division up: 306 plain characters give 458 / 153 = 2 and 307 give
    // 459 / 153 = 3; 71 UCS-2 units give 137 / 67 = 2.
    return int((n + part - 1) / part);
}

QString clipToLimit(const QString& value, int limit)
{
    // A limit of 0 means no limit, which is what bodyLimit() gives for e-mail. Past this test the
    // limit is at least 1, so cut - 1 below is a valid index.
    if (limit <= 0 || value.size() <= limit)
        return value;
    qsizetype cut = limit;
    // When the last unit kept is the first half of a pair, it goes too: with limit 5 and a pair at
    // positions 4 and 5, four units remain. The result may thus be one shorter than the limit, and
    // even empty when the limit is 1.
    if (value.at(cut - 1).isHighSurrogate())
        --cut;
    return value.left(cut);
}

QString textToHtml(const QString& value)
{
    // Trimmed before the line feeds are replaced, or blank lines around the text would turn into
    // "<br>". Blank input still gives "<p></p>".
    QString escaped = value.trimmed();
    // The ampersand must go first: escaped after "<", the "&lt;" just written would become
    // "&amp;lt;". So "a < b" ends as "<p>a &lt; b</p>".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p>") + escaped + QLatin1String("</p>");
}

QString stripHtml(const QString& html)
{
    // The options are set one by one, so that this conversion does not follow the defaults that
    // other users of htmlToText may rely on.
    HtmlTextOptions options;
    options.dropStyleAndScript = false;
    options.quoteEntities = false;
    options.squeezeBlankLines = false;
    return htmlToText(html, options);
}

std::pair<int, int> effectiveSelection(const TextValue& value)
{
    const int length = int(value.text.size());
    // One negative end is enough to drop the whole selection; both ends then stand at the end of
    // the text, so an insertion appends.
    if (value.selectionStart < 0 || value.selectionEnd < 0)
        return {length, length};
    // The stored selection may be older than the text and may run backwards. With 5 characters, 9
    // and 2 are clamped to 5 and 2 and returned as {2, 5}, which keeps the mid() and left() calls
    // of the callers in range.
    const int a = std::clamp(value.selectionStart, 0, length);
    const int b = std::clamp(value.selectionEnd, 0, length);
    return {std::min(a, b), std::max(a, b)};
}

TextValue wrapSelection(const TextValue& value, const QString& open, const QString& close)
{
    const auto [start, end] = effectiveSelection(value);
    const QString selected = value.text.mid(start, end - start);
    TextValue out;
    out.text = value.text.left(start) + open + selected + close + value.text.mid(end);
    // Around "bc" in "abcd", "<b>" and "</b>" give "a<b>bc</b>d" with the caret at 1 + 3 + 2 + 4 =
    // 10. With nothing selected at 1 the caret is 1 + 3 = 4, between the tags, ready for typing.
    const int caret = selected.isEmpty() ? start + int(open.size())
                                         : start + int(open.size() + selected.size() + close.size());
    out.selectionStart = out.selectionEnd = caret;
    return out;
}

TextValue replaceSelection(const TextValue& value, const QString& insert)
{
    const auto [start, end] = effectiveSelection(value);
    TextValue out;
    out.text = value.text.left(start) + insert + value.text.mid(end);
    // Both ends get the same position, so nothing is selected and a second insertion follows the
    // first: "{x}" over 1 to 3 of "abcd" gives "a{x}d" with the caret at 4.
    out.selectionStart = out.selectionEnd = start + int(insert.size());
    return out;
}

QueryMap previewQuery(const QJsonObject& filters)
{
    QueryMap query;
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        const QString name = it.key();
        const QJsonValue value = it.value();
        if (name == QLatin1String("contact_ids"))
            continue;
        // A map {"city": "Oslo"} becomes the entry cf[city] = Oslo. A "cf" that is not an object
        // falls through and is treated like an ordinary filter.
        if (name == QLatin1String("cf") && value.isObject()) {
            const QJsonObject fields = value.toObject();
            for (auto field = fields.begin(); field != fields.end(); ++field)
                query.insert(QLatin1String("cf[") + field.key() + QLatin1Char(']'), asString(field.value()));
            continue;
        }
        const QString asText = asString(value);
        if (!asText.isEmpty())
            query.insert(name, asText);
    }
    return query;
}

bool namesContacts(const QJsonObject& filters)
{
    // A missing key, a value that is not a list and an empty list all count as not naming
    // contacts.
    const QJsonValue ids = filters.value(QLatin1String("contact_ids"));
    return ids.isArray() && !ids.toArray().isEmpty();
}

RecipientCounts countRecipients(const QList<Contact>& contacts, bool email)
{
    RecipientCounts counts;
    counts.total = contacts.size();
    QSet<QString> distinct;
    for (const Contact& contact : contacts) {
        // A contact without a value is read as empty text and skipped below; it still counts in
        // total.
        QString address = (email ? contact.email : contact.mobile).value_or(QString()).trimmed();
        if (address.isEmpty())
            continue;
        if (email) {
            if (!address.contains(QLatin1Char('@')))
                continue;
            // Lower-cased so that two spellings of one e-mail address fall together in the set.
            address = address.toLower();
        }
        // Repeats count here but not in the set: mobiles "123", " 123" and "" give total 3,
        // withAddress 2 and unique 1.
        ++counts.withAddress;
        distinct.insert(address);
    }
    counts.unique = distinct.size();
    return counts;
}

RecipientCounts countsFromPreview(const QJsonObject& data, bool email)
{
    RecipientCounts counts;
    counts.total = asInt(data.value(QLatin1String("total")));
    // The flag picks the pair of keys. Both SMS and Viber pass false and so read the mobile
    // figures.
    counts.withAddress = asInt(data.value(email ? QLatin1String("with_email") : QLatin1String("with_mobile")));
    counts.unique = asInt(data.value(email ? QLatin1String("unique_emails") : QLatin1String("unique_mobiles")));
    return counts;
}

qint64 maxRecipientsFromPreview(const QJsonObject& data)
{
    const QJsonValue value = data.value(QLatin1String("max_recipients"));
    if (isAbsent(value))
        return kDefaultMaxRecipients;
    const qint64 read = asInt(value, kDefaultMaxRecipients);
    // A limit of 0 or less would block every send, since canSend() compares the count with it;
    // such a value gives the default of 500, while 1 is kept.
    return read < 1 ? kDefaultMaxRecipients : read;
}

QList<ChoiceEntry> senderChoices(const QList<QJsonObject>& accounts, bool email)
{
    // Any owner type other than "system" and "user", a blank one included, lands in "company", so
    // no account drops out of the list.
    const auto groupOf = [](const QJsonObject& account) {
        const QString owner = text(account, "owner_type");
        if (owner == QLatin1String("system") || owner == QLatin1String("user"))
            return owner;
        return QStringLiteral("company");
    };
    // Builds "label — address · owner", leaving out blank parts. The owner's name is added only in
    // the "user" group.
    const auto labelOf = [email](const QJsonObject& account, const QString& group) {
        QString label = text(account, "account_label");
        if (label.isEmpty())
            label = email ? i18n::tr(QStringLiteral("common.emailChannel")) : QStringLiteral("Viber");
        const QString address = text(account, email ? "email_address" : "sender_id");
        if (!address.isEmpty())
            label += QStringLiteral(" — ") + address;
        const QString owner = text(account, "owner_user_name");
        if (group == QLatin1String("user") && !owner.isEmpty())
            label += QStringLiteral(" · ") + owner;
        return label;
    };
    // The order here is the order of the groups in the list; the names must match what groupOf
    // returns, or the accounts of that group would not be listed.
    static const std::pair<const char*, const char*> groups[] = {
        {"system", "c2.groupSystem"}, {"company", "c2.groupCompany"}, {"user", "c2.groupPersonal"}};

    QList<ChoiceEntry> entries;
    for (const auto& [group, headingKey] : groups) {
        const QString name = key(group);
        bool headed = false;
        // The accounts are gone through once per group, which keeps their given order inside it.
        // The heading is added at the first match, so a group without accounts gets none: a user
        // account followed by a system one gives system heading, system account, personal heading,
        // user account.
        for (const QJsonObject& account : accounts) {
            if (groupOf(account) != name)
                continue;
            if (!headed) {
                // The prefix marks the value as a heading; chooseSender() refuses values that
                // start with it.
                entries.append({kSenderGroupPrefix + name, tr2(key(headingKey)), true});
                headed = true;
            }
            entries.append({text(account, "id"), labelOf(account, name), false});
        }
    }
    return entries;
}

QList<ChoiceEntry> templateChoices(const QList<QJsonObject>& templates)
{
    QMap<QString, QList<QJsonObject>> groups;  // QMap: code-unit order of the names
    for (const QJsonObject& tpl : templates) {
        // Trimmed before grouping, so " News" and "News" share a group; a category spelled like
        // the translated "other" name joins the blank ones.
        QString category = text(tpl, "category").trimmed();
        if (category.isEmpty())
            category = tr2(QStringLiteral("c2.templateOther"));
        groups[category].append(tpl);
    }
    QList<ChoiceEntry> entries;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        entries.append({kTemplateGroupPrefix + it.key(), it.key(), true});
        QList<QJsonObject> members = it.value();
        // Stable, so templates of the same name keep the order of the answer. Only "template_name"
        // is compared: rows labelled by the fallback "name" below compare as empty and come first
        // in their group.
        std::stable_sort(members.begin(), members.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return text(a, "template_name") < text(b, "template_name");
        });
        for (const QJsonObject& tpl : members) {
            QString label = text(tpl, "template_name");
            if (label.isEmpty())
                label = text(tpl, "name");
            entries.append({text(tpl, "id"), label, false});
        }
    }
    return entries;
}

QList<QJsonObject> rowsOf(const QJsonObject& answer)
{
    QList<QJsonObject> rows;
    // Entries of the list that are not objects are skipped rather than failing the whole answer.
    for (const QJsonValue& row : records::optionalList(answer.value(QLatin1String("data")), "data")) {
        if (row.isObject())
            rows.append(row.toObject());
    }
    return rows;
}

QList<QJsonObject> activeTemplates(const QJsonObject& answer)
{
    QList<QJsonObject> active;
    for (const QJsonObject& row : rowsOf(answer)) {
        // A row that lacks the key counts as active; only one whose value reads false is dropped.
        if (!row.contains(QLatin1String("is_active")) || asBool(row.value(QLatin1String("is_active"))))
            active.append(row);
    }
    return active;
}

TemplateFill templateFill(const QJsonObject& tpl, const QString& channel, bool htmlMode)
{
    TemplateFill fill;
    if (channel == QLatin1String("email")) {
        // The subject is set even when the template has none, so applying such a template empties
        // the subject field.
        fill.subject = text(tpl, "subject");
        const QString html = text(tpl, "body_html");
        const QString plain = text(tpl, "body_text");
        // Only the field of the current mode is filled; the other stays nullopt, and
        // applyTemplate() leaves its text alone.
        if (htmlMode)
            fill.html = html.isEmpty() ? plain : html;
        else
            fill.body = plain.isEmpty() ? stripHtml(html) : plain;
        return fill;
    }
    // The first key present wins, even with an empty text.
    fill.body = QString();
    for (const char* name : {"content", "body_text", "message", "body"}) {
        const QJsonValue value = tpl.value(QLatin1String(name));
        if (!isAbsent(value)) {
            fill.body = asString(value);
            break;
        }
    }
    return fill;
}

void appendCampaignFields(OrderedJsonObject& body, const CampaignFields& fields)
{
    body.insert(QStringLiteral("campaign_name"), fields.name);
    // Excluding earlier recipients refers to a campaign, so without a name false is sent even if
    // the switch is on.
    body.insert(QStringLiteral("exclude_received"), fields.excludeReceived && !fields.name.isEmpty());
    body.insert(QStringLiteral("exclude_scope"), fields.excludeScope);
    body.insert(QStringLiteral("freq_cap_days"), fields.freqCapDays);
}

namespace {

// Holds bare pointers, which is fine only because every Headline here is made from string
// literals; they live as long as the program.
struct Headline {
    const char* key;
    Tone tone;
    const char* icon;
};

Headline jobHeadline(const QString& status)
{
    static const QMap<QString, Headline> byStatus = {
        {QStringLiteral("pending"), {"c2.jobPending", Tone::accent, "hourglass_empty"}},
        {QStringLiteral("processing"), {"c2.jobProcessing", Tone::accent, "send"}},
        {QStringLiteral("completed"), {"c2.jobCompleted", Tone::success, "check_circle"}},
        {QStringLiteral("partial"), {"c2.jobPartial", Tone::warning, "warning_amber"}},
        {QStringLiteral("failed"), {"c2.jobFailed", Tone::danger, "cancel"}},
        {QStringLiteral("cancelled"), {"c2.jobCancelled", Tone::muted, "block"}},
        {QStringLiteral("timeout"), {"c2.jobStillRunning", Tone::accent, "schedule"}},
    };
    // A status not in the table, an empty one included, reads as queued, so a new server status
    // still gets a headline. "timeout" comes from BulkMessageState::pollFired(), when it stops
    // asking.
    return byStatus.value(status, {"c2.queued", Tone::accent, "schedule_send"});
}

}  // namespace

SendOutcome sendOutcome(const QJsonObject& sendResult, const std::optional<JobProgress>& job)
{
    SendOutcome out;
    Headline headline{};
    if (job) {
        out.followsJob = true;
        out.sent = job->sent;
        out.failed = job->failed;
        out.total = job->total;
        // "timeout" is left out here, so the view stops showing progress although the headline
        // says the job still runs.
        out.inProgress = job->status == QLatin1String("pending") || job->status == QLatin1String("processing");
        headline = jobHeadline(job->status);
    } else {
        const QJsonValue queued = sendResult.value(QLatin1String("queued"));
        // "queued" wins over "sent" when the answer has it. With failed 3, a count of 0 gives the
        // failed headline below and a count of 7 the partial one.
        out.sent = isAbsent(queued) ? asInt(sendResult.value(QLatin1String("sent"))) : asInt(queued);
        out.failed = asInt(sendResult.value(QLatin1String("failed")));
        out.total = asInt(sendResult.value(QLatin1String("total")));
        // A send the server took without a failure has started, whatever it counted: the
        // messages may still be waiting in its queue.
        if (out.failed == 0)
            headline = {"c2.sendStarted", Tone::success, "check_circle"};
        else if (out.sent < 1)
            headline = {"c2.jobFailed", Tone::danger, "cancel"};
        else
            headline = {"c2.jobPartial", Tone::warning, "warning_amber"};
    }
    out.headline = tr2(key(headline.key));
    out.tone = headline.tone;
    out.icon = key(headline.icon);
    // Applied last and on both paths, because refusals over the quota must show even over a
    // success headline. Without a message only tone and icon change.
    if (asInt(sendResult.value(QLatin1String("quota_rejected"))) > 0) {
        out.tone = Tone::warning;
        out.icon = QStringLiteral("warning_amber");
        const QString quota = text(sendResult, "quota_message");
        if (!quota.isEmpty())
            out.headline = quota;
    }
    return out;
}

QJsonObject failureFromJobRecipient(const QJsonObject& recipient)
{
    const QJsonValue error = recipient.value(QLatin1String("last_error"));
    // The e-mail address goes under "mobile", so one failure list serves SMS answers and e-mail
    // jobs alike.
    return QJsonObject{
        {QStringLiteral("mobile"), text(recipient, "recipient_email")},
        {QStringLiteral("name"), records::trimmedName(text(recipient, "recipient_first_name"),
                                                      text(recipient, "recipient_last_name"))},
        {QStringLiteral("error"), isAbsent(error) ? i18n::tr(QStringLiteral("bulk.errorUnknown")) : asString(error)},
    };
}

}  // namespace orvo::bulk
