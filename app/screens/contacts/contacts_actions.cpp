/*
 * Carries out what the user does to contacts in a list: it works out the rights and row buttons,
 * then runs each operation as a coroutine that waits for a prompt and updates the list afterwards.
 * Server changes go through confirmThenSend, which asks, sends and reports failure, and returns
 * true only while this object still exists. Since the screen can close during any wait, a
 * coroutine takes a ticket from m_guard before waiting and checks it before touching m_state or
 * m_prompts again. The list's state is shared through m_state; the prompts lead to the dialogs and
 * pages.
 */
#include "screens/contacts/contacts_actions.h"

#include "api/api_client.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/contacts/contacts_state.h"
#include "state/app_state.h"
#include "widgets/list/entity_list_state.h"
#include "i18n/counts.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

ContactListRights contactListRights(const std::optional<QString>& contactType, const PermissionCheck& can)
{
    // With no type set both comparisons are false, so the list of all contacts falls through to
    // the "contacts" prefix.
    const bool leads = contactType == u"lead";
    const bool customers = contactType == u"customer";
    const QString prefix = leads ? L("leads") : customers ? L("customers") : L("contacts");
    ContactListRights rights;
    rights.create = can(prefix + L(".create"));
    rights.edit = can(prefix + L(".edit"));
    rights.remove = can(prefix + L(".delete"));
    // Export and messaging are asked for under "contacts" whatever the list's type is; the other
    // permissions follow the prefix.
    rights.exportCsv = can(L("contacts.export"));
    // On the lead list `can` is not even asked about importing.
    rights.import = !leads && can(prefix + L(".import"));
    rights.message = can(L("contacts.send_message"));
    return rights;
}

// The order of appending is the order of the buttons. A customer on the customer list with both
// rights gets profile, communications, view, addTask, edit, revert, remove.
QList<ContactRowAction> contactRowActions(const Contact& row, bool customerList, const ContactListRights& rights)
{
    QList<ContactRowAction> actions;
    if (customerList)
        actions.append(ContactRowAction::profile);
    actions.append({ContactRowAction::communications, ContactRowAction::view, ContactRowAction::addTask});
    if (rights.edit) {
        actions.append(ContactRowAction::edit);
        actions.append(row.isLead() ? ContactRowAction::convert : ContactRowAction::revert);
    }
    if (rights.remove)
        actions.append(ContactRowAction::remove);
    return actions;
}

qint64 communicationsCount(const Contact& row)
{
    return asInt(row.raw.value(L("communications_count"))) + asInt(row.raw.value(L("social_messages_count")));
}

// `state` is kept as a plain pointer and not owned, so it must stay valid for as long as this
// object uses it.
ContactActions::ContactActions(ContactsState* state, ContactPrompts prompts, QObject* parent)
    : QObject(parent), m_state(state), m_prompts(std::move(prompts))
{
}

ContactListRights ContactActions::rights() const
{
    return contactListRights(m_state->contactType(), [](const QString& permission) {
        return AppState::instance().can(permission);
    });
}

bool ContactActions::showsSelectionBar() const
{
    const ContactListRights r = rights();
    return !m_state->list()->selectedIds().isEmpty() && (r.message || r.remove);
}

QString ContactActions::selectionText() const
{
    return i18n::trCount(L("common.selected"), m_state->list()->selectedIds().size());
}

void ContactActions::cancelSelection() { m_state->list()->clearSelection(); }

void ContactActions::snack(const QString& text)
{
    // Calling an empty std::function throws, so a missing snack is skipped. The other prompts are
    // called without such a test and must be set.
    if (m_prompts.snack)
        m_prompts.snack(text);
}

QCoro::Task<> ContactActions::openContact(Contact row)
{
    // The ticket is a local of the coroutine, so it can still be asked after the wait even when
    // this object is gone.
    const LoadTicket ticket = m_guard.current();
    if (row.isLead() && !m_state->isCustomerList()) {
        QCoro::Task<> shown = m_prompts.openLeadDetail(row.id);
        co_await std::move(shown);
    } else {
        QCoro::Task<> shown = m_prompts.openCustomerPage(row.id);
        co_await std::move(shown);
    }
    // The prompts above return no result, so the list reloads whether or not anything was changed.
    if (ticket.ownerAlive())
        m_state->list()->reload();
}

