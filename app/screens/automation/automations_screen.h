#pragma once

#include <QWidget>

namespace orvo {

// The page "automations": the automation rules.
class AutomationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AutomationsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
