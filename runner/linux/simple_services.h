/*
 * Declares small Qt implementations of the platform interfaces for clipboard, screen and package
 * details; none of them holds state of its own.
 */
#pragma once

#include "platform/clipboard_images.h"
#include "platform/clipboard_text.h"
#include "platform/package_info.h"
#include "platform/screen_info.h"

namespace orvo::runner {

class QtClipboardImages final : public platform::ClipboardImages {
public:
    // Gives nullopt both when there is no image and when encoding it as PNG fails.
    std::optional<QByteArray> readImagePng() const override;
};

class QtClipboardText final : public platform::ClipboardText {
public:
    QString readText() const override;
    void writeText(const QString& text) override;
};

class QtScreenInfo final : public platform::ScreenInfo {
public:
    // Gives nullopt when there is no primary screen, so callers need a fallback.
    std::optional<QRect> primaryAvailableGeometry() const override;
    qreal devicePixelRatio() const override;
};

class QtPackageInfo final : public platform::PackageInfo {
public:
    QString appName() const override;
    QString packageName() const override;
    QString version() const override;
    QString buildNumber() const override;
};

}  // namespace orvo::runner
