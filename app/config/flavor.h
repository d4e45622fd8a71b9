#pragma once

#include <QString>

namespace orvo {

enum class AppFlavor { global };

// The running edition. Only statics; never instantiated.
class FlavorConfig {
public:
    FlavorConfig() = delete;

    static AppFlavor flavor;
    static bool isPartner() { return false; }
    // Maps a preference key for the running edition (identity in the global edition).
    static QString storageKey(const QString& key) { return key; }
    static QString windowTitle() { return isPartner() ? QStringLiteral("ORVO Partner") : QStringLiteral("ORVO"); }
};

}  // namespace orvo
