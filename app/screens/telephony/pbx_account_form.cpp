/*
 * Holds the editable values of one PBX account, new or existing, and turns them into server calls.
 * The account's own fields are saved together through the call and check handed to
 * SavingFormState, while phone numbers and a regenerated secret go to the server at once, each by
 * its own request. Every change to a number follows one path: mark it as busy, wait, release it,
 * report a failure or else reload the numbers. After each wait the code first makes sure that the
 * form still exists, since it may be closed while a request runs.
 */
#include "screens/telephony/pbx_account_form.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/telephony/pbx_accounts_api.h"
#include "screens/telephony/pbx_accounts_state.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <tuple>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kSecretBytes = 24;

}  // namespace

// A new account gets a fresh secret at once, so webhookUrl() has one to work with before the first
// save. For an existing one the fields are filled from its record; a record without provider or
// language keeps the defaults of those members.
PbxAccountFormState::PbxAccountFormState(std::optional<QJsonObject> account, QList<User> users, QObject* parent)
    : SavingFormState(parent), m_isEdit(account.has_value()), m_users(std::move(users))
{
    if (!account) {
        m_secret = genClientSecret();
    } else {
        const QJsonObject& a = *account;
        m_id = asInt(a.value(L("id")));
        if (const QJsonValue p = a.value(L("provider")); !isAbsent(p))
            provider = asString(p);
        label = asString(a.value(L("account_label")));
        atcBaseUrl = asString(a.value(L("atc_base_url")));
        atcAuthKey = asString(a.value(L("atc_auth_key")));
        aiPrompt = asString(a.value(L("ai_system_prompt")));
        m_secret = asString(a.value(L("webhook_secret")));
        aiEnabled = asBool(a.value(L("ai_enabled")));
        if (const QJsonValue l = a.value(L("transcript_language")); !isAbsent(l))
            lang = asString(l);
        autoLead = asBool(a.value(L("auto_create_lead")));
        isActive = asBool(a.value(L("is_active")));
        m_numbers = numbersOf(a);
    }
    // body() runs when the save is made, not here, so it picks up what the fields hold at that
    // moment. Without an id the call creates an account.
    setSaveCall([this] {
        return pbx_api::saveAccount(m_isEdit ? std::optional<qint64>(m_id) : std::nullopt, body());
    });
    // Only the label is required, and blanks alone do not count as one.
    setCheck([this] {
        if (!label.trimmed().isEmpty())
            return true;
        refuse(i18n::tr(L("pbx.nameRequired")));
        return false;
    });
}

// Each byte becomes two hex digits, so 24 bytes give 48 characters. The padding keeps that length
// fixed: a byte of 10 is written "0a", not "a".
QString PbxAccountFormState::genClientSecret()
{
    QString secret;
    secret.reserve(kSecretBytes * 2);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kSecretBytes; ++i)
        secret += QStringLiteral("%1").arg(random->bounded(256), 2, 16, QLatin1Char('0'));
    return secret;
}

QString PbxAccountFormState::webhookUrl() const { return PbxAccountsState::webhookUrl(m_secret); }

// Typed text is trimmed here and not in the fields, which stay as the user left them. Numbers are
// not part of the body, as they have calls of their own.
OrderedJsonObject PbxAccountFormState::body() const
{
    OrderedJsonObject body;
    body.insert(L("provider"), provider)
        .insert(L("account_label"), label.trimmed())
        .insert(L("atc_base_url"), atcBaseUrl.trimmed())
        .insert(L("atc_auth_key"), atcAuthKey.trimmed())
        .insert(L("ai_enabled"), aiEnabled)
        .insert(L("ai_system_prompt"), aiPrompt.trimmed())
        .insert(L("transcript_language"), lang)
        .insert(L("auto_create_lead"), autoLead)
        .insert(L("is_active"), isActive);
    // An existing account's secret is changed by regenerateOnServer(), so a save does not send it.
    if (!m_isEdit)
        body.insert(L("webhook_secret"), m_secret);
    return body;
}

// All four parts are needed, the user included; addNumber() relies on this when it reads
// *newUserId.
bool PbxAccountFormState::canAddNumber() const
{
    return !newPhone.trimmed().isEmpty() && !newExtension.trimmed().isEmpty() && !newLabel.trimmed().isEmpty()
           && newUserId.has_value();
}

// Tries the user object sent with the number first: its name, then its email. After that it looks
// up the id among the known users, and last falls back to a text with the id. An empty result
// means that nobody is assigned.
QString PbxAccountFormState::assignedName(const QJsonObject& number) const
{
    const QJsonValue assigned = number.value(L("assigned_user"));
    if (assigned.isObject()) {
        const QJsonObject user = assigned.toObject();
        QStringList parts;
        // Empty parts are left out before joining, so a user with only the last name "Kim" gives
        // "Kim" without a leading space.
        for (const QString& key : {L("first_name"), L("last_name")}) {
            if (const QString part = asString(user.value(key)); !part.isEmpty())
                parts.append(part);
        }
        if (const QString name = parts.join(L(" ")).trimmed(); !name.isEmpty())
            return name;
        if (const QString email = asString(user.value(L("email"))); !email.isEmpty())
            return email;
    }
    const std::optional<qint64> id = asIntOrNull(number.value(L("assigned_user_id")));
    // An id of 0 is treated like a missing one.
    if (!id || *id == 0)
        return QString();
    for (const User& user : m_users) {
        if (user.id == *id)
            return user.fullName();
    }
    return i18n::tr(L("pbx.userN")).replace(L("{n}"), QString::number(*id));
}

