#pragma once

#include <QWidget>

namespace orvo {

// The page "automation-runs": the run history of the automation rules.
class AutomationRunsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AutomationRunsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
