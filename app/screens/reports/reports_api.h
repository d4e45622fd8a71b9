#pragma once

// The reports area's server calls.

#include "utils/ordered_json.h"

#include <QCborMap>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

class QWidget;

namespace orvo::reports {

// The server path of a report, with an optional tail: reportPath(7, "/run") is "/reports/7/run".
QString reportPath(qint64 reportId, const QString& tail = {});

// What a run of a report gives: its blocks, in order and with their rows' columns in the order
// the server wrote them, and how long the run took.
struct ReportRun {
    QList<QCborMap> blocks;
    qint64 durationMs = 0;
};

// The run in an answer, read from its body with the key order kept (parseOrderedJson):
// "data" → "blocks" (its map elements; none when absent) and "duration_ms" (0 when absent).
ReportRun readReportRun(const QCborValue& answer);

// Runs a report (POST /reports/{id}/run). Failures arrive as ApiException.
[[nodiscard]] QCoro::Task<ReportRun> runReport(qint64 reportId);

// The preview of the AI edit chat: runs the report, then builds "Ran in …ms" over its blocks.
// The caller owns the view; a failed run arrives as its exception.
[[nodiscard]] QCoro::Task<QWidget*> reportRunPreview(qint64 reportId);

// The list of saved reports, the path the reports page loads without any query.
inline constexpr char kReportsPath[] = "/reports";

// Every call below answers the whole envelope; failures arrive as ApiException.
// GET /reports/{id}.
[[nodiscard]] QCoro::Task<QJsonObject> getReport(qint64 reportId);
// POST /reports {"message": prompt}: the server builds a report from the prompt.
[[nodiscard]] QCoro::Task<QJsonObject> createReport(QString prompt);
// DELETE /reports/{id}.
[[nodiscard]] QCoro::Task<QJsonObject> deleteReport(qint64 reportId);
// GET /reports/{id}/schedules.
[[nodiscard]] QCoro::Task<QJsonObject> getSchedules(qint64 reportId);
// POST /reports/{id}/schedules with the body's keys in their order.
[[nodiscard]] QCoro::Task<QJsonObject> createSchedule(qint64 reportId, OrderedJsonObject body);
// DELETE /reports/{id}/schedules/{sid}.
[[nodiscard]] QCoro::Task<QJsonObject> deleteSchedule(qint64 reportId, qint64 scheduleId);
// GET /users, without paging: the company's users, who may receive a scheduled report.
[[nodiscard]] QCoro::Task<QJsonObject> getCompanyUsers();

// The share link of a report: the server's address, "/report?accesscode=" and the hash, which is
// percent-encoded so that it can only ever be the value of that one parameter (a hexadecimal hash
// reads the same). Empty for an empty hash.
QString reportShareLink(const QString& accessHash);

}  // namespace orvo::reports
