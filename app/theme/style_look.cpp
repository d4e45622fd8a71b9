#include "theme/style_look.h"

#include "theme/theme.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace orvo::style {

namespace {

// The dynamic property a polished widget keeps its look in (packed, see pack()).
constexpr char kLookProperty[] = "_orvoLook";

bool hasComboAncestor(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

Kind kindOf(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // Parts of another control are drawn and measured by that control.
    if (parent) {
        if (qobject_cast<const QLineEdit*>(w) && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)))
            return Kind::unstyled;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent); area && area->viewport() == w)
            return Kind::unstyled;
        if (qobject_cast<const QComboBox*>(parent) && qobject_cast<const QFrame*>(w))
            return Kind::unstyled;  // the frame around a combo box's list
        if (w->metaObject() == &QWidget::staticMetaObject && qobject_cast<const QTabBar*>(parent))
            return Kind::unstyled;  // the picture of a tab being dragged
    }
    if (qobject_cast<const QPushButton*>(w))
        return Kind::pushButton;
    if (qobject_cast<const QToolButton*>(w))
        return Kind::toolButton;
    if (qobject_cast<const QLabel*>(w))
        return w->windowType() == Qt::ToolTip ? Kind::toolTip : Kind::label;
    if (qobject_cast<const QLineEdit*>(w))
        return Kind::lineEdit;
    if (qobject_cast<const QCheckBox*>(w))
        return Kind::checkBox;
    if (qobject_cast<const QRadioButton*>(w))
        return Kind::radioButton;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::comboBox;
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return Kind::spinBox;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return Kind::textEdit;
    if (qobject_cast<const QHeaderView*>(w))
        return Kind::header;
    if (qobject_cast<const QAbstractItemView*>(w))
        return hasComboAncestor(w) ? Kind::popupView : Kind::itemView;
    if (qobject_cast<const QScrollBar*>(w))
        return Kind::scrollBar;
    if (qobject_cast<const QMenu*>(w))
        return Kind::menu;
    if (qobject_cast<const QTabBar*>(w))
        return Kind::tabBar;
    if (qobject_cast<const QProgressBar*>(w))
        return Kind::progressBar;
    if (qobject_cast<const QDialog*>(w))
        return Kind::dialog;
    return Kind::other;
}

template <typename E, std::size_t N>
E pick(const QString& value, const char* const (&names)[N], E none)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value == QLatin1String(names[i]))
            return E(i + 1);
    }
    return none;
}

constexpr const char* kTones[] = {"muted", "accent", "accentDark", "danger", "success", "warning"};
constexpr const char* kSurfaces[] = {"page", "sidebar", "card", "dialog", "sheet", "snackbar", "field", "banner", "accentTint", "warningTint", "errorTint"};
constexpr const char* kTextStyles[] = {"appBarTitle", "dialogTitle", "caption"};
constexpr const char* kPills[] = {"amber", "green", "red", "grey", "violet", "accent"};
constexpr const char* kDividers[] = {"horizontal", "vertical"};
constexpr const char* kTints[] = {"blue", "green", "amber", "indigo"};
constexpr const char* kVariants[] = {"text", "outlined", "danger", "success", "fab"};

// Packs a look into 64 bits: a field of `bits` per member, and a last bit that marks a packed look.
quint64 pack(const Look& l)
{
    quint64 v = 0;
    int at = 0;
    const auto put = [&v, &at](quint64 value, int bits) {
        v |= value << at;
        at += bits;
    };
    put(quint64(l.kind), 5);
    put(quint64(l.variant), 3);
    put(quint64(l.tone), 3);
    put(quint64(l.surface), 4);
    put(quint64(l.textStyle), 2);
    put(quint64(l.pill), 3);
    put(quint64(l.divider), 2);
    put(quint64(l.tint), 3);
    put(l.chip, 1);
    put(l.hoverable, 1);
    put(l.invalid, 1);
    put(l.search, 1);
    put(l.inNotice, 1);
    put(1, 1);
    return v;
}

Look unpack(quint64 v)
{
    const auto take = [&v](int bits) {
        const quint64 value = v & ((quint64(1) << bits) - 1);
        v >>= bits;
        return value;
    };
    Look l;
    l.kind = Kind(take(5));
    l.variant = Variant(take(3));
    l.tone = Tone(take(3));
    l.surface = Surface(take(4));
    l.textStyle = TextStyle(take(2));
    l.pill = Pill(take(3));
    l.divider = Divider(take(2));
    l.tint = Tint(take(3));
    l.chip = take(1);
    l.hoverable = take(1);
    l.invalid = take(1);
    l.search = take(1);
    l.inNotice = take(1);
    return l;
}

