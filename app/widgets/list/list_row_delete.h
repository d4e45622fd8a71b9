#pragma once

// The delete of one row of a list page: DELETE of the record, then the list reloads; a refusal is
// the server's text and reloads nothing. The page asks first, and shows a refusal in its snack bar.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvo {

class EntityListState;

// DELETE `path`; the refusal's text, or nothing once the record is gone and `list`, while it
// still exists, has loaded again.
[[nodiscard]] QCoro::Task<std::optional<QString>> deleteListRow(EntityListState* list, QString path);

// Asks as askToDelete (`message`, titled `title`, empty: "Delete?"); once confirmed, and while
// `context` still lives, awaits `remove`, whose refusal shows in the snack bar over `context`.
[[nodiscard]] QCoro::Task<> askThenDeleteOrSay(QWidget* context, QString message, QString title,
                                               std::function<QCoro::Task<std::optional<QString>>()> remove);

}  // namespace orvo
