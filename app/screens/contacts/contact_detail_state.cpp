/*
 * Fetches one contact by id and turns its fields into the rows, texts and permissions that a view
 * displays. load() takes a ticket from the load guard, awaits the GET and then fills either the
 * error or the contact with its interactions, emitting changed() before and after. convert() and
 * remove() send their request, check that the object still exists and report through signals; a
 * successful conversion starts load() again. The free functions hold no state: they read a
 * Contact, an Interaction or raw JSON and treat blank or wrongly shaped values as absent.
 */
#include "screens/contacts/contact_detail_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/views/code_pills.h"

#include <QJsonArray>
#include <QPointer>

#define L QStringLiteral

namespace orvo {

namespace {

bool filled(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

}  // namespace

// The candidate list fixes the order of the card, and filled() then drops what is missing or
// blank. Trimming serves the test alone: "   " gives no row, while " Yerevan " is kept with its
// spaces.
QList<ContactInfoRow> contactInfoRows(const Contact& c)
{
    const std::optional<QString> assignee = c.assigneeName.isEmpty() ? std::nullopt : std::optional<QString>(c.assigneeName);
    const QList<std::pair<ContactInfoRow, std::optional<QString>>> candidates{
        {{L("smartphone"), L("contacts.mobile"), {}}, c.mobile},
        {{L("phone"), L("contacts.phone"), {}}, c.phone},
        {{L("email"), L("contacts.email"), {}}, c.email},
        {{L("business"), L("contacts.company"), {}}, c.contactCompanyName},
        {{L("work_outline"), L("contacts.jobTitle"), {}}, c.jobTitle},
        {{L("location_city"), L("contacts.city"), {}}, c.city},
        {{L("public"), L("contacts.country"), {}}, c.country},
        {{L("campaign"), L("contacts.leadSource"), {}}, c.sourceName},
        {{L("person_outline"), L("contacts.assignedTo"), {}}, assignee},
        {{L("notes"), L("contacts.notes"), {}}, c.notes},
    };
    QList<ContactInfoRow> rows;
    for (const auto& [row, value] : candidates) {
        if (filled(value))
            rows.append({row.icon, row.labelKey, *value});
    }
    return rows;
}

// A text such as ["a","b"] comes back as an array. An empty text stays a string, so the isArray()
// and isObject() tests of the callers reject it.
std::optional<QJsonValue> decodeLoose(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return decodeJsonText(value.toString());
    return value;
}

QStringList contactTags(const QJsonObject& raw)
{
    QStringList tags;
    // A missing key reads as an undefined value, which passes through decodeLoose() unchanged and
    // fails the array test, so the result is an empty list.
    const std::optional<QJsonValue> decoded = decodeLoose(raw.value(L("tags")));
    if (!decoded || !decoded->isArray())
        return tags;
    for (const QJsonValue& tag : decoded->toArray())
        tags.append(asString(tag));
    return tags;
}

QList<std::pair<QString, QString>> contactCustomValues(const QJsonObject& raw)
{
    QList<std::pair<QString, QString>> values;
    const std::optional<QJsonValue> decoded = decodeLoose(raw.value(L("custom_fields")));
    if (!decoded || !decoded->isObject())
        return values;
    const QJsonObject object = decoded->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A yes/no field answers in words.
        if (it.value().isBool())
            values.append({it.key(), i18n::tr(it.value().toBool() ? L("common.yes") : L("common.no"))});
        else
            values.append({it.key(), isAbsent(it.value()) ? L("—") : asString(it.value())});
    }
    return values;
}

// Blank counts as missing at each step: with subject "  ", no type and channel "email", the title
// is the label for "email". The subject is free text and is returned as it is, without the code
// lookup.
QString interactionTitle(const Interaction& interaction)
{
    if (filled(interaction.subject))
        return *interaction.subject;
    // The kind and the channel are codes: a known one reads as its word.
    for (const std::optional<QString>& candidate : {interaction.typeName, interaction.channel}) {
        if (filled(candidate))
            return codeLabel(CodeKind::Platform, *candidate);
    }
    return L("—");
}

QString interactionSubtitle(const Interaction& interaction)
{
    QStringList lines;
    // The content is a fallback and never joins the summary. With neither text nor a time the
    // result is an empty string.
    if (filled(interaction.summary))
        lines.append(*interaction.summary);
    else if (filled(interaction.content))
        lines.append(*interaction.content);
    if (interaction.createdAt)
        lines.append(i18n::fmtDateTime(*interaction.createdAt));
    return lines.join(QLatin1Char('\n'));
}

ContactDetailState::ContactDetailState(qint64 contactId, QObject* parent)
    : QObject(parent), m_contactId(contactId), m_loadGuard(this)
{
}

bool ContactDetailState::canEdit() const
{
    return AppState::instance().can(L("contacts.edit"));
}

// False until a load has succeeded, and false for a contact that is not a lead; after that either
// of the two rights is enough.
bool ContactDetailState::canConvert() const
{
    const AppState& app = AppState::instance();
    return m_contact && m_contact->isLead() && (app.can(L("contacts.edit")) || app.can(L("leads.edit")));
}

bool ContactDetailState::canDelete() const
{
    return AppState::instance().can(L("contacts.delete"));
}

QCoro::Task<> ContactDetailState::load()
{
    const LoadTicket ticket = m_loadGuard.begin();
    m_loading = true;
    m_error.reset();
    // Announced before the request goes out, so that a view can show the loading state and drop
    // the old error.
    Q_EMIT changed();

    std::optional<QString> failure;
    QJsonObject data;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/contacts/%1").arg(m_contactId));
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue value = answer.value(L("data"));
        if (value.isObject())
            data = value.toObject();
        else
            failure = i18n::tr(L("common.error"));
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (...) {
        failure = i18n::tr(L("common.error"));
    }
    // This test comes before any member is touched, because the object may be gone after the
    // await. When a newer load took over, m_loading is left for that one to clear.
    if (!ticket)
        co_return;  // closed, or a newer load (Retry) overtook this one
    // A failed reload sets the error alone; the contact and interactions of an earlier load stay
    // in place.
    if (failure) {
        m_error = failure;
    } else {
        m_contact = Contact::fromJson(data);
        m_interactions.clear();
        // A missing or non-array value yields an empty array, so the list ends up empty; elements
        // that are not objects are skipped.
        for (const QJsonValue& element : data.value(L("recent_interactions")).toArray()) {
            if (element.isObject())
                m_interactions.append(Interaction::fromJson(element.toObject()));
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ContactDetailState::convert()
{
    QPointer<ContactDetailState> self(this);
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(L("/contacts/%1/convert").arg(m_contactId));
    QCoro::Task<std::optional<QString>> sending = callFailure(std::move(call));
    const std::optional<QString> failure = co_await std::move(sending);
    if (!self)
        co_return;
    if (failure) {
        Q_EMIT message(*failure);
        co_return;
    }
    Q_EMIT message(i18n::tr(L("contacts.converted")));
    // A slot connected to message() may have deleted this object, hence the second look at the
    // pointer before load() uses it.
    if (self)
        spawn(load());
}

// The loaded contact is not cleared here; the outcome reaches the view through one of the two
// signals.
QCoro::Task<> ContactDetailState::remove()
{
    QPointer<ContactDetailState> self(this);
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(L("/contacts/%1").arg(m_contactId));
    QCoro::Task<std::optional<QString>> sending = callFailure(std::move(call));
    const std::optional<QString> failure = co_await std::move(sending);
    if (!self)
        co_return;
    if (failure)
        Q_EMIT message(*failure);
    else
        Q_EMIT removed();
}

}  // namespace orvo