bool colourfulLabel(const Look& l)
{
    return l.kind == Kind::label && (l.tone != Tone::none || l.textStyle != TextStyle::none || l.pill != Pill::none);
}

}  // namespace

Look readLook(const QWidget* w)
{
    Look look;
    look.kind = kindOf(w);
    if (look.kind == Kind::unstyled)
        return look;
    const QList<QByteArray> names = w->dynamicPropertyNames();
    for (const QByteArray& name : names) {
        if (name.isEmpty() || name.at(0) == '_')
            continue;
        const auto text = [w, &name] { return w->property(name.constData()).toString(); };
        if (name == "variant") {
            const QString v = text();
            look.search = v == QLatin1String("search");
            look.variant = pick(v, kVariants, Variant::filled);
        } else if (name == "tone") {
            look.tone = pick(text(), kTones, Tone::none);
        } else if (name == "surface") {
            look.surface = pick(text(), kSurfaces, Surface::none);
        } else if (name == "textStyle") {
            look.textStyle = pick(text(), kTextStyles, TextStyle::none);
        } else if (name == "pill") {
            look.pill = pick(text(), kPills, Pill::none);
        } else if (name == "divider") {
            look.divider = pick(text(), kDividers, Divider::none);
        } else if (name == "tint") {
            look.tint = pick(text(), kTints, Tint::none);
        } else if (name == "chip") {
            look.chip = w->property("chip").toBool();
        } else if (name == "hoverable") {
            look.hoverable = w->property("hoverable").toBool();
        } else if (name == "invalid") {
            look.invalid = w->property("invalid").toBool();
        }
    }
    // Properties that mean something for one kind of widget only.
    if (look.kind != Kind::pushButton)
        look.variant = Variant::filled, look.tint = Tint::none;
    if (look.kind != Kind::lineEdit)
        look.search = false;
    if (look.kind != Kind::pushButton && look.kind != Kind::toolButton)
        look.chip = false;
    if (look.kind != Kind::label) {
        look.textStyle = TextStyle::none;
        look.pill = Pill::none;
        if (look.kind != Kind::pushButton)
            look.tone = Tone::none;
    }
    if (look.surface == Surface::errorTint && look.kind != Kind::label)
        look.surface = Surface::none;
    if (look.kind != Kind::lineEdit && look.kind != Kind::textEdit)
        look.invalid = false;
    if (!qobject_cast<const QFrame*>(w))
        look.divider = Divider::none;
    // In a snack bar or a banner every label reads in the main text colour.
    if (colourfulLabel(look)) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const Surface s = lookOf(p).surface;
            if (s == Surface::snackbar || s == Surface::banner) {
                look.inNotice = true;
                break;
            }
        }
    }
    return look;
}

Look lookOf(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant kept = w->property(kLookProperty);
    if (kept.isValid())
        return unpack(kept.toULongLong());
    Look look;
    look.kind = kindOf(w);
    return look;
}

void keepLook(QWidget* w, const Look& look)
{
    Look plain;
    plain.kind = look.kind;
    if (look == plain) {
        if (w->property(kLookProperty).isValid())
            w->setProperty(kLookProperty, QVariant());
        return;
    }
    w->setProperty(kLookProperty, QVariant::fromValue(qulonglong(pack(look))));
}

// ---- colours ----

QColor errorColour() { return QColor(kErrorRgb); }
QColor successColour() { return QColor(kSuccessRgb); }
QColor warningColour() { return QColor(kWarningRgb); }
QColor onAccentColour() { return QColor(kOnAccentRgb); }

QColor withOpacity(QColor colour, int percent)
{
    colour.setAlphaF(colour.alphaF() * percent / 100.0);
    // As a colour written "rgba(r, g, b, a)" with a whole alpha.
    colour.setAlpha(colour.alpha());
    return colour;
}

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

