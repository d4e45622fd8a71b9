/*
 * Fills the whole page with a single CampaignJobsScreen of the e-mail kind; the shorter
 * constructor passes a null clock to the longer one, so both build the same widgets.
 */
#include "screens/marketing/email_campaigns_screen.h"

#include "screens/marketing/send_jobs_screen.h"

#include <QVBoxLayout>

namespace orvo {

EmailCampaignsScreen::EmailCampaignsScreen(QWidget* parent) : EmailCampaignsScreen(nullptr, parent) {}

EmailCampaignsScreen::EmailCampaignsScreen(realtime::Clock* clock, QWidget* parent)
    : QWidget(parent), m_jobs(new CampaignJobsScreen(JobKind::email, clock, this))
{
    setObjectName(QStringLiteral("emailCampaignsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_jobs);
}

}  // namespace orvo
