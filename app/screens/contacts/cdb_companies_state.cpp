/*
 * Reads company rows of varying shape into display texts, and keeps the filters, the list and the
 * running imports behind the companies page. A filter choice is stored first and the list
 * refreshed after, since the list takes its extra query from query(). Both import calls mark
 * themselves as running, send their ids through sendImport(), which also refreshes the list, then
 * clear the mark and return the text to show. Members are touched after a wait only once the
 * ticket shows that the owner is still alive.
 */
#include "screens/contacts/cdb_companies_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/contacts_table.h"
#include "models/json_readers.h"
#include "utils/spawn.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

namespace cdb {

QString nameOf(const QJsonObject& row)
{
    const QJsonValue name = row.value(L("name"));
    return isAbsent(name) ? L("—") : asString(name);
}

// Entries may be objects or bare values. In an object "phone" comes before "phone_number", and
// entries that read as empty are dropped. So [{"phone_number": "0301"}, "", "+4912"] gives "0301"
// and "+4912", in that order.
QStringList phonesOf(const QJsonObject& row)
{
    QStringList phones;
    for (const QJsonValue& entry : row.value(L("phones")).toArray()) {
        QString number;
        if (entry.isObject()) {
            const QJsonObject object = entry.toObject();
            number = asString(object.value(L("phone")));
            if (number.isEmpty())
                number = asString(object.value(L("phone_number")));
        } else {
            number = asString(entry);
        }
        if (!number.isEmpty())
            phones.append(number);
    }
    return phones;
}

// The leading plus alone decides. landlinesOf() uses the opposite test, so each number from
// phonesOf() lands in exactly one of the two lists.
QStringList mobilesOf(const QJsonObject& row)
{
    QStringList mobiles;
    for (const QString& phone : phonesOf(row)) {
        if (phone.startsWith(u'+'))
            mobiles.append(phone);
    }
    return mobiles;
}

QStringList landlinesOf(const QJsonObject& row)
{
    QStringList landlines;
    for (const QString& phone : phonesOf(row)) {
        if (!phone.startsWith(u'+'))
            landlines.append(phone);
    }
    return landlines;
}

QList<Link> linksOf(const QJsonObject& row)
{
    QList<Link> links;
    for (const QJsonValue& entry : row.value(L("social_media")).toArray()) {
        // "link" is the platform for bare addresses and for objects that name none. An entry
        // without an address is dropped, even if it has a platform.
        Link link{L("link"), QString()};
        if (entry.isObject()) {
            const QJsonObject object = entry.toObject();
            const QString platform = asString(object.value(L("platform")));
            if (!platform.isEmpty())
                link.platform = platform;
            link.url = asString(object.value(L("url")));
        } else {
            link.url = asString(entry);
        }
        if (!link.url.isEmpty())
            links.append(link);
    }
    return links;
}

// Follows the pattern of phonesOf(): "url" is tried first, then "image_url", and empty addresses
// are left out.
QStringList imagesOf(const QJsonObject& row)
{
    QStringList images;
    for (const QJsonValue& entry : row.value(L("images")).toArray()) {
        QString address;
        if (entry.isObject()) {
            const QJsonObject object = entry.toObject();
            address = asString(object.value(L("url")));
            if (address.isEmpty())
                address = asString(object.value(L("image_url")));
        } else {
            address = asString(entry);
        }
        if (!address.isEmpty())
            images.append(address);
    }
    return images;
}

// Joins what is known of category, city, executive and first phone. Category "Bakery", no city, no
// executive and phone "+4912" give "Bakery · +4912". A position without an executive is not shown.
QString subtitleOf(const QJsonObject& row)
{
    QStringList parts{asString(row.value(L("category_name"))), asString(row.value(L("city")))};
    const QString executive = asString(row.value(L("executive_name")));
    const QString position = asString(row.value(L("executive_position")));
    if (!executive.isEmpty())
        parts.append(position.isEmpty() ? executive : executive + L(" (") + position + L(")"));
    const QStringList phones = phonesOf(row);
    if (!phones.isEmpty())
        parts.append(phones.first());
    // A null QString equals an empty one, so this removes a missing category or city and no double
    // separator appears.
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

// "imported" wins over "count", and without either all sent ids count as imported. For 3 ids,
// {"count": 2, "failed": 1} gives 2 and 1, while an answer with neither key gives 3 imported.
ImportCounts countsOf(const QJsonObject& answer, qsizetype sent)
{
    ImportCounts counts;
    // Tests for the key and not for its value, so an answer of 0 imported stays 0.
    if (answer.contains(L("imported")))
        counts.imported = asInt(answer.value(L("imported")));
    else if (answer.contains(L("count")))
        counts.imported = asInt(answer.value(L("count")));
    else
        counts.imported = sent;
    counts.failed = asInt(answer.value(L("failed")));
    return counts;
}

QString countsMessage(const ImportCounts& counts)
{
    QString text = i18n::contacts2::tr2(L("c2.importedN")) + L(": ") + QString::number(counts.imported);
    // The failed part is added only from 1 upwards, so a full success shows a single number.
    if (counts.failed >= 1)
        text += L(" · ") + i18n::contacts2::tr2(L("c2.failedN")) + L(": ") + QString::number(counts.failed);
    return text;
}

}  // namespace cdb

CdbCompaniesState::CdbCompaniesState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/cdb-companies");
    // Reads the filters when the list asks, so a refresh uses the choice of that moment.
    q.extraQuery = [this]() -> std::optional<QueryMap> { return query(); };
    q.searchable = true;
    q.paginated = true;
    q.pageSize = kPageSize;
    q.selectable = true;
    // These row ids are what the selection holds, and importSelected() sends them as company ids.
    q.rowId = [](const QJsonObject& row) { return asInt(row.value(L("id"))); };
    m_list = new EntityListState(std::move(q), this);
}

