/*
 * Declares the post record as a plain value that fromJson fills from one row object and that holds
 * no link back to the JSON.
 */
#pragma once

// Social-media posts of the posts page.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// A social-media post of the posts page.
struct MarketingPost {
    qint64 id = 0;
    QString title;
    // Optional members keep "not sent" apart from an empty text or a date; the counters below have
    // no such state and start at 0.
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

}  // namespace orvo
