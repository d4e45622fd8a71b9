#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace orvo {

enum class AuthStatus { unknown, signedOut, signedIn };

// The observable signed-in state shared by the whole program.
class AppState : public QObject {
    Q_OBJECT
public:
    static AppState& instance();
    static void resetForTesting();

    AuthStatus status() const { return m_status; }

    [[nodiscard]] QCoro::Task<> init();

Q_SIGNALS:
    void changed();

private:
    AppState() = default;

    AuthStatus m_status = AuthStatus::unknown;
};

}  // namespace orvo
