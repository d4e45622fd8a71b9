/*
 * Reads single values out of a campaign's JSON and turns them into display text, with a fall-back
 * wherever a value is missing or unusable. The lists of types, statuses and label keys are built
 * once and handed out by reference, so the selectors and the views share one order. Audience and
 * goals pass through decodeJsonMap() first, and their entries are then labelled and formatted key
 * by key. An empty text is the signal for "nothing to show", which callers replace with a dash or
 * drop.
 */
#include "screens/marketing/campaign_record.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/views/code_pills.h"

#include <cmath>

#define L QStringLiteral

namespace orvo::campaigns {

namespace {

// Searches the pairs in order and translates the label key of the first match. An unknown key
// comes back untranslated, so entries the form does not edit still get a readable line.
QString labelOf(const QList<QPair<QString, QString>>& labels, const QString& key)
{
    for (const auto& [known, labelKey] : labels) {
        if (known == key)
            return i18n::trM(labelKey);
    }
    return key;
}

}  // namespace

// These are the raw stored codes, not labels; the form compares a stored value with them exactly,
// including case.
const QStringList& types()
{
    static const QStringList list{L("email"), L("social"), L("sms"), L("multi-channel")};
    return list;
}

const QStringList& statuses()
{
    static const QStringList list{L("draft"), L("scheduled"), L("active"), L("paused"), L("completed"), L("cancelled")};
    return list;
}

const QList<QPair<QString, QString>>& audienceLabels()
{
    static const QList<QPair<QString, QString>> labels{{L("age"), L("mkt2.age")},
                                                       {L("location"), L("mkt2.location")},
                                                       {L("gender"), L("mkt2.gender")},
                                                       {L("language"), L("mkt2.language")},
                                                       {L("interests"), L("mkt2.interests")}};
    return labels;
}

const QList<QPair<QString, QString>>& goalLabels()
{
    static const QList<QPair<QString, QString>> labels{{L("reach"), L("mkt2.reach")},
                                                       {L("conversions"), L("mkt2.conversions")},
                                                       {L("clicks"), L("mkt2.clicks")},
                                                       {L("impressions"), L("mkt2.impressions")},
                                                       {L("engagement_rate"), L("mkt2.engagementRate")},
                                                       {L("roi"), L("mkt2.roi")}};
    return labels;
}

QString audienceLabel(const QString& key) { return labelOf(audienceLabels(), key); }

QString audienceValue(const QString& key, const QString& value)
{
    if (key == QLatin1String("gender"))
        return codeLabel(CodeKind::AudienceGender, value);
    if (key == QLatin1String("language"))
        return codeLabel(CodeKind::AudienceLanguage, value);
    return value;
}

QString goalLabel(const QString& key) { return labelOf(goalLabels(), key); }

QJsonObject decodeJsonMap(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return {};
    // Valid JSON is not enough: "[1, 2]" decodes to a list and therefore gives an empty object,
    // just as broken text does.
    const std::optional<QJsonValue> decoded = decodeJsonText(value.toString().trimmed());
    return decoded && decoded->isObject() ? decoded->toObject() : QJsonObject();
}

QString fmtNum(const QJsonValue& value)
{
    const double number = asDouble(value);
    // A number equal to its truncated self has no fraction: 1200 prints as "1,200" and 2.5 as
    // "2.50". A value that is not finite counts as not whole.
    const bool whole = std::isfinite(number) && number == std::trunc(number);
    return groupedNumber(number, whole ? 0 : 2);
}

QString goalText(const QString& key, const QJsonValue& value)
{
    // The rates skip fmtNum() and so keep the digits as stored: 2.5 shows as "2.5%", not "2.50%".
    if (key == QLatin1String("engagement_rate") || key == QLatin1String("roi"))
        return asString(value) + QLatin1Char('%');
    // A goal typed as words ("many") is stored as those words: it shows as them, not as 0.
    const bool numeric = value.isDouble() || (value.isString() && parseDoubleText(value.toString()).has_value());
    return numeric ? fmtNum(value) : asString(value);
}

QString nameOf(const QJsonObject& campaign)
{
    const QString name = asString(campaign.value(L("campaign_name")));
    return name.isEmpty() ? L("—") : name;
}

QString statusOf(const QJsonObject& campaign)
{
    const QString status = asString(campaign.value(L("status")));
    return status.isEmpty() ? L("draft") : status;
}

QString budgetText(const QJsonObject& campaign)
{
    const double budget = asDouble(campaign.value(L("budget")));
    // The finite test comes along because infinity would pass the comparison with 0.
    return std::isfinite(budget) && budget > 0 ? money(budget) : QString();
}

QString cardSubtitle(const QJsonObject& campaign)
{
    QStringList parts{codeLabel(CodeKind::CampaignType, asString(campaign.value(L("campaign_type"))))};
    if (const std::optional<QDateTime> start = asDate(campaign.value(L("start_date"))))
        parts.append(i18n::fmtShortDate(*start));
    parts.append(budgetText(campaign));
    // Removes the parts that came out empty, such as a budget of 0, before joining; otherwise the
    // line would carry a separator with nothing beside it.
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

}  // namespace orvo::campaigns
