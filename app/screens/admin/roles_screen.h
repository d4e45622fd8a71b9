#pragma once

#include <QWidget>

namespace orvo {

// The page "roles-management": roles and their permissions.
class RolesScreen : public QWidget {
    Q_OBJECT
public:
    explicit RolesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