QCoro::Task<> ContactActions::viewContact(Contact row)
{
    const LoadTicket ticket = m_guard.current();
    // The row is copied here and moved only into openContact below; moving it now would leave
    // nothing to open.
    QCoro::Task<bool> shown = m_prompts.quickView(row);
    const bool openProfile = co_await std::move(shown);
    if (!openProfile || !ticket.ownerAlive())
        co_return;
    QCoro::Task<> opening = openContact(std::move(row));
    co_await std::move(opening);
}

QCoro::Task<> ContactActions::editContact(Contact row)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> shown = m_prompts.openForm(std::move(row));
    const bool saved = co_await std::move(shown);
    // A form closed without saving leaves the list as it is, with no request made.
    if (saved && ticket.ownerAlive())
        m_state->list()->reload();
}

QCoro::Task<> ContactActions::createContact()
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> shown = m_prompts.openForm(std::nullopt);
    const bool saved = co_await std::move(shown);
    if (!saved || !ticket.ownerAlive())
        co_return;
    // A new contact need not belong on the page shown, so the list goes back to its first page
    // instead of reloading in place.
    QCoro::Task<> reloading = m_state->list()->refresh();
    co_await std::move(reloading);
}

// The arguments are taken by value because they have to live in the coroutine's frame across the
// waits. `call` is a function rather than a started request, so nothing is sent before the user
// confirms.
QCoro::Task<bool> ContactActions::confirmThenSend(QString title, QString message, QString confirmLabel, ConfirmType type,
                                                  std::function<QCoro::Task<QJsonObject>()> call, bool onlyWhileOpen)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> asking = m_prompts.confirm(std::move(title), std::move(message), std::move(confirmLabel), type);
    const bool confirmed = co_await std::move(asking);
    // With `onlyWhileOpen` false a confirmed request is sent even if the list closed in the
    // meantime; deletions use this, convert and revert do not.
    if (!confirmed || (onlyWhileOpen && !ticket.ownerAlive()))
        co_return false;
    QCoro::Task<std::optional<QString>> sending = callFailure(call());
    const std::optional<QString> failed = co_await std::move(sending);
    // This comes before the failure is looked at, because snack() reads a member. Callers may use
    // m_state after a true result for the same reason.
    if (!ticket.ownerAlive())
        co_return false;
    if (failed) {
        snack(*failed);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> ContactActions::deleteContact(Contact row)
{
    const QString path = L("/contacts/") + QString::number(row.id);
    std::function<QCoro::Task<QJsonObject>()> call = [path] { return ApiClient::instance().del(path); };
    const QString label = i18n::tr(L("common.delete"));
    QCoro::Task<bool> sending = confirmThenSend(i18n::tr(L("common.deleteQuestion")), row.fullName(), label, ConfirmType::danger,
                                                std::move(call), false);
    if (co_await std::move(sending))
        m_state->list()->reload();
}

QCoro::Task<> ContactActions::changeType(Contact row, QString step, QString titleKey, QString messageKey, QString doneKey)
{
    // For contact 42 and the step "convert" this gives "/contacts/42/convert".
    const QString path = L("/contacts/") + QString::number(row.id) + L("/") + step;
    // No body at all: the server refuses one.
    std::function<QCoro::Task<QJsonObject>()> call = [path] { return ApiClient::instance().post(path); };
    QCoro::Task<bool> sending = confirmThenSend(i18n::tr(titleKey), i18n::tr(messageKey), i18n::tr(L("common.confirm")),
                                                ConfirmType::info, std::move(call), true);
    if (!co_await std::move(sending))
        co_return;
    snack(i18n::tr(doneKey));
    m_state->list()->reload();
}

QCoro::Task<> ContactActions::convertContact(Contact row)
{
    QCoro::Task<> changing = changeType(std::move(row), L("convert"), L("c2.convertConfirmTitle"),
                                        L("c2.convertConfirmMsg"), L("contacts.converted"));
    co_await std::move(changing);
}

QCoro::Task<> ContactActions::revertContact(Contact row)
{
    QCoro::Task<> changing = changeType(std::move(row), L("revert"), L("c2.revertConfirmTitle"), L("c2.revertConfirmMsg"),
                                        L("c2.reverted"));
    co_await std::move(changing);
}

QCoro::Task<> ContactActions::bulkDelete()
{
    // The ids as they stand when the user presses Delete, in the order they were selected.
    QJsonArray ids;
    for (const qint64 id : m_state->list()->selectedIds().values())
        ids.append(id);
    // With nothing selected there is neither a question nor a request.
    if (ids.isEmpty())
        co_return;
    // The body is built before the question and captured by value, so a selection changed while
    // the dialog is open does not alter what is deleted.
    const QJsonValue body = QJsonObject{{L("ids"), ids}};
    std::function<QCoro::Task<QJsonObject>()> call = [body] {
        return ApiClient::instance().post(L("/contacts/bulk-delete"), body);
    };
    QCoro::Task<bool> sending = confirmThenSend(i18n::tr(L("bulk.deleteConfirm")), selectionText(),
                                                i18n::tr(L("common.delete")), ConfirmType::danger, std::move(call), false);
    if (!co_await std::move(sending))
        co_return;
    // The deleted ids would otherwise stay selected and keep the selection bar counting them.
    // After a refusal or a failure the selection is left alone, ready for another try.
    m_state->list()->clearSelection();
    QCoro::Task<> reloading = m_state->list()->refresh();
    co_await std::move(reloading);
}

QCoro::Task<> ContactActions::addContactTask(Contact row)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<bool> shown = m_prompts.addTask(PickedContact::fromContact(row));
    const bool saved = co_await std::move(shown);
    // A task changes nothing the list loads here, so success is only announced.
    if (saved && ticket.ownerAlive())
        snack(i18n::tr(L("c2.taskCreated")));
}

