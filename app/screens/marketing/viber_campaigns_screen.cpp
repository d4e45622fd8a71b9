/*
 * Wraps a CampaignJobsScreen fixed to the Viber job kind, which fills the page and does the work;
 * the public constructor passes a null clock to the other one.
 */
#include "screens/marketing/viber_campaigns_screen.h"

#include "screens/marketing/send_jobs_screen.h"

#include <QVBoxLayout>

namespace orvo {

ViberCampaignsScreen::ViberCampaignsScreen(QWidget* parent) : ViberCampaignsScreen(nullptr, parent) {}

ViberCampaignsScreen::ViberCampaignsScreen(realtime::Clock* clock, QWidget* parent)
    : QWidget(parent), m_jobs(new CampaignJobsScreen(JobKind::viber, clock, this))
{
    setObjectName(QStringLiteral("viberCampaignsScreen"));
    auto* column = new QVBoxLayout(this);
    // Without margins the inner screen reaches the page's edges.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_jobs);
}

}  // namespace orvo
