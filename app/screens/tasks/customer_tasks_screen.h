#pragma once

#include <QWidget>

namespace orvo {

// The page "tasks-customer": scheduled customer actions.
class CustomerTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerTasksScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
