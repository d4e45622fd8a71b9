#pragma once

#include <QByteArray>

#include <optional>

namespace orvo::platform {

class ClipboardImages {
public:
    virtual ~ClipboardImages() = default;

    // The clipboard's image encoded as PNG, or nothing when it holds none.
    virtual std::optional<QByteArray> readImagePng() const = 0;
};

}  // namespace orvo::platform
