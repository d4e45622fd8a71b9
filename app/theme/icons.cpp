#include "theme/icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>

#include <optional>

namespace orvo::icons {

namespace {

const QString kFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString kFamily = QStringLiteral("Material Icons");
// Distinct renderings within one theme stay far below this; it only guards against a caller
// that animates colours or sizes.
constexpr int kCacheLimit = 4000;
constexpr qreal kDisabledOpacity = 0.38;

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> c;
    return c;
}

void watchThemeChanges()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, [] { cache().clear(); });
}

QPixmap render(const QString& name, const QColor& colour, int size, qreal dpr)
{
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QFont font(fontFamily());
    font.setPixelSize(size);
    // Another font must never stand in: it would spell the name out instead of drawing the icon.
    font.setStyleStrategy(QFont::NoFontMerging);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    return pm;
}

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString name, QColor colour) : m_name(std::move(name)), m_colour(colour) {}
    GlyphIconEngine(QString name, Token token) : m_name(std::move(name)), m_token(token) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(rect.width(), rect.height());
        if (side <= 0)
            return;
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = icons::pixmap(m_name, colourFor(mode), side, dpr);
        const QRect target(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        painter->drawPixmap(target, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        return icons::pixmap(m_name, colourFor(mode), side, scale > 0 ? scale : 1.0);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
    QString key() const override { return QStringLiteral("orvo-glyph"); }
    QString iconName() override { return m_name; }

private:
    QColor colourFor(QIcon::Mode mode) const
    {
        QColor c = m_token ? T::color(*m_token) : m_colour;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * kDisabledOpacity);
        return c;
    }

    QString m_name;
    QColor m_colour;
    std::optional<Token> m_token;
};

}  // namespace

QString fontFamily() { return kFamily; }

bool loadFont()
{
    static const bool loaded = QFontDatabase::addApplicationFont(kFontFile) >= 0;
    return loaded;
}

QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal dpr)
{
    if (size <= 0)
        return {};
    if (dpr <= 0)
        dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    loadFont();
    watchThemeChanges();
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(colour.rgba(), 8, 16).arg(size).arg(dpr);
    auto& c = cache();
    if (auto it = c.constFind(key); it != c.constEnd())
        return *it;
    if (c.size() >= kCacheLimit)
        c.clear();
    const QPixmap pm = render(name, colour, size, dpr);
    c.insert(key, pm);
    return pm;
}

QIcon icon(const QString& name, const QColor& colour) { return QIcon(new GlyphIconEngine(name, colour)); }

QIcon icon(const QString& name, Token token) { return QIcon(new GlyphIconEngine(name, token)); }

void bindLabel(QLabel* label, const QString& name, Token token, int size)
{
    auto draw = [label, name, token, size] { label->setPixmap(pixmap(name, T::color(token), size)); };
    draw();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, label, draw);
}

int cachedCount() { return int(cache().size()); }

}  // namespace orvo::icons
