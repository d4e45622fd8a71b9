#pragma once

// The reports area's server calls.

#include <QCborMap>
#include <QCoroTask>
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

}  // namespace orvo::reports
