#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>
#include <QWidget>

class QPainter;

namespace orvo {

// How an avatar is drawn when a screen chooses it instead of the name's colour: given initials
// in `ink` on `fill`, letters of `initialsPt` points, and a photo over them once there is one.
struct AvatarLook {
    QString initials;
    QColor fill;
    QColor ink;
    qreal initialsPt = 11;
};

// A circle (radius 17) with up to two initials of a name, in one of six colours picked by the
// name's hash, on that colour at 20 %; or, given a look, that look's circle of any radius.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    explicit InitialsAvatar(const QString& name, QWidget* parent = nullptr);

    void setName(const QString& name);
    // The screen's own colours and size instead of the name's.
    void setLook(AvatarLook look, int radius);
    // A photo drawn over the initials, with the name's colours or the look's (a null image
    // shows the initials).
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    QString name() const { return m_name; }
    QString initials() const { return initialsOf(m_name); }
    QColor colour() const { return colourFor(m_name); }

    QSize sizeHint() const override;

    // The first letters (upper-cased) of the first two words of the trimmed name; "?" for a blank
    // name. A letter outside the basic plane is taken whole.
    static QString initialsOf(const QString& name);
    // Jenkins's one-at-a-time hash over the name's UTF-16 units exactly as given, cut to 30 bits;
    // 1 instead of 0.
    static quint32 nameHash(const QString& name);
    static int colourIndex(const QString& name);
    static QColor colourFor(const QString& name);

    static constexpr int kRadius = 17;

    // Draws the avatar of `name` in the circle inscribed in `box`: the one place that draws
    // initials (the widget, table cells and cards all come here).
    static void paint(QPainter& painter, const QRectF& box, const QString& name);
    // The same with a look of the screen's, and `image` cut to the circle over it when not null.
    static void paint(QPainter& painter, const QRectF& box, const AvatarLook& look, const QImage& image = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    std::optional<AvatarLook> m_look;
    QImage m_image;
    int m_radius = kRadius;
};

}  // namespace orvo
