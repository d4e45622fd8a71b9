#pragma once

// The settings page and its company form without widgets: the server check, the two desktop
// switches, the company profile's load and save.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class SettingsState : public QObject {
    Q_OBJECT
public:
    explicit SettingsState(QObject* parent = nullptr);

    const std::optional<QString>& testResult() const { return m_testResult; }
    // The last check reached the server.
    bool testSucceeded() const;
    bool testing() const { return m_testing; }
    bool notifications() const { return m_notifications; }
    bool launchAtStartup() const { return m_launchAtStartup; }

    // Pings the server and writes what came of it into testResult.
    [[nodiscard]] QCoro::Task<> testConnection();
    void setNotifications(bool enabled);
    // Shows the new position at once, asks the host for it, then shows what the host reports.
    [[nodiscard]] QCoro::Task<> setLaunchAtStartup(bool enabled);
    // Shows what the host reports.
    [[nodiscard]] QCoro::Task<> readLaunchAtStartup();
    // The company profile, or an empty one when it cannot be read. Never throws.
    [[nodiscard]] static QCoro::Task<QJsonObject> loadCompanyProfile();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_testResult;
    bool m_testing = false;
    bool m_notifications = true;
    bool m_launchAtStartup = false;
    LoadGuard m_launchReads{this};  // only the latest read of the host's answer is shown
};

// The company form: the three fields, read from the profile, and their save.
class CompanyFormState : public QObject {
    Q_OBJECT
public:
    explicit CompanyFormState(const QJsonObject& profile, QObject* parent = nullptr);

    QString name;
    QString website;
    QString industry;

    bool saving() const { return m_saving; }
    // Saves the trimmed texts, all three keys; true when the server took them. A blank name is
    // refused before anything is sent. Every refusal is announced through message().
    [[nodiscard]] QCoro::Task<bool> save();

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    bool m_saving = false;
};

}  // namespace orvo
