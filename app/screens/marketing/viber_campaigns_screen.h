#pragma once

#include <QWidget>

namespace orvo {

namespace realtime {
class Clock;
}

class CampaignJobsScreen;

// The page "marketing-viber-campaigns": the history of bulk Viber sends.
class ViberCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ViberCampaignsScreen(QWidget* parent = nullptr);
    // Tests: the refresh timers from `clock`.
    explicit ViberCampaignsScreen(realtime::Clock* clock, QWidget* parent = nullptr);

    CampaignJobsScreen* jobs() const { return m_jobs; }

private:
    CampaignJobsScreen* m_jobs;
};

}  // namespace orvo
