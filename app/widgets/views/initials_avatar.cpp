/*
 * Draws a round avatar from a name, a look chosen by the screen, or a photo. The setters store
 * what they are given and ask for a repaint; paintEvent then picks one of two static paint
 * functions, which other painting code can call without a widget. Initials and colour are worked
 * out from the name at each paint, so nothing cached can go stale.
 */
#include "widgets/views/initials_avatar.h"

#include "widgets/ui_helpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <array>

namespace orvo {

namespace {

// The hash picks by position, so reordering the colours or changing their number gives existing
// names other colours.
constexpr std::array<QRgb, 6> kColours = {0x3B82F6, 0x8B5CF6, 0xEC4899, 0xF59E0B, 0x10B981, 0x06B6D4};

QString firstLetter(const QString& word)
{
    if (word.isEmpty())
        return {};
    // A letter of two units (outside the basic plane) must not be split in half.
    if (word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate())
        return word.left(2).toUpper();
    return QString(word.at(0).toUpper());
}

}  // namespace

InitialsAvatar::InitialsAvatar(const QString& name, QWidget* parent) : QWidget(parent), m_name(name)
{
    setObjectName(QStringLiteral("initialsAvatar"));
    setFixedSize(2 * kRadius, 2 * kRadius);
    setToolTip(name.trimmed());
}

void InitialsAvatar::setName(const QString& name)
{
    m_name = name;
    setToolTip(name.trimmed());
    update();
}

// Once set, a look stays: setName then changes the tool tip but not the letters drawn, which come
// from the look.
void InitialsAvatar::setLook(AvatarLook look, int radius)
{
    m_look = std::move(look);
    m_radius = radius;
    setFixedSize(2 * radius, 2 * radius);
    updateGeometry();
    update();
}

void InitialsAvatar::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QSize InitialsAvatar::sizeHint() const { return {2 * m_radius, 2 * m_radius}; }

QString InitialsAvatar::initialsOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Any Unicode white space separates words, a no-break space included.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        initials += firstLetter(words.at(i));
    return initials;
}

// The name is not trimmed here, unlike in initialsOf, so the same name with a leading space shows
// the same letters but may get another colour. Overflow wraps, as the arithmetic is unsigned.
quint32 InitialsAvatar::nameHash(const QString& name)
{
    quint32 h = 0;
    for (const QChar c : name) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= (1u << 30) - 1;
    // An empty name leaves every step at 0 and so ends as 1, the second colour.
    return h == 0 ? 1 : h;
}

int InitialsAvatar::colourIndex(const QString& name) { return int(nameHash(name) % kColours.size()); }

// QColor ignores the alpha of a QRgb, so these values without one still come out opaque.
QColor InitialsAvatar::colourFor(const QString& name) { return QColor(kColours[size_t(colourIndex(name))]); }

void InitialsAvatar::paint(QPainter& p, const QRectF& box, const QString& name)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colourFor(name);
    const qreal side = std::min(box.width(), box.height());
    // Centres the circle along the longer side: in a box 40 by 30 the side is 30 and the circle
    // starts 5 pixels in from the left.
    const QRectF circle(box.left() + (box.width() - side) / 2.0, box.top() + (box.height() - side) / 2.0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::tinted(colour, 0.20));
    p.drawEllipse(circle);
    p.setPen(colour);
    p.setFont(ui::sizedFont(p.font(), side * 0.38, QFont::Bold));
    p.drawText(circle, Qt::AlignCenter, initialsOf(name));
    p.restore();
}

void InitialsAvatar::paint(QPainter& p, const QRectF& box, const AvatarLook& look, const QImage& image)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal side = std::min(box.width(), box.height());
    const QRectF circle(box.left() + (box.width() - side) / 2.0, box.top() + (box.height() - side) / 2.0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawEllipse(circle);
    if (image.isNull()) {
        p.setPen(look.ink);
        QFont font = p.font();
        font.setPointSizeF(look.initialsPt);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.drawText(circle, Qt::AlignCenter, look.initials);
    } else {
        QPainterPath clip;
        clip.addEllipse(circle);
        // Intersecting keeps a clip the caller has already set on the painter, so the photo cannot
        // spill beyond it.
        p.setClipPath(clip, Qt::IntersectClip);
        // Cover: the image's shorter side fills the circle.
        const QSizeF scaled = QSizeF(image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // A photo of 200 by 100 in a circle of 34 is scaled to 68 by 34, and the clip cuts 17
        // pixels from its left and right.
        const QRectF target(circle.center().x() - scaled.width() / 2, circle.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, image);
    }
    p.restore();
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // A look wins over the name. A photo without a look gets one made from the name's colours,
    // whose fill shows through where the photo is transparent.
    if (m_look)
        paint(p, QRectF(rect()), *m_look, m_image);
    else if (!m_image.isNull())
        paint(p, QRectF(rect()), AvatarLook{initials(), ui::tinted(colour(), 0.20), colour()}, m_image);
    else
        paint(p, QRectF(rect()), m_name);
}

}  // namespace orvo
