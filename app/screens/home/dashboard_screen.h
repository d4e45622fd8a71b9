#pragma once

#include <QWidget>

namespace orvo {

// The home page ("main", and every key the page table does not know): counters, the schedule calendar and the overdue and coming work.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
