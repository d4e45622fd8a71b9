#pragma once

// The campaign form without widgets: its fields read from the campaign edited, the audience and
// goal keys it does not edit (sent back unchanged, before the edited ones), the body it sends
// and the save, which runs from inside the dialog so that a refusal keeps what was typed.

#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace orvo {

class CampaignFormState : public SavingFormState {
    Q_OBJECT
public:
    // `campaign` is the record edited, nothing for a new campaign. A save POSTs the body for a
    // new campaign and PUTs it to the campaign's address for an edit.
    explicit CampaignFormState(std::optional<QJsonObject> campaign, QObject* parent = nullptr);

    bool isNew() const { return !m_id.has_value(); }
    const std::optional<qint64>& campaignId() const { return m_id; }

    QString name;
    QString description;
    QString budget;
    QString type;
    QString status;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    QString audAge;
    QString audLocation;
    QString audGender;
    QString audLanguage;
    QString audInterests;
    QString goalReach;
    QString goalConversions;
    QString goalClicks;
    QString goalImpressions;
    QString goalEngagement;
    QString goalRoi;

    // The raw values the selectors offer: the campaign types (statuses), and the stored value
    // after them when it is none of them, so that an edit keeps it.
    QStringList typeOptions() const;
    QStringList statusOptions() const;
    // The audience and goal keys the form does not edit, as they were received.
    const QJsonObject& audienceExtra() const { return m_audienceExtra; }
    const QJsonObject& goalExtra() const { return m_goalExtra; }

    // The audience sent: the keys not edited first, then "age", "interests" (the non-blank parts
    // between the commas), "location", "gender" and "language" when filled; nothing when empty.
    std::optional<OrderedJsonObject> buildAudience() const;
    // The goals sent: the keys not edited first, then each filled goal as the number it denotes,
    // or as its text when it is none; nothing when empty.
    std::optional<OrderedJsonObject> buildGoals() const;
    // The body, in the order the service documents it; see the fields' rules in the .cpp.
    OrderedJsonObject body() const;
    // The fields the form refuses to send: "campaign_name" while the name is blank, "budget"
    // while it holds a text that is not a number.
    QStringList invalidFields() const;

    // A budget text as sent: 0 when blank, its number, nothing when it is not a number.
    static std::optional<double> budgetNumber(const QString& text);
    // A goal text as sent: its whole number or decimal number, else the trimmed text itself.
    static QJsonValue goalValue(const QString& text);
    // The days the date pickers offer: 1 January five years before `now`'s year up to 1 January
    // five years after it.
    static QDate firstPickDay(const QDateTime& now);
    static QDate lastPickDay(const QDateTime& now);
    // The local date-time of a picked `day` and `time`; a cancelled time keeps the hour and
    // minute of `current` (as the user's clock shows it), else midnight. Seconds are 0.
    static QDateTime pickedDateTime(const QDate& day, const std::optional<QTime>& time,
                                    const std::optional<QDateTime>& current);
    // A date-time as sent: ISO 8601 with milliseconds; "Z" when it is held in UTC (read with a
    // zone), no suffix for a local time (picked, or read without a zone).
    static QString isoText(const QDateTime& when);

private:
    std::optional<qint64> m_id;
    QJsonObject m_audienceExtra;
    QJsonObject m_goalExtra;
};

}  // namespace orvo
