/*
 * Supplies the picture of a list row in two ways: painted into a table cell from an image cache,
 * or as a NetworkImage widget. Both take the address from sourceOf() and the radius and icon from
 * m_look, so one PictureLook covers both. The cache's changed signal is passed on, so that a table
 * can paint the cell again with what the cache holds by then.
 */
#include "screens/catalogue/category_pictures.h"

#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"
#include "widgets/views/network_image_cache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#define L QStringLiteral

namespace orvo {

CategoryPictures::CategoryPictures(QObject* parent, PictureLook look)
    : QObject(parent), m_look(std::move(look)), m_images(new NetworkImageCache(this))
{
    connect(m_images, &NetworkImageCache::changed, this, &CategoryPictures::changed);
}

QString CategoryPictures::sourceOf(const QJsonObject& row) const
{
    return asString(row.value(m_look.sourceKey)).trimmed();
}

void CategoryPictures::paintNameCell(QPainter& painter, const QRect& rect, const QJsonObject& row)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // In a cell 40 high starting at y 0 the centre is 19, so the square starts at 19 - 14 = 5.
    const QRect square(rect.left() + 8, rect.center().y() - kSize / 2, kSize, kSize);
    if (const QImage picture = m_images->image(sourceOf(row)); !picture.isNull()) {
        // Scaled in device pixels to stay sharp on dense screens, with the longer side
        // overhanging. At a ratio of 2 the square is 56 by 56, and a picture of 200 by 100 becomes
        // 112 by 56.
        const QImage image = picture.scaled(square.size() * painter.device()->devicePixelRatioF(),
                                            Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(square), m_look.radius, m_look.radius);
        painter.setClipPath(clip);
        // Takes the middle of the scaled picture: for 112 by 56, x starts at (112 - 56) / 2 = 28
        // and y at 0.
        const QRect from((image.width() - square.width() * painter.device()->devicePixelRatioF()) / 2,
                         (image.height() - square.height() * painter.device()->devicePixelRatioF()) / 2,
                         int(square.width() * painter.device()->devicePixelRatioF()),
                         int(square.height() * painter.device()->devicePixelRatioF()));
        painter.drawImage(square, image, from);
        // The name lies outside the square and would be cut away if the clip stayed on.
        painter.setClipping(false);
    } else {
        constexpr int kGlyph = 22;
        painter.drawPixmap(square.left() + (kSize - kGlyph) / 2, square.top() + (kSize - kGlyph) / 2,
                           icons::pixmap(m_look.icon, T::muted(), kGlyph));
    }
    QFont font = painter.font();
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(T::text());
    // In a cell starting at x 0 the square covers 8 to 35, so the name starts at 45.
    const QRect textRect = rect.adjusted(square.right() - rect.left() + 10, 0, -8, 0);
    const QString name = ui::elideRight(QFontMetrics(font), asString(row.value(m_look.nameKey)), textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter.restore();
}

QWidget* CategoryPictures::view(const QJsonObject& row, QWidget* parent) const
{
    auto* image = new NetworkImage(parent);
    image->setObjectName(L("categoryPicture"));
    image->setFixedSize(kSize, kSize);
    image->setRadius(m_look.radius);
    image->setFit(NetworkImage::Fit::cover);
    image->setPlaceholderIcon(m_look.icon);
    image->setFallbackIcon(m_look.icon);
    image->setSource(sourceOf(row));
    return image;
}

}  // namespace orvo
