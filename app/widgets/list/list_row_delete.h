#pragma once

// The delete of one row of a list page: DELETE of the record, then the list reloads; a refusal is
// the server's text and reloads nothing.

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvo {

class EntityListState;

// DELETE `path`; the refusal's text, or nothing when the record is gone (and `list`, while it
// still exists, reloading).
[[nodiscard]] QCoro::Task<std::optional<QString>> deleteListRow(EntityListState* list, QString path);

}  // namespace orvo
