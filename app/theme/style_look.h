#pragma once

// What the application style knows about one widget: its kind and the look its dynamic
// properties pick (theme.h lists them), with the boxes, fonts and colours each look is drawn with.
// The style reads a widget's properties when it polishes it and keeps the result on the widget,
// so drawing and measuring never parse them again; a look changes with a re-polish
// (setStyleProperty), as it always has.

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QStyle>

#include <optional>

class QWidget;

namespace orvo::style {

enum class Kind : quint8 {
    other,        // no look of its own (it may still have a surface)
    unstyled,     // part of another control (a combo box's line edit, a scroll area's viewport)
    pushButton,
    toolButton,
    lineEdit,
    spinBox,
    comboBox,
    textEdit,     // QTextEdit and QPlainTextEdit
    itemView,
    popupView,    // the list of a combo box
    header,
    label,
    toolTip,
    checkBox,
    radioButton,
    menu,
    tabBar,
    progressBar,
    scrollBar,
    dialog,
};

enum class Variant : quint8 { filled, text, outlined, danger, success, fab };
enum class Tone : quint8 { none, muted, accent, accentDark, danger, success, warning };
enum class Surface : quint8 { none, page, sidebar, card, dialog, sheet, snackbar, field, banner, accentTint, warningTint, errorTint };
enum class TextStyle : quint8 { none, appBarTitle, dialogTitle, caption };
enum class Pill : quint8 { none, amber, green, red, grey, violet, accent };
enum class Divider : quint8 { none, horizontal, vertical };
enum class Tint : quint8 { none, blue, green, amber, indigo };

struct Look {
    Kind kind = Kind::other;
    Variant variant = Variant::filled;
    Tone tone = Tone::none;
    Surface surface = Surface::none;
    TextStyle textStyle = TextStyle::none;
    Pill pill = Pill::none;
    Divider divider = Divider::none;
    Tint tint = Tint::none;
    bool chip = false;
    bool hoverable = false;
    bool invalid = false;
    bool search = false;       // the compact search field
    bool dense = false;        // a single-line field inside a row (28 high)
    bool inNotice = false;     // a label inside a snack bar or a banner: plain text colour

    bool operator==(const Look&) const = default;

    bool isButton() const { return kind == Kind::pushButton || kind == Kind::toolButton; }
    bool isField() const { return kind == Kind::lineEdit || kind == Kind::spinBox || kind == Kind::comboBox; }
};

// The look of `widget` as it was polished; before its first polish, the look of its class alone.
Look lookOf(const QWidget* widget);

// The look `widget` asks for now: its class and its style properties.
Look readLook(const QWidget* widget);

// lookOf, read on first use: most questions a style is asked concern no look at all.
class LazyLook {
public:
    explicit LazyLook(const QWidget* widget) : m_widget(widget) {}
    const Look& operator()() const
    {
        if (!m_read) {
            m_look = lookOf(m_widget);
            m_read = true;
        }
        return m_look;
    }

private:
    const QWidget* m_widget;
    mutable Look m_look;
    mutable bool m_read = false;
};

// Keeps `look` on `widget` for lookOf (nothing is kept for a look the class alone gives).
void keepLook(QWidget* widget, const Look& look);

// Whether the look draws a frame of its own (or none at all) in place of the base style's, so that
// a frame's width is its border and padding.
bool ownsFrame(const Look& look);

// Whether the look paints a background or a border on the widget itself.
bool paintsWidget(const Look& look);

// A rectangle's paint: a background clipped to rounded corners and a border inside the rectangle.
struct Box {
    QColor background;          // invalid: none
    QColor borderColour;
    QMargins border;            // widths per side
    QMargins padding;
    int radius = 0;
    bool topCornersOnly = false;

    bool hasBorder() const { return !border.isNull(); }
    QMargins inset() const { return border + padding; }
};

// The geometry of a control's box (its border and padding) in `state`: keyboard focus thickens a
// button's border into a ring and takes the same from its padding, so its size never changes.
Box controlBox(const Look& look, QStyle::State state);

// The paint of a control in `state` (colours on top of controlBox).
Box paintedBox(const Look& look, QStyle::State state);

// The surface a widget's "surface" property asks for (background, border, corners, padding).
Box surfaceBox(Surface surface, bool hovered);

// The text colour of a control in `state`; invalid where the palette's own colour holds.
QColor textColour(const Look& look, QStyle::State state);

// The least size of a control's content box, and the widget's least and greatest outer sizes
// (-1: none), as the look fixes them.
struct SizeLimits {
    int contentMinWidth = -1;
    int contentMinHeight = -1;
    int minWidth = -1;
    int minHeight = -1;
    int maxWidth = -1;
    int maxHeight = -1;
};
SizeLimits sizeLimits(const Look& look);

// The font a look sets: a size in logical pixels and a weight (0: the widget's own).
struct FontSpec {
    qreal px = 0;
    int weight = 0;
};
std::optional<FontSpec> fontSpec(const Look& look);

// The drop-down part of a combo box and the step buttons of a spin box.
inline constexpr int kComboArrowWidth = 24;
inline constexpr int kComboArrowSize = 18;
inline constexpr int kSpinButtonWidth = 16;

// A tab of a tab bar: a bottom line that shows the selected tab.
Box tabBox(QStyle::State state);
QColor tabTextColour(QStyle::State state);
QFont tabFont(const QWidget* bar);

// A section of a table header (the kit's own table header paints its sections itself).
Box headerSectionBox();
QFont headerFont(const QWidget* header, const QFont& base);

// A menu item: a rounded highlight inset from the menu's sides; the separator a line.
inline constexpr int kMenuItemInset = 6;
inline constexpr int kMenuSeparatorMargin = 6;
Box menuItemBox(QStyle::State state);

// A size in logical pixels as a point size, rounded as the fonts of the look always were.
qreal pointSizeOf(qreal px);

// Fixed colours of the look.
QColor errorColour();
QColor successColour();
QColor warningColour();
QColor onAccentColour();
QColor withOpacity(QColor colour, int percent);
// `base` moved towards `over` by `amount` (0..1).
QColor blend(const QColor& base, const QColor& over, qreal amount);

// The colour of a label's tone, its text style or its pill; invalid for none.
QColor labelColour(const Look& look);
// The colour of a pill's tone.
QColor pillColour(Pill pill);

}  // namespace orvo::style
