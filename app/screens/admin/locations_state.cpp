/*
 * Keeps the list of locations and tells a page when to redraw it. load() fetches the rows, stores
 * either them or an error text, and sends changed() both before and after the wait. remove()
 * passes load() on as the step to run after the delete. Both go through m_loads, which tells a
 * load that resumes late whether it still counts.
 */
#include "screens/admin/locations_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "screens/admin/locations_api.h"
#include "state/app_state.h"

#include <exception>

namespace orvo {

LocationRights LocationRights::current()
{
    const AppState& app = AppState::instance();
    return {app.can(QStringLiteral("locations.create")), app.can(QStringLiteral("locations.edit")),
            app.can(QStringLiteral("locations.delete"))};
}

LocationsState::LocationsState(QObject* parent) : QObject(parent) {}

// The pointer leads into m_locations, so a finished load() that replaces the list ends its use.
const LocationItem* LocationsState::location(qint64 id) const
{
    for (const LocationItem& l : m_locations) {
        if (l.id == id)
            return &l;
    }
    return nullptr;
}

QCoro::Task<> LocationsState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QList<LocationItem> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<LocationItem>> call = locations_api::locations();
        rows = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        // An answer of another shape is shown as a failed load, not as an empty list.
        qWarning("orvo: locations load failed: %s", e.what());
        failure = i18n::tr(QStringLiteral("common.loadFailed"));
    }
    // An outdated load leaves here before it touches m_loading, since the newer one still needs
    // its spinner.
    if (!ticket)
        co_return;
    // After a failure the former rows stay in m_locations beside the error.
    m_error = failure;
    if (!failure)
        m_locations = std::move(rows);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> LocationsState::remove(qint64 id)
{
    QCoro::Task<> done = changeThenReload(
        m_loads.current(), locations_api::deleteLocation(id), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

void LocationsState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

}  // namespace orvo
