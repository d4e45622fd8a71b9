/*
 * Holds the filter values of one contact list and turns them into the query its EntityListState
 * sends. A setter stores its value, emits filtersChanged and asks the list to load, at once or
 * after the typing pause; the list then calls back through extraQuery, which flattens filters().
 * Loaded rows come back through onLoaded, which on the customer list starts a pass fetching each
 * customer's figures. The page size lives in one object shared by the lists of the process. The
 * coroutines check after an await that this state still exists before they touch its members.
 */
#include "screens/contacts/contacts_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "utils/spawn.h"

#include <QJsonArray>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace orvo {

namespace {

#define L QStringLiteral

// The one page size of every contact list in the process, and the lists that follow it.
class SharedPageSize : public QObject {
    Q_OBJECT
public:
    // Created by the first call and kept until the process ends, so it outlasts the lists that
    // come and go. They connect with themselves as context, which drops the connection when a list
    // is destroyed.
    static SharedPageSize& instance()
    {
        static SharedPageSize hub;
        return hub;
    }
    // Read by a list when it is constructed. Writing it tells no open list; that takes the signal
    // as well.
    int size = ContactsState::kDefaultPageSize;

Q_SIGNALS:
    // The signal needs moc, and for a class declared in a .cpp that means the .moc include at the
    // end of the file has to stay.
    void chosen(int size);
};

// Contact 42 is asked for at a path ending in customer-summary/42. A failed request is not caught
// here; the exception reaches loadFinance, which skips that contact.
[[nodiscard]] QCoro::Task<QJsonObject> summaryFromServer(qint64 contactId)
{
    const QString path = L("/customer-interactions/transactions/customer-summary/") + QString::number(contactId);
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

// A figure of the summary: its text (0 when absent) read as a real, 0 when it does not read.
double figure(const QJsonObject& data, const char* key)
{
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isDouble())
        return value.toDouble();
    // A text such as " 12.5 " is trimmed and gives 12.5; one that is no number yields no value and
    // becomes 0.
    return parseDoubleText(asString(value).trimmed()).value_or(0.0);
}

}  // namespace

QString ymd(const QDate& day)
{
    // The sign is set apart so that the zeros go between it and the digits: year -44 gives
    // "-0044", 987 gives "0987", and 12345 keeps its five digits. An invalid date has 0 for all
    // three parts and gives "0000-00-00".
    const int year = day.year();
    const QString yearText = (year < 0 ? L("-") : QString()) + QString::number(std::abs(year)).rightJustified(4, u'0');
    return yearText + L("-") + QString::number(day.month()).rightJustified(2, u'0') + L("-")
        + QString::number(day.day()).rightJustified(2, u'0');
}

// Only sets the list up; nothing is requested until open(). The initial search is put in place
// before that, so the first load already carries it.
ContactsState::ContactsState(std::optional<QString> contactType, std::optional<QString> initialSearch, QObject* parent)
    : QObject(parent), m_contactType(std::move(contactType))
{
    EntityListStateOptions q;
    q.endpoint = L("/contacts");
    q.searchable = true;
    q.paginated = true;
    q.pageSize = SharedPageSize::instance().size;
    q.filterParam = L("contact_type");
    // The type chips exist only on the list of all contacts, since a list with its own type cannot
    // change it. Their labels are translated once, here.
    if (!m_contactType)
        q.quickFilters = {{i18n::tr(L("contacts.leads")), L("lead")}, {i18n::tr(L("contacts.customers")), L("customer")}};
    // Runs when the list asks for its query, so it sees the filter values of that moment. It reads
    // m_list through filters(), and therefore must not run before m_list is assigned below.
    q.extraQuery = [this]() -> std::optional<QueryMap> {
        QueryMap query;
        for (const auto& [key, value] : queryFilters())
            query.insert(key, value);
        return query;
    };
    q.selectable = true;
    q.rowId = [](const QJsonObject& row) { return asInt(row.value(L("id"))); };
    q.onLoaded = [this](const QList<QJsonObject>& rows, qint64) {
        if (!isCustomerList())
            return;
        // The ids are copied out and passed by value, so the finance pass does not depend on
        // `rows` staying alive while it waits for answers.
        QList<qint64> ids;
        for (const QJsonObject& row : rows)
            ids.append(asInt(row.value(L("id"))));
        spawn(loadFinance(ids));
    };
    m_list = new EntityListState(std::move(q), this);
    if (initialSearch)
        m_list->setSearchText(*initialSearch);
    connect(m_list, &EntityListState::selectionChanged, this, &ContactsState::keepSelectedRows);
    // Another list's choice is only noted here: false leaves the page shown as it is, and the new
    // size counts from the next load.
    connect(&SharedPageSize::instance(), &SharedPageSize::chosen, this, [this](int size) { m_list->setPageSize(size, false); });
}

