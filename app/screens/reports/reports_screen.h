#pragma once

#include <QWidget>

namespace orvo {

// The page "reports": the reports.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
