#pragma once

#include <QWidget>

namespace orvo {

// The page "marketing-posts": social posts.
class MarketingScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketingScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
