#pragma once

#include <QWidget>

namespace orvo {

// The page "users": the company's users.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    explicit TeamScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