ContactsState::~ContactsState() = default;

void ContactsState::open()
{
    if (m_opened)
        return;
    // Set before the loads start, so a second call returns even while they are still running. The
    // three loads and the list do not wait for each other.
    m_opened = true;
    spawn(loadChoices(L("/contacts/lead-sources")));
    spawn(loadChoices(L("/contacts/campaigns")));
    spawn(loadCfDefs());
    m_list->start();
}

// Goes by the list's own type and not by the chip: the list of all contacts stays with "contacts"
// even while its customer chip is chosen.
QString ContactsState::permissionPrefix() const
{
    if (isLeadList())
        return L("leads");
    if (isCustomerList())
        return L("customers");
    return L("contacts");
}

// The list's own type wins; the chip is consulted only when there is none.
std::optional<QString> ContactsState::type() const
{
    if (m_contactType)
        return m_contactType;
    return m_list->filterValue();
}

void ContactsState::chooseType(std::optional<QString> type)
{
    if (m_contactType)
        return;  // the lead and customer lists keep their own type
    // The type is changed before the signal, so a slot that calls type() or offeredStatuses() gets
    // the new one.
    m_list->chooseFilter(std::move(type));
    Q_EMIT filtersChanged();
}

// ----- rows --------------------------------------------------------------------------------------

QList<Contact> ContactsState::rows() const
{
    // Parsed afresh on each call, so a caller that needs the rows repeatedly should keep the
    // result.
    QList<Contact> contacts;
    for (const QJsonObject& row : m_list->rows())
        contacts.append(Contact::fromJson(row));
    return contacts;
}

// Runs on each change of selection, while the row just selected is still among the loaded ones.
// Select 7 on page 1, then 31 on page 2: 7 is kept from the first call, and 31 is parsed from page
// 2.
void ContactsState::keepSelectedRows()
{
    const SelectedIds& ids = m_list->selectedIds();
    for (auto it = m_selectedRows.begin(); it != m_selectedRows.end();) {
        if (ids.contains(it.key()))
            ++it;
        else
            it = m_selectedRows.erase(it);
    }
    // A row already held is not replaced, so a reload leaves the contact as it was when selected.
    for (const QJsonObject& row : m_list->rows()) {
        const qint64 id = asInt(row.value(L("id")));
        if (ids.contains(id) && !m_selectedRows.contains(id))
            m_selectedRows.insert(id, Contact::fromJson(row));
    }
}

QList<Contact> ContactsState::selectedContacts() const
{
    QList<Contact> contacts;
    // The order comes from the list's ids, because the QHash of rows has none. An id without a
    // held row is left out, so the result can be shorter than the selection.
    for (const qint64 id : m_list->selectedIds().values()) {
        if (const auto it = m_selectedRows.constFind(id); it != m_selectedRows.constEnd())
            contacts.append(*it);
    }
    return contacts;
}

// ----- page size ----------------------------------------------------------------------------------

int ContactsState::pageSize() { return SharedPageSize::instance().size; }

// Emits nothing: lists already open keep their size, and only those constructed afterwards start
// with the default.
void ContactsState::resetPageSizeForTesting() { SharedPageSize::instance().size = kDefaultPageSize; }

void ContactsState::choosePageSize(int size)
{
    if (size < 1)
        return;
    SharedPageSize& shared = SharedPageSize::instance();
    // Stored before the signal, so a slot that reads pageSize() gets the new value. The signal
    // reaches this list too, but without a load; the last call, with true, asks for that.
    shared.size = size;
    Q_EMIT shared.chosen(size);
    m_list->setPageSize(size, true);
}

// ----- filters -----------------------------------------------------------------------------------

QString ContactsState::textFilter(TextFilter which) const
{
    switch (which) {
    case TextFilter::name:
        return m_name;
    case TextFilter::mobile:
        return m_mobile;
    case TextFilter::email:
        return m_email;
    case TextFilter::company:
        return m_company;
    case TextFilter::campaignDays:
        return m_campaignDays;
    }
    return {};
}

