#pragma once

#include <QWidget>

namespace orvo {

// The page "marketing-campaigns": ad campaigns.
class CampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CampaignsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
