#include "theme/theme.h"

#include "theme/app_style.h"
#include "theme/icons.h"
#include "theme/theme_fade_overlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QWidget>

namespace orvo {

namespace {

// The tokens start as the "dark" palette, as before any theme is applied.
struct Tokens {
    ThemePalette palette = themeByName(QStringLiteral("dark")).palette;
    QString name = QStringLiteral("dark");
    bool dark = true;
};

Tokens& tokens()
{
    static Tokens t;
    return t;
}

QString& appliedName()
{
    static QString name;
    return name;
}

QColor withAlpha(QColor c, qreal opacity)
{
    c.setAlphaF(opacity);
    return c;
}

QPalette buildPalette(const ThemePalette& p)
{
    const QColor white(kOnAccentRgb);
    QPalette pal;
    pal.setColor(QPalette::Window, p.bg);
    pal.setColor(QPalette::WindowText, p.text);
    pal.setColor(QPalette::Base, p.field);
    pal.setColor(QPalette::AlternateBase, p.cardHover);
    pal.setColor(QPalette::ToolTipBase, p.cardHover);
    pal.setColor(QPalette::ToolTipText, p.text);
    pal.setColor(QPalette::PlaceholderText, p.muted);
    pal.setColor(QPalette::Text, p.text);
    pal.setColor(QPalette::Button, p.card);
    pal.setColor(QPalette::ButtonText, p.text);
    pal.setColor(QPalette::BrightText, white);
    pal.setColor(QPalette::Light, p.cardHover);
    pal.setColor(QPalette::Midlight, p.cardHover);
    pal.setColor(QPalette::Mid, p.border);
    pal.setColor(QPalette::Dark, p.border);
    pal.setColor(QPalette::Shadow, withAlpha(Qt::black, 0.4));
    pal.setColor(QPalette::Highlight, p.accent);
    pal.setColor(QPalette::HighlightedText, white);
    pal.setColor(QPalette::Link, p.accent);
    pal.setColor(QPalette::LinkVisited, p.accentDark);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, p.muted);
    // A disabled field's hint is fainter than its text.
    pal.setColor(QPalette::Disabled, QPalette::PlaceholderText, withAlpha(p.muted, 128 / 255.0));
    pal.setColor(QPalette::Disabled, QPalette::Highlight, p.border);
    return pal;
}

// The toolkit theme from the current tokens.
AppTheme buildTheme()
{
    AppTheme theme;
    theme.scheme = colorScheme();
    theme.palette = buildPalette(T::palette());
    return theme;
}

AppStyle* appStyle()
{
    return qobject_cast<AppStyle*>(QApplication::style());
}

bool wantsClickCursor(QWidget* w)
{
    const QVariant mark = w->property("clickable");
    if (mark.isValid())
        return mark.toBool();
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return !combo->isEditable();
    return false;
}

void applyClickCursor(QWidget* w)
{
    if (wantsClickCursor(w))
        w->setCursor(clickCursorShape(w->isEnabled()));
}

// Gives every clickable control its cursor when it is first polished and whenever it is enabled
// or disabled (also through a parent).
class ClickCursorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Polish || type == QEvent::EnabledChange) && watched->isWidgetType())
            applyClickCursor(static_cast<QWidget*>(watched));
        return false;
    }
};

bool fadeCandidate(const QWidget* w)
{
    if (!w->isVisible() || w->isMinimized() || w->size().isEmpty())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// What `window` shows now. The backing store already holds it, drawn for the last frame; copying
// it spares drawing the whole window once more (a third of a theme switch). Where the platform
// keeps no picture of its own, the window is drawn anew.
QPixmap shownLook(QWidget* window)
{
    if (QBackingStore* store = window->backingStore()) {
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image) {
            const auto* image = static_cast<const QImage*>(device);
            const qreal ratio = image->devicePixelRatio();
            const QRect shown(QPoint(0, 0), window->size() * ratio);
            if (image->rect().contains(shown)) {
                QPixmap look = QPixmap::fromImage(image->copy(shown));
                look.setDevicePixelRatio(ratio);
                return look;
            }
        }
    }
    return window->grab();
}

}  // namespace

// ---- tokens ----

QColor T::bg() { return tokens().palette.bg; }
QColor T::sidebar() { return tokens().palette.sidebar; }
QColor T::card() { return tokens().palette.card; }
QColor T::cardHover() { return tokens().palette.cardHover; }
QColor T::field() { return tokens().palette.field; }
QColor T::border() { return tokens().palette.border; }
QColor T::text() { return tokens().palette.text; }
QColor T::muted() { return tokens().palette.muted; }
QColor T::accent() { return tokens().palette.accent; }
QColor T::accentDark() { return tokens().palette.accentDark; }
bool T::isDark() { return tokens().dark; }
const ThemePalette& T::palette() { return tokens().palette; }
QString T::name() { return tokens().name; }

