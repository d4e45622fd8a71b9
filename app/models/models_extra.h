#pragma once

// Records of the users page, locations, social posts and the e-mail inbox.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// A company user as the users page lists them.
struct TeamUser {
    qint64 id = 0;
    QString email;
    QString firstName;
    QString lastName;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> role;  // account role; "author" is the company's owner
    std::optional<QString> companyRoleName;
    std::optional<qint64> companyRoleId;
    std::optional<QString> pbxExtension;
    bool isActive = false;
    std::optional<QDateTime> lastLogin;

    static TeamUser fromJson(const QJsonObject& json);
    bool isOwner() const { return role == u"author"; }
    // "First Last" trimmed; the e-mail when both names are empty.
    QString fullName() const;
    // Upper-cased first letters of the names; "?" when both are empty.
    QString initials() const;
};

struct LocationPhone {
    std::optional<qint64> id;  // none for a phone the form has just added
    QString phoneNumber;
    QString phoneType = QStringLiteral("main");
    std::optional<QString> extension;
    bool isPrimary = false;

    static LocationPhone fromJson(const QJsonObject& json);
    // "phone_number", "phone_type", "extension" (only when not empty), "is_primary"; never the id.
    QJsonObject toJson() const;
};

struct LocationItem {
    qint64 id = 0;
    QString name;
    QString locationType = QStringLiteral("branch");
    std::optional<QString> addressLine1;
    std::optional<QString> addressLine2;
    std::optional<QString> city;
    std::optional<QString> stateProvince;
    std::optional<QString> postalCode;
    std::optional<QString> country;
    std::optional<QString> latitude;  // texts: numbers arrive in their decimal form
    std::optional<QString> longitude;
    std::optional<QString> description;
    bool isPrimary = false;
    bool isActive = true;
    QList<LocationPhone> phones;

    // Throws JsonTypeError when "phones" is present but not a list of objects.
    static LocationItem fromJson(const QJsonObject& json);
    // Address lines, city and country that are set, joined with ", ".
    QString address() const;
    bool hasCoords() const;
};

// A social-media post of the posts page.
struct MarketingPost {
    qint64 id = 0;
    QString title;
    std::optional<QString> content;
    QString postType = QStringLiteral("text");
    QString status = QStringLiteral("draft");
    std::optional<QDateTime> scheduledAt;
    std::optional<QDateTime> publishedAt;
    qint64 totalReach = 0;
    qint64 totalEngagement = 0;
    qint64 totalClicks = 0;
    qint64 publicationsCount = 0;
    QStringList hashtags;
    QString creatorName;
    std::optional<QDateTime> createdAt;

    static MarketingPost fromJson(const QJsonObject& json);
};

// A mailbox as the inbox lists it.
struct EmailAccount {
    qint64 id = 0;
    std::optional<QString> accountLabel;  // "account_label", else "label"
    QString emailAddress;                 // "email_address", else "email"
    std::optional<QString> smtpHost;
    bool isActive = true;  // true only when the key is missing; a present null reads false

    static EmailAccount fromJson(const QJsonObject& json);
    // Active and with an SMTP host: the compose view offers only such accounts as senders.
    bool canSend() const;
};

// One row of the inbox; threads are identified by text, not by number.
struct EmailThread {
    QString threadId;
    qint64 emailAccountId = 0;
    std::optional<QString> accountLabel;
    std::optional<QString> accountEmail;
    QString subject;
    std::optional<QString> lastFromAddress;
    std::optional<QString> lastFromName;
    std::optional<QDateTime> lastMessageAt;
    qint64 unreadCount = 0;
    std::optional<QString> preview;

    static EmailThread fromJson(const QJsonObject& json);
    // The last sender's name, else address, else "?".
    QString senderLabel() const;
};

// One message of a thread (its subject is the thread's).
struct EmailMessage {
    qint64 id = 0;
    std::optional<QString> messageId;
    QString direction = QStringLiteral("inbound");
    QString fromAddress;
    std::optional<QString> fromName;
    QStringList toAddresses;
    std::optional<QString> bodyText;
    std::optional<QString> bodyHtml;
    std::optional<QString> aiSummary;
    QList<QJsonObject> attachments;  // as the server sent them
    std::optional<QDateTime> sentAt;  // "sent_at", else "created_at"

    static EmailMessage fromJson(const QJsonObject& json);
    QString senderLabel() const;
    // The body as plain text: the text body when it holds anything, else the HTML body with its
    // tags removed. The result is never markup: views show it with Qt::PlainText.
    QString displayBody() const;
};

}  // namespace orvo
