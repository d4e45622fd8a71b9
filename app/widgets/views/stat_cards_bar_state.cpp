/*
 * Fetches a JSON object of figures and announces it with changed(). Both load() and reload() go
 * through fetch(), but load() does so only if no fetch has begun.
 */
#include "widgets/views/stat_cards_bar_state.h"

#include "api/api_client.h"

#include <exception>

namespace orvo {

StatCardsBarState::StatCardsBarState(QString endpoint, QObject* parent) : QObject(parent), m_endpoint(std::move(endpoint)) {}

QCoro::Task<> StatCardsBarState::load()
{
    if (m_started)
        co_return;
    QCoro::Task<> fetchTask = fetch();
    co_await std::move(fetchTask);
}

QCoro::Task<> StatCardsBarState::reload()
{
    QCoro::Task<> fetchTask = fetch();
    co_await std::move(fetchTask);
}

QCoro::Task<> StatCardsBarState::fetch()
{
    // Set before the first suspension, so a load() called while the request runs returns at once.
    m_started = true;
    const LoadTicket latest = m_loads.begin();
    const QString path = m_endpoint;
    std::optional<QJsonObject> data;
    try {
        auto request = ApiClient::instance().get(path);
        const QJsonObject envelope = co_await std::move(request);
        // A "data" that is null is neither an object nor undefined, so it counts as a failure.
        const QJsonValue value = envelope.value(QStringLiteral("data"));
        if (value.isObject())
            data = value.toObject();
        else if (value.isUndefined())
            data = QJsonObject();
    } catch (const std::exception&) {
        // The figures are an extra: a failure shows nothing.
    }
    // An overtaken or failed load ends here, without touching m_data or emitting changed().
    if (!latest || !data)
        co_return;
    m_data = std::move(data);
    Q_EMIT changed();
}

}  // namespace orvo