// A missing or malformed "numbers" gives no rows, and entries that are not objects are skipped.
QList<QJsonObject> PbxAccountFormState::numbersOf(const QJsonObject& account)
{
    QList<QJsonObject> rows;
    for (const QJsonValue& item : account.value(L("numbers")).toArray()) {
        if (item.isObject())
            rows.append(item.toObject());
    }
    return rows;
}

// True means that the call failed and the message is already out, so callers just return.
bool PbxAccountFormState::told(const CallOutcome& out)
{
    if (out.failure)
        Q_EMIT message(*out.failure);
    return out.failure.has_value();
}

void PbxAccountFormState::applySecret(const QString& secret)
{
    m_secret = secret;
    Q_EMIT secretChanged();
}

// Sends nothing itself: the secret leaves the form with body(), which includes it for a new
// account only.
void PbxAccountFormState::regenerateLocally() { applySecret(genClientSecret()); }

QCoro::Task<> PbxAccountFormState::regenerateOnServer()
{
    const LoadTicket ticket = m_guard.current();
    QCoro::Task<CallOutcome> call = outcomeOf(pbx_api::regenerateSecret(m_id));
    const CallOutcome out = co_await std::move(call);
    // Members must not be touched before this check, because the form may have been destroyed
    // during the wait.
    if (!ticket.ownerAlive())
        co_return;
    if (told(out))
        co_return;
    const QJsonValue secret = out.envelope.value(L("webhook_secret"));
    // An answer without the secret keeps the present one, and secretChanged() is sent all the
    // same.
    applySecret(isAbsent(secret) ? m_secret : asString(secret));
}

QCoro::Task<> PbxAccountFormState::numberCall(qint64 numberId, QCoro::Task<QJsonObject> call)
{
    const LoadTicket ticket = m_guard.current();
    m_busyNumbers.insert(numberId);
    Q_EMIT numbersChanged();
    QCoro::Task<CallOutcome> waiting = outcomeOf(std::move(call));
    const CallOutcome out = co_await std::move(waiting);
    if (!ticket.ownerAlive())
        co_return;
    // Released before the outcome is looked at, so that a failed call does not leave the number
    // busy.
    m_busyNumbers.remove(numberId);
    Q_EMIT numbersChanged();
    if (told(out))
        co_return;
    QCoro::Task<> reload = reloadNumbers();
    co_await std::move(reload);
}

QCoro::Task<> PbxAccountFormState::reassignNumber(qint64 numberId, std::optional<qint64> userId)
{
    QCoro::Task<> calling = numberCall(numberId, pbx_api::assignNumber(m_id, numberId, userId));
    co_await std::move(calling);
}

QCoro::Task<> PbxAccountFormState::deleteNumber(qint64 numberId)
{
    QCoro::Task<> calling = numberCall(numberId, pbx_api::deleteNumber(m_id, numberId));
    co_await std::move(calling);
}

QCoro::Task<> PbxAccountFormState::addNumber()
{
    // m_adding stops a second click from adding the same number twice while the first request
    // runs.
    if (!canAddNumber() || m_adding)
        co_return;
    const LoadTicket ticket = m_guard.current();
    OrderedJsonObject number;
    number.insert(L("phone_number"), newPhone.trimmed())
        .insert(L("extension"), newExtension.trimmed())
        .insert(L("label"), newLabel.trimmed())
        .insert(L("assigned_user_id"), QJsonValue(*newUserId));
    // Kept untrimmed because it is compared with the raw fields later; a trimmed copy would differ
    // from "101 " and the row would not be cleared.
    const std::tuple<QString, QString, QString, std::optional<qint64>> sent{newPhone, newExtension, newLabel, newUserId};
    m_adding = true;
    Q_EMIT numbersChanged();
    QCoro::Task<CallOutcome> call = outcomeOf(pbx_api::addNumber(m_id, std::move(number)));
    const CallOutcome out = co_await std::move(call);
    if (!ticket.ownerAlive())
        co_return;
    m_adding = false;
    Q_EMIT numbersChanged();
    // After a failure the typed row stays, ready for another try.
    if (told(out))
        co_return;
    // A row typed on while the number was added holds the next number: it stays as typed.
    if (std::tie(newPhone, newExtension, newLabel, newUserId) == sent) {
        newPhone.clear();
        newExtension.clear();
        newLabel.clear();
        newUserId.reset();
        Q_EMIT newNumberCleared();
    }
    QCoro::Task<> reload = reloadNumbers();
    co_await std::move(reload);
}

QCoro::Task<> PbxAccountFormState::reloadNumbers()
{
    // Changes to several numbers can overlap, each with its own reload; only the answer to the
    // latest one replaces the list.
    const LoadTicket ticket = m_numberLoads.begin();
    QCoro::Task<CallOutcome> call = outcomeOf(pbx_api::account(m_id));
    const CallOutcome out = co_await std::move(call);
    if (!ticket)
        co_return;
    if (told(out))
        co_return;
    m_numbers = numbersOf(pbx_api::dataObject(out.envelope));
    Q_EMIT numbersChanged();
}

}  // namespace orvo
