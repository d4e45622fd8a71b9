/*
 * Turns whatever a server call throws into a text for the user, so that screens handle a result
 * and not an exception. outcomeOf() does the catching, callFailure() keeps only the failure half
 * of its outcome, and changeThenReload() builds on that to choose between reporting and reloading.
 */
#include "api/call_failure.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"

namespace orvo {

QString failureText(const std::exception_ptr& failure)
{
    try {
        // std::rethrow_exception must not be given a null pointer, so a null `failure` skips it
        // and ends at the general text below.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.error();
    } catch (...) {
    }
    return i18n::tr(QStringLiteral("common.error"));
}

QString unreadableAnswer(const char* what, const std::exception& reason)
{
    qWarning("orvo: %s unreadable: %s", what, reason.what());
    return i18n::tr(QStringLiteral("common.loadFailed"));
}

QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<QJsonObject> call)
{
    CallOutcome out;
    try {
        out.envelope = co_await std::move(call);
    } catch (...) {
        out.failure = failureText(std::current_exception());
    }
    co_return out;
}

QCoro::Task<std::optional<QString>> callFailure(QCoro::Task<QJsonObject> call)
{
    QCoro::Task<CallOutcome> waiting = outcomeOf(std::move(call));
    const CallOutcome out = co_await std::move(waiting);
    co_return out.failure;
}

QCoro::Task<> changeThenReload(LoadTicket ticket, QCoro::Task<QJsonObject> change,
                               std::function<void(const QString&)> report, std::function<QCoro::Task<>()> reload)
{
    QCoro::Task<std::optional<QString>> call = callFailure(std::move(change));
    const std::optional<QString> failure = co_await std::move(call);
    // The owner can vanish while the change is awaited, so this comes before both callbacks:
    // neither runs for a page that is gone.
    if (!ticket.ownerAlive())
        co_return;
    if (failure) {
        report(*failure);
        co_return;
    }
    QCoro::Task<> again = reload();
    co_await std::move(again);
}

}  // namespace orvo
