#pragma once

#include "platform/launch_at_login.h"

namespace orvo::runner {

// Launch at login through an XDG autostart entry ($XDG_CONFIG_HOME/autostart).
class XdgAutostart final : public platform::LaunchAtLogin {
public:
    // `configHome` overrides $XDG_CONFIG_HOME (tests).
    explicit XdgAutostart(QString configHome = {});

    void setup(const QString& appName, const QString& appPath) override;
    std::optional<bool> isEnabled() const override;
    bool setEnabled(bool enabled) override;

    QString entryPath() const;

    // The Exec value for a program path, quoted and escaped by the Desktop Entry rules;
    // empty when the path cannot be written there at all.
    static QString execValue(const QString& programPath);

private:
    QString m_configHome;
    QString m_appName;
    QString m_appPath;
};

}  // namespace orvo::runner
