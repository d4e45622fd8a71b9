#include "screens/telephony/active_call_overlay_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/telephony/telephony_api.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <algorithm>

namespace orvo {

namespace {

#define L QStringLiteral

const QString kId = QStringLiteral("id");
const QString kStatus = QStringLiteral("call_status");
const QString kContactId = QStringLiteral("contact_id");

bool maySeeCalls()
{
    const AppState& app = AppState::instance();
    return app.can(L("calls.view_all")) || app.can(L("calls.view_own"));
}

}  // namespace

CallEntry::CallEntry() = default;
CallEntry::~CallEntry() = default;

qint64 CallEntry::id() const
{
    return asInt(data.value(kId));
}

bool CallEntry::ended() const
{
    return ActiveCallOverlayState::isEndedStatus(asString(data.value(kStatus)));
}

bool CallEntry::outgoing() const
{
    return asString(data.value(L("direction"))) == u"outbound";
}

qint64 CallEntry::contactId() const
{
    return asInt(data.value(kContactId));
}

bool CallEntry::isNewLead() const
{
    return contactId() == 0 || asBool(data.value(L("contact_is_new")));
}

QString CallEntry::contactName() const
{
    return contactId() == 0 ? QString() : asString(data.value(L("contact_name"))).trimmed();
}

QString CallEntry::number() const
{
    const QString key = outgoing() ? L("phone_to") : L("phone_from");
    return asString(data.contains(key) ? data.value(key) : data.value(L("phone_from")));
}

bool CallEntry::hasUnsavedComment() const
{
    return !saved && !comment.trimmed().isEmpty();
}

ActiveCallOverlayState::ActiveCallOverlayState(realtime::Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_now([] { return QDateTime::currentDateTime(); })
{
    // A user who gains the right to see calls gets the stream then.
    connect(&AppState::instance(), &AppState::rightsChanged, this, &ActiveCallOverlayState::maybeConnect);
}

ActiveCallOverlayState::~ActiveCallOverlayState()
{
    // Timers first: nothing they hold may run while the entries go.
    m_ticker.reset();
    m_entries.clear();
    if (m_sse)
        m_sse->dispose();
}

void ActiveCallOverlayState::maybeConnect()
{
    if (m_sse || !maySeeCalls())
        return;
    m_sse = new SseConnection(L("/sse/calls"), this, &m_clock);
    connect(m_sse, &SseConnection::events, this, &ActiveCallOverlayState::handleEvent);
    connect(m_sse, &SseConnection::connectionState, this, &ActiveCallOverlayState::onStreamState);
    m_sse->connect();
}

void ActiveCallOverlayState::onStreamState(bool connected)
{
    if (!connected) {
        m_streamLost = true;
        return;
    }
    if (!std::exchange(m_streamLost, false))
        return;
    for (const auto& entry : m_entries)
        if (!entry->ended())
            spawn(refreshCall(entry->id()));
}

QCoro::Task<> ActiveCallOverlayState::refreshCall(qint64 id)
{
    const LoadTicket alive = m_refreshes.current();
    QJsonObject record;
    try {
        QCoro::Task<QJsonObject> call = telephony_api::callDetail(id);
        record = co_await std::move(call);
    } catch (const ApiException&) {
        co_return;  // the card stays as it was; the next event or return of the stream tells more
    }
    if (!alive.ownerAlive() || asInt(record.value(kId)) != id)
        co_return;
    // Only a call still shown takes the news: one closed meanwhile does not come back.
    const bool shown = std::any_of(m_entries.begin(), m_entries.end(), [id](const auto& e) { return e->id() == id; });
    if (shown)
        handleEvent(SseEvent{QStringLiteral("call_updated"), record});
}

CallEntry* ActiveCallOverlayState::shown() const
{
    return m_entries.empty() ? nullptr : m_entries.back().get();
}

CallEntry* ActiveCallOverlayState::find(qint64 serial) const
{
    for (const auto& entry : m_entries)
        if (entry->serial == serial)
            return entry.get();
    return nullptr;
}

void ActiveCallOverlayState::handleEvent(const SseEvent& event)
{
    if (event.name != u"call_new" && event.name != u"call_updated")
        return;
    const qint64 id = asInt(event.data.value(kId));
    if (id == 0)
        return;
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [id](const auto& e) { return e->id() == id; });
    CallEntry* entry = nullptr;
    if (found == m_entries.end()) {
        // An end the overlay never saw begin is no news to show.
        if (event.name == u"call_updated" && isEndedStatus(asString(event.data.value(kStatus)))) {
            ensureTicker();
            return;
        }
        auto added = std::make_unique<CallEntry>();
        added->serial = m_nextSerial++;
        added->data = event.data;
        entry = added.get();
        m_entries.push_back(std::move(added));
    } else {
        entry = found->get();
        QJsonObject merged = entry->data;
        for (auto it = event.data.begin(); it != event.data.end(); ++it)
            merged.insert(it.key(), it.value());
        entry->data = merged;
    }
    if (entry->ended())
        scheduleDismiss(*entry);
    ensureTicker();
    Q_EMIT changed();
}

void ActiveCallOverlayState::ensureTicker()
{
    const bool live = std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->ended(); });
    if (!live) {
        m_ticker.reset();
        return;
    }
    if (m_ticker)
        return;
    m_ticker = m_clock.createTimer(L("call-ticker"));
    realtime::Timer* ticker = m_ticker.get();
    ticker->onTimeout = [this, ticker] {
        ticker->start(kTickMs);
        Q_EMIT ticked();
    };
    ticker->start(kTickMs);
}

