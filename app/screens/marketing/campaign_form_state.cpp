/*
 * Turns a stored campaign record into editable texts and back into the object that a save sends.
 * The constructor reads each field with its fall-back and removes the edited audience and goal
 * keys from the two decoded maps, so what stays there is exactly what has to be passed through. It
 * also registers the check and the save call, which run later against the fields as they stand
 * then. On a save, body() trims the texts, parses the numbers and merges the passed-through keys
 * with the edited ones.
 */
#include "screens/marketing/campaign_form_state.h"

#include "models/json_readers.h"
#include "screens/marketing/campaign_record.h"
#include "screens/marketing/marketing_api.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kName = L("campaign_name");
const QString kBudget = L("budget");

// The text of an audience or goal value in its field: a list of the interests joined by ", ",
// anything else its text form.
QString fieldText(const QJsonValue& value, bool isList)
{
    // Only a real array is joined: ["art", "music"] becomes "art, music", which buildAudience()
    // splits again at the commas. A single text stored under the same key falls through to
    // asString().
    if (isList && value.isArray()) {
        QStringList parts;
        for (const QJsonValue& item : value.toArray())
            parts.append(asString(item));
        return parts.join(L(", "));
    }
    return asString(value);
}

// A blank field adds no key at all, so clearing a field in the form removes that key from what is
// sent.
void insertFilled(OrderedJsonObject& object, const QString& key, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        object.insert(key, trimmed);
}

// The callers pass the field's current value, so a value outside the standard list is offered only
// while the field still holds it.
QStringList withStored(const QStringList& options, const QString& stored)
{
    QStringList out = options;
    if (!stored.isEmpty() && !out.contains(stored))
        out.append(stored);
    return out;
}

}  // namespace

CampaignFormState::CampaignFormState(std::optional<QJsonObject> campaign, QObject* parent) : SavingFormState(parent)
{
    // A new campaign is read as an empty record through the same lines, so the fall-backs below
    // double as its defaults.
    const QJsonObject c = campaign.value_or(QJsonObject());
    if (campaign)
        m_id = asInt(c.value(L("id")));
    name = asString(c.value(kName));
    description = asString(c.value(L("description")));
    // The number only decides whether there is a budget to show; the field gets the stored text
    // form. A stored 0 leaves the field blank, and body() sends a blank budget as 0 again.
    const double storedBudget = asDouble(c.value(kBudget));
    if (std::isfinite(storedBudget) && storedBudget > 0)
        budget = asString(c.value(kBudget));
    type = asString(c.value(L("campaign_type")));
    if (type.isEmpty())
        type = L("email");
    status = asString(c.value(L("status")));
    if (status.isEmpty())
        status = L("draft");
    start = asDate(c.value(L("start_date")));
    end = asDate(c.value(L("end_date")));

    // take() reads a key and removes it from the map. With value() instead, a field the user
    // cleared would come back from the leftovers when the audience is rebuilt.
    m_audienceExtra = campaigns::decodeJsonMap(c.value(L("target_audience")));
    audAge = fieldText(m_audienceExtra.take(L("age")), false);
    audLocation = fieldText(m_audienceExtra.take(L("location")), false);
    audGender = fieldText(m_audienceExtra.take(L("gender")), false);
    audLanguage = fieldText(m_audienceExtra.take(L("language")), false);
    audInterests = fieldText(m_audienceExtra.take(L("interests")), true);

    // The same split for the goals: each key that has a field must be taken here, and buildGoals()
    // must write the same key back.
    m_goalExtra = campaigns::decodeJsonMap(c.value(L("goals")));
    goalReach = fieldText(m_goalExtra.take(L("reach")), false);
    goalConversions = fieldText(m_goalExtra.take(L("conversions")), false);
    goalClicks = fieldText(m_goalExtra.take(L("clicks")), false);
    goalImpressions = fieldText(m_goalExtra.take(L("impressions")), false);
    goalEngagement = fieldText(m_goalExtra.take(L("engagement_rate")), false);
    goalRoi = fieldText(m_goalExtra.take(L("roi")), false);

    // Both callbacks capture this and read the fields when they run, so edits have to be written
    // into the fields before the save starts.
    setCheck([this] { return checkFields(invalidFields()); });
    setSaveCall([this] {
        OrderedJsonObject sent = body();
        // The id alone chooses between update and create; it is set only when a record was passed
        // in.
        return m_id ? marketing_api::updateCampaign(*m_id, std::move(sent)) : marketing_api::createCampaign(std::move(sent));
    });
}

QStringList CampaignFormState::typeOptions() const { return withStored(campaigns::types(), type); }

QStringList CampaignFormState::statusOptions() const { return withStored(campaigns::statuses(), status); }

