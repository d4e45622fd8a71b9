#pragma once

#include <QWidget>

namespace orvo {

// The page "settings": the user's own choices on this computer and a few account actions.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
