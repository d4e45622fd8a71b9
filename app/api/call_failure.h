#pragma once

// What a screen shows when a server call it started has failed.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace orvo {

// The message of a refused or failed call (an ApiException), else the text of "common.error".
QString failureText(const std::exception_ptr& failure);

// Awaits `call`: nothing when it succeeded, else the text to show for its failure.
[[nodiscard]] QCoro::Task<std::optional<QString>> callFailure(QCoro::Task<QJsonObject> call);

}  // namespace orvo
