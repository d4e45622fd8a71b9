/*
 * Styles widgets on top of Fusion from a look: a description of kind, surface, font and limits
 * that is read when a widget is polished. Polishing applies the look's font, size limits, palette
 * colours and background handling, and records in dynamic properties what it changed, so that a
 * later polish or unpolish can put it back. Afterwards the toolkit asks for metrics, sizes and
 * rectangles, and these are worked out from the same look. The size functions add a box's border
 * and padding around the content and the rectangle functions take the same box off again, so the
 * two sides have to change together. What a look does not cover falls through to the base style.
 */
#include "theme/app_style.h"

#include "theme/style_look.h"
#include "theme/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QVarLengthArray>

namespace orvo {

using namespace style;

namespace {

// What polish changed on a widget, kept on the widget so that a re-polish or unpolish can undo it.
constexpr char kFontProperty[] = "_orvoFont";        // the font before the look's size and weight
constexpr char kSizeProperty[] = "_orvoSize";        // which size limits the look set (bits below)
constexpr char kPaletteProperty[] = "_orvoPalette";  // the look set colours in the palette
constexpr char kFillProperty[] = "_orvoFill";        // the look turned the widget's own fill off

// The bits are joined into one int on the widget: a look that sets a least width and a greatest
// height stores 1 | 8 = 9. A limit without its bit was not set by the look and must not be reset.
enum SizeBit { minWidthBit = 1, minHeightBit = 2, maxWidthBit = 4, maxHeightBit = 8 };

// What polish left on a widget, read in one pass over its dynamic properties (most widgets have
// none, and a property asked for by name is looked for among the class's own first).
struct Kept {
    // Invalid when no font was saved, which applyFont takes to mean that the widget still has the
    // font it came with.
    QVariant font;
    int sizeBits = 0;
    bool palette = false;
    bool fill = false;
};

// For the palette and the fill the mere presence of the property counts, not its value. Undoing
// therefore has to set an invalid QVariant, which removes a dynamic property; writing false would
// still read as true here.
Kept keptOn(const QWidget* w)
{
    Kept k;
    const QList<QByteArray> names = w->dynamicPropertyNames();
    for (const QByteArray& name : names) {
        if (!name.startsWith("_orvo"))
            continue;
        if (name == kFontProperty)
            k.font = w->property(kFontProperty);
        else if (name == kSizeProperty)
            k.sizeBits = w->property(kSizeProperty).toInt();
        else if (name == kPaletteProperty)
            k.palette = true;
        else if (name == kFillProperty)
            k.fill = true;
    }
    return k;
}

// What a box adds to its content in each direction: insets of 12 left and right and 6 above and
// below give 24 x 12.
QSize outerOf(const Box& b)
{
    const QMargins m = b.inset();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QStyle::State stateOf(const QStyleOption* option) { return option ? option->state : QStyle::State_None; }

// The widget whose background the look paints instead of the widget filling it itself.
QWidget* innerWidget(QWidget* w)
{
    // An editable combo box shows its line edit over its own area, so the line edit's fill is the
    // one that would hide the look.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() && combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : w;
    // A scroll area's content is painted on its viewport, a child widget with a fill flag of its
    // own.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        return area->viewport();
    return w;
}

// Widgets whose background the toolkit paints through the style when asked to.
bool takesStyledBackground(const QWidget* w)
{
    // The metaobject is compared for identity, so a subclass of QWidget with its own Q_OBJECT does
    // not match, while one without the macro shares QWidget's metaobject and does. The casts after
    // it accept subclasses too.
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QFrame*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QMainWindow*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QDialog*>(w);
}

// Keeps the family and other traits of the given font and replaces only size and weight. The spec
// is read without a test, so fontSpec has to give one, with a weight, for a bare push-button look.
QFont buttonFont(QFont font)
{
    const std::optional<FontSpec> sized = fontSpec(Look{Kind::pushButton});
    font.setPointSizeF(pointSizeOf(sized->px));
    font.setWeight(QFont::Weight(sized->weight));
    return font;
}

// Whether the look's font differs from the application's.
bool ownsFont(const Look& look)
{
    // A weight of 0 in the spec means that the look leaves the weight alone, so then only the size
    // is compared. The sizes are floating-point points converted from pixels, hence the fuzzy
    // comparison.
    const std::optional<FontSpec> sized = fontSpec(look);
    if (!sized)
        return false;
    const QFont app = QApplication::font();
    return !qFuzzyCompare(pointSizeOf(sized->px), app.pointSizeF()) || (sized->weight && sized->weight != app.weight());
}

// Gives `w` the application's font as its own, so that its parent's font does not pass to it.
void pinFont(QWidget* w)
{
    // Windows do not take their parent's font by default, and a widget with WA_SetFont already has
    // one of its own that must not be overwritten. Since setFont below sets that attribute,
    // calling this twice on a widget is harmless.
    if (w->isWindow() || w->testAttribute(Qt::WA_SetFont))
        return;
    // Marking every property as resolved is what stops the inheritance: setFont fills unresolved
    // properties from the parent, so a font with an empty mask would end up with the parent's size
    // again.
    QFont own = QApplication::font(w);
    own.setResolveMask(QFont::AllPropertiesResolved);
    w->setFont(own);
}

// Puts the look's size and weight on `w`, starting from the saved font rather than the current
// one. Going from a bold look to one without a weight thus gives back the original weight instead
// of keeping the bold.
void applyFont(QWidget* w, const Look& look, const QVariant& saved)
{
    const std::optional<FontSpec> sized = fontSpec(look);
    // The look asks for no font: put the saved one back, if there is one, and drop the record so
    // that the next look starts afresh.
    if (!sized) {
        if (saved.isValid()) {
            w->setFont(saved.value<QFont>());
            w->setProperty(kFontProperty, QVariant());
        }
        return;
    }
    QFont font = saved.isValid() ? saved.value<QFont>() : w->font();
    font.setPointSizeF(pointSizeOf(sized->px));
    if (sized->weight)
        font.setWeight(QFont::Weight(sized->weight));
    // Nothing to change, so nothing is set or saved: a widget that never had its own font goes on
    // inheriting.
    if (font == w->font())
        return;
    // Has to come before setFont, or the changed font would be saved as the original. A valid
    // saved font is never replaced, so it stays the one from before the first look.
    if (!saved.isValid())
        w->setProperty(kFontProperty, w->font());
    w->setFont(font);
}

// A negative limit means the look sets none. `before` holds the bits the previous look left: with
// 5 (least and greatest width) and a new look that only has a least width of 40, the greatest
// width goes back to QWIDGETSIZE_MAX and 1 is stored.
void applySizeLimits(QWidget* w, const SizeLimits& s, int before)
{
    // Only limits that an earlier look set are released here; one given by the widget's own code
    // has no bit and is left as it is.
    if ((before & minWidthBit) && s.minWidth < 0)
        w->setMinimumWidth(0);
    if ((before & minHeightBit) && s.minHeight < 0)
        w->setMinimumHeight(0);
    if ((before & maxWidthBit) && s.maxWidth < 0)
        w->setMaximumWidth(QWIDGETSIZE_MAX);
    if ((before & maxHeightBit) && s.maxHeight < 0)
        w->setMaximumHeight(QWIDGETSIZE_MAX);
    int now = 0;
    if (s.minWidth >= 0) {
        w->setMinimumWidth(s.minWidth);
        now |= minWidthBit;
    }
    if (s.minHeight >= 0) {
        w->setMinimumHeight(s.minHeight);
        now |= minHeightBit;
    }
    if (s.maxWidth >= 0) {
        w->setMaximumWidth(s.maxWidth);
        now |= maxWidthBit;
    }
    if (s.maxHeight >= 0) {
        w->setMaximumHeight(s.maxHeight);
        now |= maxHeightBit;
    }
    // An invalid QVariant removes the property, so a widget without limits from its look carries
    // no record.
    if (now != before)
        w->setProperty(kSizeProperty, now ? QVariant(now) : QVariant());
}

// The palette roles the style may set, in every colour group.
QPalette::ResolveMask paletteMask()
{
    // Built once. Setting a brush marks its role and group in the resolve mask, and only those
    // marks are wanted, so the colour used is of no matter. A role that paletteEntries starts to
    // use has to be added here as well, or applyPalette could not take it back.
    static const QPalette::ResolveMask mask = [] {
        QPalette p;
        p.setResolveMask(0);
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::WindowText, QPalette::Text,
                                QPalette::ButtonText, QPalette::PlaceholderText, QPalette::AlternateBase, QPalette::Highlight,
                                QPalette::HighlightedText, QPalette::ToolTipBase, QPalette::ToolTipText})
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setBrush(group, role, Qt::black);
        return p.resolveMask();
    }();
    return mask;
}

// One colour for one role. applyPalette writes the entries in list order into the active, inactive
// and disabled groups, so a later entry for the same role wins.
struct PaletteEntry {
    QPalette::ColorRole role;
    QColor colour;
    QColor disabled = {};  // invalid: the same as `colour`
};

// The colours a look puts in the widget's own palette, for what the toolkit paints from it: a
// label's text, a button's label, an item view's rows, the window behind a menu. (A surface paints
// itself and puts nothing in the palette: what lies on it keeps the application's colours, as it
// always did.)
QVarLengthArray<PaletteEntry, 12> paletteEntries(const QWidget* w, const Look& l)
{
    // An item view gives the most entries: 3 of its own, 4 for the background, 4 for the
    // foreground and 1 for the placeholder, 12 in all, which just fits the array's inline room.
    QVarLengthArray<PaletteEntry, 12> entries;
    QColor background;
    QColor foreground;
    QColor disabledForeground;
    switch (l.kind) {
    case Kind::itemView:
    case Kind::popupView: {
        // A surface, when the look names one, decides the background; otherwise an item view and a
        // popup list each have their own default.
        background = l.surface != Surface::none ? surfaceBox(l.surface, false).background
                     : l.kind == Kind::itemView ? T::card()
                                                : T::cardHover();
        foreground = T::text();
        entries.append({QPalette::AlternateBase, T::cardHover(), {}});
        entries.append({QPalette::Highlight, withOpacity(T::accent(), 16), {}});
        entries.append({QPalette::HighlightedText, T::text(), {}});
        break;
    }
    case Kind::menu:
        background = T::cardHover();
        foreground = T::text();
        break;
    case Kind::label:
        foreground = labelColour(l);
        break;
    case Kind::pushButton:
    case Kind::toolButton:
        // A button's label colour, for what reads the palette rather than draws through the style.
        foreground = textColour(l, QStyle::State_Enabled);
        // Without State_Enabled in the state, textColour is asked for the disabled colour; the
        // label kind has no such colour and uses one for all groups.
        disabledForeground = textColour(l, QStyle::State_None);
        break;
    default:
        break;
    }
    if (background.isValid()) {
        // The widget's own background role is added because it may differ from the three fixed
        // ones. When it is one of them, the same colour is simply written twice. The foreground
        // roles below work the same way.
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, w->backgroundRole()})
            entries.append({role, background, {}});
    }
    if (foreground.isValid()) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, w->foregroundRole()})
            entries.append({role, foreground, disabledForeground});
        // Halves the opacity, rounding up: an alpha of 255 becomes 128. The placeholder so follows
        // the text colour, also when that is partly transparent.
        const auto faint = [](QColor c) {
            c.setAlpha((c.alpha() + 1) / 2);
            return c;
        };
        entries.append({QPalette::PlaceholderText, faint(foreground), disabledForeground.isValid() ? faint(disabledForeground) : QColor()});
    }
    return entries;
}

}  // namespace

