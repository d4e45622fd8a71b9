/*
 * Keeps the state the sales record forms share and runs its two asynchronous steps. A user's pick
 * is stored first and then announced by changed(), so a listener that redraws reads the new value.
 * start() sets the loads going without awaiting them, while save() checks, sends and reports the
 * outcome by signal. The form may be closed while either coroutine waits, so each tests a guard
 * before it touches a member again.
 */
#include "screens/sales/record_form_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "screens/sales/sales_api.h"
#include "state/entity_statuses.h"
#include "utils/refused_save.h"
#include "utils/spawn.h"

#include <QPointer>

namespace orvo {

RecordFormState::RecordFormState(Kind kind, std::optional<qint64> editedId, RecordStatusChoice status, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_editedId(editedId), m_status(std::move(status)),
      m_statusesGuard(this)
{
}

// Silent, unlike setCustomer(): neither customerChanged() nor changed() runs, so filling in a
// stored customer does not set off what a pick does.
void RecordFormState::initCustomer(std::optional<qint64> id, QString name)
{
    m_customerId = id;
    m_customerName = std::move(name);
}

void RecordFormState::setCustomer(const PickedContact& contact)
{
    m_customerId = contact.contactId;
    m_customerName = contact.name;
    customerChanged();
    Q_EMIT changed();
}

QList<FormChoice> RecordFormState::assigneeChoices() const
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return orvo::assigneeChoices(companyUsers(), m_assignee);
}

void RecordFormState::chooseAssignee(const QString& value)
{
    m_assignee = idFromText(value);
    Q_EMIT changed();
}

void RecordFormState::chooseStatus(const QString& value)
{
    m_status.choose(value);
    Q_EMIT changed();
}

void RecordFormState::start()
{
    if (!m_kind.statusEntityType.isEmpty())
        spawn(loadStatuses());
    startOwnLoads();
}

QCoro::Task<> RecordFormState::loadStatuses()
{
    const LoadTicket ticket = m_statusesGuard.begin();
    QList<QJsonObject> statuses;
    try {
        QCoro::Task<QList<QJsonObject>> load = loadEntityStatuses(m_kind.statusEntityType);
        statuses = co_await std::move(load);
    } catch (...) {
        // The loader already turns failures into an empty list; the built-in keys stay either way.
    }
    // The ticket comes first so that m_status is not touched once the form has gone.
    if (!ticket || !m_status.setConfigured(statuses))
        co_return;
    statusesTaken();
    Q_EMIT changed();
}

QCoro::Task<> RecordFormState::save()
{
    if (m_saving)
        co_return;
    if (const std::optional<QString> problem = validationMessage()) {
        Q_EMIT message(*problem);
        co_return;
    }
    QPointer<RecordFormState> self(this);
    m_saving = true;
    Q_EMIT changed();
    // A slot connected to changed() may delete the form, and the request below reads members.
    if (!self)
        co_return;

    QString failure;
    try {
        // Built inside the try, so a throwing body() also ends as a refused save.
        QJsonObject sent = body();
        QCoro::Task<QJsonObject> call = saveSalesRecord(m_kind.segment, m_editedId, std::move(sent));
        co_await std::move(call);
        if (!self)
            co_return;  // the form was closed meanwhile: the outcome is not wanted any more
        Q_EMIT saved();
        co_return;
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (...) {
        failure = i18n::tr(QStringLiteral("common.error"));
    }
    // The catch blocks do not test self and so write only to the local text; the guarded pointer
    // goes along because the form may have gone during the call.
    endRefusedSave(self, &RecordFormState::m_saving, failure);
}

}  // namespace orvo
