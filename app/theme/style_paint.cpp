// The colours and boxes of the looks: what the style paints a look with in each state.

#include "theme/style_look.h"

#include "theme/theme.h"

#include <QWidget>

namespace orvo::style {

// ---- colours ----

QColor errorColour() { return QColor(kErrorRgb); }
QColor successColour() { return QColor(kSuccessRgb); }
QColor warningColour() { return QColor(kWarningRgb); }
QColor onAccentColour() { return QColor(kOnAccentRgb); }

// Scales the alpha that the colour already has, so a half-transparent colour at 50 ends up about a
// quarter opaque.
QColor withOpacity(QColor colour, int percent)
{
    // This leaves a fraction: 22 % of an opaque colour is 56.1 out of 255. The whole-number step
    // below makes it 56, the same alpha that cssColour in style_sheet.cpp writes, so both agree
    // for the same base colour.
    colour.setAlphaF(colour.alphaF() * percent / 100.0);
    // As a colour written "rgba(r, g, b, a)" with a whole alpha.
    colour.setAlpha(colour.alpha());
    return colour;
}

// Moves each channel from base towards over: a channel of 0.5 with white at 0.08 becomes 0.54. The
// alpha of both inputs is dropped and the result is opaque.
QColor blend(const QColor& base, const QColor& over, qreal amount)
{
    return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * amount,
                            base.greenF() + (over.greenF() - base.greenF()) * amount,
                            base.blueF() + (over.blueF() - base.blueF()) * amount);
}

namespace {

QColor toneColour(Tone tone)
{
    switch (tone) {
    case Tone::muted: return T::muted();
    case Tone::accent: return T::accent();
    case Tone::accentDark: return T::accentDark();
    case Tone::danger: return errorColour();
    case Tone::success: return successColour();
    case Tone::warning: return warningColour();
    case Tone::none: break;
    }
    return {};
}

// The four values are repeated in kButtonTints in style_sheet.cpp; a change has to be made in both
// places for the sheet and the painting to match.
QColor tintColour(Tint tint)
{
    switch (tint) {
    case Tint::blue: return QColor(0x3B82F6);
    case Tint::green: return QColor(0x16A34A);
    case Tint::amber: return QColor(0xF59E0B);
    case Tint::indigo: return QColor(0x6366F1);
    case Tint::none: break;
    }
    return {};
}

bool has(QStyle::State state, QStyle::StateFlag flag) { return state & flag; }

}  // namespace

// Serves both the pill's text, through labelColour, and its background, which paintedBox thins to
// 14 %. The pairs follow kPillTones in style_sheet.cpp.
QColor pillColour(Pill pill)
{
    switch (pill) {
    case Pill::amber: return warningColour();
    case Pill::green: return successColour();
    case Pill::red: return errorColour();
    case Pill::grey: return QColor(kNeutralRgb);
    case Pill::violet: return QColor(kSecondaryRgb);
    case Pill::accent: return T::accent();
    case Pill::none: break;
    }
    return {};
}

// Returns at the first rule that applies, so the order of the tests is the order of precedence: a
// caption with an accent tone comes out muted. An invalid colour at the end means that the look
// names none.
QColor labelColour(const Look& l)
{
    // Stands ahead of even the pill. The sheet does the same for labels in a snack bar or banner,
    // whose rule has one more type selector than those for pills, styles and tones.
    if (l.inNotice)
        return T::text();
    // Later rules win: a pill over a text style over a tone.
    if (l.pill != Pill::none)
        return pillColour(l.pill);
    switch (l.textStyle) {
    case TextStyle::appBarTitle:
    case TextStyle::dialogTitle: return T::text();
    case TextStyle::caption: return T::muted();
    case TextStyle::none: break;
    }
    if (l.tone != Tone::none)
        return toneColour(l.tone);
    if (l.surface == Surface::errorTint)
        return errorColour();
    return {};
}

