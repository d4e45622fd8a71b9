/*
 * Shows the jobs screen for the SMS kind, filling the whole widget without margins; the
 * constructor without a clock passes null to the other, which builds the page.
 */
#include "screens/marketing/sms_campaigns_screen.h"

#include "screens/marketing/send_jobs_screen.h"

#include <QVBoxLayout>

namespace orvo {

SmsCampaignsScreen::SmsCampaignsScreen(QWidget* parent) : SmsCampaignsScreen(nullptr, parent) {}

SmsCampaignsScreen::SmsCampaignsScreen(realtime::Clock* clock, QWidget* parent)
    : QWidget(parent), m_jobs(new CampaignJobsScreen(JobKind::sms, clock, this))
{
    setObjectName(QStringLiteral("smsCampaignsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_jobs);
}

}  // namespace orvo
