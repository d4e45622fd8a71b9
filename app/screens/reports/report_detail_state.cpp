/*
 * Reads a report, runs it, and keeps what the sheet shows: the record, the blocks, the run's
 * duration and time, the running flag and the last error. load() stores the record and starts
 * run(), which can also be called alone for a refresh. Both store their results first and then
 * emit changed(), so a listener that reads the getters sees the new values. After waiting for an
 * answer, a method checks a ticket before it touches members again.
 */
#include "screens/reports/report_detail_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/clipboard_text.h"
#include "platform/platform.h"
#include "screens/reports/reports_api.h"
#include "utils/spawn.h"

namespace orvo {

using i18n::auto2::tr2;
using i18n::auto2::tr2v;

ReportDetailState::ReportDetailState(qint64 reportId, AppPrompts prompts, QObject* parent)
    : QObject(parent), m_id(reportId), m_prompts(std::move(prompts)), m_now([] { return QDateTime::currentDateTime(); })
{
}

QString ReportDetailState::title() const
{
    const QString name = m_report ? asString(m_report->value(QStringLiteral("name"))) : QString();
    return name.isEmpty() ? QStringLiteral("…") : name;
}

QString ReportDetailState::description() const
{
    return m_report ? asString(m_report->value(QStringLiteral("description"))) : QString();
}

QString ReportDetailState::runLine() const
{
    // Both values come from the same successful run; if either is missing, the whole line is left
    // out.
    if (!m_durationMs || !m_ranAt)
        return {};
    return tr2v(QStringLiteral("a2.runInfo"), {{QStringLiteral("ms"), QString::number(*m_durationMs)}}) +
           QStringLiteral(" · ") + i18n::fmtShortDateTime(*m_ranAt);
}

QCoro::Task<> ReportDetailState::load()
{
    // This ticket is asked only whether the state still exists. Two overlapping loads therefore
    // both store their record and start a run, and the run tickets decide whose blocks count.
    const LoadTicket alive = m_owner.current();
    std::optional<QString> failure;
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = reports::getReport(m_id);
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!alive.ownerAlive())
        co_return;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return;
    }
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // An answer without a data object still counts as read: the record is then empty, so the title
    // shows "…" while report() has a value.
    m_report = data.isObject() ? data.toObject() : QJsonObject();
    Q_EMIT changed();
    spawn(run());
}

QCoro::Task<> ReportDetailState::run()
{
    // Example: run 1 is waiting when run 2 begins. If run 1 answers first, its ticket is no longer
    // valid, so it returns and leaves m_running true until run 2 has finished.
    const LoadTicket ticket = m_runs.begin();
    m_running = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    reports::ReportRun result;
    try {
        QCoro::Task<reports::ReportRun> call = reports::runReport(m_id);
        result = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // A newer run owns the blocks and the running state now.
    if (!ticket)
        co_return;
    if (failure) {
        m_error = failure;
    } else {
        m_blocks = std::move(result.blocks);
        m_durationMs = result.durationMs;
        m_ranAt = m_now();
    }
    // The running flag is cleared before either signal, and blocksChanged() goes out before
    // changed(), so the new blocks are in place when the sheet chooses its page.
    m_running = false;
    if (!failure)
        Q_EMIT blocksChanged();
    Q_EMIT changed();
}

QCoro::Task<> ReportDetailState::share()
{
    const QString hash = m_report ? asString(m_report->value(QStringLiteral("access_hash"))) : QString();
    platform::ClipboardText* clipboard = platform::Registry::clipboardText();
    if (hash.isEmpty() || clipboard == nullptr)
        co_return;
    clipboard->writeText(reports::reportShareLink(hash));
    QCoro::Task<> telling = m_prompts.alert(tr2(QStringLiteral("a2.share")), tr2(QStringLiteral("a2.linkCopied")),
                                            ConfirmType::success);
    co_await std::move(telling);
}

QCoro::Task<> ReportDetailState::remove()
{
    const LoadTicket alive = m_owner.current();
    const QString name = m_report ? asString(m_report->value(QStringLiteral("name"))) : QString();
    const QString removeText = i18n::tr(QStringLiteral("common.delete"));
    // The question names the report, or gives its id, such as "#42", when it has no name or has
    // not been read.
    QCoro::Task<bool> asking = m_prompts.confirm(i18n::tr(QStringLiteral("common.deleteQuestion")),
                                                 name.isEmpty() ? QStringLiteral("#") + QString::number(m_id) : name,
                                                 removeText, ConfirmType::danger);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive.ownerAlive())
        co_return;
    QCoro::Task<std::optional<QString>> deleting = callFailure(reports::deleteReport(m_id));
    const std::optional<QString> failure = co_await std::move(deleting);
    // The sheet may have been closed during the request, so the ticket is asked a second time
    // before the prompts or the signal are used.
    if (!alive.ownerAlive())
        co_return;
    if (failure)
        m_prompts.toast(*failure);
    else
        Q_EMIT closeRequested();
}

}  // namespace orvo