// ---- boxes ----

namespace {

QMargins even(int w) { return {w, w, w, w}; }
// Takes the horizontal value first, while the sheet's shorthand has the vertical one first:
// padding 10px 12px there is sides(12, 10) here.
QMargins sides(int horizontal, int vertical) { return {horizontal, vertical, horizontal, vertical}; }

}  // namespace

// Holds both the measures and the colours of a surface. controlBox takes border widths, corners
// and padding from it, paintedBox the colours. hovered changes just the background of a card, and
// Surface::none gives an untouched Box.
Box surfaceBox(Surface surface, bool hovered)
{
    Box b;
    switch (surface) {
    case Surface::page: b.background = T::bg(); break;
    case Surface::sidebar: b.background = T::sidebar(); break;
    case Surface::card:
        b.background = hovered ? T::cardHover() : T::card();
        b.border = even(1);
        b.borderColour = T::border();
        b.radius = 12;
        break;
    case Surface::field:
        b.background = T::field();
        b.border = even(1);
        b.borderColour = T::border();
        b.radius = 10;
        break;
    case Surface::accentTint:
        b.background = withOpacity(T::accent(), 12);
        b.border = even(1);
        b.borderColour = withOpacity(T::accent(), 45);
        b.radius = 10;
        break;
    case Surface::warningTint:
        b.background = withOpacity(warningColour(), 10);
        b.border = even(1);
        b.borderColour = withOpacity(warningColour(), 50);
        b.radius = 10;
        break;
    case Surface::errorTint:
        b.background = withOpacity(errorColour(), 12);
        b.border = even(1);
        b.borderColour = withOpacity(errorColour(), 40);
        b.radius = 8;
        b.padding = sides(12, 10);
        break;
    case Surface::dialog:
        b.background = T::card();
        b.radius = 14;
        break;
    case Surface::sheet:
        b.background = T::card();
        b.radius = 16;
        b.topCornersOnly = true;
        break;
    case Surface::snackbar:
        b.background = T::cardHover();
        b.radius = 8;
        b.padding = sides(16, 12);
        break;
    case Surface::banner:
        b.background = withOpacity(warningColour(), 16);
        b.border = QMargins(0, 0, 0, 1);
        b.borderColour = withOpacity(warningColour(), 40);
        break;
    case Surface::none: break;
    }
    return b;
}

