#pragma once

#include <QWidget>

namespace orvo {

// The page "social-messages": the unified inbox of social-network messages.
class SocialMessagesScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocialMessagesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
