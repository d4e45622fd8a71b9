#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvo {

class AppShellState;

// The one-line notice over the page while the session lacks its bootstrap record (with Retry) or
// has ended on the server (with "Sign in again"). Hidden otherwise.
class BootstrapNotice : public QWidget {
    Q_OBJECT
public:
    explicit BootstrapNotice(AppShellState& state, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QPushButton* action() const { return m_action; }

private:
    void refresh();

    AppShellState& m_state;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_action;
};

}  // namespace orvo
