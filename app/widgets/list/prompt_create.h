#pragma once

// The two ends of creating a list's record from a prompt in the AI create sheet, as every page
// with such a sheet does it: the sheet's callback, and what the page does once a record exists.

#include "widgets/views/app_prompts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

namespace orvo {

class EntityListState;

// The sheet's callback: true once `call` answered. A failure shows as an error alert (title
// "common.error", the failure's text) while `owner` still exists, and answers false so that the
// sheet stays open with the prompt.
[[nodiscard]] QCoro::Task<bool> createOrAlert(QCoro::Task<QJsonObject> call, AppPrompts prompts, QPointer<QObject> owner);

// The sheet made the record: `list` again from its first page, then "Done" while it exists.
[[nodiscard]] QCoro::Task<> refreshAndSayDone(QPointer<EntityListState> list, AppPrompts prompts);

}  // namespace orvo