std::optional<OrderedJsonObject> CampaignFormState::buildAudience() const
{
    OrderedJsonObject audience;
    for (auto it = m_audienceExtra.constBegin(); it != m_audienceExtra.constEnd(); ++it)
        audience.insert(it.key(), it.value());
    insertFilled(audience, L("age"), audAge);
    // Blank parts are dropped and the others trimmed: "art, ,music," gives ["art", "music"]. With
    // no part left the key is omitted rather than sent as an empty list.
    QJsonArray interests;
    for (const QString& part : audInterests.split(QLatin1Char(','))) {
        if (!part.trimmed().isEmpty())
            interests.append(part.trimmed());
    }
    if (!interests.isEmpty())
        audience.insert(L("interests"), interests);
    insertFilled(audience, L("location"), audLocation);
    insertFilled(audience, L("gender"), audGender);
    insertFilled(audience, L("language"), audLanguage);
    if (audience.isEmpty())
        return std::nullopt;
    return audience;
}

std::optional<OrderedJsonObject> CampaignFormState::buildGoals() const
{
    OrderedJsonObject goals;
    for (auto it = m_goalExtra.constBegin(); it != m_goalExtra.constEnd(); ++it)
        goals.insert(it.key(), it.value());
    // The pointers refer to this object's own fields and live only for this call. A new goal field
    // needs an entry here as well as a take() in the constructor.
    const QList<std::pair<QString, const QString*>> edited{
        {L("reach"), &goalReach},       {L("conversions"), &goalConversions}, {L("clicks"), &goalClicks},
        {L("impressions"), &goalImpressions}, {L("engagement_rate"), &goalEngagement}, {L("roi"), &goalRoi}};
    for (const auto& [key, text] : edited) {
        if (!text->trimmed().isEmpty())
            goals.insert(key, goalValue(*text));
    }
    if (goals.isEmpty())
        return std::nullopt;
    return goals;
}

// Every key is written on each save, with null for an empty description, date, audience or goals,
// so a cleared field is sent as an explicit null instead of being left out.
OrderedJsonObject CampaignFormState::body() const
{
    OrderedJsonObject body;
    const QString desc = description.trimmed();
    body.insert(kName, name.trimmed())
        .insert(L("description"), desc.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(desc))
        .insert(L("campaign_type"), type.isEmpty() ? L("email") : type)
        .insert(L("status"), status.isEmpty() ? L("draft") : status)
        .insert(kBudget, budgetNumber(budget).value_or(0.0))
        .insert(L("start_date"), start ? QJsonValue(isoText(*start)) : QJsonValue(QJsonValue::Null))
        .insert(L("end_date"), end ? QJsonValue(isoText(*end)) : QJsonValue(QJsonValue::Null));
    if (const std::optional<OrderedJsonObject> audience = buildAudience())
        body.insert(L("target_audience"), *audience);
    else
        body.insert(L("target_audience"), QJsonValue(QJsonValue::Null));
    if (const std::optional<OrderedJsonObject> goals = buildGoals())
        body.insert(L("goals"), *goals);
    else
        body.insert(L("goals"), QJsonValue(QJsonValue::Null));
    return body;
}

QStringList CampaignFormState::invalidFields() const
{
    QStringList invalid;
    if (name.trimmed().isEmpty())
        invalid.append(kName);
    if (!budgetNumber(budget))
        invalid.append(kBudget);
    return invalid;
}

std::optional<double> CampaignFormState::budgetNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QJsonValue CampaignFormState::goalValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression wholeNumber(L("^[+-]?\\d+$"));
    bool ok = false;
    // Whole numbers are tried first so that they stay exact integers: "1200" is sent as 1200.
    // Digits too long for 64 bits fail toLongLong() and go on to the decimal branch, as do "2.5"
    // and "1e3"; "many" fails both and stays text.
    if (wholeNumber.match(trimmed).hasMatch()) {
        const qint64 whole = trimmed.toLongLong(&ok);
        if (ok)
            return QJsonValue(whole);
    }
    const double decimal = trimmed.toDouble(&ok);
    if (ok && std::isfinite(decimal))
        return QJsonValue(decimal);
    return QJsonValue(trimmed);
}

// For any moment in 2024 the range runs from 1 January 2019 to 1 January 2029.
QDate CampaignFormState::firstPickDay(const QDateTime& now) { return QDate(now.date().year() - 5, 1, 1); }

QDate CampaignFormState::lastPickDay(const QDateTime& now) { return QDate(now.date().year() + 5, 1, 1); }

QDateTime CampaignFormState::pickedDateTime(const QDate& day, const std::optional<QTime>& time,
                                            const std::optional<QDateTime>& current)
{
    QTime at(0, 0);
    if (time)
        at = QTime(time->hour(), time->minute());
    else if (current) {
        // Converted to local time first, because the stored moment may be in UTC: 22:30 UTC shows
        // as 00:30 on a clock two hours ahead, and 00:30 is what is kept.
        const QTime shown = current->toLocalTime().time();
        at = QTime(shown.hour(), shown.minute());
    }
    return QDateTime(day, at, Qt::LocalTime);
}

QString CampaignFormState::isoText(const QDateTime& when)
{
    return when.toString(Qt::ISODateWithMs);
}

}  // namespace orvo