// The proxy style takes ownership of the Fusion style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { setObjectName(QStringLiteral("orvo")); }

// `had` tells that an earlier look put colours in this palette. With no entries now and none
// before, the widget's palette is not touched at all, so it goes on inheriting.
void AppStyle::applyPalette(QWidget* w, const Look& look, bool had) const
{
    const auto entries = paletteEntries(w, look);
    if (entries.isEmpty() && !had)
        return;
    QPalette p = w->palette();
    // Takes the look's roles out of the mask, so that setPalette fills them from the parent or the
    // application again. Without this, a role the new look no longer sets would keep the old
    // colour. Roles outside paletteMask stay as they were set.
    if (had)
        p.setResolveMask(p.resolveMask() & ~paletteMask());
    for (const PaletteEntry& e : entries) {
        p.setColor(QPalette::Active, e.role, e.colour);
        p.setColor(QPalette::Inactive, e.role, e.colour);
        p.setColor(QPalette::Disabled, e.role, e.disabled.isValid() ? e.disabled : e.colour);
    }
    // The mask is compared as well as the colours: two palettes can look the same and still differ
    // in which roles follow the parent. Skipping an unchanged palette saves the change event and
    // the repaint it would cause.
    const QPalette& current = w->palette();
    if (!(p == current) || p.resolveMask() != current.resolveMask())
        w->setPalette(p);
    if (entries.isEmpty())
        w->setProperty(kPaletteProperty, QVariant());
    else if (!had)
        w->setProperty(kPaletteProperty, true);
}