// The switch picks the member, so comparing, storing and announcing are written once. Setting the
// text already held does nothing, which keeps a box refilled from the state from starting a load.
// The comparison is untrimmed: "Ann " after "Ann" counts as a change although filters() sends the
// same text.
void ContactsState::setTextFilter(TextFilter which, const QString& text)
{
    QString* box = nullptr;
    switch (which) {
    case TextFilter::name:
        box = &m_name;
        break;
    case TextFilter::mobile:
        box = &m_mobile;
        break;
    case TextFilter::email:
        box = &m_email;
        break;
    case TextFilter::company:
        box = &m_company;
        break;
    case TextFilter::campaignDays:
        box = &m_campaignDays;
        break;
    }
    if (!box || *box == text)
        return;
    *box = text;
    filterChangedLoadLater();
}

// The new value must be stored before this is called, as both the slots and the query read the
// members.
void ContactsState::filterChangedLoadNow()
{
    Q_EMIT filtersChanged();
    m_list->firstPage();
}

void ContactsState::filterChangedLoadLater()
{
    Q_EMIT filtersChanged();
    // Each call starts the pause again, so typing in several boxes in quick succession ends in a
    // single load.
    m_list->restartSearchPause();
}

// Does not compare with the old value, so choosing the same entry again reloads the list. Being
// defined here, the template can be used only in this file.
template <typename T>
void ContactsState::setAndLoad(T& field, T value)
{
    field = std::move(value);
    filterChangedLoadNow();
}

void ContactsState::setStatusFilter(std::optional<qint64> id) { setAndLoad(m_statusFilter, id); }

void ContactsState::setSourceFilter(std::optional<qint64> id) { setAndLoad(m_sourceFilter, id); }

void ContactsState::setAssigneeFilter(std::optional<qint64> id) { setAndLoad(m_assigneeFilter, id); }

void ContactsState::setCreatedFrom(std::optional<QDate> day) { setAndLoad(m_createdFrom, day); }

void ContactsState::setCreatedTo(std::optional<QDate> day) { setAndLoad(m_createdTo, day); }

void ContactsState::setCampaign(std::optional<qint64> id) { setAndLoad(m_campaignId, id); }

void ContactsState::setCampaignMode(const QString& mode)
{
    // The mode reaches the query only together with a campaign; filters() leaves it out otherwise.
    m_campaignMode = mode.isEmpty() ? L("received") : mode;
    filterChangedLoadNow();
}

void ContactsState::setCampaignChannel(const QString& channel)
{
    m_campaignChannel = channel;
    filterChangedLoadNow();
}

void ContactsState::addCfRow()
{
    // An empty row has no field, so collectCfFilters skips it and the query stays the same; the
    // signal alone lets the panel draw it.
    m_cfRows.append(CfFilterRow{});
    Q_EMIT filtersChanged();
}

void ContactsState::setCfRowField(int index, const QString& field)
{
    if (index < 0 || index >= m_cfRows.size())
        return;
    m_cfRows[index].field = field;
    filterChangedLoadLater();
}

void ContactsState::setCfRowValue(int index, const QString& value)
{
    // The range is tested first, so at() is never reached with a bad index. An index out of range
    // is ignored.
    if (index < 0 || index >= m_cfRows.size() || m_cfRows.at(index).value == value)
        return;
    m_cfRows[index].value = value;
    filterChangedLoadLater();
}

void ContactsState::removeCfRow(int index)
{
    if (index < 0 || index >= m_cfRows.size())
        return;
    // The rows after it move up by one, so an index kept from before the removal may now mean
    // another row.
    m_cfRows.removeAt(index);
    filterChangedLoadNow();
}

// The members are emptied directly and not through their setters, which gives one signal and one
// load for them all. A new filter has to be added here as well as in filters() and
// activeFilterCount().
void ContactsState::clearFilters()
{
    m_name.clear();
    m_mobile.clear();
    m_email.clear();
    m_company.clear();
    m_statusFilter.reset();
    m_sourceFilter.reset();
    m_assigneeFilter.reset();
    m_createdFrom.reset();
    m_createdTo.reset();
    m_campaignId.reset();
    m_campaignMode = L("received");
    m_campaignChannel.clear();
    m_campaignDays.clear();
    m_cfRows.clear();
    filterChangedLoadNow();
}

void ContactsState::toggleFilters()
{
    m_showFilters = !m_showFilters;
    Q_EMIT showFiltersChanged();
}

