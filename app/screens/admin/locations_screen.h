#pragma once

#include <QWidget>

namespace orvo {

// The page "locations": the company's locations.
class LocationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
