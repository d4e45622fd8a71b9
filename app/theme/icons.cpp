#include "theme/icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QRawFont>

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

// The glyphs' shapes, by name, size and pixel ratio, without a colour: a theme change colours them
// again instead of drawing every glyph anew.
QHash<QString, QImage>& shapes()
{
    static QHash<QString, QImage> c;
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

const QString kCodepointsFile =
    QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

// Every icon's code point by name, read once from the list the icon set ships beside the font
// (lines such as `"expand_more": e5cf,`).
const QHash<QString, char32_t>& codepoints()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> names;
        QFile file(kCodepointsFile);
        if (!file.open(QIODevice::ReadOnly))
            return names;
        names.reserve(2400);
        const QByteArray all = file.readAll();
        for (qsizetype start = 0; start < all.size();) {
            qsizetype end = all.indexOf('\n', start);
            if (end < 0)
                end = all.size();
            const QByteArrayView line = QByteArrayView(all).sliced(start, end - start).trimmed();
            start = end + 1;
            if (!line.startsWith('"'))
                continue;
            const qsizetype close = line.indexOf('"', 1);
            const qsizetype colon = close < 0 ? -1 : line.indexOf(':', close);
            if (colon < 0)
                continue;
            QByteArrayView value = line.sliced(colon + 1).trimmed();
            if (value.endsWith(','))
                value.chop(1);
            bool ok = false;
            const uint code = value.toByteArray().toUInt(&ok, 16);
            if (ok && code > 0)
                names.insert(QString::fromLatin1(line.sliced(1, close - 1)), char32_t(code));
        }
        return names;
    }();
    return table;
}

// The icon font straight from its file: no font-database lookup and no text shaping per icon,
// which at start-up cost more than drawing every icon of the first screen.
const QRawFont* rawFont()
{
    static const QRawFont font(kFontFile, 32);
    return font.isValid() ? &font : nullptr;
}

// The glyph drawn as the text `name` in the icon font, through its ligatures; the way when the
// font file or the code-point list is missing.
void renderAsText(QPaintDevice& pm, const QString& name, const QColor& colour, int size)
{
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
}

// The glyph in opaque white: its coverage, for colouring.
QImage renderShape(const QString& name, int size, qreal dpr)
{
    QImage pm(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    const QColor colour(Qt::white);
    const QRawFont* base = rawFont();
    const char32_t code = codepoints().value(name);
    if (!base || !code) {
        loadFont();
        renderAsText(pm, name, colour, size);
        return pm;
    }
    QRawFont font(*base);
    font.setPixelSize(size);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return pm;  // a name the font lacks draws nothing, as its ligature would
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    // Placed as centred text is: the advance across, the line's height down, on its baseline.
    const qreal x = (size - advances.first().x()) / 2;
    const qreal baseline = (size - (font.ascent() + font.descent())) / 2 + font.ascent();
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyphs.first()});
    run.setPositions({QPointF(x, baseline)});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(colour);
    p.drawGlyphRun(QPointF(0, 0), run);
    return pm;
}

// `shape` in `colour`: the colour where the glyph covers, at the coverage's opacity.
QPixmap coloured(const QImage& shape, const QColor& colour)
{
    QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(shape.devicePixelRatio());
    out.fill(colour);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, shape);
    p.end();
    return QPixmap::fromImage(std::move(out));
}

QPixmap render(const QString& name, const QColor& colour, int size, qreal dpr)
{
    const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(size).arg(dpr);
    auto& known = shapes();
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        if (known.size() >= kCacheLimit)
            known.clear();
        it = known.insert(key, renderShape(name, size, dpr));
    }
    return coloured(*it, colour);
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

QPixmap pixmapAsText(const QString& name, const QColor& colour, int size, qreal dpr)
{
    loadFont();
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    renderAsText(pm, name, colour, size);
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
