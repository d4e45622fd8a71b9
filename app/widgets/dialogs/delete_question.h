#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

// Asks over the window of `context` whether to delete: a danger confirmation with Delete and
// Cancel that says `message`, titled `title` (empty: "Delete?"). True once confirmed.
[[nodiscard]] QCoro::Task<bool> askToDelete(QWidget* context, QString message, QString title = {});

// Asks as above; once confirmed, and while `context` still lives, awaits `remove`.
[[nodiscard]] QCoro::Task<> askThenDelete(QWidget* context, QString message, QString title,
                                          std::function<QCoro::Task<>()> remove);

}  // namespace orvo
