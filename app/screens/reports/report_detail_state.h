#pragma once

// One saved report in its detail sheet, without widgets: the report read, then run into its
// blocks; refresh (a run again), the share link, delete. Runs are numbered: of runs that overlap,
// only the newest one's answer is shown and only it ends the running state, so a slow older run
// never replaces newer blocks. Answers that arrive once the sheet is gone change nothing.

#include "utils/load_guard.h"
#include "widgets/views/app_prompts.h"

#include <QCborMap>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace orvo {

class ReportDetailState : public QObject {
    Q_OBJECT
public:
    ReportDetailState(qint64 reportId, AppPrompts prompts, QObject* parent = nullptr);

    qint64 reportId() const { return m_id; }
    // The report record; nothing until a read succeeded.
    const std::optional<QJsonObject>& report() const { return m_report; }
    // The blocks of the last run shown; nothing until a run succeeded.
    const std::optional<QList<QCborMap>>& blocks() const { return m_blocks; }
    const std::optional<qint64>& durationMs() const { return m_durationMs; }
    const std::optional<QDateTime>& ranAt() const { return m_ranAt; }
    bool running() const { return m_running; }
    const std::optional<QString>& error() const { return m_error; }

    // The header's name: the report's name, "…" until it is read or when it has none.
    QString title() const;
    QString description() const;
    // "Ran in 842ms · Mar 5 14:07" once a run was shown; empty before.
    QString runLine() const;

    // Reads the report, then starts a run; a failed read shows its text.
    [[nodiscard]] QCoro::Task<> load();
    // Runs the report; a failure shows its text, the blocks shown before stay.
    [[nodiscard]] QCoro::Task<> run();
    // Copies the share link and says so; nothing at all for a report without a hash.
    [[nodiscard]] QCoro::Task<> share();
    // Asks, deletes the report and asks the sheet to close; a refusal is a short message.
    [[nodiscard]] QCoro::Task<> remove();

    // Tests: the clock of "ran at" (the local time by default).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

Q_SIGNALS:
    void changed();
    // A run's answer replaced the blocks.
    void blocksChanged();
    void closeRequested();

private:
    qint64 m_id;
    AppPrompts m_prompts;
    std::optional<QJsonObject> m_report;
    std::optional<QList<QCborMap>> m_blocks;
    std::optional<qint64> m_durationMs;
    std::optional<QDateTime> m_ranAt;
    bool m_running = false;
    std::optional<QString> m_error;
    std::function<QDateTime()> m_now;
    LoadGuard m_runs{this};   // the newest run
    LoadGuard m_owner{this};  // only whether the state still exists
};

}  // namespace orvo
