#pragma once

#include <QWidget>

namespace orvo {

// The page "contacts-statuses": the contact statuses.
class ContactStatusesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactStatusesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
