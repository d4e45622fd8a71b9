#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvo {

// A list page's delete: asks whether to delete the record called `name` (askToDelete), then,
// once confirmed and while `context` lives, awaits `remove`; the text of its refusal goes to
// `report` while `context` still lives.
[[nodiscard]] QCoro::Task<> askThenRemove(QWidget* context, QString name,
                                          std::function<QCoro::Task<std::optional<QString>>()> remove,
                                          std::function<void(const QString&)> report);

}  // namespace orvo
