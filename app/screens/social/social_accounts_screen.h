#pragma once

#include <QWidget>

namespace orvo {

// The page "social-accounts": the social and messaging accounts.
class SocialAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocialAccountsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
