#pragma once

// Calls of the call log and the call statistics.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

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
