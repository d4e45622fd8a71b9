#pragma once

// The server calls of the automation screens. Each answers the whole success envelope (callers
// read "data" and, for a rule's runs, "contacts" from it) and fails with ApiException. Background
// loads (rule choices, a rule's runs, the available fields, the AI history, the run totals) are
// the caller's to ignore on failure.

#include "api/api_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo::automation_api {

// Rows of the execution log per page.
inline constexpr int kRunsPageSize = 25;

// "/automations/<id>".
QString rulePath(qint64 id);
// The AI edit chat's paths of one rule.
QString aiHistoryPath(qint64 id);
QString aiUpdatePath(qint64 id);

// What the schedule editor saves. The weekday goes only with "weekly", the day of the month
// only with "monthly".
struct ScheduleBody {
    QString frequency;
    qint64 hour = 8;
    qint64 minute = 0;
    qint64 dayOfWeek = 1;
    qint64 dayOfMonth = 1;

    QJsonObject toJson() const;
    bool operator==(const ScheduleBody&) const = default;
};

// The texts of one message action, as typed (never trimmed): "subject" and "body" for an e-mail
// action, "message" for every other kind.
struct ActionMessageBody {
    int index = 0;
    QString type;
    QString subject;
    QString body;
    QString message;

    QJsonObject toJson() const;
};

// The execution log's filters: query key to value ("automation_id", "triggered_by", "date").
// Empty values are left out of the query.
QueryMap runsFilterQuery(const QueryMap& filters);

// What became of a save: the answer, or the text of its failure (every failure of a call reaches
// here as ApiException).
struct SaveOutcome {
    QJsonObject answer;
    std::optional<QString> failure;
};
[[nodiscard]] QCoro::Task<SaveOutcome> attempt(QCoro::Task<QJsonObject> call);

// GET /automations: every rule, no paging.
[[nodiscard]] QCoro::Task<QJsonObject> listRules();
// GET /automations?limit=100: the execution log's rule choices.
[[nodiscard]] QCoro::Task<QJsonObject> listRuleChoices();
// POST /automations {"message"}: the server makes a rule from the description.
[[nodiscard]] QCoro::Task<QJsonObject> createFromPrompt(QString message);
[[nodiscard]] QCoro::Task<QJsonObject> getRule(qint64 id);
// PATCH .../status {"status"}.
[[nodiscard]] QCoro::Task<QJsonObject> setStatus(qint64 id, QString status);
// POST .../run, without a body.
[[nodiscard]] QCoro::Task<QJsonObject> runNow(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> deleteRule(qint64 id);
// GET .../runs: "data" the runs, "contacts" beside it.
[[nodiscard]] QCoro::Task<QJsonObject> ruleRuns(qint64 id);
// GET /automations/fields/available.
[[nodiscard]] QCoro::Task<QJsonObject> availableFields();
[[nodiscard]] QCoro::Task<QJsonObject> saveSchedule(qint64 id, ScheduleBody schedule);
// PATCH .../condition {"condition_sql"}: the whole new condition text.
[[nodiscard]] QCoro::Task<QJsonObject> saveCondition(qint64 id, QString conditionSql);
// PATCH .../action-message; "data"."actions" of the answer is the rule's new action list.
[[nodiscard]] QCoro::Task<QJsonObject> saveActionMessage(qint64 id, ActionMessageBody message);
[[nodiscard]] QCoro::Task<QJsonObject> aiHistory(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> aiUpdate(qint64 id, QString message);
// GET /automations/runs: one page of kRunsPageSize runs of every rule, filtered.
[[nodiscard]] QCoro::Task<QJsonObject> allRuns(QueryMap filters, qint64 page);
// GET /automations/runs/stats: the totals of the same filters (never paged).
[[nodiscard]] QCoro::Task<QJsonObject> runStats(QueryMap filters);

}  // namespace orvo::automation_api