// Works out border widths, corner radius and padding; paintedBox adds the colours to this result.
// State matters here through focus alone, and every button branch keeps border plus padding
// constant, so that gaining focus does not shift the contents or resize the button.
Box controlBox(const Look& l, QStyle::State state)
{
    const bool focus = has(state, QStyle::State_HasFocus);
    Box b;
    switch (l.kind) {
    case Kind::pushButton:
    case Kind::toolButton:
        // The chip test stands before the kind, so a tool button marked as a chip gets chip
        // measures too. Focused or not, the frame comes to 13 at the sides (1 + 12 or 2 + 11) and
        // 7 above and below.
        if (l.chip) {
            b.radius = 16;
            b.border = even(focus ? 2 : 1);
            b.padding = focus ? sides(11, 5) : sides(12, 6);
        } else if (l.kind == Kind::toolButton) {
            b.radius = 8;
            b.border = even(focus ? 2 : 0);
            b.padding = even(focus ? 4 : 6);
        } else {
            b.radius = 9;
            switch (l.variant) {
            case Variant::text:
                b.border = even(focus ? 2 : 0);
                b.padding = focus ? sides(14, 10) : sides(16, 12);
                break;
            case Variant::outlined:
                b.border = even(focus ? 2 : 1);
                b.padding = focus ? sides(20, 13) : sides(21, 14);
                break;
            case Variant::fab:
                b.radius = 16;
                b.border = even(focus ? 2 : 0);
                b.padding = even(focus ? 14 : 16);
                break;
            default:
                b.border = even(focus ? 2 : 0);
                b.padding = focus ? sides(20, 13) : sides(22, 15);
                break;
            }
        }
        break;
    case Kind::lineEdit:
    case Kind::spinBox:
    case Kind::comboBox:
        // Focus does not widen this border; paintedBox marks it by colour instead, so the padding
        // needs no second set of values.
        b.border = even(1);
        b.radius = 9;
        b.padding = sides(12, 9);
        // search is tested before dense, so a field with both gets the search measures. Both drop
        // the vertical padding, which allows a lower field.
        if (l.search) {
            b.radius = 8;
            b.padding = QMargins(2, 0, 8, 0);
        } else if (l.dense) {
            b.radius = 7;
            b.padding = QMargins(8, 0, 8, 0);
        }
        break;
    case Kind::textEdit:
        b.border = even(1);
        b.radius = 9;
        b.padding = sides(8, 6);
        break;
    case Kind::popupView:
        b.border = even(1);
        b.padding = even(4);
        break;
    case Kind::toolTip:
        b.border = even(1);
        b.padding = sides(8, 6);
        break;
    case Kind::menu:
        b.border = even(1);
        b.radius = 10;
        b.padding = QMargins(0, 6, 0, 6);
        break;
    case Kind::label:
        if (l.pill != Pill::none) {
            b.radius = 10;
            b.padding = sides(9, 4);
        }
        break;
    case Kind::progressBar:
        b.radius = 3;
        break;
    default:
        break;
    }
    // A surface sets the background, border and corners over those of the class; a snack bar's
    // and an error box's also the padding.
    if (l.surface != Surface::none) {
        const Box s = surfaceBox(l.surface, false);
        if (s.hasBorder())
            b.border = s.border;
        // Zero means that the surface has no say and the kind's radius stays. topCornersOnly
        // travels with the radius, since it describes the same corners.
        if (s.radius) {
            b.radius = s.radius;
            b.topCornersOnly = s.topCornersOnly;
        }
        if (!s.padding.isNull())
            b.padding = s.padding;
    }
    return b;
}

