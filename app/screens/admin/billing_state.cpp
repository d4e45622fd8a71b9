/*
 * Holds the account record for the billing page and carries out its requests, telling the page of
 * the outcome through changed() and message(). load() is the one place that writes the record, the
 * error and the loading flag; the plan change and the card removal both go through apply(), which
 * ends in load() when the change succeeded. Since the object can be destroyed during a wait, the
 * coroutines check a ticket before touching it again.
 */
#include "screens/admin/billing_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "screens/admin/billing_api.h"

#include <exception>

namespace orvo {

BillingState::BillingState(QObject* parent) : QObject(parent) {}

QCoro::Task<> BillingState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QJsonObject answer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = billing_api::account();
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Tested before any member is written, so a load whose ticket no longer holds cannot overwrite
    // newer results.
    if (!ticket)
        co_return;
    m_error = failure;
    // A failed load leaves the earlier record in place; readers have to look at error() first.
    if (!failure)
        m_record = answer;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QList<billing::Plan>>> BillingState::plans()
{
    // Takes the current ticket instead of beginning a load, so asking for plans does not displace
    // a running load().
    const LoadTicket ticket = m_loads.current();
    std::optional<QString> failure;
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = billing_api::plans();
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        // Such an exception carries technical text, which goes to the log while the user gets a
        // general message.
        qWarning("orvo: plans load failed: %s", e.what());
        failure = i18n::tr(QStringLiteral("common.loadFailed"));
    }
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    if (failure) {
        Q_EMIT message(*failure);
        co_return std::nullopt;
    }
    co_return billing::readPlans(answer);
}

QCoro::Task<> BillingState::changePlan(QString planKey)
{
    if (planKey.isEmpty())
        co_return;
    QCoro::Task<> change = apply(billing_api::changePlan(planKey));
    co_await std::move(change);
}

QCoro::Task<> BillingState::removeCard(qint64 id)
{
    // A second press while the first DELETE is under way would only be told the card is gone.
    const FlowTicket flow = m_flows.begin(removeCardKey(id));
    // The ticket lasts until the reload has ended, not just the request.
    if (!flow)
        co_return;
    QCoro::Task<> change = apply(billing_api::removeCard(id));
    co_await std::move(change);
}

QCoro::Task<> BillingState::apply(QCoro::Task<QJsonObject> change)
{
    QCoro::Task<> done = changeThenReload(
        m_loads.current(), std::move(change), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

}  // namespace orvo
