/*
 * Builds the paths, queries and JSON bodies of the automation calls and passes them to the shared
 * ApiClient. Apart from attempt(), the calls are plain functions that return the client's task, so
 * an ApiException surfaces where that task is awaited. Callers that want a failure as a value wrap
 * the task in attempt().
 */
#include "screens/automation/automation_api.h"

#include "api/api_exception.h"

#include <QJsonValue>

namespace orvo::automation_api {

namespace {

const QString kRoot = QStringLiteral("/automations");

// For id 7 and the tail "run" this gives "/automations/7/run"; the slash is added here, so tails
// come without one.
QString ruleSubPath(qint64 id, QStringView tail) { return rulePath(id) + QLatin1Char('/') + tail.toString(); }

}  // namespace

QString rulePath(qint64 id) { return kRoot + QLatin1Char('/') + QString::number(id); }
QString aiHistoryPath(qint64 id) { return ruleSubPath(id, u"ai-history"); }
QString aiUpdatePath(qint64 id) { return ruleSubPath(id, u"ai-update"); }

// The struct always holds both day values, but a day is sent only with its own frequency. Weekly
// at 8:00 with dayOfWeek 1 sends frequency, hour 8, minute 0 and schedule_day_of_week 1; any
// frequency other than weekly or monthly sends no day at all.
QJsonObject ScheduleBody::toJson() const
{
    QJsonObject body{{QStringLiteral("schedule_frequency"), frequency},
                     {QStringLiteral("schedule_hour"), hour},
                     {QStringLiteral("schedule_minute"), minute}};
    if (frequency == QLatin1String("weekly"))
        body.insert(QStringLiteral("schedule_day_of_week"), dayOfWeek);
    if (frequency == QLatin1String("monthly"))
        body.insert(QStringLiteral("schedule_day_of_month"), dayOfMonth);
    return body;
}

// `index` tells the server which of the rule's actions is meant. Every type but "send_email" takes
// the "message" branch, and texts of the other branch are not sent even if filled.
QJsonObject ActionMessageBody::toJson() const
{
    QJsonObject json{{QStringLiteral("index"), index}};
    if (type == QLatin1String("send_email")) {
        json.insert(QStringLiteral("subject"), subject);
        json.insert(QStringLiteral("body"), body);
    } else {
        json.insert(QStringLiteral("message"), message);
    }
    return json;
}

// Drops "page" and "limit" as well as empty values, so paging is set by allRuns() alone and the
// totals of runStats() cover the whole filtered log. With date "", triggered_by "manual" and page
// "3", only triggered_by is left.
QueryMap runsFilterQuery(const QueryMap& filters)
{
    QueryMap query;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        if (!it.value().isEmpty() && it.key() != QLatin1String("page") && it.key() != QLatin1String("limit"))
            query.insert(it.key(), it.value());
    }
    return query;
}

// The exception held by the task is thrown again at the co_await, which is why the await stands
// inside the try. Exactly one part is meaningful afterwards: `failure` is set on an ApiException
// and `answer` then stays empty. Other exceptions pass on to the awaiting caller.
QCoro::Task<SaveOutcome> attempt(QCoro::Task<QJsonObject> call)
{
    SaveOutcome outcome;
    try {
        outcome.answer = co_await std::move(call);
    } catch (const ApiException& e) {
        outcome.failure = e.error();
    }
    co_return outcome;
}

// The calls hand their arguments to ApiClient by value, so nothing here outlives its caller.

QCoro::Task<QJsonObject> listRules() { return ApiClient::instance().get(kRoot); }

QCoro::Task<QJsonObject> listRuleChoices()
{
    // Query values are strings, hence "100" rather than a number.
    return ApiClient::instance().get(kRoot, QueryMap{{QStringLiteral("limit"), QStringLiteral("100")}});
}

QCoro::Task<QJsonObject> createFromPrompt(QString message)
{
    return ApiClient::instance().post(kRoot, QJsonObject{{QStringLiteral("message"), message}});
}

QCoro::Task<QJsonObject> getRule(qint64 id) { return ApiClient::instance().get(rulePath(id)); }

QCoro::Task<QJsonObject> setStatus(qint64 id, QString status)
{
    return ApiClient::instance().patch(ruleSubPath(id, u"status"), QJsonObject{{QStringLiteral("status"), status}});
}

QCoro::Task<QJsonObject> runNow(qint64 id) { return ApiClient::instance().post(ruleSubPath(id, u"run")); }

QCoro::Task<QJsonObject> deleteRule(qint64 id) { return ApiClient::instance().del(rulePath(id)); }

QCoro::Task<QJsonObject> ruleRuns(qint64 id) { return ApiClient::instance().get(ruleSubPath(id, u"runs")); }

QCoro::Task<QJsonObject> availableFields()
{
    return ApiClient::instance().get(kRoot + QStringLiteral("/fields/available"));
}

QCoro::Task<QJsonObject> saveSchedule(qint64 id, ScheduleBody schedule)
{
    // The body is built before the function returns, so the request does not depend on `schedule`
    // afterwards.
    return ApiClient::instance().patch(ruleSubPath(id, u"schedule"), schedule.toJson());
}

QCoro::Task<QJsonObject> saveCondition(qint64 id, QString conditionSql)
{
    return ApiClient::instance().patch(ruleSubPath(id, u"condition"),
                                       QJsonObject{{QStringLiteral("condition_sql"), conditionSql}});
}

QCoro::Task<QJsonObject> saveActionMessage(qint64 id, ActionMessageBody message)
{
    return ApiClient::instance().patch(ruleSubPath(id, u"action-message"), message.toJson());
}

QCoro::Task<QJsonObject> aiHistory(qint64 id) { return ApiClient::instance().get(aiHistoryPath(id)); }

QCoro::Task<QJsonObject> aiUpdate(qint64 id, QString message)
{
    return ApiClient::instance().post(aiUpdatePath(id), QJsonObject{{QStringLiteral("message"), message}});
}

// The filters are cleaned first and the paging added after, so a "page" among the filters cannot
// override the argument. Page 2 is sent as page=2 and limit=25.
QCoro::Task<QJsonObject> allRuns(QueryMap filters, qint64 page)
{
    QueryMap query = runsFilterQuery(filters);
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("limit"), QString::number(kRunsPageSize));
    return ApiClient::instance().get(kRoot + QStringLiteral("/runs"), query);
}

// Uses the same filter function as allRuns(), which keeps the totals and the listed rows on the
// same selection.
QCoro::Task<QJsonObject> runStats(QueryMap filters)
{
    return ApiClient::instance().get(kRoot + QStringLiteral("/runs/stats"), runsFilterQuery(filters));
}

}  // namespace orvo::automation_api
