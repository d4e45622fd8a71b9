#pragma once

// The AI edit chat of a saved report, opened from the list or from the detail sheet.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace orvo::reports {

// Opens the chat over the window of `context` with the report's paths, its name in the title and
// a run of the report as the preview; completes when the chat closes.
[[nodiscard]] QCoro::Task<> showReportAiEdit(QWidget* context, qint64 reportId, QString name);

}  // namespace orvo::reports
