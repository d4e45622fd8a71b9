/*
 * Holds the list and the statistics of one kind of record and carries out the actions on it. Each
 * action takes a ticket at its start, waits for a prompt or the server, and checks through the
 * ticket that this object still exists before it uses its members. After a successful write the
 * list is refreshed; failures are told as a toast. Dialogs are reached only through the prompt
 * functions passed to the constructor, so the logic runs without widgets.
 */
#include "screens/sales/customer_records_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/call_failure.h"
#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/activity_entry.h"
#include "screens/sales/sales_api.h"
#include "state/app_state.h"
#include "state/entity_statuses.h"
#include "utils/spawn.h"

#include <QDate>

namespace orvo {

namespace {

#define L QStringLiteral

// Empty while no bootstrap data is loaded; a later relabel() builds the filters again with the
// users known by then.
QList<User> companyUsers()
{
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    return bootstrap ? bootstrap->users : QList<User>{};
}

}  // namespace

CustomerRecordsState::CustomerRecordsState(RecordKind kind, RecordPrompts prompts, QObject* parent)
    : QObject(parent), m_kind(kind), m_prompts(std::move(prompts))
{
    // listOptions() reads m_kind, which the initialiser list has already set.
    m_list = new EntityListState(listOptions(), this);
    // Only kinds with statistic cards get this state, loaded from "/stats" under the kind's own
    // path.
    if (!statSpecsOf(kind).isEmpty())
        m_stats = new StatCardsBarState(recordKindPath(kind) + L("/stats"), this);
}

// Used for the first set-up and for each relabel, so both give the same paging, sort and filters.
EntityListStateOptions CustomerRecordsState::listOptions() const
{
    EntityListStateOptions options;
    options.endpoint = recordKindPath(m_kind);
    options.searchable = true;
    options.paginated = true;
    options.pageSize = 25;
    options.quickFilters = statusChipsOf(m_kind);
    options.filterFields = filterFieldsOf(m_kind, companyUsers());
    options.initialSort = initialSortOf(m_kind);
    options.initialOrder = L("desc");
    if (m_kind == RecordKind::deliveries) {
        QPointer<CustomerRecordsState> self(const_cast<CustomerRecordsState*>(this));
        // The date is read when the list asks for it, not stored in the options. A new date
        // therefore needs only a refresh. The QPointer covers a call after this object is gone,
        // and no date means no extra parameter.
        options.extraQuery = [self]() -> std::optional<QueryMap> {
            if (!self || !self->m_scheduledDate)
                return std::nullopt;
            return QueryMap{{L("scheduled_date"), *self->m_scheduledDate}};
        };
    }
    return options;
}

void CustomerRecordsState::relabel()
{
    m_list->setOptions(listOptions());
}

// An unchanged day causes neither a signal nor a request.
void CustomerRecordsState::setScheduledDate(std::optional<QString> day)
{
    if (day == m_scheduledDate)
        return;
    m_scheduledDate = std::move(day);
    Q_EMIT changed();
    // A list that has not started has nothing to refresh; its first load asks for the extra query
    // and finds the date already set.
    if (m_list->started())
        spawn(m_list->refresh());
}

// Table and timeline show the same entries, so a switch only signals and loads nothing.
void CustomerRecordsState::setTimeline(bool on)
{
    if (on == m_timeline)
        return;
    m_timeline = on;
    Q_EMIT changed();
}

// The toast prompt may be unset, and the text is then dropped.
void CustomerRecordsState::tell(const QString& text)
{
    if (m_prompts.toast)
        m_prompts.toast(text);
}

// Callers come here straight from an await, so the ticket is checked before the list is used.
QCoro::Task<> CustomerRecordsState::reloadIf(LoadTicket ticket)
{
    if (!ticket.ownerAlive())
        co_return;
    QCoro::Task<> refreshing = m_list->refresh();
    co_await std::move(refreshing);
}

// The shared end of converting and deleting. callFailure turns an exception of the call into a
// text, and no text means success. A failure is told and leaves the list as it is; `tellDone`
// decides whether success is told too.
QCoro::Task<> CustomerRecordsState::sendThenReload(LoadTicket ticket, QCoro::Task<QJsonObject> call, bool tellDone)
{
    QCoro::Task<std::optional<QString>> sending = callFailure(std::move(call));
    const std::optional<QString> failed = co_await std::move(sending);
    if (!ticket.ownerAlive())
        co_return;
    if (failed) {
        tell(*failed);
        co_return;
    }
    if (tellDone)
        tell(i18n::tr(L("act.done")));
    QCoro::Task<> reloading = reloadIf(ticket);
    co_await std::move(reloading);
}

// The form does the saving; a false answer, from a cancelled form for instance, leaves the list
// alone.
QCoro::Task<> CustomerRecordsState::create()
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> opening = m_prompts.openForm(m_kind, std::nullopt);
    const bool saved = co_await std::move(opening);
    if (!saved)
        co_return;
    QCoro::Task<> reloading = reloadIf(ticket);
    co_await std::move(reloading);
}

