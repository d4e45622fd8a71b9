/*
 * Fills the options of the shared AI chat sheet for one report and waits until that sheet is done.
 */
#include "screens/reports/report_ai_edit.h"

#include "i18n/automation_table.h"
#include "screens/reports/reports_api.h"
#include "widgets/views/ai_chat_sheet.h"

namespace orvo::reports {

QCoro::Task<> showReportAiEdit(QWidget* context, qint64 reportId, QString name)
{
    AiChatSheetOptions options;
    options.title = i18n::auto2::tr2(QStringLiteral("a2.aiEdit")) + QStringLiteral(" — ") + name;
    options.historyPath = reportPath(reportId, QStringLiteral("/ai-history"));
    options.updatePath = reportPath(reportId, QStringLiteral("/ai-update"));
    options.updatedText = i18n::auto2::tr2(QStringLiteral("a2.aiRpUpdated"));
    // The id is captured by value, so the builder depends on nothing in this coroutine's frame
    // whenever the sheet calls it.
    options.previewBuilder = [reportId] { return reportRunPreview(reportId); };
    QCoro::Task<> chatting = showAiChatSheet(context, options);
    co_await std::move(chatting);
}

}  // namespace orvo::reports
