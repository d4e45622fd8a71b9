#pragma once

#include <QString>

#include <optional>

namespace orvo::platform {

// Starting the program when the user logs in.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;

    virtual void setup(const QString& appName, const QString& appPath) = 0;
    // std::nullopt when the host cannot tell.
    virtual std::optional<bool> isEnabled() const = 0;
    // False when the change could not be made.
    virtual bool setEnabled(bool enabled) = 0;
};

}  // namespace orvo::platform