// Brings the palettes up to date with the present theme colours without a full polish; fonts and
// size limits stay. Only widgets that use this very style and have the palette record are handled,
// and `had` is true so that the old entries are released before the new ones are set.
void AppStyle::refreshColours()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->style() == this && keptOn(w).palette)
            applyPalette(w, lookOf(w), true);
    }
}

void AppStyle::polish(QApplication* app)
{
    QProxyStyle::polish(app);
    // Every push button's font, given by its class: a font set on each button would pass on to
    // what it holds (a count badge, a spinner) and make every one of them a font of its own.
    QApplication::setFont(buttonFont(QApplication::font()), "QPushButton");
}

void AppStyle::unpolish(QApplication* app)
{
    // Overwrites the class font with the application's own, which takes back the button size and
    // weight given in polish.
    QApplication::setFont(QApplication::font(), "QPushButton");
    QProxyStyle::unpolish(app);
}

// The base style goes first, so that what the look sets stands over it. It is meant to be run
// again on the same widget: each step gets what the last run left, and either replaces it or
// undoes it.
void AppStyle::polish(QWidget* w)
{
    QProxyStyle::polish(w);
    // What a control with a font of its own holds (a count badge, a busy ring, a field's icon
    // buttons) keeps the application's font.
    if (QWidget* parent = w->parentWidget(); parent && ownsFont(lookOf(parent)))
        pinFont(w);
    const Look look = readLook(w);
    keepLook(w, look);
    if (look.kind == Kind::unstyled)
        return;
    // Read before the steps below, since they rewrite these properties.
    const Kept kept = keptOn(w);
    applyFont(w, look, kept.font);
    // Covers the children that exist already; those polished later pin themselves through the
    // parent test at the top. Both are needed, because a child may be polished before or after its
    // parent gets a font of its own.
    if (ownsFont(look)) {
        for (QObject* child : w->children()) {
            if (child->isWidgetType())
                pinFont(static_cast<QWidget*>(child));
        }
    }
    applySizeLimits(w, sizeLimits(look), kept.sizeBits);
    applyPalette(w, look, kept.palette);
    // WA_StyledBackground makes the toolkit ask the style for the background of widgets that would
    // otherwise not have it drawn that way.
    if (paintsWidget(look)) {
        if (takesStyledBackground(w))
            w->setAttribute(Qt::WA_StyledBackground);
        // The look paints the background (with its corners); a fill of the widget's own would
        // cover them.
        QWidget* inner = innerWidget(w);
        // The record is made only when a fill was really on, so unpolish does not switch one on
        // that was never there. On a second polish the fill is already off and the first record
        // stays.
        if (inner->autoFillBackground()) {
            inner->setAutoFillBackground(false);
            w->setProperty(kFillProperty, true);
            if (inner != w)
                inner->setAttribute(Qt::WA_StyledBackground);
        }
    }
    // Without WA_Hover the toolkit does not repaint a widget when the pointer enters or leaves it,
    // and a hover look would not show up in time.
    if ((look.hoverable && look.surface == Surface::card) || look.kind == Kind::tabBar)
        w->setAttribute(Qt::WA_Hover);
}

