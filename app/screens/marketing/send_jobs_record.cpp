/*
 * Turns raw job JSON into what the history pages and the detail sheet need, and builds the resend
 * request; nothing here keeps state between calls. Answers first pass through readRows or
 * readJobDetail, which level out the two shapes the API uses, and the other functions then work on
 * the plain job object. The status drives much of the rest: status() supplies a default, isRunning
 * and isFinished sort it, and the action lists build on those. Channel differences are settled by
 * switching on the kind.
 */
#include "screens/marketing/send_jobs_record.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "models/record_support.h"
#include "models/json_type_error.h"
#include "theme/theme.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

#define L QStringLiteral

namespace orvo::send_jobs {

namespace {

QString text(const QJsonObject& object, const char* key)
{
    return asString(object.value(QLatin1String(key)));
}

qint64 count(const QJsonObject& object, const char* key)
{
    return asInt(object.value(QLatin1String(key)));
}

// The first of the values that is not empty.
QString firstFilled(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    // The order of the keys is their priority: a later one is read only when all before it are
    // empty.
    for (const char* key : keys) {
        const QString value = text(object, key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// The non-empty parts joined by `separator`.
QString joined(const QStringList& parts, const QString& separator)
{
    // Empty parts are dropped before joining, so a sender without a name shows just the address,
    // with no separator in front.
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(separator);
}

QString orDash(const QString& value)
{
    return value.isEmpty() ? L("—") : value;
}

QString withNumber(QString text, qint64 n)
{
    return text.replace(L("{n}"), QString::number(n));
}

Paged<QJsonObject> pageOf(const RowsAnswer& read, qint64 totalWithoutKey)
{
    // With paging, a page or page count below 1 is raised to 1: an empty list sent as page 0 of 0
    // becomes page 1 of 1. Without paging, the rows received are taken as the whole list.
    Paged<QJsonObject> page;
    page.items = read.rows;
    if (!read.pagination) {
        page.total = read.rows.size();
        return page;
    }
    const QJsonObject& paging = *read.pagination;
    page.page = std::max<qint64>(1, asInt(paging.value(QLatin1String("page")), 1));
    page.pages = std::max<qint64>(1, asInt(paging.value(QLatin1String("pages")), 1));
    const QJsonValue total = paging.value(QLatin1String("total"));
    // Only a missing key takes the caller's fallback; a total that is present goes through asInt,
    // whatever its type.
    page.total = total.isUndefined() ? totalWithoutKey : asInt(total);
    return page;
}

}  // namespace

QString endpoint(JobKind kind)
{
    switch (kind) {
    case JobKind::email:
        return L("/email-jobs");
    case JobKind::sms:
        return L("/sms-jobs");
    case JobKind::viber:
        return L("/viber-jobs");
    }
    return {};
}

QString titleKey(JobKind kind)
{
    switch (kind) {
    case JobKind::email:
        return L("nav.marketing.email_campaigns");
    case JobKind::sms:
        return L("nav.marketing.sms_campaigns");
    case JobKind::viber:
        return L("nav.marketing.viber_campaigns");
    }
    return {};
}

QString icon(JobKind kind)
{
    switch (kind) {
    case JobKind::email:
        return L("outgoing_mail");
    case JobKind::sms:
        return L("sms");
    case JobKind::viber:
        return L("chat_bubble_outline");
    }
    return {};
}

QString managePermission(JobKind kind)
{
    switch (kind) {
    case JobKind::email:
        return L("email_campaigns.manage");
    case JobKind::sms:
        return L("sms_campaigns.manage");
    case JobKind::viber:
        return L("viber_campaigns.manage");
    }
    return {};
}

QStringList searchFields(JobKind kind)
{
    // These are keys of the job record, read as they stand by matchesSearch, so they must match
    // the names the API sends.
    switch (kind) {
    case JobKind::email:
        return {L("subject"), L("sender_email"), L("sender_name")};
    case JobKind::sms:
        return {L("message")};
    case JobKind::viber:
        return {L("message"), L("sender"), L("account_label")};
    }
    return {};
}

QString status(const QJsonObject& job)
{
    const QString value = text(job, "status");
    return value.isEmpty() ? L("pending") : value;
}

bool isRunning(const QString& status)
{
    return status == QLatin1String("pending") || status == QLatin1String("processing");
}

bool isFinished(const QString& status)
{
    // A status in neither this list nor isRunning's counts as neither running nor finished, so one
    // function is not simply the opposite of the other.
    static const QStringList finished = {L("completed"), L("failed"), L("partial"), L("cancelled")};
    return finished.contains(status);
}

QString title(JobKind kind, const QJsonObject& job)
{
    const bool email = kind == JobKind::email;
    const QString value = text(job, email ? "subject" : "message");
    // Trimming serves the test only; a title that has text is returned with its spaces.
    if (value.trimmed().isEmpty())
        return i18n::trM(email ? L("mkt2.noSubject") : L("mkt2.noMessage"));
    return value;
}

double progress(const QJsonObject& job)
{
    const qint64 total = count(job, "total_recipients");
    // Also keeps the division below from a zero total.
    if (total < 1)
        return 0.0;
    // Failed recipients count as done: 40 sent and 10 failed of 200 give 0.25. The clamp covers
    // counts that exceed the total.
    const double done = double(count(job, "sent_count") + count(job, "failed_count")) / double(total);
    return std::clamp(done, 0.0, 1.0);
}

int percent(const QJsonObject& job)
{
    // Rounds to the nearest whole number, halves upwards: 1 of 8 is 12.5 and gives 13. As a result
    // 999 of 1000 already reads 100 with one recipient still open.
    return int(std::lround(progress(job) * 100.0));
}

QColor fillColour(const QString& status)
{
    if (status == QLatin1String("completed"))
        return QColor(kSuccessRgb);
    if (status == QLatin1String("failed"))
        return QColor(kErrorRgb);
    if (status == QLatin1String("partial"))
        return QColor(kWarningRgb);
    // Running, cancelled and unknown statuses share the accent colour.
    return T::accent();
}

RowsAnswer readRows(const QJsonObject& answer, const QString& rowsKey)
{
    RowsAnswer read;
    const QJsonValue data = answer.value(QLatin1String("data"));
    QJsonValue rows;
    QJsonValue paging;
    // The paging is looked for on the same level as the rows: beside "data" when that is the list,
    // inside it when it is an object. An absent "data" leaves both values undefined and falls
    // through to an empty result.
    if (data.isArray()) {
        rows = data;
        paging = answer.value(QLatin1String("pagination"));
    } else if (data.isObject()) {
        const QJsonObject inner = data.toObject();
        rows = inner.value(rowsKey);
        paging = inner.value(QLatin1String("pagination"));
    } else if (!isAbsent(data)) {
        throw JsonTypeError("a list answer whose \"data\" is neither a list nor an object");
    }
    read.rows = records::objectRows(rows, "rows");
    if (paging.isObject())
        read.pagination = paging.toObject();
    return read;
}

Paged<QJsonObject> readJobPage(const QJsonObject& answer)
{
    const RowsAnswer read = readRows(answer, L("jobs"));
    // If the paging lacks a total, the rows on this page stand in for it: 50 rows give 50 here,
    // while readRecipientPage gives 0.
    return pageOf(read, read.rows.size());
}

Paged<QJsonObject> readJobCount(const QJsonObject& answer)
{
    const RowsAnswer read = readRows(answer, L("jobs"));
    // The number of rows would be no substitute, since they may be just one page of the jobs. Only
    // the total is filled in below; the items stay empty.
    if (!read.pagination)
        throw JsonTypeError("a job count without paging");
    Paged<QJsonObject> page;
    page.total = asInt(read.pagination->value(QLatin1String("total")));
    return page;
}

Paged<QJsonObject> readRecipientPage(const QJsonObject& answer)
{
    return pageOf(readRows(answer, L("recipients")), 0);
}

bool matchesSearch(JobKind kind, const QJsonObject& job, const QString& text)
{
    // Both sides are lowered for the comparison. An empty text is contained in every string and
    // would match every job.
    const QString needle = text.toLower();
    for (const QString& field : searchFields(kind))
        if (asString(job.value(field)).toLower().contains(needle))
            return true;
    return false;
}

std::optional<JobDetail> readJobDetail(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject object = data.toObject();
    const QJsonValue job = object.value(QLatin1String("job"));
    // Without an inner "job" the whole "data" object becomes the record, its "breakdown" included,
    // so in that shape a changed breakdown makes the job compare as different too.
    const QJsonObject record = job.isObject() ? job.toObject() : object;
    const QJsonValue breakdown = object.value(QLatin1String("breakdown"));
    return JobDetail{record, breakdown.isObject() ? breakdown.toObject() : QJsonObject()};
}

const QStringList& breakdownKeys()
{
    static const QStringList keys = {L("pending"), L("sending"), L("sent"), L("failed"), L("cancelled")};
    return keys;
}

qint64 breakdownCount(const QJsonObject& breakdown, const QString& key)
{
    return asInt(breakdown.value(key));
}

RowActions rowActions(const QJsonObject& job, bool canManage)
{
    // The values follow the field order of RowActions: resend needs just the right, remove also
    // needs a finished job.
    return {canManage, canManage && isFinished(status(job))};
}

QList<JobAction> detailActions(JobKind kind, const QJsonObject& job, const QJsonObject& breakdown, bool canManage)
{
    if (!canManage)
        return {};
    const QString state = status(job);
    const bool running = isRunning(state);
    // The order of the appends is the order of the buttons. A pending e-mail job gives cancel and
    // resend; a partial one with 2 failures gives retry, resend and remove; a completed SMS job
    // with 3 failures gives resend, resendFailed and remove; a completed Viber job gives resend
    // and remove.
    QList<JobAction> actions;
    if (kind == JobKind::email && running)
        actions.append(JobAction::cancel);
    if (kind == JobKind::email && count(job, "failed_count") > 0 && !running)
        actions.append(JobAction::retry);
    actions.append(JobAction::resend);
    // The SMS failures are taken from the breakdown, unlike the e-mail ones above, which come from
    // the job's own count.
    if (kind == JobKind::sms && breakdownCount(breakdown, L("failed")) > 0)
        actions.append(JobAction::resendFailed);
    if (!running)
        actions.append(JobAction::remove);
    return actions;
}

ResendDraft resendDraft(JobKind kind, const QJsonObject& job, bool onlyFailed, const std::optional<QJsonObject>& breakdown)
{
    ResendDraft draft;
    draft.title = i18n::trM(onlyFailed ? L("mkt2.retryFailed") : L("mkt2.resendCampaign"));
    if (onlyFailed) {
        // The key's presence decides, not its value: a breakdown with 0 failed gives 0 even if the
        // job's "failed_count" is 5. The job's count is used only when there is no breakdown or it
        // lacks the key.
        const bool fromBreakdown = breakdown && breakdown->contains(QLatin1String("failed"));
        const qint64 failed = fromBreakdown ? breakdownCount(*breakdown, L("failed")) : count(job, "failed_count");
        draft.sentence = withNumber(i18n::trM(L("mkt2.resendFailedOnlyN")), failed);
    } else {
        draft.sentence = withNumber(i18n::trM(L("mkt2.resendSameN")), count(job, "total_recipients"));
    }
    if (kind == JobKind::email) {
        // The template fields come first. The body falls back to the plain text template when
        // there is no HTML one.
        draft.subject = firstFilled(job, {"subject_template", "subject"});
        draft.body = firstFilled(job, {"body_html_template", "body_text_template"});
    } else {
        draft.body = text(job, "message");
    }
    return draft;
}

QString resendPath(JobKind kind, qint64 jobId, bool onlyFailed)
{
    // For example, SMS job 42 gives "/sms-jobs/42/resend-failed" for the failed recipients only.
    return endpoint(kind) + L("/") + QString::number(jobId) + (onlyFailed ? L("/resend-failed") : L("/resend"));
}

QJsonObject resendBody(JobKind kind, const QString& subject, const QString& body)
{
    if (kind == JobKind::email)
        return {{L("subject"), subject}, {L("body_html"), body}};
    return {{L("message"), body}};
}

bool resendReady(JobKind kind, const QString& subject, const QString& body)
{
    if (body.trimmed().isEmpty())
        return false;
    // The body has already passed, so only an e-mail can still be held back, by a blank subject.
    return kind != JobKind::email || !subject.trimmed().isEmpty();
}

QString quotaMessage(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QLatin1String("data"));
    return data.isObject() ? text(data.toObject(), "quota_message") : QString();
}

QList<QPair<QString, QString>> metaLines(JobKind kind, const QJsonObject& job)
{
    QList<QPair<QString, QString>> lines;
    // Each line goes through here, so an empty value still gets its label, with a dash beside it.
    const auto add = [&lines](const char* key, const QString& value) {
        lines.append({i18n::trM(QString::fromLatin1(key)), orDash(value)});
    };
    switch (kind) {
    case JobKind::email: {
        add("mkt2.sender", joined({text(job, "sender_name"), text(job, "sender_email")}, L(" · ")));
        QString account = text(job, "account_label");
        // The system account's name appears only when the job has no label of its own and the flag
        // is set; with neither, the line shows a dash.
        if (account.isEmpty() && asBool(job.value(QLatin1String("use_system_email"))))
            account = i18n::trM(L("mkt2.systemAccount"));
        add("mkt2.account", account);
        add("mkt2.createdBy", text(job, "user_name"));
        break;
    }
    case JobKind::viber:
        // The account label is shown twice for Viber: in front of the sender, and on the account
        // line of its own.
        add("mkt2.sender", joined({text(job, "account_label"), text(job, "sender")}, L(" · ")));
        add("mkt2.account", text(job, "account_label"));
        add("mkt2.createdBy", text(job, "created_by_name"));
        break;
    // SMS jobs get no sender or account line, just the author and the creation time added after
    // the switch.
    case JobKind::sms:
        add("mkt2.createdBy", text(job, "created_by_name"));
        break;
    }
    // A missing or unreadable time gives an empty text, which the line shows as a dash.
    const std::optional<QDateTime> created = asDate(job.value(QLatin1String("created_at")));
    add("mkt2.created", created ? i18n::fmtDateTime(*created) : QString());
    return lines;
}

QString recipientName(const QJsonObject& recipient)
{
    return orDash(joined({text(recipient, "recipient_first_name"), text(recipient, "recipient_last_name")}, L(" ")));
}

QString recipientDetails(JobKind kind, const QJsonObject& recipient)
{
    // The attempts are listed even when they are 0, so the line is never empty; a missing address
    // is dropped by joined() together with its separator.
    QStringList parts = {text(recipient, kind == JobKind::email ? "recipient_email" : "recipient_mobile"),
                         i18n::trM(L("mkt2.attempts")) + L(": ") + QString::number(count(recipient, "attempt_count"))};
    // Without a readable "sent_at" the part is left out altogether instead of showing a dash.
    if (const std::optional<QDateTime> sent = asDate(recipient.value(QLatin1String("sent_at"))))
        parts.append(i18n::trM(L("mkt2.sentAt")) + L(": ") + i18n::fmtShortDateTime(*sent));
    return joined(parts, L(" · "));
}

}  // namespace orvo::send_jobs
