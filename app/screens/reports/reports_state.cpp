/*
 * Turns a report's JSON row into the texts the page shows, and runs reload, create and delete over
 * one EntityListState. The text functions depend on the row and the current language and keep no
 * state. Questions, alerts and messages go through the AppPrompts given to the constructor, so no
 * widget is needed here. Creating takes two steps: create runs while the sheet is open, and
 * created follows once the sheet has closed with a success.
 */
#include "screens/reports/reports_state.h"

#include "i18n/automation_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/reports/reports_api.h"
#include "utils/record_format.h"
#include "widgets/list/list_row_delete.h"
#include "widgets/list/prompt_create.h"
#include "widgets/views/status_pills.h"

#include <QPointer>

namespace orvo {

namespace reports {

namespace {

// The number goes through trCount because the form of the word depends on it, as in "1 block" and
// "3 blocks".
QString blocksText(const QJsonObject& row)
{
    return i18n::trCount(QStringLiteral("a2.blocksUnit"), asInt(row.value(QStringLiteral("block_count"))));
}

}  // namespace

QString joinedParts(const QStringList& parts)
{
    // Empty parts are dropped before joining so that no separator is doubled or left at an end:
    // "Sales", "" and "2 ⏱" give "Sales · 2 ⏱".
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(" · "));
}

qint64 reportId(const QJsonObject& row) { return asInt(row.value(QStringLiteral("id"))); }

QString reportName(const QJsonObject& row) { return asString(row.value(QStringLiteral("name")), QStringLiteral("—")); }

QString reportStatus(const QJsonObject& row)
{
    return asString(row.value(QStringLiteral("status")), QStringLiteral("draft"));
}

QString reportStatusLabel(const QJsonObject& row)
{
    // The key is the prefix plus the status, so a row without a status is looked up as "draft",
    // the same word that picks the colour of its pill.
    return statusLabelOf(QStringLiteral("rpt.st."), reportStatus(row));
}

QString rowSummary(const QJsonObject& row)
{
    const qint64 schedules = asInt(row.value(QStringLiteral("schedule_count")));
    // Without schedules the last part is an empty string, which joinedParts drops. A description
    // "Weekly sales" with 3 blocks and 2 schedules reads "Weekly sales · 3 blocks · 2 ⏱".
    return joinedParts({asString(row.value(QStringLiteral("description"))), blocksText(row),
                        schedules > 0 ? QString::number(schedules) + QStringLiteral(" ⏱") : QString()});
}

QString narrowSubtitle(const QJsonObject& row)
{
    // The empty fallback for the name makes a row without a creator lose that part instead of
    // showing a placeholder.
    return joinedParts({asString(row.value(QStringLiteral("description"))), blocksText(row),
                        fullName(row, QStringLiteral("first_name"), QStringLiteral("last_name"), QString())});
}

}  // namespace reports

namespace {

EntityListStateOptions listOptions()
{
    // One answer holds every report: no search, paging or sort, so nothing goes in a query.
    EntityListStateOptions options;
    options.endpoint = QString::fromLatin1(reports::kReportsPath);
    options.searchable = false;
    options.paginated = false;
    options.initialSort = std::nullopt;
    return options;
}

}  // namespace

ReportsState::ReportsState(AppPrompts prompts, QObject* parent)
    : QObject(parent), m_prompts(std::move(prompts)), m_list(new EntityListState(listOptions(), this))
{
}

QCoro::Task<> ReportsState::reload()
{
    QCoro::Task<> refreshing = m_list->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<bool> ReportsState::create(QString prompt)
{
    QCoro::Task<bool> creating = createOrAlert(reports::createReport(prompt), m_prompts, this);
    co_return co_await std::move(creating);
}

QCoro::Task<> ReportsState::created()
{
    QCoro::Task<> telling = refreshAndSayDone(m_list, m_prompts);
    co_await std::move(telling);
}

QCoro::Task<> ReportsState::removeRow(QJsonObject row)
{
    QPointer<ReportsState> self(this);
    const QString remove = i18n::tr(QStringLiteral("common.delete"));
    QCoro::Task<bool> asking = m_prompts.confirm(i18n::tr(QStringLiteral("common.deleteQuestion")), asString(row.value(QStringLiteral("name"))),
                                                 remove, ConfirmType::danger);
    const bool confirmed = co_await std::move(asking);
    // The question may outlast the page. m_list is a member, so the state has to be tested before
    // the delete starts.
    if (!confirmed || !self)
        co_return;
    QCoro::Task<std::optional<QString>> deleting = deleteListRow(m_list, reports::reportPath(reports::reportId(row)));
    const std::optional<QString> refusal = co_await std::move(deleting);
    // A value is the text of a refusal; no value means that the row was deleted. The state is
    // tested again because m_prompts is a member and the server call was another wait.
    if (refusal && self)
        m_prompts.toast(*refusal);
}

}  // namespace orvo
