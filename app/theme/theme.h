#pragma once

// Colour themes, the process-wide colour tokens and the application style built from them.
//
// Views read the tokens (`T::bg()`, `T::accent()`, ...) when they draw; the toolkit's palette is
// generated from the same tokens and the application style (app_style.h) draws every control from
// them, so both kinds of drawing follow the theme. Screens never call setStyleSheet: they pick a
// look through the dynamic properties below (set with setStyleProperty, which re-polishes) and
// the style draws it.
//
// Style properties the style knows:
//   QPushButton  variant = (unset: filled) | "text" | "outlined" | "danger" | "success" | "fab"
//                tone = "danger"              (with "text" or "outlined") a destructive action
//                tint = "blue" | "green" | "amber" | "indigo"   (with "outlined") a tool-bar tint
//   QLineEdit    variant = "search"           compact 30-high search box
//   QLineEdit, QTextEdit, QPlainTextEdit  invalid = true   red border
//   QPushButton, QToolButton  chip = true     stadium-shaped filter chip; checkable → selected tint
//   QToolButton  (unset)                      flat icon button with a hover tint
//   QWidget      surface = "page" | "sidebar" | "card" | "dialog" | "sheet" | "snackbar" | "field"
//                         | "banner" (one-line notice) | "accentTint" (a highlighted row)
//                         | "warningTint" (a boxed warning)
//                hoverable = true             (with surface "card") hover tint
//   QLabel       tone = "muted" | "accent" | "accentDark" | "danger" | "success" | "warning"
//                textStyle = "appBarTitle" | "dialogTitle" | "caption"
//                pill = "amber" | "green" | "red" | "grey" | "violet" | "accent"
//   QFrame       divider = "horizontal" | "vertical"
//   any widget   clickable = true (pointing-hand cursor) / false (opt out for a button)

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

class QWidget;

namespace orvo {

// Ten opaque colours, in this order.
struct ThemePalette {
    QColor bg;          // window and page background
    QColor sidebar;     // sidebar background
    QColor card;        // cards, dialogs, sheets
    QColor cardHover;   // hovered or raised surfaces, menus, snack bars
    QColor field;       // input and chip fill
    QColor border;      // borders, dividers, outlines
    QColor text;        // main text
    QColor muted;       // secondary text and icons
    QColor accent;      // primary actions, selection
    QColor accentDark;  // pressed accent, accent-coloured text on light tints

    bool operator==(const ThemePalette&) const = default;
};

struct AppThemeDef {
    QString name;
    ThemePalette palette;
    bool isLight = true;
};

// The twenty-four themes in menu order: "light", "dark", then the rest.
const QList<AppThemeDef>& appThemes();

// The theme named exactly `name` (case-sensitive); the first theme, "light", for any other name.
const AppThemeDef& themeByName(const QString& name);

// The palette entries by role, for code that picks a token at run time (icon bindings).
enum class Token { bg, sidebar, card, cardHover, field, border, text, muted, accent, accentDark };

// Colours that no theme changes.
inline constexpr QRgb kErrorRgb = 0xEF4444;      // error red
inline constexpr QRgb kSecondaryRgb = 0x8B5CF6;  // secondary violet
inline constexpr QRgb kOnAccentRgb = 0xFFFFFF;   // text on accent-coloured buttons
inline constexpr QRgb kSuccessRgb = 0x22C55E;
inline constexpr QRgb kWarningRgb = 0xF59E0B;
inline constexpr QRgb kNeutralRgb = 0x6B7280;

// The process-wide colour tokens: the active theme's palette. Before any theme is applied they
// hold the "dark" palette. They change only through applyNamed.
class T {
public:
    T() = delete;

    static QColor bg();
    static QColor sidebar();
    static QColor card();
    static QColor cardHover();
    static QColor field();
    static QColor border();
    static QColor text();
    static QColor muted();
    static QColor accent();
    static QColor accentDark();
    static bool isDark();

    static QColor color(Token token);
    static const ThemePalette& palette();
    // The name of the theme the tokens hold ("dark" before any theme is applied).
    static QString name();

    // Looks `name` up with themeByName and copies that theme into the tokens.
    static void applyNamed(const QString& name);
};

// The colour roles of the toolkit theme, derived from the tokens: what a baseline light or dark
// scheme gives, with the application's roles replaced.
struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary;
    QColor secondary, onSecondary;
    QColor surface, onSurface, onSurfaceVariant;
    QColor error, onError;
    QColor outline;
    QColor primaryContainer, onPrimaryContainer;
    QColor secondaryContainer, onSecondaryContainer;
    QColor errorContainer, onErrorContainer;
    QColor surfaceContainerHighest;
};

// The scheme of the current tokens.
ColorScheme colorScheme();

// What the application is styled with besides the style itself: a palette and the colour roles.
struct AppTheme {
    QPalette palette;
    ColorScheme scheme;
};

// T::applyNamed(name), then the toolkit theme from the tokens.
AppTheme buildAppThemeNamed(const QString& name);

// Length of the cross-fade of a theme change.
inline constexpr int kThemeFadeMs = 200;

// Builds the theme `name`, installs its palette on the application (with the application style on
// first use; every open window repaints in the new colours), and announces the change through
// ThemeNotifier. With `animate`, each visible top-level window cross-fades from its old look over
// kThemeFadeMs; the call itself returns at once. Loads the application fonts and installs the
// click cursor on first use.
void applyAppTheme(const QString& name, bool animate);

// The name of the theme applyAppTheme last installed; empty before the first call.
QString appliedThemeName();

// Tests: the tokens back to their start (the "dark" palette), no theme applied, and the
// application's palette and style back to the toolkit's own.
void resetThemeForTesting();

// Announces theme changes to views that draw from the tokens themselves (icons, painted widgets).
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier& instance();

Q_SIGNALS:
    void themeChanged(const QString& name);

private:
    ThemeNotifier() = default;
};

// Sets a style property on `widget` and re-polishes it so that the style draws the new look at
// once.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

// The mouse cursor of a clickable control: the arrow while disabled, the pointing hand otherwise.
Qt::CursorShape clickCursorShape(bool enabled);

// Buttons, combo boxes, tab bars and widgets marked clickable get clickCursorShape, following
// their enabled state. Idempotent; applyAppTheme calls it.
void installClickCursor();

// Loads the icon font into the font database and sets the application's sans font (with
// Armenian and Cyrillic coverage). Idempotent; applyAppTheme calls it.
void loadAppFonts();

// Font size in points for a size given in logical pixels on the primary screen, so that text
// sizes come out the same on every desktop.
qreal logicalPxToPt(qreal px);

}  // namespace orvo