// Undoes polish from the records on the widget. They are read first, as the steps below remove
// them, and the base style comes last, the reverse of polish.
void AppStyle::unpolish(QWidget* w)
{
    const Kept kept = keptOn(w);
    if (kept.fill) {
        innerWidget(w)->setAutoFillBackground(true);
        w->setProperty(kFillProperty, QVariant());
    }
    // Keeps the kind but drops the surface and the other traits, so that questions asked after
    // this get the bare look of that kind.
    Look plain;
    plain.kind = lookOf(w).kind;
    keepLook(w, plain);
    if (plain.kind != Kind::unstyled) {
        // Kind::other stands for a look that asks for nothing, which sends the helpers down their
        // undo branches: no palette entries, no limits. For the font this needs fontSpec to give
        // no value for that kind.
        applyFont(w, Look{Kind::other}, kept.font);
        applySizeLimits(w, {}, kept.sizeBits);
        applyPalette(w, Look{Kind::other}, kept.palette);
    }
    QProxyStyle::unpolish(w);
}

// ---- metrics ----

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Asked very often (a scroll bar's size hint asks twice): the kind alone decides where it can.
    switch (metric) {
    // The look's box already holds a button's padding, so any margin or indicator room here would
    // be added on top of it. The zero shifts keep the label in place while the button is pressed.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_ButtonMargin:
    case PM_ButtonDefaultIndicator:
        if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget)
            || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
            return 0;
        break;
    // The metric is a single number for all four sides, so the left border stands for the others.
    // Padding is not part of it.
    case PM_DefaultFrameWidth:
        if (widget) {
            const Look look = lookOf(widget);
            if (look.isButton() || look.isField() || ownsFrame(look))
                return controlBox(look, stateOf(option)).border.left();
        }
        break;
    // A tool tip has only this one number for its frame, so border and padding go in together: a
    // border of 1 and a padding of 6 give 7.
    case PM_ToolTipLabelFrameWidth:
        if (widget && widget->windowType() == Qt::ToolTip && qobject_cast<const QLabel*>(widget)) {
            const Box b = controlBox(Look{Kind::toolTip}, stateOf(option));
            return b.border.left() + b.padding.left();
        }
        break;
    // A menu adds the panel width and the two margins separately around its items, so border and
    // padding are given apart here; putting the padding into the panel width too would count it
    // twice.
    case PM_MenuPanelWidth:
        if (qobject_cast<const QMenu*>(widget))
            return controlBox(Look{Kind::menu}, stateOf(option)).border.left();
        break;
    case PM_MenuHMargin:
        if (qobject_cast<const QMenu*>(widget))
            return controlBox(Look{Kind::menu}, stateOf(option)).padding.left();
        break;
    case PM_MenuVMargin:
        if (qobject_cast<const QMenu*>(widget))
            return controlBox(Look{Kind::menu}, stateOf(option)).padding.top();
        break;
    // Has to agree with the thickness that sizeFromContents gives for CT_ScrollBar.
    case PM_ScrollBarExtent:
        if (qobject_cast<const QScrollBar*>(widget))
            return 10;
        break;
    case PM_ScrollBarSliderMin:
        if (qobject_cast<const QScrollBar*>(widget))
            return 36;  // the handle's least length and its margins
        break;
    // The room around a tab's label comes from tabBox in tabSize, so the base style must add none
    // and must not move the selected tab.
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        if (qobject_cast<const QTabBar*>(widget))
            return 0;
        break;
    // This gap is used twice, in the size of the control and in the place of its label; both ask
    // for it here, so they stay in step.
    case PM_CheckBoxLabelSpacing:
        if (qobject_cast<const QCheckBox*>(widget))
            return 8;
        break;
    case PM_RadioButtonLabelSpacing:
        if (qobject_cast<const QRadioButton*>(widget))
            return 8;
        break;
    case PM_MenuButtonIndicator:
        if (qobject_cast<const QToolButton*>(widget))
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_Table_GridLineColor:
        // A header is an item view by class too, and is kept out so that it gets the base style's
        // answer.
        if (qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QHeaderView*>(widget))
            return int(T::border().rgba());
        break;
    // The base's frame around the drop-down list is left out; a frame here would come on top of
    // what the list's own look sets.
    case SH_ComboBox_PopupFrameStyle:
        if (qobject_cast<const QComboBox*>(widget))
            return QFrame::NoFrame;
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// The least size applies to the content, before the box is added. With contents of 40 x 16, a
// least content of 64 x 20 and insets of 24 x 12 in all, the result is 88 x 32.
QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents, const QWidget* widget) const
{
    const LazyLook look(widget);
    const QStyle::State state = stateOf(option);
    const auto least = [&look] {
        const SizeLimits limits = sizeLimits(look());
        return QSize(limits.contentMinWidth, limits.contentMinHeight);
    };
    const auto boxed = [&look, state](QSize content) { return content + outerOf(controlBox(look(), state)); };
    switch (type) {
    case CT_PushButton:
        if (look().kind == Kind::pushButton)
            return boxed(contents.expandedTo(least()));
        break;
    case CT_ToolButton:
        if (look().kind == Kind::toolButton)
            return boxed(contents.expandedTo(least()) + QSize(3, 3));
        break;
    case CT_LineEdit:
        if (look().kind == Kind::lineEdit)
            return boxed(contents.expandedTo(least()));
        // The line edit inside a spin box has no look of its own; the spin box adds the box around
        // it, so adding one here would count the frame twice.
        if (look().kind == Kind::unstyled && widget && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
            return contents;
        break;
    case CT_ComboBox:
        // Room for the drop-down arrow, and two pixels the label keeps free.
        if (look().kind == Kind::comboBox)
            return boxed(contents.expandedTo(least()) + QSize(kComboArrowWidth + 2, 0));
        break;
    case CT_SpinBox:
        if (look().kind == Kind::spinBox) {
            QSize size = contents.expandedTo(least());
            const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
            // Only a spin box that shows its buttons needs room for them; subControlRect makes the
            // same test when it places the edit field.
            if (spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons)
                size.rwidth() += kSpinButtonWidth;
            return boxed(size);
        }
        break;
    case CT_CheckBox:
    case CT_RadioButton:
        if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
            const bool radio = qobject_cast<const QRadioButton*>(widget);
            // Asked through proxy(), so that a style laid over this one can still change the
            // numbers. A label 60 wide with an indicator of 16 and a gap of 8 gives 84, from which
            // SE_CheckBoxContents gets the 60 back.
            const int w = proxy()->pixelMetric(radio ? PM_ExclusiveIndicatorWidth : PM_IndicatorWidth, option, widget);
            const int h = proxy()->pixelMetric(radio ? PM_ExclusiveIndicatorHeight : PM_IndicatorHeight, option, widget);
            const int gap = proxy()->pixelMetric(radio ? PM_RadioButtonLabelSpacing : PM_CheckBoxLabelSpacing, option, widget);
            return {contents.width() + w + gap, std::max(contents.height(), h)};
        }
        break;
    // The menu has already counted its panel width and margins in the contents.
    case CT_Menu:
        if (qobject_cast<const QMenu*>(widget))
            return contents;
        break;
    case CT_MenuItem:
        if (qobject_cast<const QMenu*>(widget))
            return menuItemSize(option, contents, widget);
        break;
    case CT_ScrollBar:
        if (qobject_cast<const QScrollBar*>(widget)) {
            const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
            const bool horizontal = bar && bar->orientation == Qt::Horizontal;
            return horizontal ? QSize(contents.width(), 10) : QSize(10, contents.height());
        }
        break;
    case CT_TabBarTab:
        if (qobject_cast<const QTabBar*>(widget))
            return tabSize(option, contents, widget);
        break;
    case CT_HeaderSection:
        if (qobject_cast<const QHeaderView*>(widget))
            return headerSectionSize(option, contents, widget);
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

// Widens the text size by the shortcut gap and the icon column, then adds the item's box and its
// inset at both sides.
QSize AppStyle::menuItemSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return contents;
    // A one-pixel line with the margin above and below: a margin of 4 would give a height of 9.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {contents.width(), 1 + 2 * kMenuSeparatorMargin};
    QSize size = contents;
    // A tab character parts the label from its shortcut; the extra width keeps the two from
    // touching.
    if (item->text.contains(QLatin1Char('\t')))
        size.rwidth() += 12;
    // The column is as wide as the menu's widest icon, so labels line up: with a widest icon of 20
    // and one of 16 here, 20 + 4 is added. A checkable menu reserves the column for its check
    // marks even where an item has no icon.
    if (!item->icon.isNull()) {
        const int small = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        size.rwidth() += std::max(item->maxIconWidth, item->icon.actualSize(QSize(small, small)).width()) + 4;
    } else if (item->menuHasCheckableItems) {
        size.rwidth() += std::max(item->maxIconWidth, proxy()->pixelMetric(PM_IndicatorWidth, option, widget)) + 4;
    } else {
        size.rwidth() += item->maxIconWidth;
    }
    return size + outerOf(menuItemBox(option->state)) + QSize(2 * kMenuItemInset, 0);
}

// Corrects the base size for the tab's own font and adds the tab's box. The option must not be
// null, as its font metrics and state are read directly.
QSize AppStyle::tabSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const bool vertical = tab && (tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::RoundedEast
                                  || tab->shape == QTabBar::TriangularWest || tab->shape == QTabBar::TriangularEast);
    // The icon's offset and gap, as the base style lays a tab out.
    const int iconRoom = tab && !tab->icon.isNull() ? 12 : 0;
    QSize size = contents + (vertical ? QSize(0, iconRoom) : QSize(iconRoom, 0));
    const QString text = tab ? tab->text : QString();
    // The base size measured the label in the bar's font; the tab shows it in its own.
    const QSize before = option->fontMetrics.size(Qt::TextShowMnemonic, text);
    const QSize after = QFontMetrics(tabFont(widget)).size(Qt::TextShowMnemonic, text);
    // Only the difference between the two measures is added, so other parts of the size are kept:
    // a label of 50 in the bar's font and 56 in the tab's adds 6. In a bar at the side the text
    // runs along the height, so the two directions change places.
    if (vertical) {
        size.rheight() += after.width() - before.width();
        size.setWidth(std::max(after.height(), size.width()));
    } else {
        size.rwidth() += after.width() - before.width();
        size.setHeight(std::max(after.height(), size.height()));
    }
    return size + outerOf(tabBox(option->state));
}

