#pragma once

#include <QWidget>

namespace orvo {

// The page "billing-invoices": the invoices of the subscription.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoicesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
