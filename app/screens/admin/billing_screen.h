#pragma once

#include <QWidget>

namespace orvo {

// The page "billing": the subscription plan and the payment card.
class BillingScreen : public QWidget {
    Q_OBJECT
public:
    explicit BillingScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
