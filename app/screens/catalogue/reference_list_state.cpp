/*
 * Describes the four reference tables and runs their list, deletion and per-load extras. The table
 * definition feeds the list's endpoint, the row addresses and the rights checks. Pages may also
 * call keepAllRows or countRows, which hook into the list's loads to hold a second copy of the
 * rows or to count them. Code that resumes after a request first checks through a load ticket that
 * this object still exists before touching its members.
 */
#include "screens/catalogue/reference_list_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "models/json_readers.h"
#include "state/app_state.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

ReferenceTableDef ReferenceTableDef::contactStatuses()
{
    // The values are matched to the struct's fields by position, so a new field there must be
    // added in the same place here. Reading uses the "/all" path, while a row with id 5 is changed
    // at "/contacts/statuses/5".
    return {L("nav.contacts.statuses"), L("/contacts/statuses/all"), L("/contacts/statuses"), L("status_name"),
            L("contact_statuses.create"), L("contact_statuses.edit"), L("contact_statuses.delete"), false};
}

ReferenceTableDef ReferenceTableDef::leadSources()
{
    return {L("nav.contacts.lead_sources"), L("/contacts/lead-sources/all"), L("/contacts/lead-sources"), L("source_name"),
            L("lead_sources.create"), L("lead_sources.edit"), L("lead_sources.delete"), false};
}

ReferenceTableDef ReferenceTableDef::productCategories()
{
    // One right covers adding, editing and deleting, so the three buttons appear or vanish
    // together.
    const QString manage = L("products.categories.manage");
    return {L("nav.products.categories"), L("/products/categories"), L("/products/categories"), L("category_name"),
            manage, manage, manage, false};
}

ReferenceTableDef ReferenceTableDef::productTags()
{
    const QString manage = L("products.tags.manage");
    return {L("nav.products.tags"), L("/tags"), L("/tags"), L("tag_name"), manage, manage, manage, true};
}

ReferenceListState::ReferenceListState(ReferenceTableDef table, QObject* parent)
    : QObject(parent), m_table(std::move(table))
{
    EntityListStateOptions q;
    q.endpoint = m_table.listPath;
    q.searchable = m_table.searchable;
    // The whole table arrives in one answer, which countRows relies on when it takes the number of
    // rows as the total.
    q.paginated = false;
    m_list = new EntityListState(std::move(q), this);
}

ReferenceRights ReferenceListState::rights() const
{
    const AppState& app = AppState::instance();
    return {app.can(m_table.addRight), app.can(m_table.editRight), app.can(m_table.deleteRight)};
}

QString ReferenceListState::rowPath(const QJsonObject& row) const
{
    return m_table.createPath + L("/") + QString::number(asInt(row.value(L("id"))));
}

QCoro::Task<std::optional<QString>> ReferenceListState::remove(QJsonObject row)
{
    // Taken before the first wait, since this object may be destroyed while the request runs and
    // its members could not be read afterwards.
    const LoadTicket ticket = m_guard.current();
    std::optional<QString> refusal;
    try {
        auto call = ApiClient::instance().del(rowPath(row));
        co_await std::move(call);
    } catch (const ApiException& e) {
        refusal = e.error();
    }
    // A refusal leaves the list as it was, without a reload. If the owner is gone, the answer is
    // still returned but m_list is not touched.
    if (!ticket.ownerAlive() || refusal)
        co_return refusal;
    auto reload = m_list->refresh();
    co_await std::move(reload);
    co_return std::nullopt;
}

void ReferenceListState::keepAllRows()
{
    // Starts from the options in force and replaces a single hook, so the endpoint, the search
    // setting and the hook set by countRows survive.
    EntityListStateOptions q = m_list->options();
    q.afterLoad = [this]() -> QCoro::Task<> {
        const LoadTicket ticket = m_guard.current();
        auto load = loadRows();
        QList<QJsonObject> rows = co_await std::move(load);
        // The rows are replaced whole, so a failed second request leaves an empty list and not the
        // rows of an earlier load.
        if (ticket.ownerAlive())
            m_allRows = std::move(rows);
    };
    m_list->setOptions(std::move(q));
}

QCoro::Task<QList<QJsonObject>> ReferenceListState::loadRows()
{
    QList<QJsonObject> rows;
    try {
        auto call = ApiClient::instance().get(m_table.listPath);
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(L("data"));
        // If "data" is missing or not an array, toArray gives an empty one and the result is
        // empty; entries that are not objects are skipped.
        for (const QJsonValue& v : data.toArray()) {
            if (v.isObject())
                rows.append(v.toObject());
        }
    } catch (const ApiException&) {
        // The parent choice then offers "None" only.
    }
    co_return rows;
}

void ReferenceListState::countRows()
{
    EntityListStateOptions q = m_list->options();
    q.onLoaded = [this](const QList<QJsonObject>& rows, qint64 total) {
        // An unpaged answer has no pagination, and the kit then reports 0: the rows are the total.
        m_total = total > 0 ? total : rows.size();
        // The hook runs again with later loads, so counting restarts from 0; otherwise two loads
        // with 3 active rows would show 6.
        m_activeCount = 0;
        for (const QJsonObject& row : rows)
            m_activeCount += asBool(row.value(L("is_active"))) ? 1 : 0;
        // Sent after both counts are set, so a slot reading them sees figures from the same load.
        Q_EMIT countsChanged();
    };
    m_list->setOptions(std::move(q));
}

}  // namespace orvo
