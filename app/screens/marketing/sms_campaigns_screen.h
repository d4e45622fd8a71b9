#pragma once

#include <QWidget>

namespace orvo {

// The page "marketing-sms-campaigns": bulk SMS jobs.
class SmsCampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SmsCampaignsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