QueryEntries ContactsState::collectCfFilters() const
{
    QueryEntries entries;
    for (const CfFilterRow& row : m_cfRows) {
        const QString value = row.value.trimmed();
        // Incomplete rows are passed over before duplicates are looked for, so a later row with an
        // empty value does not remove an earlier one.
        if (!row.field || row.field->isEmpty() || value.isEmpty())
            continue;
        // The replaced value keeps its first place: city=Riga, size=5, city=Oslo gives city=Oslo,
        // size=5.
        auto same = std::find_if(entries.begin(), entries.end(), [&row](const auto& e) { return e.first == *row.field; });
        if (same != entries.end())
            same->second = value;
        else
            entries.append({*row.field, value});
    }
    return entries;
}

OrderedJsonObject ContactsState::filters() const
{
    OrderedJsonObject map;
    // Blank texts are left out altogether, so a box holding only spaces does not filter.
    const auto text = [&map](const char* key, const QString& value) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty())
            map.insert(QLatin1String(key), trimmed);
    };
    // Tests whether a value is present, not whether it is zero: assignee 0, meaning unassigned, is
    // sent.
    const auto number = [&map](const char* key, const std::optional<qint64>& value) {
        if (value)
            map.insert(QLatin1String(key), QJsonValue(*value));
    };
    text("search", m_list->searchText());
    if (const std::optional<QString> t = type())
        map.insert(L("contact_type"), *t);
    text("name", m_name);
    text("mobile", m_mobile);
    text("email", m_email);
    text("company", m_company);
    number("status_id", m_statusFilter);
    number("lead_source_id", m_sourceFilter);
    number("assigned_to", m_assigneeFilter);
    if (m_createdFrom)
        map.insert(L("created_from"), ymd(*m_createdFrom));
    if (m_createdTo)
        map.insert(L("created_to"), ymd(*m_createdTo));
    // Mode, channel and days qualify a campaign, so without one none of them goes into the map,
    // even when set.
    if (m_campaignId) {
        number("campaign_id", m_campaignId);
        map.insert(L("campaign_mode"), m_campaignMode);
        if (!m_campaignChannel.isEmpty())
            map.insert(L("campaign_channel"), m_campaignChannel);
        text("campaign_days", m_campaignDays);
    }
    const QueryEntries cf = collectCfFilters();
    if (!cf.isEmpty()) {
        QJsonObject nested;
        for (const auto& [field, value] : cf)
            nested.insert(field, value);
        map.insert(L("cf"), nested);
    }
    return map;
}

QueryEntries ContactsState::queryFilters() const
{
    // Built from the same map, so the query and the map handed to the bulk sheet never differ.
    const OrderedJsonObject map = filters();
    const QJsonObject values = map.toObject();
    QueryEntries flat;
    for (const QString& key : map.keys()) {
        const QJsonValue value = values.value(key);
        // The nested object has no text form for a query, so its entries are written one by one,
        // as in cf[city]=Oslo. They are read from the rows again because QJsonObject sorts its
        // keys and would lose the rows' order.
        if (key == u"cf") {
            for (const auto& [field, text] : collectCfFilters())
                flat.append({L("cf[") + field + L("]"), text});
        } else if (value.isDouble()) {
            // Converted to a whole number first: QString::number of a double keeps six digits by
            // default and would turn id 1234567 into 1.23457e+06.
            flat.append({key, QString::number(qint64(value.toDouble()))});
        } else {
            flat.append({key, value.toString()});
        }
    }
    return flat;
}

// Counts what would filter, not what is on screen: a name, a status and two filled rows for the
// same custom field make 3, since collectCfFilters merges the two rows. The two creation dates
// count separately.
int ContactsState::activeFilterCount() const
{
    const auto filled = [](const QString& text) { return text.trimmed().isEmpty() ? 0 : 1; };
    return filled(m_name) + filled(m_mobile) + filled(m_email) + filled(m_company) + int(m_statusFilter.has_value())
        + int(m_sourceFilter.has_value()) + int(m_assigneeFilter.has_value()) + int(m_createdFrom.has_value())
        + int(m_createdTo.has_value()) + int(m_campaignId.has_value()) + filled(m_campaignDays)
        + int(collectCfFilters().size());
}

// ----- choices -----------------------------------------------------------------------------------

QList<CustomFieldDef> ContactsState::cfListDefs() const
{
    QList<CustomFieldDef> defs;
    for (const CustomFieldDef& def : m_cfDefs)
        if (def.showInList)
            defs.append(def);
    return defs;
}

QList<CustomFieldDef> ContactsState::cfSearchableDefs() const
{
    QList<CustomFieldDef> defs;
    for (const CustomFieldDef& def : m_cfDefs)
        if (def.isSearchable)
            defs.append(def);
    return defs;
}

