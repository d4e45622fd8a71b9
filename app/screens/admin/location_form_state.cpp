/*
 * Keeps what the user types for one location, turns it into request bodies and carries out the
 * save. The base class is given a check, which refuses a blank name, and a save call, send().
 * Three lists work together: m_phones is what the form shows, m_sent runs parallel to it, and
 * m_location->phones is what the server still stores. Saving an edited location compares them to
 * find the phones to delete and to add, and updates them after each answer, so a second attempt
 * continues where the first one stopped.
 */
#include "screens/admin/location_form_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/admin/locations_api.h"
#include "widgets/views/code_pills.h"

#include <cmath>

#define L QStringLiteral

namespace orvo {

namespace locations {

const QStringList& locationTypes()
{
    // Built once, at the first call, so the returned reference stays valid for the rest of the
    // program.
    static const QStringList types{L("headquarters"), L("branch"), L("warehouse"), L("store"), L("office"), L("other")};
    return types;
}

const QStringList& phoneTypes()
{
    static const QStringList types{L("main"), L("sales"), L("support"), L("fax"), L("mobile"), L("whatsapp"), L("other")};
    return types;
}

QString phoneDetail(const LocationPhone& phone)
{
    const QString type = codeLabel(CodeKind::PhoneType, phone.phoneType);
    // A missing extension and an empty one are treated alike: only the type is shown, without a
    // separator.
    if (!phone.extension || phone.extension->isEmpty())
        return type;
    return type + L(" · ") + i18n::tr(L("pbx.extensionN")).replace(L("{n}"), *phone.extension);
}

}  // namespace locations

namespace {

// A coordinate goes only when it reads as a finite decimal number; otherwise the key is left
// out, so that the server keeps what it holds.
void putCoordinate(OrderedJsonObject& body, const QString& key, const QString& text)
{
    const std::optional<double> value = parseDoubleText(text.trimmed());
    if (value && std::isfinite(*value))
        body.insert(key, *value);
}

// A phone added in the form has no id until the server gives it one, and an empty optional equals
// no number, so such a phone never matches.
bool holdsPhone(const QList<LocationPhone>& phones, qint64 id)
{
    for (const LocationPhone& p : phones) {
        if (p.id == id)
            return true;
    }
    return false;
}

}  // namespace

LocationFormState::LocationFormState(std::optional<LocationItem> location, QObject* parent)
    : SavingFormState(parent), m_location(std::move(location))
{
    locationType = L("branch");
    if (m_location) {
        const LocationItem& l = *m_location;
        name = l.name;
        locationType = l.locationType;
        addressLine1 = l.addressLine1.value_or(QString());
        addressLine2 = l.addressLine2.value_or(QString());
        city = l.city.value_or(QString());
        stateProvince = l.stateProvince.value_or(QString());
        postalCode = l.postalCode.value_or(QString());
        country = l.country.value_or(QString());
        latitude = l.latitude.value_or(QString());
        longitude = l.longitude.value_or(QString());
        description = l.description.value_or(QString());
        isPrimary = l.isPrimary;
        isActive = l.isActive;
        m_phones = l.phones;
        // Stored phones start as not sent too; it is their id that keeps send() from adding them
        // again.
        m_sent = QList<bool>(m_phones.size(), false);
    }
    // A blank name is refused at its field; nothing typed is lost.
    setCheck([this] { return checkFields(name.trimmed().isEmpty() ? QStringList{kNameField} : QStringList()); });
    setSaveCall([this] { return send(); });
}

QStringList LocationFormState::typeChoices() const
{
    QStringList choices = locations::locationTypes();
    if (m_location && !choices.contains(m_location->locationType))
        choices.append(m_location->locationType);
    return choices;
}

bool LocationFormState::addPhone(const QString& number, const QString& type, const QString& extension)
{
    const QString trimmed = number.trimmed();
    // A running save walks m_phones by index across its awaits, so the list must not grow or
    // shrink until it ends.
    if (trimmed.isEmpty() || busy())
        return false;
    LocationPhone phone;
    phone.phoneNumber = trimmed;
    phone.phoneType = type.isEmpty() ? L("main") : type;
    const QString ext = extension.trimmed();
    if (!ext.isEmpty())
        phone.extension = ext;
    phone.isPrimary = m_phones.isEmpty();
    m_phones.append(phone);
    m_sent.append(false);
    Q_EMIT phonesChanged();
    return true;
}

void LocationFormState::removePhone(int index)
{
    // While a save runs the list is what it sends.
    if (index < 0 || index >= m_phones.size() || busy())
        return;
    // Both lists lose the same index; otherwise the sent marks would slide onto other phones.
    m_phones.removeAt(index);
    m_sent.removeAt(index);
    Q_EMIT phonesChanged();
}

// Blank texts are sent as empty strings, so clearing a field also clears it on the server. A
// coordinate differs: left blank, its key is missing.
OrderedJsonObject LocationFormState::body() const
{
    OrderedJsonObject body;
    body.insert(L("location_name"), name.trimmed());
    body.insert(L("location_type"), locationType.isEmpty() ? L("branch") : locationType);
    body.insert(L("address_line1"), addressLine1.trimmed());
    body.insert(L("address_line2"), addressLine2.trimmed());
    body.insert(L("city"), city.trimmed());
    body.insert(L("state_province"), stateProvince.trimmed());
    body.insert(L("postal_code"), postalCode.trimmed());
    body.insert(L("country"), country.trimmed());
    putCoordinate(body, L("latitude"), latitude);
    putCoordinate(body, L("longitude"), longitude);
    body.insert(L("description"), description.trimmed());
    body.insert(L("is_primary"), isPrimary);
    body.insert(L("is_active"), isActive);
    return body;
}

// Only creation carries the phones inside the body; for an edited location send() handles them one
// by one.
OrderedJsonObject LocationFormState::createBody() const
{
    OrderedJsonArray phones;
    for (const LocationPhone& p : m_phones)
        phones.append(QJsonValue(p.toJson()));
    OrderedJsonObject out = body();
    out.insert(L("phones"), phones);
    return out;
}

QCoro::Task<QJsonObject> LocationFormState::send()
{
    // A new location is a single request, so there is no partial result to keep track of.
    if (!m_location) {
        QCoro::Task<QJsonObject> create = locations_api::createLocation(createBody());
        co_return co_await std::move(create);
    }
    const LoadTicket ticket = m_sends.current();
    const qint64 id = m_location->id;
    // Turns true once the update itself is through; from then on a failure leaves the server
    // partly changed.
    bool applied = false;
    QJsonObject answer;
    std::optional<ApiException> failure;
    try {
        QCoro::Task<QJsonObject> update = locations_api::updateLocation(id, body());
        answer = co_await std::move(update);
        // This object may be destroyed while a request is under way, so the ticket is asked after
        // each await in this sequence and before a member is touched again.
        if (!ticket.ownerAlive())
            co_return answer;
        applied = true;
        // The stored phones taken off the list, in their stored order. Each leaves the stored
        // list once the server has deleted it, so a retry does not ask again.
        for (int i = 0; i < m_location->phones.size();) {
            // The index moves on only past phones that stay. With 7, 8, 9 stored and 7, 9 in the
            // form, 7 is skipped, 8 is deleted and removed at index 1, and the same index then
            // points at 9. A stored phone without an id cannot be named in a request and is passed
            // over.
            const std::optional<qint64> phoneId = m_location->phones.at(i).id;
            if (!phoneId || holdsPhone(m_phones, *phoneId)) {
                ++i;
                continue;
            }
            QCoro::Task<QJsonObject> removal = locations_api::deletePhone(id, *phoneId);
            co_await std::move(removal);
            if (!ticket.ownerAlive())
                co_return answer;
            m_location->phones.removeAt(i);
        }
        // The phones added in the form, in list order; kept phones are not sent again.
        for (int i = 0; i < m_phones.size(); ++i) {
            if (m_phones.at(i).id || m_sent.at(i))
                continue;
            const QJsonObject phoneBody = m_phones.at(i).toJson();
            QCoro::Task<QJsonObject> addition = locations_api::addPhone(id, phoneBody);
            const QJsonObject added = co_await std::move(addition);
            if (!ticket.ownerAlive())
                co_return answer;
            // Marked before the id is read, so an answer without an id still keeps a retry from
            // adding the phone twice.
            m_sent[i] = true;
            // With its new id the phone counts as stored: taking it off before a retry deletes it.
            if (const std::optional<qint64> newId = asIntOrNull(added.value(L("data")).toObject().value(L("id")))) {
                m_phones[i].id = newId;
                m_location->phones.append(m_phones.at(i));
            }
        }
    } catch (const ApiException& e) {
        // Copied out of the handler, so the signal and the rethrow happen after the try block has
        // ended.
        failure = e;
    }
    if (failure) {
        // If the update fails, nothing was applied and only the exception goes out. If it succeeds
        // and a phone request then fails, partlyApplied() is emitted first and the exception
        // follows.
        if (applied && ticket.ownerAlive())
            Q_EMIT partlyApplied();
        throw *failure;
    }
    co_return answer;
}

}  // namespace orvo
