/*
 * Loads one contact's communications from two server sources and merges them into a single
 * filtered timeline. The setters store a filter and lead to reload, at once or, for the search
 * text, after a pause. Each load takes a ticket, and only a load whose ticket still holds when
 * both answers are in may publish its entries. The changed signal goes out when a load starts and
 * again when it finishes, so a view can follow the loading state.
 */
#include "screens/sales/communications_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "utils/spawn.h"

#include <QJsonArray>

namespace orvo {

namespace {

// One source's rows, or why they are missing. A non-server failure has no text to show.
struct SourceRows {
    QJsonArray rows;
    std::optional<QString> error;
};

// Turns a failure into a value, so that one failing source does not end the load and the rows of
// the other are still shown.
[[nodiscard]] QCoro::Task<SourceRows> rowsOf(QCoro::Task<QJsonObject> call)
{
    SourceRows result;
    try {
        const QJsonObject answer = co_await std::move(call);
        // An answer whose "data" is absent or not an array gives an empty array and counts as a
        // source without rows.
        result.rows = answer.value(QStringLiteral("data")).toArray();
    } catch (const ApiException& e) {
        result.error = e.error();
    } catch (...) {
    }
    co_return result;
}

}  // namespace

CommunicationsState::CommunicationsState(qint64 contactId, QObject* parent) : QObject(parent), m_contactId(contactId)
{
    // Starting a running single-shot timer begins its interval again, so quick typing leads to one
    // load after the last key.
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(kSearchPauseMs);
    connect(&m_searchPause, &QTimer::timeout, this, &CommunicationsState::reload);
}

void CommunicationsState::start()
{
    reload();
}

void CommunicationsState::reload()
{
    spawn(load());
}

QCoro::Task<> CommunicationsState::load()
{
    const LoadTicket ticket = m_guard.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    // The filters can change while the calls are running. This copy makes the query and the merge
    // below work with the same values.
    const TimelineFilters filters = m_filters;
    auto& api = ApiClient::instance();
    const QueryMap query = timelineQuery(m_contactId, filters);
    const QString socialPath = QStringLiteral("/social-accounts/messages/by-contact/%1").arg(m_contactId);
    // Both start now and are awaited afterwards, so they run side by side.
    QCoro::Task<SourceRows> communicationsCall =
        rowsOf(api.get(QStringLiteral("/customer-interactions/communications"), query));
    // No filters are sent with this call, so they can reach its rows only through mergeTimeline.
    QCoro::Task<SourceRows> socialCall = rowsOf(api.get(socialPath));
    const SourceRows communications = co_await std::move(communicationsCall);
    const SourceRows social = co_await std::move(socialCall);
    // An outdated load leaves m_loading set, because the newer load that replaced it clears the
    // flag at its own end.
    if (!ticket)
        co_return;  // the view closed, or a newer load owns the entries now

    m_entries = mergeTimeline(communications.rows, social.rows, filters);
    // The error of the communications call is kept only when there is nothing to show; if the
    // other source gave entries, those are shown without it.
    if (m_entries.isEmpty())
        m_error = communications.error;
    else
        m_error.reset();
    m_loading = false;
    Q_EMIT changed();
}

void CommunicationsState::setSearchText(const QString& text)
{
    m_filters.search = text;
    // The text is stored at once, so a reload caused by another filter during the pause already
    // uses it.
    m_searchPause.start();
}

void CommunicationsState::setChannel(const std::optional<QString>& channel)
{
    m_filters.channel = channel;
    reload();
}

void CommunicationsState::setActionType(const std::optional<QString>& actionType)
{
    m_filters.actionType = actionType;
    reload();
}

void CommunicationsState::setDay(const std::optional<QString>& day)
{
    m_filters.day = day;
    reload();
}

QCoro::Task<std::optional<QString>> CommunicationsState::remove(qint64 id)
{
    const LoadTicket ticket = m_guard.current();
    try {
        QCoro::Task<QJsonObject> call =
            ApiClient::instance().del(QStringLiteral("/customer-interactions/communications/%1").arg(id));
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    } catch (...) {
        // Failures that did not come as an ApiException carry no text for the user, so a general
        // one is returned. A returned string means a failure and no value means success.
        co_return i18n::tr(QStringLiteral("common.error"));
    }
    // The state may be gone after the wait. Only its life is asked for here, unlike in load,
    // because a load begun meanwhile may have read the list before the deletion.
    if (ticket.ownerAlive())
        reload();
    co_return std::nullopt;
}

// The strings are taken by value, so they live in the coroutine's frame until the saving has
// ended.
QCoro::Task<std::optional<QString>> CommunicationsState::saveFile(QString path, QString suggestedName, QString fallback)
{
    SaveServerFileOptions options;
    options.source = ServerFileSource::outsideApi;
    options.title = i18n::tr(QStringLiteral("common.download"));
    options.suggestedName = suggestedName;
    options.fallbackName = fallback;
    QCoro::Task<SavedServerFile> saving = saveServerFile(path, options);
    const SavedServerFile saved = co_await std::move(saving);
    co_return saved.failure;
}

}  // namespace orvo