// Adds the state's colours to the measures from controlBox. The kind is settled first, then a
// divider, then the surface, so the later ones write over the earlier. Border colours are set even
// where the border is 0 wide, as on an unfocused filled button, and show once focus gives it a
// width.
Box paintedBox(const Look& l, QStyle::State state)
{
    Box b = controlBox(l, state);
    const bool enabled = has(state, QStyle::State_Enabled);
    // Hover and press count just on an enabled widget. checked and focus are not masked in this
    // way, which is why the chip and tool button branches test for disabled first.
    const bool hover = enabled && has(state, QStyle::State_MouseOver);
    const bool pressed = enabled && has(state, QStyle::State_Sunken);
    const bool checked = has(state, QStyle::State_On);
    const bool focus = has(state, QStyle::State_HasFocus);
    const QColor text = T::text();
    const QColor accent = T::accent();

    switch (l.kind) {
    case Kind::pushButton:
    case Kind::toolButton:
        if (l.chip) {
            b.borderColour = focus ? accent : T::border();
            if (!enabled)
                b.background = T::field();
            else if (checked)
                b.background = withOpacity(accent, 22);
            else if (hover)
                b.background = T::cardHover();
            else
                b.background = T::field();
        } else if (l.kind == Kind::toolButton) {
            b.borderColour = accent;
            // From the top, these are the sheet's QToolButton rules from last to first: disabled,
            // checked, focus, pressed, hover. A focused button therefore keeps its 10 % when
            // pressed rather than going to 12 %.
            if (!enabled)
                b.background = Qt::transparent;
            else if (checked)
                b.background = withOpacity(accent, 16);
            else if (focus)
                b.background = withOpacity(text, 10);
            else if (pressed)
                b.background = withOpacity(text, 12);
            else if (hover)
                b.background = withOpacity(text, 8);
        } else if (l.tint != Tint::none && l.variant == Variant::outlined) {
            // A tinted tool-bar button keeps its tint in every state.
            const QColor c = tintColour(l.tint);
            b.borderColour = focus ? c : withOpacity(c, 35);
            // The same steps as in tintRules in style_sheet.cpp. checked is not tied to enabled,
            // so a disabled but checked button stays at 22 %.
            b.background = withOpacity(c, (pressed || checked) ? 22 : hover ? 16 : 10);
        } else {
            const bool danger = l.tone == Tone::danger;
            switch (l.variant) {
            case Variant::text: {
                const QColor base = danger ? errorColour() : accent;
                b.borderColour = base;
                if (enabled && pressed)
                    b.background = withOpacity(base, 14);
                else if (enabled && hover)
                    b.background = withOpacity(base, 8);
                break;
            }
            case Variant::outlined: {
                const QColor base = danger ? errorColour() : text;
                if (!enabled) {
                    b.borderColour = withOpacity(text, 12);
                } else {
                    b.borderColour = focus ? (danger ? errorColour() : accent) : (danger ? errorColour() : T::border());
                    if (pressed)
                        b.background = withOpacity(base, danger ? 14 : 10);
                    else if (hover)
                        b.background = withOpacity(base, danger ? 8 : 5);
                }
                break;
            }
            case Variant::danger:
            case Variant::success: {
                const QColor base = l.variant == Variant::danger ? errorColour() : successColour();
                b.borderColour = T::accentDark();
                if (!enabled)
                    b.background = withOpacity(text, 12);
                else if (pressed)
                    b.background = blend(base, Qt::black, 0.12);
                else if (hover)
                    b.background = blend(base, onAccentColour(), 0.08);
                else
                    b.background = base;
                break;
            }
            case Variant::fab:
                b.borderColour = T::accentDark();
                // There is no shade for hover or press. In the sheet too, the fab rule comes after
                // the general hover and pressed rules with equal weight and so hides them.
                b.background = enabled ? accent : withOpacity(text, 12);
                break;
            case Variant::filled:
                b.borderColour = T::accentDark();
                if (!enabled)
                    b.background = withOpacity(text, 12);
                else if (pressed || checked)
                    b.background = T::accentDark();
                else if (hover)
                    b.background = blend(accent, onAccentColour(), 0.08);
                else
                    b.background = accent;
                break;
            }
        }
        break;
    case Kind::lineEdit:
    case Kind::spinBox:
    case Kind::comboBox:
    case Kind::textEdit: {
        // A field that takes no typing (read-only, or held while its form saves) looks it.
        const bool typed = enabled && !has(state, QStyle::State_ReadOnly);
        b.background = typed ? T::field() : withOpacity(T::field(), 60);
        // State_On on a combo box means that its list is open, as :on does in the sheet, so the
        // accent border stays even without focus on the box itself.
        const bool open = l.kind == Kind::comboBox && checked;
        b.borderColour = l.invalid ? errorColour() : (focus || open) ? accent : T::border();
        break;
    }
    case Kind::itemView:
        b.background = T::card();
        break;
    case Kind::popupView:
        b.background = T::cardHover();
        b.borderColour = T::border();
        break;
    case Kind::toolTip:
    case Kind::menu:
        b.background = T::cardHover();
        b.borderColour = T::border();
        break;
    case Kind::label:
        if (l.pill != Pill::none)
            b.background = withOpacity(pillColour(l.pill), 14);
        break;
    case Kind::progressBar:
        b.background = withOpacity(accent, 18);
        break;
    case Kind::dialog:
        b.background = T::card();
        break;
    default:
        break;
    }
    // A divider is a filled strip in the border colour; clearing the border keeps one from being
    // drawn around it, whatever its kind set.
    if (l.divider != Divider::none) {
        b.background = T::border();
        b.border = {};
    }
    if (l.surface != Surface::none) {
        // The surface's measures are in already, from controlBox; this pass brings the colours.
        // The background is replaced outright, so it also covers a pill's or a divider's. A card
        // lights up under the mouse only if the look is hoverable.
        const Box s = surfaceBox(l.surface, l.hoverable && hover);
        b.background = s.background;
        if (s.hasBorder())
            b.borderColour = s.borderColour;
    }
    return b;
}

