#pragma once

// A contact (lead or customer) and the entries of its interaction history.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

struct Contact {
    qint64 id = 0;
    QString contactType = QStringLiteral("lead");  // "lead" or "customer"
    QString firstName;
    QString lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> mobile;
    std::optional<QString> contactCompanyName;
    std::optional<QString> jobTitle;
    std::optional<QString> addressLine1;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> notes;
    std::optional<qint64> statusId;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;  // "#RRGGBB" as the server stores it
    std::optional<qint64> leadSourceId;
    std::optional<QString> sourceName;
    std::optional<qint64> assignedTo;
    QString assigneeName;
    std::optional<qint64> leadScore;
    std::optional<QDateTime> createdAt;
    QJsonObject raw;  // the whole row, for keys no field covers ("custom_fields", ...)

    static Contact fromJson(const QJsonObject& json);
    bool isLead() const { return contactType == u"lead"; }
    // The name every screen shows: the names, else e-mail, mobile, phone, else "Contact #<id>".
    QString fullName() const;
    // Upper-cased first letters of the names; "#" when both are empty.
    QString initials() const;
};

// One entry of a contact's interaction history.
struct Interaction {
    std::optional<QString> typeName;
    std::optional<QString> channel;
    QString direction = QStringLiteral("outbound");
    std::optional<QString> subject;
    std::optional<QString> content;
    std::optional<QString> summary;
    std::optional<QDateTime> createdAt;

    static Interaction fromJson(const QJsonObject& json);
};

}  // namespace orvo