QColor labelColour(const Look& l)
{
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

bool ownsFrame(const Look& l)
{
    switch (l.kind) {
    case Kind::itemView:
    case Kind::popupView:
    case Kind::header:
    case Kind::textEdit:
    case Kind::toolTip:
    case Kind::menu:
    case Kind::progressBar:
        return true;
    case Kind::label:
        if (l.pill != Pill::none)
            return true;
        break;
    default:
        break;
    }
    if (l.divider != Divider::none)
        return true;
    return l.surface != Surface::none && l.surface != Surface::page && l.surface != Surface::sidebar;
}

bool paintsWidget(const Look& l)
{
    // A dialog and a page or sidebar surface paint only their background.
    return ownsFrame(l) || l.kind == Kind::dialog || l.surface != Surface::none;
}

// ---- boxes ----

namespace {

QMargins even(int w) { return {w, w, w, w}; }
QMargins sides(int horizontal, int vertical) { return {horizontal, vertical, horizontal, vertical}; }

}  // namespace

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

Box controlBox(const Look& l, QStyle::State state)
{
    const bool focus = has(state, QStyle::State_HasFocus);
    Box b;
    switch (l.kind) {
    case Kind::pushButton:
    case Kind::toolButton:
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
        b.border = even(1);
        b.radius = 9;
        b.padding = sides(12, 9);
        if (l.search) {
            b.radius = 8;
            b.padding = QMargins(2, 0, 8, 0);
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
        if (s.radius) {
            b.radius = s.radius;
            b.topCornersOnly = s.topCornersOnly;
        }
        if (!s.padding.isNull())
            b.padding = s.padding;
    }
    return b;
}

Box paintedBox(const Look& l, QStyle::State state)
{
    Box b = controlBox(l, state);
    const bool enabled = has(state, QStyle::State_Enabled);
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
        b.background = enabled ? T::field() : withOpacity(T::field(), 60);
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
    if (l.divider != Divider::none) {
        b.background = T::border();
        b.border = {};
    }
    if (l.surface != Surface::none) {
        const Box s = surfaceBox(l.surface, l.hoverable && hover);
        b.background = s.background;
        if (s.hasBorder())
            b.borderColour = s.borderColour;
    }
    return b;
}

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
        return has(state, QStyle::State_HasFocus) ? T::accent() : text;
    default:
        break;
    }
    return {};
}

SizeLimits sizeLimits(const Look& l)
{
    SizeLimits s;
    const QStyle::State plain = QStyle::State_Enabled;
    const auto outer = [&l, plain](int content) {
        const Box b = controlBox(l, plain);
        return content + b.border.top() + b.border.bottom() + b.padding.top() + b.padding.bottom();
    };
    switch (l.kind) {
    case Kind::pushButton:
    case Kind::toolButton:
        if (l.chip) {
            s.contentMinHeight = 18;
        } else if (l.kind == Kind::pushButton) {
            s.contentMinHeight = l.variant == Variant::text ? 18 : l.variant == Variant::fab ? 24 : 16;
            if (l.variant == Variant::fab) {
                s.contentMinWidth = 24;
                const Box b = controlBox(l, plain);
                s.minWidth = 24 + b.border.left() + b.border.right() + b.padding.left() + b.padding.right();
            }
        }
        break;
    case Kind::lineEdit:
    case Kind::spinBox:
    case Kind::comboBox:
        s.contentMinHeight = l.search ? 0 : 18;
        break;
    default:
        break;
    }
    if (s.contentMinHeight >= 0)
        s.minHeight = outer(s.contentMinHeight);
    if (l.divider == Divider::horizontal)
        s.minHeight = s.maxHeight = 1;
    else if (l.divider == Divider::vertical)
        s.minWidth = s.maxWidth = 1;
    return s;
}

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

QFont headerFont(const QWidget* header, const QFont& base)
{
    QFont font = header ? header->font() : base;
    font.setWeight(QFont::DemiBold);
    return font;
}

Box menuItemBox(QStyle::State state)
{
    Box b;
    b.padding = QMargins(14, 8, 22, 8);
    b.radius = 6;
    if (has(state, QStyle::State_Selected) && has(state, QStyle::State_Enabled))
        b.background = withOpacity(T::text(), 8);
    return b;
}

qreal pointSizeOf(qreal px)
{
    // Three decimals, as the sizes were always written out.
    return std::round(logicalPxToPt(px) * 1000.0) / 1000.0;
}

std::optional<FontSpec> fontSpec(const Look& l)
{
    switch (l.kind) {
    case Kind::pushButton:
        return l.chip ? FontSpec{12.5, QFont::Normal} : FontSpec{13.5, QFont::DemiBold};
    case Kind::toolButton:
        if (l.chip)
            return FontSpec{12.5, QFont::Normal};
        break;
    case Kind::lineEdit:
        return FontSpec{l.search ? 12.5 : 14, 0};
    case Kind::spinBox:
    case Kind::comboBox:
    case Kind::textEdit:
    case Kind::menu:
        return FontSpec{14, 0};
    case Kind::label:
        if (l.pill != Pill::none)
            return FontSpec{11.5, QFont::DemiBold};
        switch (l.textStyle) {
        case TextStyle::appBarTitle: return FontSpec{19, QFont::Bold};
        case TextStyle::dialogTitle: return FontSpec{16, QFont::Bold};
        case TextStyle::caption: return FontSpec{12, 0};
        case TextStyle::none: break;
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

}  // namespace orvo::style
