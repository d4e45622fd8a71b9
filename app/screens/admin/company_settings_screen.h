#pragma once

#include <QWidget>

namespace orvo {

// The page "company-settings": the company's settings.
class CompanySettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanySettingsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
