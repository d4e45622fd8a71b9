/*
 * Turns a widget's class and its dynamic properties into a compact Look, and answers from that
 * Look which sizes, fonts and frames the widget gets. readLook parses the properties and drops
 * those that don't apply to the widget's kind, keepLook stores the result on the widget as one
 * packed number, and lookOf unpacks it again without touching the strings. The property on the
 * widget is the shared state, so a changed style property shows in lookOf only after readLook and
 * keepLook have run again. A label's look also depends on the kept looks of its ancestors, so
 * those must be stored before the label is read. The functions after keepLook work from a Look
 * alone.
 */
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

// Walks the whole parent chain, because a combo box's list sits inside a popup frame and is not
// necessarily the combo box's direct child.
bool hasComboAncestor(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

// The first matching test wins, so the order matters: the parts of other controls are sorted out
// before the widget's own class is looked at, and a subclass must be tested before its base.
// qobject_cast accepts subclasses, so a custom button derived from QPushButton is a pushButton
// too.
Kind kindOf(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // Parts of another control are drawn and measured by that control.
    if (parent) {
        if (qobject_cast<const QLineEdit*>(w) && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)))
            return Kind::unstyled;
        // Only the viewport itself is left out; other children of a scroll area, such as its
        // scroll bars, go on to the tests below.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent); area && area->viewport() == w)
            return Kind::unstyled;
        if (qobject_cast<const QComboBox*>(parent) && qobject_cast<const QFrame*>(w))
            return Kind::unstyled;  // the frame around a combo box's list
        // Compares the exact class, since a qobject_cast to QWidget would match every child of the
        // tab bar, its close and scroll buttons included.
        if (w->metaObject() == &QWidget::staticMetaObject && qobject_cast<const QTabBar*>(parent))
            return Kind::unstyled;  // the picture of a tab being dragged
    }
    if (qobject_cast<const QPushButton*>(w))
        return Kind::pushButton;
    if (qobject_cast<const QToolButton*>(w))
        return Kind::toolButton;
    // A tool tip is a QLabel shown in a tool tip window, so the window type tells it from an
    // ordinary label.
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
    // Must come before the item view test: QHeaderView derives from QAbstractItemView and would
    // otherwise be taken for one.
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

// Maps a property's text to an enum value by its place in `names`. Value 0 is the enum's default,
// which has no name in the table, hence the i + 1: "danger" is at index 2 of kVariants and gives
// 3, Variant::danger. An unknown or empty text gives `none`.
template <typename E, std::size_t N>
E pick(const QString& value, const char* const (&names)[N], E none)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value == QLatin1String(names[i]))
            return E(i + 1);
    }
    return none;
}

// Each table must list its names in the order of its enum in style_look.h, without the enum's
// first value; a name added in only one of the two places shifts or loses those after it.
constexpr const char* kTones[] = {"muted", "accent", "accentDark", "danger", "success", "warning"};
constexpr const char* kSurfaces[] = {"page", "sidebar", "card", "dialog", "sheet", "snackbar", "field", "banner", "accentTint", "warningTint", "errorTint"};
constexpr const char* kTextStyles[] = {"appBarTitle", "dialogTitle", "caption"};
constexpr const char* kPills[] = {"amber", "green", "red", "grey", "violet", "accent"};
constexpr const char* kDividers[] = {"horizontal", "vertical"};
constexpr const char* kTints[] = {"blue", "green", "amber", "indigo"};
// "search" and "dense" are missing on purpose: readLook turns them into flags of their own, and
// the variant stays filled.
constexpr const char* kVariants[] = {"text", "outlined", "danger", "success", "fab"};

// Packs a look into 64 bits: a field of `bits` per member, and a last bit that marks a packed look.
quint64 pack(const Look& l)
{
    // Fields are laid down from the lowest bit up. A danger push button has kind 2 in bits 0 to 4
    // and variant 3 in bits 5 to 7, so it starts as 2 + 96 = 98; the closing mark lands in bit 31.
    // put() doesn't mask, so an enum that outgrows its width would spill into the next field.
    // TextStyle already fills its 2 bits with four values.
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
    put(l.dense, 1);
    put(l.inNotice, 1);
    put(1, 1);
    return v;
}

// Takes the fields off the low end, so their order and widths must mirror pack() exactly. From 98,
// the low 5 bits give kind 2, and after the shift the next 3 bits give variant 3.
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
    l.dense = take(1);
    l.inNotice = take(1);
    return l;
}

