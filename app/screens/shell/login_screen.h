#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QBoxLayout;
class QToolButton;

namespace orvo {

class AppState;
class BusyButton;
class LoginState;
class WindowButtons;

// The whole window while signed out: its own window strip (the native title bar is hidden), and
// a centred card with the sign-in form, the links to registration and a forgotten password, and
// the language chips.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(AppState& app, QWidget* parent = nullptr);

    static constexpr int kStripHeight = 36;
    static constexpr int kCardMaxWidth = 400;

    LoginState& state() const { return *m_state; }
    QWidget* windowStrip() const { return m_strip; }

    // The two dialogs; each completes when its dialog has closed.
    [[nodiscard]] QCoro::Task<> forgotPassword();
    [[nodiscard]] QCoro::Task<> registerAccount();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildStrip();
    QWidget* buildCard();
    QLabel* fieldLabel(QWidget* parent);
    void render();
    void relabel();
    void submit();
    void fitLinks();

    AppState& m_app;
    LoginState* m_state;
    QWidget* m_strip = nullptr;
    WindowButtons* m_windowButtons = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_emailLabel = nullptr;
    QLineEdit* m_email = nullptr;
    QLabel* m_emailError = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_password = nullptr;
    QToolButton* m_eye = nullptr;
    QLabel* m_passwordError = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_errorGap = nullptr;
    QLabel* m_notRemembered = nullptr;
    BusyButton* m_signIn = nullptr;
    QPushButton* m_register = nullptr;
    QPushButton* m_forgot = nullptr;
    QBoxLayout* m_links = nullptr;
    QList<QPushButton*> m_languages;
};

}  // namespace orvo
