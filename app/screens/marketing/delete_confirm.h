#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace orvo {

// Asks whether to delete the record called `name` ("Delete?", a danger confirmation over the
// window of `context`): true once confirmed.
[[nodiscard]] QCoro::Task<bool> askToDelete(QWidget* context, QString name);

}  // namespace orvo
