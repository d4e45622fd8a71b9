/*
 * Answers small platform queries from QGuiApplication and from fixed package details. The
 * clipboard and screen are asked afresh on each call, so the application object must exist by
 * then.
 */
#include "linux/simple_services.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace orvo::runner {

std::optional<QByteArray> QtClipboardImages::readImagePng() const
{
    const QImage image = QGuiApplication::clipboard()->image();
    // The image is null when the clipboard holds nothing that can be read as one.
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the PNG is never put in a file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

QString QtClipboardText::readText() const
{
    return QGuiApplication::clipboard()->text();
}

void QtClipboardText::writeText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

std::optional<QRect> QtScreenInfo::primaryAvailableGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

qreal QtScreenInfo::devicePixelRatio() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen attached, a ratio of 1.0 leaves sizes unscaled.
    return screen ? screen->devicePixelRatio() : 1.0;
}

QString QtPackageInfo::appName() const { return QStringLiteral("ORVO"); }
QString QtPackageInfo::packageName() const { return QStringLiteral("orvo_app"); }
// ORVO_VERSION has to be a string literal defined by the build; QStringLiteral does not compile
// with anything else.
QString QtPackageInfo::version() const { return QStringLiteral(ORVO_VERSION); }
QString QtPackageInfo::buildNumber() const { return QStringLiteral("1"); }

}  // namespace orvo::runner