QColor T::color(Token token)
{
    const ThemePalette& p = tokens().palette;
    switch (token) {
    case Token::bg: return p.bg;
    case Token::sidebar: return p.sidebar;
    case Token::card: return p.card;
    case Token::cardHover: return p.cardHover;
    case Token::field: return p.field;
    case Token::border: return p.border;
    case Token::text: return p.text;
    case Token::muted: return p.muted;
    case Token::accent: return p.accent;
    case Token::accentDark: return p.accentDark;
    }
    return p.text;
}

void T::applyNamed(const QString& name)
{
    const AppThemeDef& def = themeByName(name);
    Tokens& t = tokens();
    t.palette = def.palette;
    t.name = def.name;
    t.dark = !def.isLight;
}

// ---- toolkit theme ----

ColorScheme colorScheme()
{
    const bool dark = T::isDark();
    const QColor white(kOnAccentRgb);
    const QColor error(kErrorRgb);
    ColorScheme s;
    s.dark = dark;
    s.primary = T::accent();
    s.onPrimary = white;
    s.secondary = QColor(kSecondaryRgb);
    s.onSecondary = Qt::black;
    s.surface = T::card();
    s.onSurface = T::text();
    s.onSurfaceVariant = T::muted();
    s.error = error;
    s.onError = dark ? QColor(Qt::black) : white;
    s.outline = T::border();
    s.primaryContainer = withAlpha(T::accentDark(), dark ? 0.25 : 0.12);
    s.onPrimaryContainer = dark ? white : T::accentDark();
    s.secondaryContainer = withAlpha(T::accent(), dark ? 0.28 : 0.14);
    s.onSecondaryContainer = dark ? white : T::accentDark();
    s.errorContainer = withAlpha(error, dark ? 0.18 : 0.10);
    s.onErrorContainer = dark ? white : error;
    s.surfaceContainerHighest = T::cardHover();
    return s;
}

AppTheme buildAppThemeNamed(const QString& name)
{
    T::applyNamed(name);
    return buildTheme();
}

QString appliedThemeName() { return appliedName(); }

void applyAppTheme(const QString& name, bool animate)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        T::applyNamed(name);
        return;
    }
    loadAppFonts();
    installClickCursor();
    // The program's own style (over Fusion, so it looks the same on every desktop), installed
    // once; it polishes every widget that exists and every one made later.
    const bool first = !appStyle();
    if (first)
        QApplication::setStyle(new AppStyle);

    // The old look of each window is taken before anything changes.
    QList<QPair<QPointer<QWidget>, QPixmap>> snapshots;
    if (animate) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (fadeCandidate(w))
                snapshots.append({QPointer<QWidget>(w), shownLook(w)});
        }
    }

    const AppTheme theme = buildAppThemeNamed(name);
    appliedName() = T::name();
    // The palette reaches every widget; the colours the style set on some of them (surfaces, list
    // rows, coloured labels) follow, and one repaint shows the style's own drawing in the new
    // colours.
    QApplication::setPalette(theme.palette);
    // The toolkit hands the new palette to the windows through posted events; now, so that the
    // change is complete when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    if (!first) {
        appStyle()->refreshColours();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->update();
    }
    Q_EMIT ThemeNotifier::instance().themeChanged(T::name());

    for (const auto& [window, snapshot] : snapshots) {
        if (window)
            ThemeFadeOverlay::start(window, snapshot, kThemeFadeMs);
    }
}

void resetThemeForTesting()
{
    tokens() = Tokens{};
    appliedName().clear();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (appStyle())
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QPalette());
    }
}

ThemeNotifier& ThemeNotifier::instance()
{
    static ThemeNotifier notifier;
    return notifier;
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    // The style reads the look when it polishes.
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
    if (qstrcmp(name, "clickable") == 0) {
        if (value.toBool())
            applyClickCursor(widget);
        else
            widget->unsetCursor();
    }
}

// ---- cursor and fonts ----

Qt::CursorShape clickCursorShape(bool enabled) { return enabled ? Qt::PointingHandCursor : Qt::ArrowCursor; }

void installClickCursor()
{
    static QPointer<ClickCursorFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ClickCursorFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    for (QWidget* w : QApplication::allWidgets())
        applyClickCursor(w);
}

void loadAppFonts()
{
    static bool done = false;
    if (done || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    done = true;
    // Noto Sans for Latin and Cyrillic, its Armenian sibling for Armenian, DejaVu Sans (which
    // covers both) where Noto is missing.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Armenian"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(logicalPxToPt(14));
    QApplication::setFont(font);
}

qreal logicalPxToPt(qreal px)
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return px * 72.0 / (dpi > 0 ? dpi : 96.0);
}

}  // namespace orvo
