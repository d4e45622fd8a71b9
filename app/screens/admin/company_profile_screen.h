#pragma once

#include <QWidget>

namespace orvo {

// The page "company-profile": the company's profile.
class CompanyProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyProfileScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
