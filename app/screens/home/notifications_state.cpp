/*
 * Merges the user's notifications and the scheduled customer actions into one list of rows, and
 * derives day groups, counts, colours and status choices from rows through free functions. Marking
 * one row read, dismissing it or setting its status changes the local row first, emits `changed`,
 * and then sends the request; marking all read waits for the server and reloads instead. Callers
 * pass copies of rows, which are matched to the held ones by sameItem(). The coroutines may
 * outlast the object, so after a wait they check a ticket or a guarded pointer before they touch
 * members.
 */
#include "screens/home/notifications_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/list_answer.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "services/desktop_integration.h"
#include "theme/theme.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QMap>
#include <QPointer>

#include <algorithm>

namespace orvo {

namespace {

const QString kNotificationsPath = QStringLiteral("/notifications");
const QString kActionsPath = QStringLiteral("/customer-interactions/communications");
constexpr qint64 kBadgeWindowSecs = 48 * 3600;

QJsonValue fieldOf(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

// The name parts that are present and not blank, joined by one space.
QString contactNameOf(const QJsonObject& json)
{
    QStringList parts;
    for (const char* key : {"contact_first_name", "contact_last_name"}) {
        const QString part = asString(fieldOf(json, key)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

// The rows of one of the page's two lists; nothing when its request failed or its answer cannot
// be read (the other one still fills the page).
[[nodiscard]] QCoro::Task<std::optional<QList<NotifRow>>> rowsOrNothing(QCoro::Task<QJsonObject> call,
                                                                       NotifRow (*make)(const QJsonObject&))
{
    // The catch covers reading as well as the request, so an exception from a single item drops
    // that whole list. An empty list is a different result from nothing: it means the request
    // worked and had no rows, and load() does not treat it as a failure.
    try {
        const QJsonObject answer = co_await std::move(call);
        QList<NotifRow> rows;
        for (const QJsonObject& item : answerRows(answer))
            rows.append(make(item));
        co_return rows;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

}  // namespace

NotifRow NotifRow::system(const QJsonObject& json)
{
    NotifRow row;
    row.kind = Kind::system;
    row.notificationId = asInt(fieldOf(json, "id"));
    row.title = asString(fieldOf(json, "title"));
    row.message = asString(fieldOf(json, "message"));
    row.channel = QStringLiteral("system");
    row.at = asDate(fieldOf(json, "created_at"));
    row.isRead = asBool(fieldOf(json, "is_read"));
    row.actionUrl = asString(fieldOf(json, "action_url"));
    return row;
}

NotifRow NotifRow::scheduled(const QJsonObject& json)
{
    NotifRow row;
    row.kind = Kind::scheduled;
    row.actionId = asInt(fieldOf(json, "id"));
    row.title = asString(fieldOf(json, "message_title"));
    const QJsonValue body = fieldOf(json, "message_body");
    row.message = asString(isAbsent(body) ? fieldOf(json, "message_content") : body);
    row.channel = asString(fieldOf(json, "channel"), QStringLiteral("other"));
    row.at = asDate(fieldOf(json, "scheduled_at"));
    row.isRead = asBool(fieldOf(json, "is_read"));
    // An empty status is stored as none, so the row counts as not done and notifStatusChoices()
    // offers it every choice.
    const QString status = asString(fieldOf(json, "status"));
    if (!status.isEmpty())
        row.status = status;
    row.contactName = contactNameOf(json);
    return row;
}

// A missing status, or one not named here, counts as still open.
bool NotifRow::isDone() const
{
    return status && (*status == u"completed" || *status == u"cancelled" || *status == u"rejected");
}

// The kind is compared because the ids come from two separate lists: notification 7 and action 7
// are different items. Each factory fills only its own id and leaves the other at its default.
// Read flag and status are ignored, so an outdated copy still finds its row.
bool NotifRow::sameItem(const NotifRow& other) const
{
    return kind == other.kind && notificationId == other.notificationId && actionId == other.actionId;
}

// The zero padding makes text order equal date order, which groupNotifRows() relies on: "-03-07"
// sorts before "-03-10", while "-3-7" would sort after "-3-10". The day is the local one, so a
// moment late in the evening UTC may belong to the next day.
QString notifDateKey(const QDateTime& moment)
{
    const QDate day = moment.toLocalTime().date();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

QList<NotifGroup> groupNotifRows(const QList<NotifRow>& rows, const QDateTime& now)
{
    const QString today = notifDateKey(now);
    QMap<QString, QList<int>> byDay;
    // Rows without a time join no group. Within a day the input order is kept and not sorted by
    // time, so with the list load() builds, actions come before notifications.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].at)
            byDay[notifDateKey(*rows[i].at)].append(i);
    }
    QList<NotifGroup> groups;
    // Today leads even when later days exist, as scheduled actions may lie ahead: yesterday, today
    // and tomorrow come out as today, tomorrow, yesterday.
    if (byDay.contains(today))
        groups.append({today, true, byDay.value(today)});
    // QMap runs in ascending key order; the page wants the latest day first.
    for (auto it = byDay.constEnd(); it != byDay.constBegin();) {
        // Stepping back comes first because constEnd() points past the last entry; the loop stops
        // once the first entry has been handled, and an empty map never enters it.
        --it;
        if (it.key() != today)
            groups.append({it.key(), false, it.value()});
    }
    return groups;
}

// Counts unread rows whatever their time, even those with none, unlike the badge count below.
int notifUnreadCount(const QList<NotifRow>& rows)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const NotifRow& r) { return !r.isRead; }));
}

int notifBadgeCount(const QList<NotifRow>& rows, const QDateTime& now)
{
    // The window starts at local midnight, not at `now`. On a Tuesday at 15:00 it runs from
    // Tuesday 00:00 up to but not including Thursday 00:00, when no clock change falls in between.
    // An unread action from 09:00 that day therefore still counts, and one at Thursday 00:00 does
    // not.
    const QDateTime start = now.toLocalTime().date().startOfDay();
    const QDateTime end = start.addSecs(kBadgeWindowSecs);
    int count = 0;
    for (const NotifRow& row : rows) {
        if (row.isRead)
            continue;
        // Unread notifications count whatever their time; only scheduled actions have to fall into
        // the window, and one without a time is left out.
        if (row.isSystem()) {
            ++count;
        } else if (row.at) {
            const QDateTime at = row.at->toLocalTime();
            if (at >= start && at < end)
                ++count;
        }
    }
    return count;
}

// Reduces a link to its route: "/#orders?id=5" and "/orders" both give "orders". A link with
// nothing before its query, such as "", "/" or "?id=5", gives no route.
std::optional<QString> routeOfActionUrl(const QString& actionUrl)
{
    QString key = actionUrl;
    if (key.startsWith(QLatin1Char('/'))) {
        key.remove(0, 1);
        if (key.startsWith(QLatin1Char('#')))
            key.remove(0, 1);
    }
    key = key.section(QLatin1Char('?'), 0, 0);
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

QColor notifStatusColour(const QString& status)
{
    if (status == u"completed")
        return QColor(kSuccessRgb);
    if (status == u"in_progress")
        return T::accent();
    if (status == u"cancelled")
        return T::muted();
    if (status == u"rejected")
        return QColor(kErrorRgb);
    // Also the colour of a status that is not named above.
    return QColor(kWarningRgb);
}

QString notifStatusLabel(const QString& status)
{
    return i18n::tr(QStringLiteral("notifp.status.") + status);
}

QString notifChannelIcon(const QString& channel)
{
    // Built once, on the first call. A channel without an entry, such as the "other" that
    // NotifRow::scheduled() fills in, gets the fallback icon below.
    static const QMap<QString, QString> icons{
        {QStringLiteral("email"), QStringLiteral("mail_outline")},
        {QStringLiteral("sms"), QStringLiteral("textsms")},
        {QStringLiteral("phone"), QStringLiteral("phone")},
        {QStringLiteral("whatsapp"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("viber"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("telegram"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("messenger"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("instagram"), QStringLiteral("public")},
        {QStringLiteral("twitter"), QStringLiteral("public")},
        {QStringLiteral("linkedin"), QStringLiteral("public")},
        {QStringLiteral("website_chat"), QStringLiteral("language")},
        {QStringLiteral("system"), QStringLiteral("notifications_none")},
    };
    return icons.value(channel, QStringLiteral("event_note"));
}

QString notifChannelText(const QString& channel)
{
    const QString key = QStringLiteral("channel.") + channel;
    const QString text = i18n::tr(key);
    // Relies on i18n::tr() handing back the key when it has no text for it: "fax" without a text
    // for "channel.fax" is shown as "fax".
    return text == key ? channel : text;
}

QStringList notifStatusChoices(const NotifRow& row)
{
    // Notifications and finished actions offer nothing. Otherwise the current status is taken out
    // of the four: "in_progress" leaves completed, cancelled and rejected, and a row without a
    // status gets all four.
    if (row.isSystem() || row.isDone())
        return {};
    QStringList choices{QStringLiteral("in_progress"), QStringLiteral("completed"), QStringLiteral("cancelled"),
                        QStringLiteral("rejected")};
    if (row.status)
        choices.removeAll(*row.status);
    return choices;
}

NotificationsState::NotificationsState(QObject* parent) : QObject(parent) {}

QCoro::Task<> NotificationsState::load()
{
    // When loads overlap, only the newest one writes. An older one leaves at the check below
    // without clearing m_loading, so the spinner stays until the newest is done.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    // Emitted before the first wait, so the page can show that it is loading while the requests
    // run. The old rows stay in m_rows meanwhile.
    Q_EMIT changed();

    auto& api = ApiClient::instance();
    QueryMap actionsQuery{{QStringLiteral("type"), QStringLiteral("scheduled_action")}};
    QueryMap notesQuery{{QStringLiteral("limit"), QStringLiteral("100")}};
    // Both requests run side by side: each call starts at once and is awaited afterwards.
    QCoro::Task<std::optional<QList<NotifRow>>> actionsCall = rowsOrNothing(api.get(kActionsPath, actionsQuery), &NotifRow::scheduled);
    QCoro::Task<std::optional<QList<NotifRow>>> notesCall = rowsOrNothing(api.get(kNotificationsPath, notesQuery), &NotifRow::system);
    const std::optional<QList<NotifRow>> actions = co_await std::move(actionsCall);
    const std::optional<QList<NotifRow>> notes = co_await std::move(notesCall);
    if (!ticket)
        co_return;  // the page closed, or a newer load owns the rows now

    // One list is enough to fill the page: if the actions fail and three notifications arrive,
    // three rows are shown and no error. Only when both fail is the error set, and m_rows then
    // keeps its earlier content.
    if (!actions && !notes) {
        m_error = i18n::tr(QStringLiteral("common.loadFailed"));
    } else {
        QList<NotifRow> rows = actions.value_or(QList<NotifRow>());
        rows.append(notes.value_or(QList<NotifRow>()));
        m_rows = std::move(rows);
    }
    m_loading = false;
    Q_EMIT changed();
}

void NotificationsState::reload()
{
    spawn(load());
}

// The pointer leads into m_rows and is valid only until that list changes. Never keep it across a
// co_await, where a load may replace the rows; search again, as setStatus() does.
NotifRow* NotificationsState::find(const NotifRow& row)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&row](const NotifRow& r) { return r.sameItem(row); });
    return it == m_rows.end() ? nullptr : &*it;
}

void NotificationsState::markRead(const NotifRow& row)
{
    NotifRow* shown = find(row);
    // A row that has gone or is already read sends no request, so opening the same item twice
    // reports it once.
    if (!shown || shown->isRead)
        return;
    shown->isRead = true;
    Q_EMIT changed();
    // `shown` is read after the signal, so a slot on `changed` must not replace the rows directly;
    // the page's slot only schedules a redraw. sendRead() takes its own copy because it outlasts
    // this pointer.
    spawn(sendRead(*shown));
}

// Works on its copy of the row and on singletons, never on members, so it may finish after the
// state has been deleted. The refresh at the end runs whether or not the request failed.
QCoro::Task<> NotificationsState::sendRead(NotifRow row)
{
    auto& api = ApiClient::instance();
    try {
        if (row.isSystem()) {
            QCoro::Task<QJsonObject> call = api.post(QStringLiteral("%1/%2/read").arg(kNotificationsPath).arg(row.notificationId));
            co_await std::move(call);
        } else {
            QCoro::Task<QJsonObject> call = api.put(QStringLiteral("%1/%2/read").arg(kActionsPath).arg(row.actionId));
            co_await std::move(call);
        }
    } catch (const ApiException&) {
        // The row stays read on screen; the next load shows what the server kept.
    }
    DesktopIntegration::instance().refreshNow();
}

QCoro::Task<> NotificationsState::markAllRead()
{
    // The ticket is held to the end of the coroutine, so the flow spans both the request and the
    // reload after it.
    const FlowTicket flow = m_flows.begin(markAllKey());
    if (!flow)
        co_return;
    QPointer<NotificationsState> self(this);
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(kNotificationsPath + QStringLiteral("/read-all"));
        co_await std::move(call);
    } catch (const ApiException&) {
        // The reload below shows what the server kept.
    }
    if (!self)
        co_return;
    // Nothing was changed on screen beforehand; the rows turn read only through this reload.
    // load() works on members, hence the check above, while the line after it needs none.
    QCoro::Task<> loadTask = load();
    co_await std::move(loadTask);
    DesktopIntegration::instance().refreshNow();
}

QCoro::Task<> NotificationsState::dismiss(NotifRow row)
{
    // The page connects the dismissal of every row, so scheduled actions are turned away here.
    if (!row.isSystem())
        co_return;
    m_rows.removeIf([&row](const NotifRow& r) { return r.sameItem(row); });
    Q_EMIT changed();
    // Only ownerAlive() is asked of this ticket, so a load started in the meantime does not stop
    // the handling of a failure.
    const LoadTicket ticket = m_loads.current();
    bool failed = false;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(QStringLiteral("%1/%2").arg(kNotificationsPath).arg(row.notificationId));
        co_await std::move(call);
    } catch (const ApiException&) {
        // C++ does not allow co_await inside a catch block, so the failure is noted here and the
        // reload waits until after it.
        failed = true;
    }
    if (!ticket.ownerAlive())
        co_return;
    if (failed) {
        QCoro::Task<> loadTask = load();
        co_await std::move(loadTask);  // brings the row back when the server still has it
    }
}

QCoro::Task<> NotificationsState::setStatus(NotifRow row, QString status)
{
    NotifRow* shown = find(row);
    if (!shown || row.isSystem())
        co_return;
    // Kept for the undo below, since the new status is shown before the server has accepted it.
    const std::optional<QString> before = shown->status;
    shown->status = status;
    Q_EMIT changed();
    const LoadTicket ticket = m_loads.current();
    QJsonObject body{{QStringLiteral("status"), status}};
    try {
        QCoro::Task<QJsonObject> call =
            ApiClient::instance().put(QStringLiteral("%1/%2/status").arg(kActionsPath).arg(row.actionId), body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (!ticket.ownerAlive())
            co_return;
        // Only the change this call made is undone: a reload or a later choice meanwhile stands.
        NotifRow* now = find(row);
        // Say "in_progress" became "completed" and the request fails. If the row still says
        // "completed" it returns to "in_progress"; if "rejected" was chosen meanwhile, that stays.
        // The row is searched again because `shown` may no longer be valid after the wait.
        if (now && now->status == status) {
            now->status = before;
            Q_EMIT changed();
        }
        // Reported even when nothing was undone, as the request itself did fail.
        Q_EMIT message(e.error());
    }
}

// Returns false, and requests no page, when the link holds no route; true says only that the
// request was passed on.
bool NotificationsState::followLink(const NotifRow& row)
{
    const std::optional<QString> route = routeOfActionUrl(row.actionUrl);
    if (!route)
        return false;
    DesktopIntegration::instance().setPageRequest(*route);
    return true;
}

}  // namespace orvo
