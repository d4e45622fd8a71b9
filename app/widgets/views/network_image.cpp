/*
 * Paints what its loader currently has: the image once loaded, otherwise an icon. The loader's
 * changes, a theme change and the setters for the look just schedule a repaint, and paintEvent()
 * reads the status afresh each time.
 */
#include "widgets/views/network_image.h"

#include "theme/icons.h"
#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvo {

NetworkImage::NetworkImage(QWidget* parent) : QWidget(parent), m_loader(new NetworkImageLoader(this))
{
    setObjectName(QStringLiteral("networkImage"));
    connect(m_loader, &NetworkImageLoader::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

void NetworkImage::setSource(const QString& pathOrUrl) { m_loader->setSource(pathOrUrl); }

void NetworkImage::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void NetworkImage::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void NetworkImage::setPlaceholderIcon(const QString& icon)
{
    m_placeholder = icon;
    update();
}

void NetworkImage::setFallbackIcon(const QString& icon)
{
    m_fallback = icon;
    update();
}

void NetworkImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    // Filled under the image too, so the field colour shows beside a contained image and through
    // transparent parts.
    p.fillRect(rect(), T::field());

    const QImage& image = m_loader->image();
    if (m_loader->status() == NetworkImageLoader::Status::loaded && !image.isNull()) {
        // A 200x100 image in a 96x96 box becomes 192x96 with cover, starting at x -48 with the
        // overhang clipped, and 96x48 with contain, starting at y 24.
        const QSize scaled = image.size().scaled(size(), m_fit == Fit::cover ? Qt::KeepAspectRatioByExpanding
                                                                              : Qt::KeepAspectRatio);
        const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        p.drawImage(target, image);
        return;
    }
    const bool failed = m_loader->status() == NetworkImageLoader::Status::failed;
    // Two fifths of the shorter side, at least 12: a 96x96 box gives 38, drawn from 29, 29.
    const int side = std::max(12, std::min(width(), height()) * 2 / 5);
    const QPixmap glyph = icons::pixmap(failed ? m_fallback : m_placeholder, T::muted(), side);
    p.drawPixmap(QPoint((width() - side) / 2, (height() - side) / 2), glyph);
}

}  // namespace orvo
