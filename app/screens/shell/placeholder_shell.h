#pragma once

#include <QWidget>

namespace orvo {

class AppState;

// What the signed-in user sees until the application shell exists: who is signed in, and a way
// to sign out.
class PlaceholderShell : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderShell(AppState& state, QWidget* parent = nullptr);
};

}  // namespace orvo
