#pragma once

// A list the mailbox pages load whole (the mailboxes, the rules of one): the rows of the last
// load, whether one runs, and why the last one failed.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

struct MailboxList {
    QList<QJsonObject> rows;
    bool loading = true;
    std::optional<QString> error;
};

// The rows of one load; nothing when the answer had another shape (the load failed; the rows
// before stay).
using MailboxListCall = std::function<QCoro::Task<std::optional<QList<QJsonObject>>>()>;

// Loads `list` anew from `call`, telling `changed` as it starts and as it ends; only the latest of
// overlapping loads of `guard` (the owner's) is applied, and nothing once the owner is gone.
[[nodiscard]] QCoro::Task<> loadMailboxList(LoadGuard* guard, MailboxList* list, MailboxListCall call,
                                            std::function<void()> changed);

}  // namespace orvo
