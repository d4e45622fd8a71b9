/*
 * Turns report actions into ApiClient requests and builds the widget that shows a run. Most calls
 * only choose a path through reportPath() and return the client's task, so errors reach whoever
 * awaits it. A run takes a longer way: runReport() posts, parses the raw body again and hands it
 * to readReportRun(), whose blocks reportRunPreview() lays out.
 */
#include "screens/reports/reports_api.h"

#include "api/api_client.h"
#include "i18n/automation_table.h"
#include "models/json_readers.h"
#include "models/ordered_json.h"
#include "screens/reports/report_block_plan.h"
#include "screens/reports/report_block_view.h"
#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace orvo::reports {

// The tail brings its own leading slash: 7 with "/run" gives "/reports/7/run".
QString reportPath(qint64 reportId, const QString& tail)
{
    return QStringLiteral("/reports/") + QString::number(reportId) + tail;
}

ReportRun readReportRun(const QCborValue& answer)
{
    ReportRun run;
    // An answer that is no map reads as an empty one, so it ends in the same default run as a
    // missing "data".
    const QCborValue data = answer.toMap().value(QLatin1String("data"));
    if (!data.isMap())
        return run;
    const QCborMap map = data.toMap();
    run.blocks = blocksFromCbor(map.value(QLatin1String("blocks")));
    run.durationMs = asInt(map.value(QLatin1String("duration_ms")).toJsonValue());
    return run;
}

QCoro::Task<ReportRun> runReport(qint64 reportId)
{
    const QString path = reportPath(reportId, QStringLiteral("/run"));
    auto request = ApiClient::instance().requestWithBody(QStringLiteral("POST"), path);
    const ApiAnswer answer = co_await std::move(request);
    // The body is parsed again from its bytes because a QJsonObject sorts its keys, which would
    // lose the order of columns the server sent.
    QCborValue read = parseOrderedJson(answer.body);
    // Should the body read differently here, its blocks still come, in Qt's order of columns.
    if (read.isInvalid())
        read = QCborValue::fromJsonValue(answer.envelope);
    co_return readReportRun(read);
}

QCoro::Task<QWidget*> reportRunPreview(qint64 reportId)
{
    auto running = runReport(reportId);
    const ReportRun run = co_await std::move(running);
    // Created after the wait, so a failed run leaves no widget behind. It has no parent: the
    // caller must take ownership.
    auto* preview = new QWidget;
    preview->setObjectName(QStringLiteral("reportRunPreview"));
    auto* column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* info = ui::plainLabel(i18n::auto2::tr2v(QStringLiteral("a2.runInfo"),
                                                  {{QStringLiteral("ms"), QString::number(run.durationMs)}}),
                                preview);
    info->setObjectName(QStringLiteral("runInfo"));
    info->setProperty("tone", QStringLiteral("muted"));
    info->setFont(ui::sizedFont(info->font(), 11.5));
    column->addWidget(info);
    column->addSpacing(8);
    column->addWidget(buildReportBlocks(run.blocks, preview));
    co_return preview;
}

QCoro::Task<QJsonObject> getReport(qint64 reportId)
{
    return ApiClient::instance().get(reportPath(reportId));
}

QCoro::Task<QJsonObject> createReport(QString prompt)
{
    QJsonObject body{{QStringLiteral("message"), prompt}};
    return ApiClient::instance().post(QString::fromLatin1(kReportsPath), QJsonValue(body));
}

QCoro::Task<QJsonObject> deleteReport(qint64 reportId)
{
    return ApiClient::instance().del(reportPath(reportId));
}

QCoro::Task<QJsonObject> getSchedules(qint64 reportId)
{
    return ApiClient::instance().get(reportPath(reportId, QStringLiteral("/schedules")));
}

QCoro::Task<QJsonObject> createSchedule(qint64 reportId, OrderedJsonObject body)
{
    return ApiClient::instance().post(reportPath(reportId, QStringLiteral("/schedules")), std::move(body));
}

QCoro::Task<QJsonObject> deleteSchedule(qint64 reportId, qint64 scheduleId)
{
    // The id is appended after the tail, giving "/reports/7/schedules/12" for schedule 12 of
    // report 7.
    return ApiClient::instance().del(reportPath(reportId, QStringLiteral("/schedules/")) + QString::number(scheduleId));
}

QCoro::Task<QJsonObject> getCompanyUsers()
{
    return ApiClient::instance().get(QStringLiteral("/users"));
}

QString reportShareLink(const QString& accessHash)
{
    // Without a hash there is no link, so callers can test for an empty text.
    if (accessHash.isEmpty())
        return {};
    // Encoding keeps reserved characters inside the parameter: "a+b" becomes "a%2Bb". The result
    // is plain ASCII, so Latin-1 reads it unchanged.
    return ApiClient::instance().baseUrl() + QStringLiteral("/report?accesscode=") +
           QString::fromLatin1(QUrl::toPercentEncoding(accessHash));
}

}  // namespace orvo::reports
