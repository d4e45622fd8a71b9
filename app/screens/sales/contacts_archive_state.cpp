/*
 * Works out the texts of an archived contact's row from its JSON and runs the list and the restore
 * behind the archive page. The free functions only read the row passed in, while the state object
 * owns the paged list and sends the restore request. query() is the single source of the list's
 * options, used at construction and again by relabel(), so the two cannot drift apart.
 */
#include "screens/sales/contacts_archive_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/record_format.h"
#include "utils/spawn.h"

#include <QPointer>
#include <QStringList>

#define L QStringLiteral

namespace orvo {

QString archiveDisplayName(const QJsonObject& row)
{
    const QString name = fullName(row, L("first_name"), L("last_name"), QString());
    if (!name.isEmpty())
        return name;
    // Reached only when both name parts give nothing; phone is not tried here, though
    // archiveContactText() does try it.
    return firstPresentText(row, {"email", "mobile"}).value_or(L("—"));
}

QString archiveContactText(const QJsonObject& row)
{
    return firstPresentText(row, {"email", "mobile", "phone"}).value_or(L("—"));
}

QString archivePerson(const QJsonObject& row, const QString& who)
{
    // The prefix picks the pair of keys: "creator" reads creator_first_name and creator_last_name.
    return fullName(row, who + L("_first_name"), who + L("_last_name"), QString());
}

bool archiveIsCustomer(const QJsonObject& row)
{
    return asString(row.value(L("contact_type"))) == QLatin1String("customer");
}

QString archiveSubtitle(const QJsonObject& row)
{
    QStringList items{firstPresentText(row, {"mobile", "email"}).value_or(QString()), archivePerson(row, L("creator"))};
    const QString editor = archivePerson(row, L("updater"));
    if (!editor.isEmpty())
        items.append(i18n::tr(L("arch.updatedBy")) + L(": ") + editor);
    items.append(archivePerson(row, L("deleter")));
    if (const std::optional<QDateTime> deleted = asDate(row.value(L("deleted_at"))))
        items.append(i18n::fmtShortDate(*deleted));
    // Absent parts were added as empty strings and are dropped here, so no separator stands alone.
    // With mobile "555", creator "Ana Li", no editor, no deleter and no date, the result is "555 ·
    // Ana Li".
    items.removeAll(QString());
    return items.join(L(" · "));
}

ContactsArchiveState::ContactsArchiveState(QObject* parent) : QObject(parent)
{
    m_list = new EntityListState(query(), this);
}

EntityListStateOptions ContactsArchiveState::query() const
{
    EntityListStateOptions q;
    q.endpoint = L("/contacts/archive");
    q.quickFilters = {{i18n::tr(L("contacts.leads")), L("lead")}, {i18n::tr(L("contacts.customers")), L("customer")}};
    q.filterParam = L("contact_type");
    q.pageSize = 25;
    q.rowId = [](const QJsonObject& row) { return asInt(row.value(L("id"))); };
    return q;
}

void ContactsArchiveState::relabel()
{
    m_list->setOptions(query());
}

bool ContactsArchiveState::canRestore(const QJsonObject& row)
{
    const AppState& app = AppState::instance();
    // The general contact right is enough for either type; without it, the row's type decides
    // which right is asked for.
    return app.can(L("contacts.edit")) || app.can(archiveIsCustomer(row) ? L("customers.edit") : L("leads.edit"));
}

QCoro::Task<std::optional<QString>> ContactsArchiveState::restore(QJsonObject row)
{
    QPointer<ContactsArchiveState> self(this);
    try {
        QCoro::Task<QJsonObject> call =
            ApiClient::instance().post(L("/contacts/%1/restore").arg(asInt(row.value(L("id")))));
        co_await std::move(call);
    } catch (const ApiException& e) {
        // Failures leave as a returned text, not as an exception, so the caller can show them
        // directly.
        co_return e.error();
    } catch (...) {
        co_return i18n::tr(L("common.error"));
    }
    // The message need not wait for the reload, which ends with the page when it is left.
    if (self)
        spawn(m_list->refresh());
    co_return std::nullopt;
}

}  // namespace orvo