// Reads the whole record from the server before the form opens, instead of relying on the list's
// row.
QCoro::Task<> CustomerRecordsState::edit(QJsonObject record)
{
    const LoadTicket ticket = m_guard.current();
    const QString segment = recordKindDef(m_kind).base;
    const qint64 id = asInt(record.value(L("id")));
    std::optional<QJsonObject> full;
    // Kept for after the try block, since co_await is not allowed in a handler and the owner check
    // has to come before the toast.
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> reading = fetchSalesRecord(segment, id);
        const QJsonObject answer = co_await std::move(reading);
        const QJsonValue data = answer.value(L("data"));
        // An answer without a "data" object falls back to the row the user clicked.
        full = data.isObject() ? data.toObject() : record;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.ownerAlive())
        co_return;
    if (failure) {
        tell(failureText(failure));
        co_return;
    }
    QCoro::Task<bool> opening = m_prompts.openForm(m_kind, full);
    const bool saved = co_await std::move(opening);
    if (!saved)
        co_return;
    QCoro::Task<> reloading = reloadIf(ticket);
    co_await std::move(reloading);
}

// Asks for a status, then reads the record, replaces its status and writes the whole of it back.
QCoro::Task<> CustomerRecordsState::changeStatus(QJsonObject record)
{
    const LoadTicket ticket = m_guard.current();
    const RecordKindDef def = recordKindDef(m_kind);
    QCoro::Task<QList<QJsonObject>> loading = loadEntityStatuses(def.entityType);
    const QList<QJsonObject> configured = co_await std::move(loading);
    if (!ticket.ownerAlive())
        co_return;
    std::optional<QString> chosen;
    // Configured statuses take precedence and give an id as text; with none, the kind's built-in
    // keys are offered. Both answers go on as `chosen`.
    if (!configured.isEmpty()) {
        QCoro::Task<std::optional<QString>> asking = m_prompts.pickConfiguredStatus(configured);
        chosen = co_await std::move(asking);
    } else {
        QCoro::Task<std::optional<QString>> asking = m_prompts.pickStatus(def.statuses);
        chosen = co_await std::move(asking);
    }
    if (!chosen || !ticket.ownerAlive())
        co_return;

    const QString path = salesRecordPath(def.base, asInt(record.value(L("id"))));
    std::exception_ptr failure;
    // Tells a finished write from an answer that held no record. The latter throws nothing, so it
    // is this flag that leads to the general error text below.
    bool written = false;
    try {
        QCoro::Task<QJsonObject> reading = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(reading);
        const QJsonValue data = answer.value(L("data"));
        // Without the record a PUT of the status alone could blank every other field.
        if (data.isObject()) {
            const std::optional<QJsonValue> body = QJsonValue(recordWithStatus(data.toObject(), *chosen));
            QCoro::Task<QJsonObject> writing = ApiClient::instance().put(path, body);
            co_await std::move(writing);
            written = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.ownerAlive())
        co_return;
    if (failure || !written) {
        tell(failure ? failureText(failure) : i18n::tr(L("common.error")));
        co_return;
    }
    QCoro::Task<> reloading = reloadIf(ticket);
    co_await std::move(reloading);
}

// The path is fixed to requests, whatever the kind. There is no question beforehand, and success
// is told.
QCoro::Task<> CustomerRecordsState::convert(QJsonObject record)
{
    const LoadTicket ticket = m_guard.current();
    const QString path = salesRecordPath(L("requests"), asInt(record.value(L("id")))) + L("/convert");
    QCoro::Task<> sending = sendThenReload(ticket, ApiClient::instance().post(path), true);
    co_await std::move(sending);
}

// `label` is the text of the question. Nothing is sent unless the user agrees, and success shows
// only in the refreshed list.
QCoro::Task<> CustomerRecordsState::remove(QJsonObject record, QString label)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> asking = m_prompts.confirmDelete(label);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !ticket.ownerAlive())
        co_return;
    const QString path = salesRecordPath(recordKindDef(m_kind).base, asInt(record.value(L("id"))));
    QCoro::Task<> sending = sendThenReload(ticket, ApiClient::instance().del(path), false);
    co_await std::move(sending);
}

// This method sends nothing itself: it opens the refund prompt and refreshes the list when the
// answer is true.
QCoro::Task<> CustomerRecordsState::refund(QJsonObject record)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> asking = m_prompts.refund(record);
    const bool refunded = co_await std::move(asking);
    if (!refunded)
        co_return;
    QCoro::Task<> reloading = reloadIf(ticket);
    co_await std::move(reloading);
}

QCoro::Task<> CustomerRecordsState::exportActivityLog()
{
    SaveServerFileOptions options;
    // The filter-bar values only: the search text, page and sort are the list's, not the file's.
    options.query = m_list->filters().toQueryMap();
    options.title = i18n::tr(L("common.export"));
    options.fallbackName = activityExportFileName(QDate::currentDate());
    options.filters = QStringList{L("CSV (*.csv)")};
    // The ticket also goes to the saving function, and the same one is checked again after the
    // wait.
    options.ticket = m_guard.current();
    QCoro::Task<SavedServerFile> saving = saveServerFile(recordKindPath(m_kind) + L("/export"), options);
    const SavedServerFile saved = co_await std::move(saving);
    if (!options.ticket->ownerAlive())
        co_return;
    // A result with neither a failure nor a path is passed over in silence.
    if (saved.failure)
        tell(*saved.failure);
    else if (saved.path)
        tell(i18n::tr(L("act.done")));
}

}  // namespace orvo
