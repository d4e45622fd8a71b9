#pragma once

// The notifications of the bell and the notifications page.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

struct AppNotification {
    qint64 id = 0;
    QString title;
    std::optional<QString> message;
    bool isRead = false;

    static AppNotification fromJson(const QJsonObject& json);
};

}  // namespace orvo
