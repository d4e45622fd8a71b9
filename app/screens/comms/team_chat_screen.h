#pragma once

#include <QWidget>

namespace orvo {

// The page "team-chat": direct and group conversations of the team.
class TeamChatScreen : public QWidget {
    Q_OBJECT
public:
    explicit TeamChatScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
