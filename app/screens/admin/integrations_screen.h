#pragma once

#include <QWidget>

namespace orvo {

// The page "integrations": the integrations hub.
class IntegrationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit IntegrationsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
