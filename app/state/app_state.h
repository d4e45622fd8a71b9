#pragma once

#include "models/session.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class ApiClient;

enum class AuthStatus { unknown, signedOut, signedIn };

// The observable signed-in state shared by the whole program: the sign-in status, the bootstrap
// record of the signed-in user and the active theme. Every change is announced by changed().
class AppState : public QObject {
    Q_OBJECT
public:
    static AppState& instance();
    static void resetForTesting();

    // The theme the program starts in: the saved choice, else the older dark flag, as a name of
    // the theme table.
    static QString savedThemeName();

    ApiClient& api() const;
    AuthStatus status() const { return m_status; }
    const std::optional<Bootstrap>& bootstrap() const { return m_bootstrap; }
    QString themeName() const { return m_themeName; }
    bool darkTheme() const;

    // Loads the theme, initialises the server client and resumes a saved session.
    [[nodiscard]] QCoro::Task<> init();
    // Failures reach the caller; status and record then stay as they were.
    [[nodiscard]] QCoro::Task<> login(QString email, QString password);
    // Never fails.
    [[nodiscard]] QCoro::Task<> logout();
    // Never fails; a failed reload keeps the previous record. Of overlapping reloads the last one
    // asked for decides; a sign-in or sign-out meanwhile drops the reload's answer.
    [[nodiscard]] QCoro::Task<> refreshBootstrap();
    [[nodiscard]] QCoro::Task<> setTheme(QString name);
    [[nodiscard]] QCoro::Task<> setDarkTheme(bool dark);

    // Whether the signed-in user holds `permission`; an "author" holds them all. False without a
    // bootstrap record.
    bool can(const QString& permission) const;

Q_SIGNALS:
    void changed();
    // Right after changed(), when what can() answers may differ from before: a sign-in or
    // sign-out, another user, another role, a reload of the record that adds or removes a
    // permission. Not for a change of theme or a reload that leaves the rights as they were.
    // Views follow it through followRights() (widgets/views/follow_rights.h).
    void rightsChanged();

private:
    AppState() = default;
    [[nodiscard]] QCoro::Task<Bootstrap> loadBootstrap();
    // changed(), then rightsChanged() when the rights differ from those last announced.
    void announce();
    // What decides can(): the status, the user, the role and the permissions.
    QString rightsKey() const;

    AuthStatus m_status = AuthStatus::unknown;
    std::optional<Bootstrap> m_bootstrap;
    QString m_themeName = QStringLiteral("light");
    LoadGuard m_bootstrapGuard{this};  // the latest load of the record
    QString m_announcedRights;         // rightsKey() when rightsChanged() was last due
};

}  // namespace orvo
