#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class AppState;

// A plain sign-in form shown while the program is signed out, with the three language chips.
class PlaceholderLogin : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderLogin(AppState& state, QWidget* parent = nullptr);

private:
    void relabel();
    void submit();
    [[nodiscard]] QCoro::Task<> signIn(QString email, QString password);

    AppState& m_state;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_button;
    QLabel* m_error;
    QList<QPushButton*> m_languages;
};

}  // namespace orvo