QList<ContactStatus> ContactsState::offeredStatuses() const
{
    // Until the bootstrap is there, no status is offered. After that the offer follows type(), so
    // on the list of all contacts it changes with the chip.
    const std::optional<Bootstrap>& boot = AppState::instance().bootstrap();
    if (!boot)
        return {};
    const std::optional<QString> t = type();
    QList<ContactStatus> offered;
    for (const ContactStatus& status : boot->contactStatuses)
        if (!t || status.statusType == u"both" || status.statusType == *t)
            offered.append(status);
    return offered;
}

QList<User> ContactsState::users() const
{
    const std::optional<Bootstrap>& boot = AppState::instance().bootstrap();
    return boot ? boot->users : QList<User>();
}

// ----- loads -------------------------------------------------------------------------------------

QCoro::Task<> ContactsState::loadChoices(QString path)
{
    // Taken before the request, because this state may be destroyed while the answer is awaited;
    // the check after the await then ends the coroutine without touching a member. `path` is a
    // by-value parameter, so it is still valid in the catch block.
    const LoadTicket ticket = m_guard.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return;
        QList<QJsonObject> objects;
        // Entries that are not objects are dropped, and an answer without "data" empties the
        // choices. A failed request leaves the earlier ones in place.
        for (const QJsonValue& row : answer.value(L("data")).toArray())
            if (row.isObject())
                objects.append(row.toObject());
        // The end of the path decides where the answer goes; any path other than the lead sources
        // fills the campaigns.
        if (path.endsWith(u"lead-sources")) {
            m_leadSources.clear();
            for (const QJsonObject& row : objects)
                m_leadSources.append(LeadSource::fromJson(row));
        } else {
            m_campaigns = std::move(objects);
        }
        Q_EMIT choicesChanged();
    } catch (const std::exception& e) {
        // The drop-down then offers only its fixed entries; the list itself works without it.
        qInfo("orvo: %s not loaded: %s", qPrintable(path), e.what());
    }
}

QCoro::Task<> ContactsState::loadCfDefs()
{
    const LoadTicket ticket = m_guard.current();
    // The customer definitions are loaded whatever type the list has, lead lists included.
    QCoro::Task<QList<CustomFieldDef>> call = CustomFieldsCache::load(L("customer"));
    QList<CustomFieldDef> defs = co_await std::move(call);
    if (!ticket.ownerAlive())
        co_return;
    setCfDefs(std::move(defs));
}

void ContactsState::setCfDefs(QList<CustomFieldDef> defs)
{
    m_cfDefs = std::move(defs);
    Q_EMIT choicesChanged();
}

FinanceSummary ContactsState::summaryOf(const QJsonObject& data)
{
    // Filled by position, so the order must match the fields of FinanceSummary: total_payment
    // becomes the credit and total_debit the debit.
    return {figure(data, "balance"), figure(data, "total_payment"), figure(data, "total_debit")};
}

QCoro::Task<> ContactsState::loadFinance(QList<qint64> ids)
{
    // Passes of successive loads may overlap; each stores under the id it asked for, so a row
    // never shows another contact's figures.
    const LoadTicket ticket = m_guard.current();
    // Figures from the previous load go first, and each answer then adds its own, so the rows fill
    // in one after another.
    m_finance.clear();
    Q_EMIT financeChanged();
    // A copy kept for the whole pass, so a fetcher set while it waits takes effect only with the
    // next pass.
    SummaryFetcher fetcher = m_summaryFetcher ? m_summaryFetcher : SummaryFetcher(summaryFromServer);
    for (const qint64 id : ids) {
        try {
            QCoro::Task<QJsonObject> call = fetcher(id);
            const QJsonObject answer = co_await std::move(call);
            if (!ticket.ownerAlive())
                co_return;
            const QJsonValue data = answer.value(L("data"));
            // Missing or null data counts as a customer without movements and stores zeros. Data
            // of another kind, such as a list, stores nothing, and financeOf() then has no figures
            // for that contact.
            if (!data.isUndefined() && !data.isNull() && !data.isObject())
                continue;
            m_finance.insert(id, summaryOf(data.toObject()));
            Q_EMIT financeChanged();
        } catch (const std::exception& e) {
            // A request can also fail after this state is gone, so the check is repeated here to
            // stop the pass. Otherwise the failure is logged and costs only this contact its
            // figures.
            if (!ticket.ownerAlive())
                co_return;
            qInfo("orvo: summary of contact %lld not loaded: %s", static_cast<long long>(id), e.what());
        }
    }
}

}  // namespace orvo

#include "contacts_state.moc"
