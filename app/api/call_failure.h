#pragma once

// What a screen shows when a server call it started has failed.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace orvo {

// The message of a refused or failed call (an ApiException), else the text of "common.error".
QString failureText(const std::exception_ptr& failure);

// The text a load shows when the server's answer cannot be read (a list that is no list, rows
// that are no records): the load failed, never an empty success. The reason goes to the log as
// "<what> unreadable".
QString unreadableAnswer(const char* what, const std::exception& reason);

// What a call ended with: its envelope, or the text of its failure (of any kind: none escapes).
struct CallOutcome {
    QJsonObject envelope;
    std::optional<QString> failure;
};

[[nodiscard]] QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<QJsonObject> call);

// Awaits `call`: nothing when it succeeded, else the text to show for its failure.
[[nodiscard]] QCoro::Task<std::optional<QString>> callFailure(QCoro::Task<QJsonObject> call);

// A write of a list page: awaits `change`, then, while the ticket's owner still exists, hands a
// failure's text to `report` or else runs `reload`, so the page shows what the server now holds.
[[nodiscard]] QCoro::Task<> changeThenReload(LoadTicket ticket, QCoro::Task<QJsonObject> change,
                                             std::function<void(const QString&)> report,
                                             std::function<QCoro::Task<>()> reload);

}  // namespace orvo
