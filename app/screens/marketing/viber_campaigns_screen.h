#pragma once

#include <QWidget>

namespace orvo {

// The page "marketing-viber-campaigns": bulk Viber jobs.
class ViberCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ViberCampaignsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