void ActiveCallOverlayState::scheduleDismiss(CallEntry& entry)
{
    if (entry.dismissTimer)
        return;
    entry.dismissTimer = m_clock.createTimer(L("call-dismiss"));
    const qint64 serial = entry.serial;
    entry.dismissTimer->onTimeout = [this, serial] { dismiss(serial); };
    entry.dismissTimer->start(kDismissMs);
}

void ActiveCallOverlayState::dismiss(qint64 serial)
{
    CallEntry* entry = find(serial);
    if (!entry)
        return;
    // A comment being written or saved is not thrown away: the card stays until its save or
    // its close.
    if (entry->saving || entry->hasUnsavedComment()) {
        entry->dismissDue = true;
        return;
    }
    remove(serial);
}

void ActiveCallOverlayState::remove(qint64 serial)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [serial](const auto& e) { return e->serial == serial; });
    if (found == m_entries.end())
        return;
    // Its timers go with it; the one running this may be among them, so it is freed later.
    std::unique_ptr<CallEntry> gone = std::move(*found);
    m_entries.erase(found);
    for (std::unique_ptr<realtime::Timer>* timer : {&gone->dismissTimer, &gone->savedTimer})
        if (*timer)
            (*timer)->stop();
    QMetaObject::invokeMethod(this, [dead = std::shared_ptr<CallEntry>(std::move(gone))] { Q_UNUSED(dead); }, Qt::QueuedConnection);
    ensureTicker();
    Q_EMIT changed();
}

void ActiveCallOverlayState::setComment(qint64 serial, const QString& text)
{
    CallEntry* entry = find(serial);
    if (!entry)
        return;
    entry->comment = text;
    // A card kept past its 20 s only for this comment leaves once it is cleared; after the edit
    // that cleared it has ended, as the card's own field is what reports it.
    if (entry->dismissDue && text.trimmed().isEmpty())
        QMetaObject::invokeMethod(this, [this, serial] { dismiss(serial); }, Qt::QueuedConnection);
}

QCoro::Task<> ActiveCallOverlayState::saveComment(qint64 serial)
{
    CallEntry* entry = find(serial);
    if (!entry || entry->saving || entry->saved)
        co_return;
    const QString text = entry->comment.trimmed();
    const qint64 id = entry->id();
    entry->saving = true;
    Q_EMIT changed();
    const LoadTicket ticket = m_saves.current();
    try {
        QCoro::Task<QJsonObject> call = telephony_api::commentOnCall(id, text);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return;
        // The card may have been closed meanwhile: the note is saved all the same, and told.
        if (CallEntry* kept = find(serial)) {
            const QJsonValue data = answer.value(L("data"));
            const qint64 contact = data.isObject() ? asInt(data.toObject().value(kContactId)) : 0;
            if (contact != 0)
                kept->data.insert(kContactId, contact);
            kept->saving = false;
            // Typed on while the save ran: the server holds an older text than the card shows, so
            // the card stays unsaved, with Save offered for the newer one.
            if (kept->comment.trimmed() == text) {
                kept->saved = true;
                kept->savedTimer = m_clock.createTimer(L("call-saved"));
                kept->savedTimer->onTimeout = [this, serial] { remove(serial); };
                kept->savedTimer->start(kSavedMs);
            }
            Q_EMIT changed();
        }
        Q_EMIT notice(i18n::tr(L("call.saved")), kSavedNoticeMs);
    } catch (const ApiException& failure) {
        const QString message = failure.error();
        if (!ticket.ownerAlive())
            co_return;
        if (CallEntry* kept = find(serial)) {
            kept->saving = false;
            Q_EMIT changed();
        }
        // Refused, the comment stays on its card with Save, also past the card's 20 s: it leaves
        // once the user saves, clears or closes it.
        Q_EMIT notice(message, 0);
    }
}

QString ActiveCallOverlayState::elapsed(const CallEntry& entry, const QDateTime& now)
{
    const std::optional<QDateTime> started = asDate(entry.data.value(L("started_at")));
    if (!started)
        return {};
    qint64 seconds = started->toLocalTime().secsTo(now);
    const qint64 duration = asInt(entry.data.value(L("call_duration_seconds")));
    if (entry.ended() && duration >= 1)
        seconds = duration;
    seconds = std::max<qint64>(seconds, 0);
    return L("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ActiveCallOverlayState::statusText(const QString& status)
{
    if (status == u"completed" || status == u"ended")
        return i18n::tr(L("call.ended"));
    if (status == u"missed" || status == u"no_answer")
        return i18n::tr(L("call.missed"));
    if (status == u"busy")
        return i18n::tr(L("call.busy"));
    if (status == u"failed" || status == u"cancelled")
        return i18n::tr(L("call.failed"));
    return {};
}

bool ActiveCallOverlayState::isEndedStatus(const QString& status)
{
    static const QStringList kEnded{L("completed"), L("missed"), L("failed"), L("busy"),
                                    L("no_answer"), L("cancelled"), L("ended")};
    return kEnded.contains(status);
}

}  // namespace orvo
