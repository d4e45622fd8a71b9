#pragma once

// The records that the server's JSON is read into: the session records (bootstrap, users, company,
// contact statuses, lead sources), contacts and the catalogue, tasks, scheduled actions,
// notifications and calls; and `Paged`, one page of a server list.
//
// Every `fromJson` takes one JSON object, ignores keys it does not know and never fails on a
// missing or wrongly typed scalar; where a member must be an object or a list and is something
// else, it throws `JsonTypeError`. Records are plain values; integers are 64-bit (see
// json_readers.h).

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace orvo {

// ----- Paged lists -------------------------------------------------------------------------------

// The non-generic half of Paged::fromJson: the rows and paging of a list answer. Throws
// JsonTypeError when "pagination" is present but not an object or "data" present but not a list.
struct PageShape {
    QJsonArray rows;
    qint64 page = 1;
    qint64 pages = 1;
    qint64 total = 0;

    static PageShape fromJson(const QJsonObject& answer);
};

// Throws JsonTypeError for a row of a list answer that is not an object.
QJsonObject pageRow(const QJsonValue& row);

// One page of a server list. Made from the whole answer (not its "data" member) and a reader of
// one row object; a screen that only needs the count reads with `keepRow` and uses `total`.
template <typename T>
struct Paged {
    QList<T> items;
    qint64 page = 1;
    qint64 pages = 1;
    qint64 total = 0;

    template <typename Reader>
    static Paged fromJson(const QJsonObject& answer, Reader&& itemReader)
    {
        const PageShape shape = PageShape::fromJson(answer);
        Paged result;
        result.items.reserve(shape.rows.size());
        for (const QJsonValue& row : shape.rows)
            result.items.append(itemReader(pageRow(row)));
        result.page = shape.page;
        result.pages = shape.pages;
        result.total = shape.total;
        return result;
    }
};

// The item reader that keeps each row object unchanged.
inline QJsonObject keepRow(const QJsonObject& row) { return row; }

// ----- Session records ---------------------------------------------------------------------------

struct User {
    qint64 id = 0;
    QString email;
    QString firstName;
    QString lastName;
    std::optional<QString> role;

    static User fromJson(const QJsonObject& json);
    // "First Last" trimmed; the e-mail when both names are empty.
    QString fullName() const;
    // Upper-cased first letters of the names; "?" when both are empty.
    QString initials() const;
};

struct Company {
    QString name;
    std::optional<QString> logoUrl;

    static Company fromJson(const QJsonObject& json);
};

struct ContactStatus {
    qint64 id = 0;
    QString name;
    QString statusType = QStringLiteral("both");  // "lead", "customer" or "both"

    static ContactStatus fromJson(const QJsonObject& json);
};

struct LeadSource {
    qint64 id = 0;
    QString name;

    static LeadSource fromJson(const QJsonObject& json);
};

// The record of "/app/bootstrap": who is signed in, for which company, with which rights.
struct Bootstrap {
    User user;
    Company company;
    QSet<QString> permissions;
    QList<ContactStatus> contactStatuses;
    QList<User> users;
    QJsonObject counters;

    // Throws JsonTypeError when "user" or "company" is not an object, a list member is not a list
    // (or holds a non-object record), or "counters" is not an object.
    static Bootstrap fromJson(const QJsonObject& json);
    // Exact, case-sensitive membership; knows nothing of roles.
    bool can(const QString& permission) const { return permissions.contains(permission); }
};

// ----- Contacts and catalogue --------------------------------------------------------------------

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

struct Product {
    qint64 id = 0;
    QString name;
    std::optional<QString> sku;
    std::optional<QString> categoryName;
    std::optional<QString> shortDescription;
    std::optional<QString> fullDescription;
    double price = 0.0;
    // Nothing only when "sale_price" is absent or null; an unreadable value reads as 0.0.
    std::optional<double> salePrice;
    QString currency = QStringLiteral("USD");
    qint64 stockQuantity = 0;
    QString stockStatus = QStringLiteral("in_stock");
    bool isFeatured = false;
    bool isActive = false;
    std::optional<QString> primaryImage;
    QJsonObject raw;

    static Product fromJson(const QJsonObject& json);
};

struct ProductCategory {
    qint64 id = 0;
    QString name;
    qint64 productsCount = 0;

    static ProductCategory fromJson(const QJsonObject& json);
};

// ----- Tasks, scheduled actions, notifications, calls --------------------------------------------

struct TaskItem {
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    QString priority = QStringLiteral("medium");  // "low", "medium", "high", "urgent"
    QString status = QStringLiteral("pending");
    std::optional<QDateTime> dueDate;
    std::optional<qint64> assignedTo;
    QString assigneeName;
    QString creatorName;
    std::optional<QString> relatedEntityType;
    std::optional<QDateTime> reminderAt;
    std::optional<qint64> notifyBell;  // the server's 0/1 reminder flags
    std::optional<qint64> notifySms;
    std::optional<qint64> notifyEmail;
    std::optional<QDateTime> createdAt;

    static TaskItem fromJson(const QJsonObject& json);
    bool isOpen() const;
    // Open, with a due date before `now`. A date-only due date is local midnight, so such a task
    // turns overdue as its day begins.
    bool isOverdue(const QDateTime& now = QDateTime::currentDateTime()) const;
};

// A customer action planned for a moment: a reminder, call or message. `status` and `isRead` are
// set in place by screens once the server has accepted a change.
struct ScheduledAction {
    qint64 id = 0;
    QString channel = QStringLiteral("other");
    QString messageTitle;
    QString messageBody;  // "message_body", else "message_content"
    QString status = QStringLiteral("pending");
    std::optional<QDateTime> scheduledAt;
    bool isRead = false;
    bool notifyAllWorkers = false;
    QList<qint64> notifyWorkerIds;
    QString contactName;
    QString userName;

    static ScheduledAction fromJson(const QJsonObject& json);
    bool isDone() const;
    // Not done, scheduled before the start of the local day of `now`: an action due earlier today
    // is not overdue yet (unlike a task, whose limit is the present moment).
    bool isOverdue(const QDateTime& now = QDateTime::currentDateTime()) const;
};

struct AppNotification {
    qint64 id = 0;
    QString title;
    std::optional<QString> message;
    bool isRead = false;

    static AppNotification fromJson(const QJsonObject& json);
};

struct CallItem {
    qint64 id = 0;
    QString direction = QStringLiteral("inbound");  // "inbound" or "outbound"
    std::optional<QString> phoneFrom;
    std::optional<QString> phoneTo;
    qint64 callDurationSeconds = 0;
    qint64 waitSeconds = 0;
    QString callStatus;
    std::optional<QString> summary;
    std::optional<QString> aiAnalysisStatus;
    std::optional<QString> transcriptStatus;
    std::optional<QString> pbxLabel;
    bool hasRecording = false;
    QString contactName;
    QString userName;
    std::optional<QDateTime> createdAt;

    static CallItem fromJson(const QJsonObject& json);
    // "m:ss" with whole minutes and no hour part (3600 s gives "60:00").
    QString durationLabel() const;
    // The number of the other side; "?" when the server sent none.
    QString otherParty() const;
    bool isMissed() const;
};

struct CallStats {
    qint64 total = 0;
    qint64 missed = 0;
    qint64 completed = 0;
    qint64 avgSeconds = 0;

    static CallStats fromJson(const QJsonObject& json);
};

}  // namespace orvo
