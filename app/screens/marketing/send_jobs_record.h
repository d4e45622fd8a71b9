#pragma once

// The bulk-send job record of the job history pages and the job detail, without widgets: what
// each channel's page differs in, how the lists, the job and its recipients are read (two answer
// shapes each), progress, the actions a job offers, and the resend request.

#include "models/paged.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The channel of a bulk send; everything that differs between the three history pages follows
// from it.
enum class JobKind { email, sms, viber };

namespace send_jobs {

QString endpoint(JobKind kind);        // "/email-jobs", "/sms-jobs", "/viber-jobs"
QString titleKey(JobKind kind);        // the page title's translation key
QString icon(JobKind kind);            // a Material Icons name
QString managePermission(JobKind kind);  // the right every job action needs
// The fields the local search looks in.
QStringList searchFields(JobKind kind);

// ---- the job record ----

// "status", "pending" when absent or empty.
QString status(const QJsonObject& job);
// Queued or running: "pending" or "processing".
bool isRunning(const QString& status);
// Ended: "completed", "failed", "partial" or "cancelled".
bool isFinished(const QString& status);
// The subject of an e-mail job, the message of the others; "(no subject)" / "(no message)" when
// absent.
QString title(JobKind kind, const QJsonObject& job);
// ("sent_count" + "failed_count") / "total_recipients", held to 0 … 1; 0 without recipients.
double progress(const QJsonObject& job);
// The progress in whole per cent, rounded.
int percent(const QJsonObject& job);
// The colour of a progress bar of a job in `status`.
QColor fillColour(const QString& status);

// ---- answers ----

// The rows and the paging object of a list answer: "data" as a list beside "pagination", or
// "data" as an object holding `rowsKey` and its own "pagination"; no "data" gives no rows, rows
// that are not objects are skipped. Rows that are no list or only junk, or a "data" of another
// kind, cannot be read: JsonTypeError. A paging that is not an object counts as none.
struct RowsAnswer {
    QList<QJsonObject> rows;
    std::optional<QJsonObject> pagination;
};
RowsAnswer readRows(const QJsonObject& answer, const QString& rowsKey);

// A page of jobs: total from the paging (the number of rows when it has none), pages at least 1.
Paged<QJsonObject> readJobPage(const QJsonObject& answer);
// A counter's answer: its paging's total. Throws JsonTypeError when the answer has no paging, so
// that the counter is not read.
Paged<QJsonObject> readJobCount(const QJsonObject& answer);
// A page of a job's recipients: total from the paging (0 when it lacks one, the number of rows
// without paging), pages at least 1.
Paged<QJsonObject> readRecipientPage(const QJsonObject& answer);

// Whether any search field of `kind` holds `text` (not empty), ignoring case.
bool matchesSearch(JobKind kind, const QJsonObject& job, const QString& text);

// The job and its recipients' counts by status, from a job answer: "data" holding "job" and
// "breakdown", or "data" the job itself with "breakdown" inside. None for any other "data".
struct JobDetail {
    QJsonObject job;
    QJsonObject breakdown;
};
std::optional<JobDetail> readJobDetail(const QJsonObject& answer);

// The breakdown's statuses in the order they are shown.
const QStringList& breakdownKeys();
// A breakdown count: a number (truncated), or a text that reads as a whole number; else 0.
qint64 breakdownCount(const QJsonObject& breakdown, const QString& key);

// ---- actions ----

// What the history table's row offers besides viewing it.
struct RowActions {
    bool resend = false;
    bool remove = false;
};
RowActions rowActions(const QJsonObject& job, bool canManage);

// The detail sheet's buttons, in the order shown.
enum class JobAction { cancel, retry, resend, resendFailed, remove };
QList<JobAction> detailActions(JobKind kind, const QJsonObject& job, const QJsonObject& breakdown, bool canManage);

// ---- resend ----

// What the resend dialog starts with.
struct ResendDraft {
    QString title;     // "Resend campaign", or "Retry failed" for the failed recipients only
    QString sentence;  // to whom it goes
    QString subject;   // e-mail only
    QString body;      // the e-mail body (HTML), or the message
};
// `breakdown` (when given) names the failed recipients of a resend to them only.
ResendDraft resendDraft(JobKind kind, const QJsonObject& job, bool onlyFailed, const std::optional<QJsonObject>& breakdown);
// endpoint/id/resend, or endpoint/id/resend-failed.
QString resendPath(JobKind kind, qint64 jobId, bool onlyFailed);
// {"subject", "body_html"} for e-mail, {"message"} for the others; the texts as typed.
QJsonObject resendBody(JobKind kind, const QString& subject, const QString& body);
// The texts may go out: none of them is blank (the subject counts for e-mail only).
bool resendReady(JobKind kind, const QString& subject, const QString& body);
// The "quota_message" of a resend answer's "data"; empty when there is none.
QString quotaMessage(const QJsonObject& answer);

// ---- the detail's texts ----

// The label-value lines under the detail's title ("—" for an empty value), the creation time last.
QList<QPair<QString, QString>> metaLines(JobKind kind, const QJsonObject& job);
// A recipient's name ("—" when it has none), and the line under it: address, attempts and the
// time it was sent.
QString recipientName(const QJsonObject& recipient);
QString recipientDetails(JobKind kind, const QJsonObject& recipient);

}  // namespace send_jobs
}  // namespace orvo