// An invalid result means that this function sets no colour for the kind, as for fields and menus.
QColor textColour(const Look& l, QStyle::State state)
{
    const bool enabled = has(state, QStyle::State_Enabled);
    const bool hover = enabled && has(state, QStyle::State_MouseOver);
    const bool checked = has(state, QStyle::State_On);
    const QColor text = T::text();
    switch (l.kind) {
    case Kind::pushButton:
    case Kind::toolButton:
        if (l.chip)
            return enabled ? text : withOpacity(text, 38);
        if (l.kind == Kind::toolButton) {
            if (!enabled)
                return withOpacity(T::muted(), 50);
            if (checked)
                return T::accent();
            return hover ? text : T::muted();
        }
        if (l.tint != Tint::none && l.variant == Variant::outlined)
            return tintColour(l.tint);
        switch (l.variant) {
        case Variant::text:
            if (l.tone == Tone::danger)
                return errorColour();
            return enabled ? T::accent() : withOpacity(text, 38);
        case Variant::outlined:
            if (!enabled)
                return withOpacity(text, 38);
            return l.tone == Tone::danger ? errorColour() : text;
        default:
            return enabled ? onAccentColour() : withOpacity(text, 38);
        }
    case Kind::label:
        return labelColour(l);
    case Kind::checkBox:
    case Kind::radioButton:
        // These kinds get no focus border from controlBox, so the accent-coloured text is the sign
        // of focus.
        return has(state, QStyle::State_HasFocus) ? T::accent() : text;
    default:
        break;
    }
    return {};
}

// The bottom line is 2 wide in every state and merely transparent when unselected, so choosing a
// tab does not change its height.
Box tabBox(QStyle::State state)
{
    Box b;
    b.padding = sides(16, 8);
    b.border = QMargins(0, 0, 0, 2);
    b.borderColour = has(state, QStyle::State_Selected) ? T::accent() : QColor(Qt::transparent);
    return b;
}

QColor tabTextColour(QStyle::State state)
{
    if (has(state, QStyle::State_Selected))
        return T::accent();
    return has(state, QStyle::State_MouseOver) ? T::text() : T::muted();
}

// Keeps the bar's font family and sets size and weight; a null bar falls back to the default font.
// The 13.5 matches the sheet's @pt(13.5) for tabs.
QFont tabFont(const QWidget* bar)
{
    QFont font = bar ? bar->font() : QFont();
    font.setPointSizeF(pointSizeOf(13.5));
    font.setWeight(QFont::DemiBold);
    return font;
}

Box headerSectionBox()
{
    Box b;
    b.background = T::card();
    b.padding = sides(10, 8);
    b.border = QMargins(0, 0, 0, 1);
    b.borderColour = T::border();
    return b;
}

// Changes the weight alone, so the size follows the header, or base when header is null.
QFont headerFont(const QWidget* header, const QFont& base)
{
    QFont font = header ? header->font() : base;
    font.setWeight(QFont::DemiBold);
    return font;
}

// A disabled item gets no highlight even while selected. The padding is left 14, top 8, right 22,
// bottom 8, which the sheet writes as 8px 22px 8px 14px.
Box menuItemBox(QStyle::State state)
{
    Box b;
    b.padding = QMargins(14, 8, 22, 8);
    b.radius = 6;
    if (has(state, QStyle::State_Selected) && has(state, QStyle::State_Enabled))
        b.background = withOpacity(T::text(), 8);
    return b;
}

}  // namespace orvo::style
