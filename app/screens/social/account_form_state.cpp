/*
 * Holds the values of the channel account form and turns them into the request body. The record
 * fills the plain fields at construction; loadCredentials() later brings the stored secrets into
 * m_creds, and rebuildFieldValues() derives m_values from both for the current platform. Edits go
 * into m_values through setFieldText(), and fieldsChanged tells the view to redraw. On save the
 * check runs problem() and body() then collects the values, so body() can rely on what problem()
 * has ruled out.
 */
#include "screens/social/account_form_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/social/social_api.h"

#include <QJsonValue>

#define L QStringLiteral

namespace orvo {

namespace {

QString textOf(const QJsonObject& map, const QString& key)
{
    return asString(map.value(key));
}

// Blank text becomes JSON null, so "  " and "" are sent alike, and other text loses its outer
// spaces.
QJsonValue trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

bool keepsExtrasInConfig(const QString& platform)
{
    return platform == L("viber_business");
}

}  // namespace

AccountFormState::AccountFormState(std::optional<QJsonObject> record, QObject* parent)
    : SavingFormState(parent), m_record(std::move(record))
{
    if (m_record) {
        const QJsonObject& r = *m_record;
        m_platform = textOf(r, L("platform"));
        if (m_platform.isEmpty())
            m_platform = L("facebook");
        name = textOf(r, L("account_name"));
        accountId = textOf(r, L("account_id"));
        profileUrl = textOf(r, L("profile_url"));
        followers = QString::number(asInt(r.value(L("followers_count"))));
        // Anything but "user", a missing value included, counts as "company".
        ownerType = textOf(r, L("owner_type")) == L("user") ? L("user") : L("company");
        aiEnabled = asBool(r.value(L("ai_enabled")));
        aiPrompt = textOf(r, L("ai_system_prompt"));
        autoLead = asBool(r.value(L("auto_create_lead")));
        isActive = asBool(r.value(L("is_active")));
        showInstructions = false;
    } else {
        m_platform = L("facebook");
    }
    rebuildFieldValues();
    setCheck([this] {
        // The stored credentials are not read yet: a save now would send the fields without them.
        if (m_loadingCreds)
            return false;
        if (const std::optional<QString> refusal = problem()) {
            refuse(*refusal);
            return false;
        }
        return true;
    });
    // body() runs when the save is made, not here, so it sends the values as they stand then.
    setSaveCall([this] {
        const std::optional<qint64> id = recordId();
        return social_api::saveAccount(id, body());
    });
}

AccountFormState::~AccountFormState()
{
    // Nothing typed or read here outlives the form.
    m_values.clear();
    m_creds = QJsonObject();
}

std::optional<qint64> AccountFormState::recordId() const
{
    if (!m_record)
        return std::nullopt;
    return asInt(m_record->value(L("id")));
}

void AccountFormState::setPlatform(const QString& key)
{
    if (isEdit())
        return;  // a stored account keeps its platform
    m_platform = key.isEmpty() ? L("facebook") : key;
    showInstructions = true;
    rebuildFieldValues();
    Q_EMIT fieldsChanged();
}

QString AccountFormState::fieldText(const QString& key) const
{
    return m_values.value(key);
}

void AccountFormState::setFieldText(const QString& key, const QString& text)
{
    // m_values holds exactly the current platform's keys; text for another key is dropped rather
    // than added.
    if (m_values.contains(key))
        m_values.insert(key, text);
}

void AccountFormState::setRevealed(const QString& key, bool shown)
{
    if (shown)
        m_revealed.insert(key);
    else
        m_revealed.remove(key);
}

void AccountFormState::rebuildFieldValues()
{
    // Typed text and revealed marks are dropped here, so this must not run as a mere refresh.
    m_values.clear();
    m_revealed.clear();
    const social::PlatConfigDef& cfg = config();
    QJsonObject extra;
    if (keepsExtrasInConfig(m_platform)) {
        // The extras may arrive as an object or as JSON text holding one; text that does not
        // decode to an object leaves extra empty, and the fields fall back to m_creds.
        const QJsonValue stored = m_creds.value(L("extra_config"));
        if (stored.isObject()) {
            extra = stored.toObject();
        } else if (stored.isString()) {
            if (const std::optional<QJsonValue> decoded = decodeJsonText(stored.toString()); decoded && decoded->isObject())
                extra = decoded->toObject();
        }
    }
    for (const social::PlatFieldDef& f : cfg.credentialFields)
        m_values.insert(f.key, textOf(m_creds, f.key));
    for (const social::PlatFieldDef& f : cfg.extraFields) {
        QString value;
        if (keepsExtrasInConfig(m_platform)) {
            value = extra.contains(f.key) ? textOf(extra, f.key) : textOf(m_creds, f.key);
        } else {
            // An edited account takes the value from the record only when m_creds lacks the key,
            // so a stored credential, even an empty one, wins. A new account has an empty m_creds
            // and starts blank.
            value = m_creds.contains(f.key) || !m_record ? textOf(m_creds, f.key) : textOf(*m_record, f.key);
        }
        m_values.insert(f.key, value);
    }
}

QCoro::Task<> AccountFormState::loadCredentials()
{
    const std::optional<qint64> id = recordId();
    if (!id)
        co_return;
    const LoadTicket ticket = m_reads.begin();
    m_loadingCreds = true;
    Q_EMIT fieldsChanged();
    QJsonObject creds;
    try {
        QCoro::Task<QJsonObject> call = social_api::credentials(*id);
        const QJsonObject answer = co_await std::move(call);
        creds = answer.value(L("data")).toObject();
    } catch (const ApiException&) {
        // Silent by design: the fields start from the record and can be typed again.
    }
    // Up to here only locals are written after the wait: by now the form may be gone or a newer
    // read may have begun, and that read clears m_loadingCreds itself.
    if (!ticket)
        co_return;
    m_creds = creds;
    rebuildFieldValues();
    // Cleared before the signal, since the view reads it while redrawing to choose between spinner
    // and fields.
    m_loadingCreds = false;
    Q_EMIT fieldsChanged();
}

std::optional<QString> AccountFormState::problem() const
{
    const social::PlatConfigDef& cfg = config();
    // Credentials come before extras, as in the view, so the refusal names the first blank
    // required field on screen; spaces alone count as blank.
    for (const QList<social::PlatFieldDef>* list : {&cfg.credentialFields, &cfg.extraFields}) {
        for (const social::PlatFieldDef& f : *list) {
            if (f.required && fieldText(f.key).trimmed().isEmpty())
                return i18n::tr(L("mkt2.sa.fieldRequired")).replace(L("{f}"), f.label());
        }
    }
    // Only an empty count is sent as 0: any other text that is no whole number would overwrite
    // the stored count with 0.
    const QString count = followers.trimmed();
    if (!count.isEmpty() && !parseIntText(count))
        return i18n::tr(L("mkt2.sa.followers")) + L(": ") + i18n::tr(L("importcsv.invalid"));
    return std::nullopt;
}

OrderedJsonObject AccountFormState::body() const
{
    OrderedJsonObject out;
    out.insert(L("platform"), m_platform);
    out.insert(L("account_name"), trimmedOrNull(name));
    out.insert(L("profile_url"), trimmedOrNull(profileUrl));
    out.insert(L("account_id"), trimmedOrNull(accountId));
    out.insert(L("followers_count"), parseIntText(followers.trimmed()).value_or(0));
    out.insert(L("owner_type"), ownerType);
    out.insert(L("ai_enabled"), aiEnabled);
    out.insert(L("ai_system_prompt"), trimmedOrNull(aiPrompt));
    out.insert(L("auto_create_lead"), autoLead);
    out.insert(L("is_active"), isActive);
    out.insert(L("base_url"), ApiClient::instance().baseUrl());
    const social::PlatConfigDef& cfg = config();
    for (const social::PlatFieldDef& f : cfg.credentialFields) {
        // A blank field is left out altogether, unlike the name or URL above, which go as null.
        if (const QString value = fieldText(f.key).trimmed(); !value.isEmpty())
            out.insert(f.key, value);
    }
    OrderedJsonObject extra;
    for (const social::PlatFieldDef& f : cfg.extraFields) {
        const QString value = fieldText(f.key).trimmed();
        if (value.isEmpty())
            continue;
        // For "viber_business" the extras are nested under extra_config; for other platforms they
        // sit at the top level beside the credentials.
        if (keepsExtrasInConfig(m_platform))
            extra.insert(f.key, value);
        else
            out.insert(f.key, value);
    }
    if (!extra.isEmpty())
        out.insert(L("extra_config"), extra);
    return out;
}

}  // namespace orvo
