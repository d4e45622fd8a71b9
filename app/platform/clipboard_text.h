#pragma once

#include <QString>

namespace orvo::platform {

// The clipboard's plain text: what a copy button puts there and a paste reads.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;

    // The clipboard's plain text; empty when it holds none.
    virtual QString readText() const = 0;
    // Puts `text` on the clipboard as plain text, replacing what it held.
    virtual void writeText(const QString& text) = 0;
};

}  // namespace orvo::platform
