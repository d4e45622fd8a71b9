#pragma once

#include <QRect>

#include <optional>

namespace orvo::platform {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;

    // Work area of the screen the window opens on (without panels and docks).
    virtual std::optional<QRect> primaryAvailableGeometry() const = 0;
    virtual qreal devicePixelRatio() const = 0;
};

}  // namespace orvo::platform
