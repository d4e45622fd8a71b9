#pragma once

// The bulk-send job history of one channel without widgets: the paged jobs (a status chip, a
// search over the page loaded), the five counts, the automatic refresh while a job on the page is
// queued or running, and the job actions (cancel, retry the failed, delete, resend) that the job
// detail sheet uses too. CampaignJobsScreen draws it.

#include "screens/marketing/send_jobs_record.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

// A resend the user is asked about: the job, to whom, and the texts the dialog starts with.
struct ResendRequest {
    JobKind kind = JobKind::email;
    qint64 jobId = 0;
    bool onlyFailed = false;
    send_jobs::ResendDraft draft;
};

// How the job pages speak to the user. The screens hand in the dialogs and the snack bar of their
// window (sendJobDialogs); the states only call these, so their logic runs without widgets.
struct SendJobPrompts {
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel, ConfirmType type)> confirm;
    std::function<void(QString text)> toast;
    // The resend dialog, which sends from inside: the envelope of the accepted resend, nothing
    // when it was closed without one.
    std::function<QCoro::Task<std::optional<QJsonObject>>(ResendRequest request)> resend;
};

// The job actions as the detail sheet calls them; each does nothing (or gives false) once the
// history page is gone.
struct JobSheetActions {
    std::function<QCoro::Task<>(qint64 id)> cancel;
    std::function<QCoro::Task<>(qint64 id)> retry;
    std::function<QCoro::Task<bool>(qint64 id)> remove;
    std::function<QCoro::Task<>(QJsonObject job, bool onlyFailed, std::optional<QJsonObject> breakdown)> resend;
};

// The five count cards; none for a count that could not be read.
struct JobCounts {
    std::optional<qint64> all, pending, processing, completed, failed;

    bool operator==(const JobCounts&) const = default;
};

class CampaignJobsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kRefreshMs = 5000;
    static constexpr int kSearchPauseMs = 300;
    // The purpose the automatic refresh's timer is made with.
    static inline const QString kRefreshTimer = QStringLiteral("job-list-refresh");

    // `clock` (the system's when none) makes the automatic refresh's timer.
    CampaignJobsState(JobKind kind, SendJobPrompts prompts, realtime::Clock* clock = nullptr, QObject* parent = nullptr);
    ~CampaignJobsState() override;

    JobKind kind() const { return m_kind; }
    EntityListState* list() const { return m_list; }
    const JobCounts& counts() const { return m_counts; }
    bool autoRefresh() const { return m_autoRefresh; }
    // The automatic refresh is waiting to fire.
    bool refreshArmed() const;
    // The signed-in user may act on jobs of this channel.
    bool canManage() const;
    // The page's running flows: a job's cancel, retry, delete, resend or detail sheet.
    FlowGuard* flows() { return &m_flows; }

    // The page was first shown: the counts (the list starts with its view). Once only.
    void start();
    // The switch: off cancels a waiting refresh, on arms one when a job on the page is running.
    void setAutoRefresh(bool on);
    // The five counts, set together once all have answered; only the latest set is shown. A
    // count that fails keeps the figure it had.
    [[nodiscard]] QCoro::Task<> loadStats();
    // The refresh button: the counts, then the current page.
    [[nodiscard]] QCoro::Task<> refreshAll();
    // The current page again without a loading mark, keeping what is shown when it fails (after
    // the detail sheet closed).
    [[nodiscard]] QCoro::Task<> reloadQuietly();
    // The one timer again: armed for 5 s when the switch is on and a job on the page is
    // "pending" or "processing", else stopped.
    void scheduleAutoRefresh();

    // Each asks first; a failure is told in the snack bar and leaves the list as it was.
    [[nodiscard]] QCoro::Task<> cancelJob(qint64 id);
    [[nodiscard]] QCoro::Task<> retryJob(qint64 id);
    // True when the job was deleted.
    [[nodiscard]] QCoro::Task<bool> deleteJob(qint64 id);
    // The resend dialog for `job` (an e-mail job is read afresh first); `breakdown` names the
    // failed recipients of a resend to them only.
    [[nodiscard]] QCoro::Task<> openResend(QJsonObject job, bool onlyFailed = false,
                                           std::optional<QJsonObject> breakdown = std::nullopt);
    JobSheetActions sheetActions();

    // The captions of the chips in the current language; the chip chosen and the search stay.
    void relabel();

Q_SIGNALS:
    void countsChanged();
    void autoRefreshChanged();

private:
    // A confirmation before a job action.
    struct JobQuestion {
        QString title;
        QString message;
        QString confirmLabel;
        ConfirmType type;
    };
    using JobCall = std::function<QCoro::Task<QJsonObject>()>;
    // Asks `question`, then makes `call`: its answer, or nothing when declined or failed (the
    // failure told in the snack bar), or when the page went meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> confirmThenSend(JobQuestion question, JobCall call);

    EntityListStateOptions listOptions() const;
    [[nodiscard]] QCoro::Task<> refreshFired();
    void tell(const QString& text) const;
    QString jobPath(qint64 id) const;

    JobKind m_kind;
    SendJobPrompts m_prompts;
    EntityListState* m_list;
    JobCounts m_counts;
    bool m_autoRefresh = true;
    bool m_started = false;
    std::unique_ptr<realtime::Timer> m_refreshTimer;
    LoadGuard m_stats{this};
    LoadGuard m_alive{this};  // current() only: "is the page still there" after a call
    FlowGuard m_flows;
};

}  // namespace orvo