void CdbCompaniesState::open()
{
    if (m_opened)
        return;
    // Set before the loading starts, so another show during the wait doesn't start a second one.
    m_opened = true;
    spawn(loadFilters());
}

// Asks for categories, then cities, and gathers both in locals. The members change together at the
// end, so a failure of either request leaves both as they were and emits nothing.
QCoro::Task<> CdbCompaniesState::loadFilters()
{
    const LoadTicket ticket = m_guard.current();
    QList<QJsonObject> categories;
    QStringList cities;
    try {
        QCoro::Task<QJsonObject> first = ApiClient::instance().get(L("/cdb-companies/categories"));
        const QJsonObject categoryAnswer = co_await std::move(first);
        if (!ticket.ownerAlive())
            co_return;
        QCoro::Task<QJsonObject> second = ApiClient::instance().get(L("/cdb-companies/cities"));
        const QJsonObject cityAnswer = co_await std::move(second);
        if (!ticket.ownerAlive())
            co_return;
        for (const QJsonValue& entry : categoryAnswer.value(L("data")).toArray()) {
            if (entry.isObject())
                categories.append(entry.toObject());
        }
        for (const QJsonValue& entry : cityAnswer.value(L("data")).toArray()) {
            // A city may come as an object with a "city" field or as a bare value.
            const QString city = entry.isObject() ? asString(entry.toObject().value(L("city"))) : asString(entry);
            if (!city.isEmpty())
                cities.append(city);
        }
    } catch (const ApiException&) {
        // Without choices the page simply has no filter row.
        co_return;
    }
    m_categories = std::move(categories);
    m_cities = std::move(cities);
    Q_EMIT changed();
}

void CdbCompaniesState::chooseCategory(std::optional<qint64> id)
{
    // The choice must be stored before the refresh, which reads it through query(); no value means
    // all categories.
    m_categoryId = id;
    Q_EMIT changed();
    spawn(m_list->refresh());
}

void CdbCompaniesState::chooseCity(std::optional<QString> city)
{
    m_city = std::move(city);
    Q_EMIT changed();
    spawn(m_list->refresh());
}

// A filter that isn't set adds no key at all: category 9 without a city gives only category_id=9.
QueryMap CdbCompaniesState::query() const
{
    QueryMap query;
    if (m_categoryId)
        query.insert(L("category_id"), QString::number(*m_categoryId));
    if (m_city)
        query.insert(L("city"), *m_city);
    return query;
}

// Returns the text to show: the counts after a success, the error text after an ApiException. It
// is empty when the owner is gone, which both callers check again for themselves. The ids are
// taken by value because their number is needed after the wait.
QCoro::Task<QString> CdbCompaniesState::sendImport(QList<qint64> ids)
{
    const LoadTicket ticket = m_guard.current();
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    const QJsonObject body{{L("company_ids"), list}};
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(L("/cdb-companies/import-to-leads"), body);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return QString();
        // The import's press lasts until the list shows the companies taken.
        const QString message = cdb::countsMessage(cdb::countsOf(answer, ids.size()));
        QCoro::Task<> reload = m_list->refresh();
        co_await std::move(reload);
        co_return message;
    } catch (const ApiException& failure) {
        co_return failure.error();
    }
}

QCoro::Task<std::optional<QString>> CdbCompaniesState::importOne(qint64 companyId)
{
    if (importing(companyId))
        co_return std::nullopt;
    const LoadTicket ticket = m_guard.current();
    // Marked before the signal, so that the buttons find the company busy when they update.
    ++m_importing[companyId];
    Q_EMIT changed();
    QCoro::Task<QString> sending = sendImport({companyId});
    const QString message = co_await std::move(sending);
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    // Dropping the entry at zero keeps m_importing down to the companies still on their way.
    if (--m_importing[companyId] <= 0)
        m_importing.remove(companyId);
    Q_EMIT changed();
    co_return message;
}

QCoro::Task<std::optional<QString>> CdbCompaniesState::importSelected()
{
    // Copied before clearSelection() empties the selection; the import works on this copy from
    // here on.
    const QList<qint64> ids = m_list->selectedIds().values();
    // No value tells the screen to show nothing, both for an empty selection and while another
    // bulk import runs.
    if (ids.isEmpty() || m_bulkImporting)
        co_return std::nullopt;
    const LoadTicket ticket = m_guard.current();
    m_list->clearSelection();
    m_bulkImporting = true;
    Q_EMIT changed();
    QCoro::Task<QString> sending = sendImport(ids);
    const QString message = co_await std::move(sending);
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    m_bulkImporting = false;
    Q_EMIT changed();
    co_return message;
}

}  // namespace orvo
