/*
 * Keeps the edited values of one contact and turns them into the JSON sent to the server. The
 * constructor copies a stored record into the fields, start() fetches the lead sources and
 * custom-field definitions, and the choosers and toggles announce their edits through changed().
 * save() ties the rest together: field checks, custom-field validation, one snapshot from body(),
 * guardDuplicate() on that snapshot, then PUT or POST of the same snapshot. The object can be
 * destroyed while a request is pending, so the coroutines test a LoadTicket or a QPointer after a
 * wait before they touch members again.
 */
#include "screens/contacts/contact_form_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "models/custom_field.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/refused_save.h"
#include "utils/spawn.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_fields_cache.h"

#include <QJsonArray>
#include <QPointer>

// Defined after the includes so that the one-letter macro cannot rewrite names inside those
// headers. It takes string literals alone, not variables.
#define L QStringLiteral

namespace orvo {

namespace {

QString textOf(const QJsonValue& value)
{
    return asString(value);
}

// The stored date of birth: a date or a date-time (its day as written); none when unreadable.
std::optional<QDate> storedDay(const QJsonValue& value)
{
    const QString text = textOf(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDate day = QDate::fromString(text, Qt::ISODate);
    // left(10) keeps the calendar day as written, with no time-zone conversion:
    // "1990-05-01T23:30:00Z" gives 1 May 1990 wherever the app runs.
    if (!day.isValid() && parseIsoDateTime(text))
        day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// Blank input becomes JSON null rather than an empty string, so clearing a field on an edit is
// sent explicitly: "  " gives null, " Ann " gives "Ann".
QJsonValue trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue() : QJsonValue(trimmed);
}

QJsonValue idOrNull(const std::optional<qint64>& id)
{
    return id ? QJsonValue(*id) : QJsonValue();
}

// Replaces the first "{name}" of `text` only: a name that itself holds "{more}" stays as typed.
QString fillFirst(QString text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    // A text without the placeholder comes back unchanged, so a translation may leave it out.
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

QList<QJsonObject> objectsOf(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    // toArray() gives an empty array for a missing key or a value of another kind, so an answer
    // without the list reads as no matches.
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

}  // namespace

QString duplicateLabel(const QJsonObject& match)
{
    // Trimming the joined name removes the space left by a missing half: no first name and "Lee"
    // gives "Lee", and two missing halves give an empty string.
    QString name = (asString(match.value(L("first_name"))) + L(" ") + asString(match.value(L("last_name")))).trimmed();
    if (name.isEmpty())
        name = L("—");
    // Any contact type other than "customer", a missing one included, is labelled as a lead.
    const bool customer = asString(match.value(L("contact_type"))) == QLatin1String("customer");
    return name + L(" (") + i18n::tr(customer ? L("contacts.customer") : L("contacts.lead")) + L(")");
}

QString duplicateWarningText(const QList<QJsonObject>& warnings)
{
    const qsizetype n = warnings.size();
    // The count leaves out the contact that is named: three warnings give n = 3 and a "more" part
    // with 2, while a single warning makes that part empty.
    const QString more = n > 1 ? fillFirst(i18n::contacts2::tr2(L("c2.dupMore")), L("{n}"), QString::number(n - 1)) : QString();
    // value(0) yields an empty object for an empty list, where first() would be invalid.
    const QString named = fillFirst(i18n::contacts2::tr2(L("c2.dupWarnMsg")), L("{name}"), duplicateLabel(warnings.value(0)));
    return fillFirst(named, L("{more}"), more);
}

ContactFormState::ContactFormState(std::optional<Contact> contact, QObject* parent)
    : QObject(parent), m_contact(std::move(contact)), m_contactType(L("lead")), m_sourcesGuard(this), m_cfGuard(this)
{
    // A new contact keeps the defaults: type lead, the three consents on, no status, assignee or
    // source.
    if (!m_contact)
        return;
    // Reads from the member, because the constructor's parameter has already been moved from.
    const Contact& c = *m_contact;
    const QJsonObject& raw = c.raw;
    m_texts = {{ContactField::firstName, c.firstName},
               {ContactField::lastName, c.lastName},
               {ContactField::email, c.email.value_or(QString())},
               {ContactField::mobile, c.mobile.value_or(QString())},
               {ContactField::phone, c.phone.value_or(QString())},
               {ContactField::company, c.contactCompanyName.value_or(QString())},
               {ContactField::jobTitle, c.jobTitle.value_or(QString())},
               {ContactField::address1, c.addressLine1.value_or(QString())},
               {ContactField::address2, textOf(raw.value(L("address_line2")))},
               {ContactField::city, c.city.value_or(QString())},
               {ContactField::stateProvince, textOf(raw.value(L("state_province")))},
               {ContactField::postalCode, textOf(raw.value(L("postal_code")))},
               {ContactField::country, c.country.value_or(QString())},
               {ContactField::notes, c.notes.value_or(QString())}};
    // Normalises the stored type to one of two values, which isCustomer(), the status filter and
    // body() rely on; an unknown type becomes lead.
    m_contactType = c.contactType == QLatin1String("customer") ? L("customer") : L("lead");
    m_statusId = c.statusId;
    m_assignedTo = c.assignedTo;
    m_leadSourceId = c.leadSourceId;
    // The stored consents replace the in-class defaults of true, which are meant for a new
    // contact.
    m_emailConsent = asBool(raw.value(L("email_consent")));
    m_smsConsent = asBool(raw.value(L("sms_consent")));
    m_phoneConsent = asBool(raw.value(L("phone_consent")));
    m_dob = storedDay(raw.value(L("date_of_birth")));
    // Kept apart from the controller, since it serves twice: as the starting values of each
    // controller that loadCustomFields() builds, and as the fallback in body() before the first
    // one exists.
    m_storedCustom = readCustomFields(raw.value(L("custom_fields")));
}

ContactFormState::~ContactFormState() = default;

QString ContactFormState::title() const
{
    return i18n::tr(isEdit() ? L("contacts.editTitle") : L("contacts.new"));
}

// Emits no changed(), unlike the choosers and toggles, so typing does not set off its listeners.
// An earlier field error also stays until the next checkFields().
void ContactFormState::setText(ContactField field, const QString& text)
{
    m_texts.insert(field, text);
}

void ContactFormState::setContactType(const QString& type)
{
    const QString wanted = type == QLatin1String("customer") ? L("customer") : L("lead");
    // Choosing the current type again must stop here, or it would clear the status and reload the
    // custom fields for nothing.
    if (wanted == m_contactType)
        return;
    // The type has to be set before loadCustomFields() is spawned, because that coroutine reads it
    // through cfEntity() to pick the definitions.
    m_contactType = wanted;
    m_statusId.reset();
    Q_EMIT changed();
    spawn(loadCustomFields());
}

void ContactFormState::chooseStatus(qint64 id)
{
    m_statusId = id;
    Q_EMIT changed();
}

void ContactFormState::chooseAssignee(qint64 id)
{
    m_assignedTo = id;
    Q_EMIT changed();
}

void ContactFormState::chooseLeadSource(qint64 id)
{
    m_leadSourceId = id;
    Q_EMIT changed();
}

QList<ContactChoice> ContactFormState::statusChoices() const
{
    QList<ContactChoice> choices;
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    if (!bootstrap)
        return choices;
    for (const ContactStatus& status : bootstrap->contactStatuses) {
        // A lead form lists the statuses of type "lead" and "both", a customer form those of
        // "customer" and "both". The list follows the type on each call, so nothing has to be
        // refreshed after a switch.
        if (status.statusType == QLatin1String("both") || status.statusType == m_contactType)
            choices.append({status.id, status.name});
    }
    return choices;
}

QList<ContactChoice> ContactFormState::assigneeChoices() const
{
    QList<ContactChoice> choices;
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    if (!bootstrap)
        return choices;
    for (const User& user : bootstrap->users)
        choices.append({user.id, user.fullName()});
    return choices;
}

QList<ContactChoice> ContactFormState::leadSourceChoices() const
{
    QList<ContactChoice> choices;
    for (const LeadSource& source : m_leadSources)
        choices.append({source.id, source.name});
    return choices;
}

void ContactFormState::setEmailConsent(bool on)
{
    m_emailConsent = on;
    Q_EMIT changed();
}

void ContactFormState::setSmsConsent(bool on)
{
    m_smsConsent = on;
    Q_EMIT changed();
}

void ContactFormState::setPhoneConsent(bool on)
{
    m_phoneConsent = on;
    Q_EMIT changed();
}

void ContactFormState::setDateOfBirth(std::optional<QDate> day)
{
    m_dob = day;
    Q_EMIT changed();
}

// Builds the object from the current fields without changing any state. Keys of the other contact
// type are left out instead of being sent as null, so a customer body carries no consents and a
// lead body no address.
QJsonObject ContactFormState::body() const
{
    const auto field = [this](ContactField f) { return trimmedOrNull(text(f)); };
    QJsonObject body{{L("contact_type"), m_contactType},
                     {L("first_name"), field(ContactField::firstName)},
                     {L("last_name"), field(ContactField::lastName)},
                     {L("email"), field(ContactField::email)},
                     {L("mobile"), field(ContactField::mobile)},
                     {L("phone"), field(ContactField::phone)},
                     {L("contact_company_name"), field(ContactField::company)},
                     {L("notes"), field(ContactField::notes)},
                     {L("lead_source_id"), idOrNull(m_leadSourceId)},
                     // Without definitions yet the stored values go back as they are, so a save
                     // never wipes what the form could not show.
                     {L("custom_fields"), m_cf ? m_cf->collect() : m_storedCustom}};
    // With no assignee the key is omitted, whereas a missing lead source goes out as null.
    if (m_assignedTo)
        body.insert(L("assigned_to"), *m_assignedTo);
    if (isCustomer()) {
        body.insert(L("address_line1"), field(ContactField::address1));
        body.insert(L("address_line2"), field(ContactField::address2));
        body.insert(L("city"), field(ContactField::city));
        body.insert(L("state_province"), field(ContactField::stateProvince));
        body.insert(L("postal_code"), field(ContactField::postalCode));
        body.insert(L("country"), field(ContactField::country));
        body.insert(L("date_of_birth"), m_dob ? QJsonValue(m_dob->toString(L("yyyy-MM-dd"))) : QJsonValue());
    } else {
        body.insert(L("job_title"), field(ContactField::jobTitle));
        body.insert(L("email_consent"), m_emailConsent);
        body.insert(L("sms_consent"), m_smsConsent);
        body.insert(L("phone_consent"), m_phoneConsent);
        // The status belongs to the lead body alone. After a type switch has cleared it, the key
        // is absent until a new status is chosen.
        if (m_statusId)
            body.insert(L("status_id"), *m_statusId);
    }
    return body;
}

void ContactFormState::start()
{
    spawn(loadLeadSources());
    spawn(loadCustomFields());
}

QCoro::Task<> ContactFormState::loadLeadSources()
{
    const LoadTicket ticket = m_sourcesGuard.begin();
    // Collected in a local list, so no member is touched until the ticket has been checked after
    // the wait.
    QList<LeadSource> sources;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/contacts/lead-sources"));
        const QJsonObject answer = co_await std::move(call);
        for (const QJsonValue& element : answer.value(L("data")).toArray()) {
            if (element.isObject())
                sources.append(LeadSource::fromJson(element.toObject()));
        }
    } catch (...) {
        co_return;  // the lead-source field simply stays hidden
    }
    if (!ticket)
        co_return;
    m_leadSources = std::move(sources);
    Q_EMIT changed();
}

QCoro::Task<> ContactFormState::loadCustomFields()
{
    // Each call takes a new ticket, which outdates that of a load still running. With lead,
    // customer, lead switched quickly, the last load alone may store its result, whatever order
    // the answers arrive in.
    const LoadTicket ticket = m_cfGuard.begin();
    m_cfLoading = true;
    Q_EMIT changed();
    QList<CustomFieldDef> defs;
    try {
        QCoro::Task<QList<CustomFieldDef>> load = CustomFieldsCache::load(cfEntity());
        defs = co_await std::move(load);
    } catch (...) {
        // The cache answers an empty list itself; nothing else is expected here.
    }
    // An outdated load leaves m_cfLoading on, because the newer load is still running and will
    // turn it off.
    if (!ticket)
        co_return;  // closed, or the type was switched again meanwhile
    // Replacing the controller destroys the previous one, so a pointer obtained earlier from
    // cfController() must not be used past this point.
    m_cf = std::make_unique<CustomFieldsController>(std::move(defs), m_storedCustom);
    m_cfLoading = false;
    Q_EMIT changed();
}

bool ContactFormState::checkFields()
{
    // Starts from an empty map so that a corrected field loses its message. The three checks then
    // all run, which shows every problem in one press instead of one at a time.
    m_fieldErrors.clear();
    if (const std::optional<QString> problem = validateMobile(text(ContactField::mobile)))
        m_fieldErrors.insert(ContactField::mobile, *problem);
    if (const std::optional<QString> problem = validatePhone(text(ContactField::phone)))
        m_fieldErrors.insert(ContactField::phone, *problem);
    if (const std::optional<QString> problem = validateEmail(text(ContactField::email)))
        m_fieldErrors.insert(ContactField::email, *problem);
    return m_fieldErrors.isEmpty();
}

QCoro::Task<> ContactFormState::save()
{
    // Blocks a second press while the first save is waiting. It also holds after a success, since
    // m_saving is not reset there.
    if (m_saving)
        co_return;
    const bool fieldsOk = checkFields();
    // Emitted whether or not the checks passed: new errors must appear and old ones must vanish.
    Q_EMIT changed();
    if (!fieldsOk)
        co_return;
    if (m_cf) {
        if (const std::optional<QString> missing = m_cf->validate()) {
            Q_EMIT message(i18n::tr(L("validate.required")) + L(": ") + *missing);
            co_return;
        }
    }
    // Taken before the first point where the object may go away; a slot connected to changed()
    // could already close the form, hence the test right after the signal.
    QPointer<ContactFormState> self(this);
    m_saving = true;
    Q_EMIT changed();
    if (!self)
        co_return;

    // One snapshot serves both the duplicate check and the request, so what is sent is what was
    // checked, even if a field changes while a question is open.
    const QJsonObject sent = body();
    QCoro::Task<bool> guard = guardDuplicate(sent);
    const bool goOn = co_await std::move(guard);
    if (!self)
        co_return;  // closed meanwhile: nothing is sent
    // Declining ends the save without message(); resetting m_saving lets the user correct the
    // fields and press again.
    if (!goOn) {
        m_saving = false;
        Q_EMIT changed();
        co_return;
    }

    QString failure;
    try {
        QCoro::Task<QJsonObject> call = isEdit()
                                            ? ApiClient::instance().put(L("/contacts/%1").arg(m_contact->id), sent)
                                            : ApiClient::instance().post(L("/contacts"), sent);
        co_await std::move(call);
        if (!self)
            co_return;
        Q_EMIT saved();
        co_return;
    } catch (const ApiException& e) {
        // The server's own duplicate refusal gets the translated text; other API errors show the
        // text they carry.
        failure = e.code() == QLatin1String("duplicate_blocked") ? i18n::tr(L("contacts.duplicate")) : e.error();
    } catch (...) {
        failure = i18n::tr(L("common.error"));
    }
    // Reached from the two catch blocks only, as success returns earlier. The request may have
    // failed after the form was closed, so self can be null here.
    endRefusedSave(self, &ContactFormState::m_saving, failure);
}

// Asks the server for similar contacts and turns the answer into go or stop. Blocking matches stop
// the save outright, warnings leave the choice to the user, and no matches let it pass. save()
// tests its own QPointer afterwards, because a failed check answers true even if the state is
// gone.
QCoro::Task<bool> ContactFormState::guardDuplicate(QJsonObject body)
{
    QueryMap query;
    for (const char* key : {"first_name", "last_name", "email", "phone", "mobile"}) {
        const QString name = QString::fromLatin1(key);
        const QString value = asString(body.value(name)).trimmed();
        // Blank and null values are left out of the query, so the test below can go by which keys
        // are present.
        if (!value.isEmpty())
            query.insert(name, value);
    }
    if (!query.contains(L("email")) && !query.contains(L("phone")) && !query.contains(L("mobile")))
        co_return true;  // names alone never make a duplicate
    // Leaves the edited contact out of the check; its own unchanged e-mail or phone would
    // otherwise match itself.
    if (isEdit())
        query.insert(L("exclude_id"), QString::number(m_contact->id));

    QPointer<ContactFormState> self(this);
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/contacts/check-duplicate"), query);
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return false;
        const QList<QJsonObject> blocking = objectsOf(answer.value(L("blocking")));
        const QList<QJsonObject> warning = objectsOf(answer.value(L("warning")));
        // Blocking matches come first: with both lists filled, the warning is not shown and the
        // save stops, even when no alert callback is set.
        if (!blocking.isEmpty()) {
            if (m_dialogs.alert) {
                const QString text = fillFirst(i18n::contacts2::tr2(L("c2.dupBlockedMsg")), L("{name}"),
                                               duplicateLabel(blocking.first()));
                QCoro::Task<> shown = m_dialogs.alert(text);
                co_await std::move(shown);
            }
            co_return false;
        }
        if (warning.isEmpty())
            co_return true;
        // With nobody to ask, a warning counts as declined.
        if (!m_dialogs.confirm)
            co_return false;
        const QString title = i18n::contacts2::tr2(L("c2.dupWarnTitle"));
        const QString text = duplicateWarningText(warning);
        const QString confirmLabel = i18n::contacts2::tr2(L("c2.dupContinue"));
        const QString cancelLabel = i18n::tr(L("common.cancel"));
        QCoro::Task<bool> asked = m_dialogs.confirm(title, text, confirmLabel, cancelLabel);
        const bool confirmed = co_await std::move(asked);
        // The form may have been closed while the question was open, so a confirmation counts only
        // if the state still exists.
        co_return confirmed && self;
    } catch (...) {
        // An unchecked save still meets the server's own check ("duplicate_blocked").
        co_return true;
    }
}

}  // namespace orvo
