#pragma once

#include <QWidget>

namespace orvo {

namespace realtime {
class Clock;
}

class CampaignJobsScreen;

// The page "marketing-sms-campaigns": the history of bulk SMS sends.
class SmsCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SmsCampaignsScreen(QWidget* parent = nullptr);
    // Tests: the refresh timers from `clock`.
    explicit SmsCampaignsScreen(realtime::Clock* clock, QWidget* parent = nullptr);

    CampaignJobsScreen* jobs() const { return m_jobs; }

private:
    CampaignJobsScreen* m_jobs;
};

}  // namespace orvo
