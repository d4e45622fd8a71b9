// The marketing pages.
//
// Bulk-send job history: the e-mail jobs wide and narrower than the table (which then scrolls
// sideways), the SMS jobs (seven columns), the Viber jobs, the detail of a running e-mail job
// wide and narrow, a finished SMS job showing its failed recipients, and the resend dialog.

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/marketing/send_jobs_detail_sheet.h"
#include "screens/marketing/send_jobs_resend.h"
#include "screens/marketing/send_jobs_screen.h"
#include "screens/marketing/send_jobs_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_state.h"

#include <QVBoxLayout>

#include <memory>

using namespace orvo;

// ---- bulk-send job history ---------------------------------------------------------------------

namespace {

bool startSendJobs()
{
    if (!screens::signIn())
        return false;
    test::controlOk(*screens::server(), QStringLiteral("send-jobs"), {{QStringLiteral("reset"), true}});
    return true;
}

bool renderJobList(const QString& dir, const QString& file, JobKind kind, QSize size)
{
    if (!startSendJobs())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    // The page owns the screen, so the raw pointers to it and its state hold until the page goes
    // at return.
    auto* screen = new CampaignJobsScreen(kind, nullptr, page.get());
    column->addWidget(screen);
    screen->show();
    CampaignJobsState* state = screen->state();
    // started() is tested as well as loading(), because before the first load begins nothing is
    // loading and the wait would end at once. The counts are waited for separately from the rows.
    // The limit is 100 rounds of 50 ms, about 5 seconds; after that the picture is taken as the
    // page stands.
    for (int i = 0; i < 100 && (!state->list()->started() || state->list()->loading() || !state->counts().all); ++i)
        screens::settle(50);
    return screens::save(page.get(), dir, file, size);
}

// The sheet of job `id`; with `recipientStatus` its recipients of that status only.
bool renderJobDetail(const QString& dir, const QString& file, JobKind kind, qint64 id, QSize size,
                     std::optional<QString> recipientStatus = std::nullopt)
{
    if (!startSendJobs())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    // The history page opens the sheet with its own actions; a page stands behind it here too.
    auto* history = new CampaignJobsScreen(kind, nullptr, page.get());
    // The history screen has to exist before this line, as the sheet's rights and actions are read
    // from its state.
    JobSheetDef def{kind, id, history->state()->canManage(), true, history->state()->sheetActions()};
    ModalOptions options;
    options.fillHeight = true;
    // In the 1100-wide picture this cap leaves 240 for the page behind; the 360-wide one never
    // reaches it.
    options.maxWidth = 860;
    // The result is kept, not awaited, so the code below can run while the sheet is open;
    // closeDialog takes it over at the end.
    auto shown = showAppModalAny(page.get(), [def](ModalLayer&) -> QWidget* { return new JobDetailSheet(def); }, options);
    JobDetailSheet* sheet = nullptr;
    // The sheet is looked up afresh each round and may be null at first, so the condition tests
    // the pointer before its state.
    for (int i = 0; i < 100 && !(sheet && sheet->state()->job() && !sheet->state()->recipientsLoading()); ++i) {
        screens::settle(50);
        ModalLayer* layer = ModalLayer::topmost(page.get());
        sheet = layer ? layer->findChild<JobDetailSheet*>() : nullptr;
    }
    // The filter is set only after the first load has ended, so the second wait is for the
    // filtered recipients.
    if (sheet && recipientStatus) {
        sheet->state()->setRecipientStatus(recipientStatus);
        for (int i = 0; i < 100 && sheet->state()->recipientsLoading(); ++i)
            screens::settle(50);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    // The sheet is closed by now, so its pointer is only tested for null, not followed. A picture
    // saved without a sheet counts as failed.
    return ok && sheet;
}

bool renderResend(const QString& dir, const QString& file, QSize size)
{
    // The lambda is a coroutine and captures nothing: captures would live in the lambda object,
    // not in the coroutine's frame, and could be gone when it resumes.
    return screens::shootDialog(dir, file, size, [](QWidget* page) -> QCoro::Task<> {
        ResendRequest request;
        request.kind = JobKind::email;
        request.jobId = 302;
        request.draft = send_jobs::resendDraft(
            JobKind::email,
            QJsonObject{{QStringLiteral("subject_template"), QStringLiteral("What is new in February")},
                        {QStringLiteral("body_html_template"), QStringLiteral("<h2>February news</h2>\n<p>Dear {first_name}, ...</p>")},
                        {QStringLiteral("total_recipients"), 342}},
            false, std::nullopt);
        QCoro::Task<std::optional<QJsonObject>> shown = showResendDialog(page, request);
        // Awaiting here keeps the request alive in the frame until the dialog is answered; the
        // answer itself is dropped.
        co_await std::move(shown);
    });
}

}  // namespace

ORVO_SCREEN_PAGE("marketing-email-campaigns", [](const QString& dir, const QString& file) {
    return renderJobList(dir, file, JobKind::email, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("marketing-email-campaigns-narrow", [](const QString& dir, const QString& file) {
    return renderJobList(dir, file, JobKind::email, QSize(700, 880));
});
ORVO_SCREEN_PAGE("marketing-email-campaigns-phone", [](const QString& dir, const QString& file) {
    return renderJobList(dir, file, JobKind::email, QSize(360, 880));
});
ORVO_SCREEN_PAGE("marketing-sms-campaigns", [](const QString& dir, const QString& file) {
    return renderJobList(dir, file, JobKind::sms, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("marketing-viber-campaigns", [](const QString& dir, const QString& file) {
    return renderJobList(dir, file, JobKind::viber, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("marketing-email-campaigns-detail-dialog", [](const QString& dir, const QString& file) {
    return renderJobDetail(dir, file, JobKind::email, 305, QSize(1100, 1000));
});
ORVO_SCREEN_PAGE("marketing-email-campaigns-detail-narrow", [](const QString& dir, const QString& file) {
    return renderJobDetail(dir, file, JobKind::email, 305, QSize(360, 880));
});
ORVO_SCREEN_PAGE("marketing-sms-campaigns-detail-dialog", [](const QString& dir, const QString& file) {
    // The one page that passes a status, so the only one to go through the second wait.
    return renderJobDetail(dir, file, JobKind::sms, 703, QSize(1100, 1000), QStringLiteral("failed"));
});
ORVO_SCREEN_PAGE("marketing-email-campaigns-resend-dialog", [](const QString& dir, const QString& file) {
    return renderResend(dir, file, screens::kWindowSize);
});
