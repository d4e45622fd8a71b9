#pragma once

// One bulk-send job in the detail sheet, without widgets: the job and its breakdown, a page of
// its recipients (50, filtered by status), the actions that fit it, and the refresh every 5 s
// while the job is queued or running. JobDetailSheet draws it.

#include "screens/marketing/send_jobs_state.h"
#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <memory>
#include <optional>

namespace orvo {

// What the history page hands the sheet it opens.
struct JobSheetDef {
    JobKind kind = JobKind::email;
    qint64 jobId = 0;
    bool canManage = false;
    bool autoRefresh = true;  // the page's switch when the sheet opened; later changes are not followed
    JobSheetActions actions;
};

class JobDetailSheetState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecipientPageSize = 50;
    static constexpr int kRefreshMs = 5000;
    static inline const QString kRefreshTimer = QStringLiteral("job-detail-refresh");

    // `clock` (the system's when none) makes the refresh timer.
    explicit JobDetailSheetState(JobSheetDef def, realtime::Clock* clock = nullptr, QObject* parent = nullptr);
    ~JobDetailSheetState() override;

    const JobSheetDef& def() const { return m_def; }
    const std::optional<QJsonObject>& job() const { return m_job; }
    const QJsonObject& breakdown() const { return m_breakdown; }
    // Why the first load of the job failed (only while no job was shown).
    const std::optional<QString>& error() const { return m_error; }
    const QList<QJsonObject>& recipients() const { return m_recipients; }
    qint64 page() const { return m_page; }
    qint64 pages() const { return m_pages; }
    qint64 total() const { return m_total; }
    const std::optional<QString>& recipientStatus() const { return m_recipientStatus; }
    bool recipientsLoading() const { return m_recipientsLoading; }
    bool refreshArmed() const;
    // The buttons the job offers now.
    QList<send_jobs::JobAction> actions() const;
    // The sheet's running buttons, each under runKey(action).
    FlowGuard* flows() { return &m_flows; }
    static QString runKey(send_jobs::JobAction action);

    // The sheet was first shown: the job, then its recipients, then the refresh. Once only.
    void start();
    // The job, then its recipients (quietly for a refresh), then the timer again.
    [[nodiscard]] QCoro::Task<> loadAll(LoadMode mode = LoadMode::shown);
    // Only the latest answer is applied; a failure once the job was shown changes nothing.
    [[nodiscard]] QCoro::Task<> loadDetail();
    // Only the latest answer is applied; every failure leaves the recipients shown.
    [[nodiscard]] QCoro::Task<> loadRecipients(LoadMode mode = LoadMode::shown);
    // The one timer again: armed for 5 s while the job is "pending" or "processing" and the
    // switch was on, else stopped.
    void schedule();

    // The status selector: a status or none (all), from page 1.
    void setRecipientStatus(std::optional<QString> status);
    void previousPage();
    void nextPage();

    // A button: the history page's action, then the whole sheet again; a delete that went
    // through asks for the sheet to close instead.
    [[nodiscard]] QCoro::Task<> run(send_jobs::JobAction action);

Q_SIGNALS:
    void jobChanged();
    void recipientsChanged();
    // The job was deleted: the sheet closes.
    void closeRequested();

private:
    QString jobPath() const;

    JobSheetDef m_def;
    std::optional<QJsonObject> m_job;
    QJsonObject m_breakdown;
    std::optional<QString> m_error;
    QList<QJsonObject> m_recipients;
    qint64 m_page = 1;
    qint64 m_pages = 1;
    qint64 m_total = 0;
    std::optional<QString> m_recipientStatus;
    bool m_recipientsLoading = true;
    bool m_started = false;
    std::unique_ptr<realtime::Timer> m_refreshTimer;
    LoadGuard m_detailLoads{this};
    LoadGuard m_recipientLoads{this};
    LoadGuard m_alive{this};  // current() only
    FlowGuard m_flows;
};

}  // namespace orvo
