#pragma once

#include <QWidget>

namespace orvo {

// The page "marketing-email-campaigns": bulk e-mail jobs.
class EmailCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailCampaignsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