// Only these labels have a colour that a notice would override, so readLook spares the others the
// walk up their parents.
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
    // Goes through the properties that are set instead of asking for each known name, so a widget
    // without any costs almost nothing. A property declared with Q_PROPERTY is not in this list.
    const QList<QByteArray> names = w->dynamicPropertyNames();
    for (const QByteArray& name : names) {
        // Names with a leading underscore are internal, among them the one that holds the packed
        // look.
        if (name.isEmpty() || name.at(0) == '_')
            continue;
        const auto text = [w, &name] { return w->property(name.constData()).toString(); };
        if (name == "variant") {
            const QString v = text();
            // Both flags are set from the same text, so at most one of them is true.
            look.search = v == QLatin1String("search");
            look.dense = v == QLatin1String("dense");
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
    // Clearing what doesn't apply also lets such a look compare equal to the plain one in
    // keepLook, so nothing is stored for it.
    if (look.kind != Kind::lineEdit)
        look.search = look.dense = false;
    if (look.kind != Kind::pushButton && look.kind != Kind::toolButton)
        look.chip = false;
    // A tone survives on labels and push buttons only.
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
            // Reads the ancestor's kept look, not its properties: a surface set on an ancestor
            // that has not been polished since goes unnoticed here.
            const Surface s = lookOf(p).surface;
            if (s == Surface::snackbar || s == Surface::banner) {
                look.inNotice = true;
                break;
            }
        }
    }
    return look;
}

namespace {

// Whether `w` keeps a look (a widget without dynamic properties at all answers at once).
bool keepsLook(const QWidget* w)
{
    const QList<QByteArray> names = w->dynamicPropertyNames();
    return !names.isEmpty() && names.contains(kLookProperty);
}

}  // namespace

Look lookOf(const QWidget* w)
{
    // A null widget gets the default look, of Kind::other.
    if (!w)
        return {};
    if (keepsLook(w))
        return unpack(w->property(kLookProperty).toULongLong());
    // Nothing is kept either before the first polish or when the look is plain; both cases are
    // answered by the class alone.
    Look look;
    look.kind = kindOf(w);
    return look;
}

void keepLook(QWidget* w, const Look& look)
{
    Look plain;
    plain.kind = look.kind;
    // A look with nothing but its kind can be worked out again at any time. Setting an invalid
    // QVariant removes the dynamic property, so an earlier look doesn't outlive the properties
    // that gave it.
    if (look == plain) {
        if (keepsLook(w))
            w->setProperty(kLookProperty, QVariant());
        return;
    }
    w->setProperty(kLookProperty, QVariant::fromValue(qulonglong(pack(look))));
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
        // A label without a pill is not settled yet; it may still own its frame through a divider
        // or a surface below.
        if (l.pill != Pill::none)
            return true;
        break;
    default:
        break;
    }
    if (l.divider != Divider::none)
        return true;
    // Page and sidebar are left out because they fill the background without a border or padding
    // of their own.
    return l.surface != Surface::none && l.surface != Surface::page && l.surface != Surface::sidebar;
}

bool paintsWidget(const Look& l)
{
    // A dialog and a page or sidebar surface paint only their background.
    return ownsFrame(l) || l.kind == Kind::dialog || l.surface != Surface::none;
}

SizeLimits sizeLimits(const Look& l)
{
    SizeLimits s;
    const QStyle::State plain = QStyle::State_Enabled;
    // Adds the box's vertical border and padding to a content height: 18 with a border of 1 and a
    // padding of 7 on both sides would give 18 + 2 + 14 = 34. The plain enabled state is enough,
    // since focus moves width between border and padding without changing their sum.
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
        // Zero is not the same as the -1 for no limit: a search or dense field still gets a least
        // height, that of its border and padding alone.
        s.contentMinHeight = l.search || l.dense ? 0 : 18;
        break;
    default:
        break;
    }
    // Tool buttons that aren't chips keep -1 here and so get no least height.
    if (s.contentMinHeight >= 0)
        s.minHeight = outer(s.contentMinHeight);
    // Comes last so that a divider's fixed thickness of 1 replaces any height or width set above.
    if (l.divider == Divider::horizontal)
        s.minHeight = s.maxHeight = 1;
    else if (l.divider == Divider::vertical)
        s.minWidth = s.maxWidth = 1;
    return s;
}

qreal pointSizeOf(qreal px)
{
    // Three decimals, as the sizes were always written out.
    return std::round(logicalPxToPt(px) * 1000.0) / 1000.0;
}

// Returns no value when the look leaves the font alone, as for a tool button that isn't a chip or
// a label without pill or text style. A weight of 0 sets the size only.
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
        return FontSpec{l.search ? 12.5 : l.dense ? 13 : 14, 0};
    case Kind::spinBox:
    case Kind::comboBox:
    case Kind::textEdit:
    case Kind::menu:
        return FontSpec{14, 0};
    case Kind::label:
        // The pill is checked first, so on a label with both, its font wins over the text style's.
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
