#pragma once

#include <QWidget>

namespace orvo {

namespace realtime {
class Clock;
}

class CampaignJobsScreen;

// The page "marketing-email-campaigns": the history of bulk e-mail sends.
class EmailCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailCampaignsScreen(QWidget* parent = nullptr);
    // Tests: the refresh timers from `clock`.
    explicit EmailCampaignsScreen(realtime::Clock* clock, QWidget* parent = nullptr);

    CampaignJobsScreen* jobs() const { return m_jobs; }

private:
    CampaignJobsScreen* m_jobs;
};

}  // namespace orvo
