#pragma once

#include "screens/marketing/send_jobs_record.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class QCheckBox;

namespace orvo {

namespace realtime {
class Clock;
}

class CampaignJobsState;
class EntityListView;
class StatCardsRow;
struct SendJobPrompts;

// The prompts of the job pages over the window of `context`: confirmations, the snack bar and
// the resend dialog; each does nothing once `context` is gone (a confirm then answers false).
SendJobPrompts sendJobDialogs(QWidget* context);

// The bulk-send job history of one channel: the title with the auto-refresh switch and the
// refresh button, five counts, the search over the page and the status chips, and the jobs as a
// table at every width (scrolling sideways when the page is narrower than it) with a pager. A
// tap on a job opens its detail sheet; the list reloads quietly when the sheet closes.
class CampaignJobsScreen : public QWidget {
    Q_OBJECT
public:
    // `clock` (the system's when none) makes the refresh timers of the page and its sheets.
    explicit CampaignJobsScreen(JobKind kind, realtime::Clock* clock = nullptr, QWidget* parent = nullptr);

    CampaignJobsState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }
    StatCardsRow* cards() const { return m_cards; }
    // The auto-refresh switch the page shows now: beside the title, or on a line of its own
    // above the counts when the page is too narrow for both.
    QCheckBox* autoRefreshSwitch() const;

    // The detail sheet of `job`, over the window; the list reloads quietly once it closed.
    [[nodiscard]] QCoro::Task<> openDetail(QJsonObject job);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderCounts();
    void renderSwitch();
    void placeSwitch();
    // The title, the chips and the columns in the current language.
    void relook();

    JobKind m_kind;
    realtime::Clock* m_clock;
    CampaignJobsState* m_state;
    EntityListView* m_list = nullptr;
    StatCardsRow* m_cards = nullptr;
    QCheckBox* m_autoRefresh = nullptr;
    QCheckBox* m_autoRefreshOwnLine = nullptr;
};

}  // namespace orvo
