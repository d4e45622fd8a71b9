#pragma once

#include <QWidget>

namespace orvo {

// The page "billing-support": support tickets.
class SupportTicketsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupportTicketsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