QSize AppStyle::headerSectionSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const
{
    QSize size = contents;
    // A size is invalid as soon as one side is negative. Only such a side is taken from the base
    // style; a side that was given is kept. The call names QProxyStyle, as a virtual one would
    // come back here without end.
    if (!size.isValid()) {
        const QSize base = QProxyStyle::sizeFromContents(CT_HeaderSection, option, size, widget);
        if (size.width() < 0)
            size.setWidth(base.width());
        if (size.height() < 0)
            size.setHeight(base.height());
    }
    if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
        const int margin = proxy()->pixelMetric(PM_HeaderMargin, header, widget);
        const int icon = header->icon.isNull() ? 0 : proxy()->pixelMetric(PM_SmallIconSize, header, widget);
        const QSize text = QFontMetrics(headerFont(widget, QFont())).size(0, header->text);
        // Margins stand before, between and after the parts. With a margin of 4, an icon of 16 and
        // a text of 50 x 14 this is 4 + 16 + 4 + 50 + 4 = 78 wide and 4 + 16 + 4 = 24 high; it can
        // only enlarge the size, not shrink it.
        const QSize own((icon ? margin : 0) + icon + (header->text.isNull() ? 0 : margin) + text.width() + margin,
                        margin + std::max(icon, text.height()) + margin);
        size = size.expandedTo(own);
    }
    return size + outerOf(headerSectionBox());
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const LazyLook look(widget);
    const QRect r = option->rect;
    // The counterpart of `boxed` in sizeFromContents: takes the box off the rectangle, and mirrors
    // the result in a right-to-left layout, where the left and right insets change sides.
    const auto inside = [&look, option, &r] { return visualRect(option->direction, r, r - controlBox(look(), option->state).inset()); };
    switch (element) {
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        if (look().kind == Kind::pushButton)
            return inside();
        break;
    case SE_PushButtonBevel:
        if (look().kind == Kind::pushButton)
            return r;
        break;
    case SE_LineEditContents:
        if (look().kind == Kind::lineEdit)
            return inside();
        break;
    case SE_FrameContents:
    case SE_ShapedFrameContents:
        if (ownsFrame(look()))
            return inside();
        break;
    case SE_CheckBoxIndicator:
    case SE_RadioButtonIndicator:
        if (look().kind == Kind::checkBox || look().kind == Kind::radioButton) {
            const bool radio = look().kind == Kind::radioButton;
            const QSize size(proxy()->pixelMetric(radio ? PM_ExclusiveIndicatorWidth : PM_IndicatorWidth, option, widget),
                             proxy()->pixelMetric(radio ? PM_ExclusiveIndicatorHeight : PM_IndicatorHeight, option, widget));
            return alignedRect(option->direction, Qt::AlignLeft | Qt::AlignVCenter, size, r);
        }
        break;
    case SE_CheckBoxContents:
    case SE_RadioButtonContents:
        if (look().kind == Kind::checkBox || look().kind == Kind::radioButton) {
            const bool radio = look().kind == Kind::radioButton;
            // The indicator comes back already mirrored, so it is mirrored once more to do the
            // sums from left to right. Right to left, in a width of 100 with an indicator of 16
            // and a gap of 8, it lies at 84, turns back to 0, and the text takes 24 to 99; the
            // last visualRect puts the text at 0 to 75.
            const QRect indicator = visualRect(option->direction, r,
                                               subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, option, widget));
            const int gap = proxy()->pixelMetric(radio ? PM_RadioButtonLabelSpacing : PM_CheckBoxLabelSpacing, nullptr, widget);
            const QRect text(indicator.right() + 1 + gap, r.y(), r.width() - indicator.width() - gap, r.height());
            return visualRect(option->direction, r, text);
        }
        break;
    case SE_RadioButtonFocusRect:
    case SE_RadioButtonClickRect:
        if (look().kind == Kind::radioButton)
            return r;
        break;
    case SE_HeaderLabel:
        if (look().kind == Kind::header) {
            QRect label = r - headerSectionBox().inset();
            const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
            // The sort arrow's room is taken from the end of the label, its right or its bottom,
            // so that a long title does not run under the arrow.
            if (header && header->sortIndicator != QStyleOptionHeader::None) {
                const QRect arrow = QProxyStyle::subElementRect(SE_HeaderArrow, option, widget);
                if (header->orientation == Qt::Horizontal)
                    label.setWidth(label.width() - arrow.width());
                else
                    label.setHeight(label.height() - arrow.height());
            }
            return label;
        }
        break;
    case SE_TabBarTabText:
        if (look().kind == Kind::tabBar) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                // The base style places the text, but in a copy of the option whose rectangle is
                // the tab without its box and whose metrics are those of the tab's own font. The
                // whole tab is asked of the bar where the index allows it; otherwise the option's
                // rectangle serves.
                QStyleOptionTab inner(*tab);
                const auto* bar = qobject_cast<const QTabBar*>(widget);
                const QRect full = bar && tab->tabIndex >= 0 ? bar->tabRect(tab->tabIndex) : r;
                inner.rect = full - tabBox(option->state).inset();
                inner.fontMetrics = QFontMetrics(tabFont(widget));
                return QProxyStyle::subElementRect(element, &inner, widget);
            }
        }
        break;
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
        if (look().kind == Kind::progressBar)
            return r;
        break;
    case SE_ProgressBarLabel:
        // The direction is fixed to left to right so that the bar's alignment is taken literally
        // and not mirrored.
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option); bar && look().kind == Kind::progressBar)
            return alignedRect(Qt::LeftToRight, bar->textAlignment, bar->fontMetrics.size(0, bar->text), r);
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub, const QWidget* widget) const
{
    const LazyLook look(widget);
    const QRect r = option->rect;
    switch (control) {
    case CC_ComboBox:
        if (look().kind == Kind::comboBox) {
            const Box b = controlBox(look(), option->state);
            // The arrow lies inside the border but over the padding, while the edit field keeps
            // the padding. For a width of 120 with border 1, padding 8 and an arrow of 20, the
            // arrow covers 99 to 118 and the field 9 to 90. QRect::right() is the last pixel
            // inside, hence the + 1.
            const QRect padded = r - b.border;
            const QRect arrow(padded.right() + 1 - kComboArrowWidth, padded.top(), kComboArrowWidth, padded.height());
            switch (sub) {
            case SC_ComboBoxFrame:
                return r;
            case SC_ComboBoxEditField:
                return visualRect(option->direction, r, (r - b.inset()).adjusted(0, 0, -kComboArrowWidth, 0));
            case SC_ComboBoxArrow:
                return visualRect(option->direction, r, arrow);
            // Other parts, such as the drop-down list's place, are left to the base style.
            default:
                break;
            }
        }
        break;
    case CC_SpinBox:
        if (look().kind == Kind::spinBox) {
            const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
            const bool buttons = spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons;
            const Box b = controlBox(look(), option->state);
            const QRect padded = r - b.border;
            // Each button gets half the height inside the border, rounded down: of 29 pixels each
            // takes 14 and one row between them belongs to neither.
            const QSize button(kSpinButtonWidth, padded.height() / 2);
            switch (sub) {
            case SC_SpinBoxFrame:
                return r;
            case SC_SpinBoxEditField:
                return visualRect(option->direction, r, (r - b.inset()).adjusted(0, 0, buttons ? -kSpinButtonWidth : 0, 0));
            case SC_SpinBoxUp:
                return alignedRect(option->direction, Qt::AlignRight | Qt::AlignTop, button, padded);
            case SC_SpinBoxDown:
                return alignedRect(option->direction, Qt::AlignRight | Qt::AlignBottom, button, padded);
            default:
                break;
            }
        }
        break;
    case CC_ScrollBar:
        if (look().kind == Kind::scrollBar)
            return scrollBarRect(option, sub);
        break;
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

// The slider and the two page areas share one calculation, so they always fit together. There are
// no arrow buttons, so the slider may travel over the whole groove.
QRect AppStyle::scrollBarRect(const QStyleOptionComplex* option, SubControl sub) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const QRect groove = option->rect;
    if (!bar)
        return groove;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    switch (sub) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarAddPage:
    case SC_ScrollBarSubPage:
    case SC_ScrollBarSlider: {
        const int room = horizontal ? groove.width() : groove.height();
        int length = room;
        // With nothing to scroll the slider fills the groove. Otherwise its share is that of the
        // page in the whole: a page of 100, a range of 300 and a groove of 200 give 100 * 200 /
        // 400 = 50, if that is not below the least length. The product is taken in 64 bits because
        // it can exceed an int.
        if (bar->maximum != bar->minimum) {
            const uint range = uint(bar->maximum - bar->minimum);
            length = int((qint64(bar->pageStep) * room) / (range + bar->pageStep));
            const int least = proxy()->pixelMetric(PM_ScrollBarSliderMin, option, nullptr);
            if (length < least || range > INT_MAX / 2)
                length = least;
            // On a very short bar the least length could exceed the groove; cutting it here keeps
            // `room - length`, the slider's travel, from going negative.
            length = std::min(length, room);
        }
        // The value is spread over the travel, not the whole groove: halfway through the range,
        // with a groove of 200 and a slider of 50, the slider starts 75 from the groove's
        // beginning.
        const int start = (horizontal ? groove.left() : groove.top())
                          + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, room - length, bar->upsideDown);
        QRect slider = horizontal ? QRect(start, groove.top(), length, groove.height()) : QRect(groove.left(), start, groove.width(), length);
        // A QRect made from two points includes both, so each page area shares one column or row
        // with the slider's edge.
        if (sub == SC_ScrollBarSubPage)
            slider = QRect(groove.topLeft(), horizontal ? slider.bottomLeft() : slider.topRight());
        else if (sub == SC_ScrollBarAddPage)
            slider = QRect(horizontal ? slider.topRight() : slider.bottomLeft(), groove.bottomRight());
        // Mirrors a horizontal bar in a right-to-left layout. A vertical one is not changed, as
        // these rectangles are as wide as the groove.
        return visualRect(option->direction, groove, slider);
    }
    case SC_ScrollBarAddLine:
    case SC_ScrollBarLast:
        // No arrow buttons: empty places at the ends.
        return QRect(groove.bottomRight(), QSize(0, 0));
    case SC_ScrollBarSubLine:
    case SC_ScrollBarFirst:
        return QRect(groove.topLeft(), QSize(0, 0));
    default:
        break;
    }
    return groove;
}

}  // namespace orvo