QCoro::Task<> ContactActions::openCommunications(Contact row)
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<> shown = m_prompts.openCommunications(row.id, row.fullName());
    co_await std::move(shown);
    // communicationsCount reads the row as it was loaded, so the badge can change only once the
    // list is loaded again.
    if (ticket.ownerAlive())
        m_state->list()->reload();
}

void ContactActions::openBulkMessage()
{
    const SelectedIds& selected = m_state->list()->selectedIds();
    if (selected.isEmpty()) {
        // Without a selection the message is addressed by the list's filters and the list of
        // chosen contacts is empty.
        m_prompts.openBulkMessage(m_state->filters().toObject(), {});
        return;
    }
    QJsonArray ids;
    for (const qint64 id : selected.values())
        ids.append(id);
    // For the selected ids 4 and 9 the filter is {"contact_ids": [4, 9]}; the contacts themselves
    // go along as the second argument.
    m_prompts.openBulkMessage(QJsonObject{{L("contact_ids"), ids}}, m_state->selectedContacts());
}

QCoro::Task<> ContactActions::importCsv()
{
    const LoadTicket ticket = m_guard.current();
    // Any list that is not the customer list imports leads.
    QCoro::Task<bool> shown = m_prompts.importCsv(m_state->isCustomerList() ? L("customer") : L("lead"));
    const bool imported = co_await std::move(shown);
    if (!imported || !ticket.ownerAlive())
        co_return;
    QCoro::Task<> reloading = m_state->list()->refresh();
    co_await std::move(reloading);
}

QCoro::Task<> ContactActions::exportCsv()
{
    // No ticket is needed, as nothing of this object is used after the wait.
    QCoro::Task<> exporting = m_prompts.exportCsv(m_state->rows());
    co_await std::move(exporting);
}

}  // namespace orvo
