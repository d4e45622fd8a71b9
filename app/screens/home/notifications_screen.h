#pragma once

#include <QWidget>

namespace orvo {

// The page "notifications": the user's notifications and scheduled customer actions, by day.
class NotificationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
