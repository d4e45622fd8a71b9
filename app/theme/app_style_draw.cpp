// The painting half of the application style: every look is a box (background, border, corners)
// and content drawn by the base style with the look's colours.

#include "theme/app_style.h"

#include "theme/icons.h"
#include "theme/style_look.h"
#include "theme/theme.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractItemView>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>

namespace orvo {

using namespace style;

namespace {

// The corner radii of a box inside `r` (top left, top right, bottom left, bottom right): corners
// that two of them would not fit along a side are square.
struct Radii {
    // Zero stands for a square corner, which is also the state radiiOf leaves when a corner does
    // not fit. The painting code therefore tests for values above zero and needs no separate flag.
    qreal tl = 0, tr = 0, bl = 0, br = 0;
    bool any() const { return tl > 0 || tr > 0 || bl > 0 || br > 0; }
};

// Starts from the look's radius and checks the sides in the order top, bottom, left, right, each
// test seeing what earlier ones already set to zero. With radius 8 in a box 100 wide and 12 high,
// the top and bottom pass (16 against 100), then 16 exceeds 12 on the left and right, so the box
// ends up square. With topCornersOnly the vertical sums are 8 + 0, so its top corners stay round.
Radii radiiOf(const QRect& r, const Box& b)
{
    Radii c;
    c.tl = c.tr = b.radius;
    c.bl = c.br = b.topCornersOnly ? 0 : b.radius;
    // The comparison is strict, so two radii that exactly fill a side are kept: radius 6 in a box
    // 12 high gives fully round ends.
    if (c.tl + c.tr > r.width())
        c.tl = c.tr = 0;
    if (c.bl + c.br > r.width())
        c.bl = c.br = 0;
    if (c.tl + c.bl > r.height())
        c.tl = c.bl = 0;
    if (c.tr + c.br > r.height())
        c.tr = c.br = 0;
    return c;
}

// The outline the background fills: through the middle of the border, its corners rounded.
QPainterPath backgroundPath(const QRectF& r, const QMargins& border, const Radii& c)
{
    // The path runs clockwise from the end of the top left corner. Each arc belongs to an ellipse
    // as wide as twice the radius less the border, which keeps its centre at the radius while its
    // edge follows the middle of the border. For a box 100 wide, radius 8 and a 1 pixel border,
    // the top right ellipse spans x 84.5 to 99.5 and is centred on x 92, exactly where the top
    // line ended.
    const qreal top = border.top(), right = border.right(), bottom = border.bottom(), left = border.left();
    const qreal x2 = r.x() + r.width();
    const qreal y2 = r.y() + r.height();
    QPainterPath path;
    qreal y = r.y() + top / 2;
    path.moveTo(r.x() + c.tl, y);
    path.lineTo(x2 - c.tr, y);
    qreal x = x2 - right / 2;
    // Qt measures these angles counter-clockwise from three o'clock, so a sweep of -90 turns
    // clockwise, the way the outline is travelled. A positive sweep would fold the path back over
    // itself.
    path.arcTo(x - 2 * c.tr + right, y, c.tr * 2 - right, c.tr * 2 - top, 90, -90);
    y = y2 - bottom / 2;
    path.lineTo(x, y2 - c.br);
    path.arcTo(x - 2 * c.br + right, y - 2 * c.br + bottom, c.br * 2 - right, c.br * 2 - bottom, 0, -90);
    x = r.x() + left / 2;
    path.lineTo(r.x() + c.bl, y);
    path.arcTo(x, y2 - 2 * c.bl + bottom / 2, c.bl * 2 - left, c.bl * 2 - bottom, 270, -90);
    path.lineTo(x, r.y() + c.tl);
    path.arcTo(x, r.y() + top / 2, c.tl * 2 - left, c.tl * 2 - top, 180, -90);
    path.closeSubpath();
    return path;
}

// One side of the border between its corners, and its halves of the rounded corners (each side
// draws half of each of its corners, as a 45-degree arc).
void paintSide(QPainter* p, qreal x1, qreal y1, qreal x2, qreal y2, qreal r1, qreal r2, int side, const QColor& colour)
{
    // The straight part is a filled rectangle without a pen, because a pen would add its own width
    // around it. The caller has already shortened the rectangle by the corner radii, so x1, y1, x2
    // and y2 are where the curves begin.
    p->setPen(Qt::NoPen);
    p->setBrush(colour);
    p->drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
    if (r1 <= 0 && r2 <= 0)
        return;
    const bool horizontal = side == 0 || side == 2;
    // The thickness of the side is the short dimension of its rectangle: the height for top and
    // bottom, the width for left and right.
    const qreal w = horizontal ? y2 - y1 : x2 - x1;
    // A pen paints half its width to either side of its line, so the arcs below are inset by that
    // half to keep the stroke inside the box. For the top left corner with radius 8 and a border
    // of 1, the arc's rectangle starts at 0.5 and is 15 wide, and the stroke covers 0 to 1 at the
    // edge.
    const qreal h = w / 2;
    // The square cap carries a stroke half its width past its ends, so an arc overlaps the
    // straight part and the neighbouring side's arc instead of leaving a thin seam.
    QPen pen(colour, w, Qt::SolidLine, Qt::SquareCap);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // The side numbers must match the calls in paintBoxNow: 0 top, 1 right, 2 bottom and 3 for the
    // default. r1 belongs to the left or upper end of the side, r2 to the right or lower end.
    // drawArc takes sixteenths of a degree, hence the factor 16.
    switch (side) {
    case 0:  // top
        if (r1 > 0)
            p->drawArc(QRectF(x1 - r1 + h, y1 + h, 2 * r1 - w, 2 * r1 - w), 135 * 16, -45 * 16);
        if (r2 > 0)
            p->drawArc(QRectF(x2 - r2 + h, y1 + h, 2 * r2 - w, 2 * r2 - w), 45 * 16, 45 * 16);
        break;
    case 1:  // right
        if (r1 > 0)
            p->drawArc(QRectF(x2 - 2 * r1 + h, y1 - r1 + h, 2 * r1 - w, 2 * r1 - w), 45 * 16, -45 * 16);
        if (r2 > 0)
            p->drawArc(QRectF(x2 - 2 * r2 + h, y2 - r2 + h, 2 * r2 - w, 2 * r2 - w), 315 * 16, 45 * 16);
        break;
    case 2:  // bottom
        if (r1 > 0)
            p->drawArc(QRectF(x1 - r1 + h, y2 - 2 * r1 + h, 2 * r1 - w, 2 * r1 - w), -90 * 16, -45 * 16);
        if (r2 > 0)
            p->drawArc(QRectF(x2 - r2 + h, y2 - 2 * r2 + h, 2 * r2 - w, 2 * r2 - w), -90 * 16, 45 * 16);
        break;
    default:  // left
        if (r1 > 0)
            p->drawArc(QRectF(x1 + h, y1 - r1 + h, 2 * r1 - w, 2 * r1 - w), 135 * 16, 45 * 16);
        if (r2 > 0)
            p->drawArc(QRectF(x1 + h, y2 - r2 + h, 2 * r2 - w, 2 * r2 - w), 180 * 16, 45 * 16);
        break;
    }
}

// Paints a look's box over `r`: the background up to the middle of the border (rounded when the
// look has corners), then the border inside the rectangle, side by side.
void paintBoxNow(QPainter* p, const QRect& r, const Box& b, bool fill, bool stroke)
{
    // Fill and border share one set of radii. Working them out separately could give a rounded
    // background under a square border in a box too small for its corners.
    const Radii c = radiiOf(r, b);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // A rounded background stops at the middle of the border so its smoothed edge does not show
    // outside the border line. A square one has no such edge and fills the whole rectangle, with
    // the border painted over it.
    if (fill) {
        if (c.any())
            p->fillPath(backgroundPath(r, b.border, c), b.background);
        else
            p->fillRect(r, b.background);
    }
    if (stroke) {
        // The far edges come from position plus size, because QRect::right() and bottom() name the
        // last pixel inside, one less than the edge. A box at 0 and 100 wide has its edge at 100,
        // where right() would say 99.
        const QRectF f(r);
        const qreal x2 = f.x() + f.width();
        const qreal y2 = f.y() + f.height();
        const QMargins& m = b.border;
        // Sides without width are skipped. Besides saving work, this keeps paintSide from making a
        // pen of width 0, which Qt draws as a one pixel line rather than as nothing.
        if (m.bottom())
            paintSide(p, f.x() + c.bl, y2 - m.bottom(), x2 - c.br, y2, c.bl, c.br, 2, b.borderColour);
        if (m.right())
            paintSide(p, x2 - m.right(), f.y() + c.tr, x2, y2 - c.br, c.tr, c.br, 1, b.borderColour);
        if (m.left())
            paintSide(p, f.x(), f.y() + c.tl, f.x() + m.left(), y2 - c.bl, c.tl, c.bl, 3, b.borderColour);
        if (m.top())
            paintSide(p, f.x() + c.tl, f.y(), x2 - c.tr, f.y() + m.top(), c.tl, c.tr, 0, b.borderColour);
    }
    p->restore();
}

// Rounded boxes up to this many pixels (buttons, chips, fields, pills) are drawn once and their
// picture reused: a page holds many alike, and a theme change draws all of them again.
constexpr int kReusedBoxArea = 96 * 1024;

// Draws a box straight away or through a cached picture, with the same result in the end. An
// invalid or fully transparent colour counts as absent, and a box with neither fill nor border, or
// with an empty rectangle, draws nothing. Callers rely on that for lengths of zero or less.
void paintBox(QPainter* p, const QRect& r, const Box& b)
{
    const bool fill = b.background.isValid() && b.background.alpha() > 0;
    const bool stroke = b.hasBorder() && b.borderColour.isValid() && b.borderColour.alpha() > 0;
    if ((!fill && !stroke) || r.isEmpty())
        return;
    const QTransform::TransformationType moved = p->worldTransform().type();
    // The cache is for small rounded boxes on a painter that is at most moved. Square boxes are
    // cheap to draw directly, and a scaled or rotated painter would resample the picture and blur
    // it. As for size, a box of 320 by 40 (12800 pixels) is cached, while 600 by 200 (120000) is
    // above the limit of 98304 and is drawn directly.
    if (b.radius <= 0 || r.width() * r.height() > kReusedBoxArea || moved > QTransform::TxTranslate || !p->device()) {
        paintBoxNow(p, r, b, fill, stroke);
        return;
    }
    // The picture is made at the target's pixel ratio, which is also part of the key, so a window
    // moved between screens of different scale gets a picture sharp for each.
    const qreal dpr = p->device()->devicePixelRatioF();
    const QMargins& m = b.border;
    // The key must name everything that changes the pixels: size, ratio, both colours with their
    // alpha, the four border widths, the radius, which corners are round and whether there is a
    // fill. The position is left out because the picture is drawn at the origin. A new Box field
    // that affects painting has to be added here, or boxes that differ would share one picture.
    const QString key = QStringLiteral("orvo-box:%1:%2:%3:%4:%5:%6:%7:%8:%9")
                            .arg(r.width())
                            .arg(r.height())
                            .arg(dpr)
                            .arg(fill ? b.background.rgba() : 0u, 0, 16)
                            .arg(stroke ? b.borderColour.rgba() : 0u, 0, 16)
                            .arg(QStringLiteral("%1.%2.%3.%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()))
                            .arg(b.radius)
                            .arg(b.topCornersOnly)
                            .arg(QLatin1Char(fill ? 'f' : '-'));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The pixmap is sized in device pixels and then told its ratio, so the painter below still
        // works in logical units: a 100 by 40 box at ratio 1.5 is stored as 150 by 60. The ratio
        // has to be set before the painter is opened on it.
        picture = QPixmap(r.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        // A new pixmap has undefined contents, and the areas outside the rounded corners are not
        // painted by the box, so they must be cleared to transparent first.
        picture.fill(Qt::transparent);
        QPainter q(&picture);
        paintBoxNow(&q, QRect(QPoint(0, 0), r.size()), b, fill, stroke);
        // Painting is finished before the pixmap is shared with the cache. If the cache declines
        // to keep it, the local copy is still drawn below and the next call builds it again.
        q.end();
        QPixmapCache::insert(key, picture);
    }
    p->drawPixmap(r.topLeft(), picture);
}

// `palette` with `colour` as every text colour (as a look's colour applies to all of them).
void setTextColour(QPalette& palette, const QColor& colour)
{
    // An invalid colour means that the look sets none, and the palette keeps what it had.
    if (!colour.isValid())
        return;
    // setColor without a colour group sets the active, inactive and disabled groups together. The
    // colour passed in must therefore already suit the widget's state, since the palette will no
    // longer grey a disabled text by itself.
    for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(role, colour);
}

// `state`, marked read-only where `widget` is a field that takes no typing now.
QStyle::State withReadOnly(QStyle::State state, const QWidget* widget)
{
    // The property is looked up at each paint, so a field that is switched to read-only takes the
    // new look at its next repaint. A widget without such a property yields false and its state
    // passes through unchanged.
    if (widget && widget->property("readOnly").toBool())
        state |= QStyle::State_ReadOnly;
    return state;
}

}  // namespace

// A case that returns has replaced the base drawing, sometimes with nothing at all. A case that
// breaks hands the element to the base style, so a widget whose kind does not match keeps its
// usual appearance.
void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const LazyLook look(widget);
    switch (element) {
    case PE_Widget:
        if (look().kind != Kind::unstyled && paintsWidget(look())) {
            paintBox(painter, option->rect, paintedBox(look(), withReadOnly(option->state, widget)));
            return;
        }
        break;
    case PE_PanelLineEdit:
        // The box painted here already includes the border, which is why PE_FrameLineEdit draws
        // nothing for the same kind. Read-only is added to the state first so that paintedBox can
        // choose by it.
        if (look().kind == Kind::lineEdit) {
            paintBox(painter, option->rect, paintedBox(look(), withReadOnly(option->state, widget)));
            return;
        }
        // A combo box's or spin box's own field is drawn by that control.
        if (look().kind == Kind::unstyled)
            return;
        break;
    case PE_FrameLineEdit:
        if (look().kind == Kind::lineEdit || look().kind == Kind::unstyled)
            return;
        break;
    case PE_PanelTipLabel:
        if (look().kind == Kind::toolTip) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            return;
        }
        break;
    case PE_PanelMenu:
        if (look().kind == Kind::menu) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            return;
        }
        break;
    case PE_FrameMenu:
        // The border came with the box of PE_PanelMenu, and a frame from the base style would add
        // a second line over it.
        if (look().kind == Kind::menu)
            return;
        break;
    case PE_FrameFocusRect:
        // Lists show the current row by its highlight, not by a dotted frame.
        if (look().kind == Kind::itemView || look().kind == Kind::popupView)
            return;
        break;
    case PE_Frame:
    case PE_FrameWindow:
        // As with menus, looks that own their frame have it painted as part of their box, so the
        // base frame is left out.
        if (ownsFrame(look()))
            return;
        break;
    case PE_PanelButtonCommand:
    case PE_PanelButtonTool:
        if (look().isButton()) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            return;
        }
        break;
    case PE_FrameDefaultButton:
        // The base style's extra mark for a dialog's default button is suppressed; a push button's
        // box is its whole outline.
        if (look().kind == Kind::pushButton)
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Whole controls are put together here from their parts. Parts that need this style's colours go
// back through drawControl or the proxy, while the final text drawing calls QProxyStyle directly,
// because calling drawControl with the same element would come back to the same case without end.
void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const LazyLook look(widget);
    switch (element) {
    case CE_PushButton:
        // qstyleoption_cast gives null when the option is of another type, and the control then
        // falls through to the base style.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option); button && look().kind == Kind::pushButton) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            // The option is const and belongs to the caller, so a copy carries the smaller
            // rectangle. Drawing the label through drawControl lands in the CE_PushButtonLabel
            // case below, which sets the text colour.
            QStyleOptionButton label(*button);
            label.rect = subElementRect(SE_PushButtonContents, option, widget);
            drawControl(CE_PushButtonLabel, &label, painter, widget);
            if (option->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                // Assigning through QStyleOption copies just the common part, such as state,
                // direction and palette. The rectangle is then replaced, so the focus mark
                // surrounds the contents and not the padding.
                focus.QStyleOption::operator=(*button);
                focus.rect = label.rect;
                proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_PushButtonBevel:
        if (look().kind == Kind::pushButton) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option); button && look().kind == Kind::pushButton) {
            QStyleOptionButton label(*button);
            setTextColour(label.palette, textColour(look(), option->state));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_ToolButtonLabel:
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option); tool && look().kind == Kind::toolButton) {
            QStyleOptionToolButton label(*tool);
            setTextColour(label.palette, textColour(look(), option->state));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_CheckBox:
    case CE_RadioButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && (look().kind == Kind::checkBox || look().kind == Kind::radioButton)) {
            const bool radio = element == CE_RadioButton;
            // One copy serves both parts: its palette is coloured once and its rectangle is moved
            // from the indicator to the label. Both are placed by subElementRect, so drawing
            // agrees with the geometry the style reports.
            QStyleOptionButton part(*button);
            setTextColour(part.palette, textColour(look(), option->state));
            part.rect = subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, button, widget);
            proxy()->drawPrimitive(radio ? PE_IndicatorRadioButton : PE_IndicatorCheckBox, &part, painter, widget);
            part.rect = subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents, button, widget);
            proxy()->drawControl(radio ? CE_RadioButtonLabel : CE_CheckBoxLabel, &part, painter, widget);
            if (option->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*button);
                focus.rect = subElementRect(radio ? SE_RadioButtonFocusRect : SE_CheckBoxFocusRect, button, widget);
                proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && (look().kind == Kind::checkBox || look().kind == Kind::radioButton)) {
            QPalette palette = button->palette;
            setTextColour(palette, textColour(look(), option->state));
            // visualAlignment turns left into right for right-to-left text, so the icon and the
            // label both start at the leading side.
            int alignment = int(visualAlignment(button->direction, Qt::AlignLeft | Qt::AlignVCenter));
            // The text is drawn with TextShowMnemonic further down as well. With the hide flag
            // added, the ampersand is still swallowed but its letter is not underlined.
            if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
                alignment |= Qt::TextHideMnemonic;
            QRect text = button->rect;
            // The icon uses the full label rectangle, and the text then gives up the icon's width
            // and a gap of 4 on the leading side. A 16 pixel icon moves the left edge of the text
            // by 20, or the right edge in a right-to-left layout.
            if (!button->icon.isNull()) {
                const QPixmap pixmap = button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(),
                                                           option->state & State_Enabled ? QIcon::Normal : QIcon::Disabled);
                proxy()->drawItemPixmap(painter, button->rect, alignment, pixmap);
                if (button->direction == Qt::RightToLeft)
                    text.setRight(text.right() - button->iconSize.width() - 4);
                else
                    text.setLeft(text.left() + button->iconSize.width() + 4);
            }
            if (!button->text.isEmpty())
                proxy()->drawItemText(painter, text, alignment | Qt::TextShowMnemonic, palette, option->state & State_Enabled, button->text,
                                      QPalette::WindowText);
            return;
        }
        break;
    case CE_ComboBoxLabel:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); combo && look().kind == Kind::comboBox) {
            QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            painter->save();
            // Needed because the field is later shifted, not narrowed, to make room for an icon:
            // the text rectangle then reaches past the edit field, and this clip cuts it off
            // before the arrow.
            painter->setClipRect(field);
            if (!combo->currentIcon.isNull()) {
                constexpr int gap = 6;
                const QIcon::Mode mode = combo->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
                const QPixmap pixmap = combo->currentIcon.pixmap(combo->iconSize, painter->device()->devicePixelRatio(), mode);
                const QRect iconRect = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter, combo->iconSize, field);
                drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
                // The shift is the icon's width plus the gap, 22 pixels for a 16 pixel icon, and
                // goes to the left in a right-to-left layout.
                field.translate(combo->direction == Qt::RightToLeft ? -gap - combo->iconSize.width() : combo->iconSize.width() + gap, 0);
            }
            // In an editable combo box the embedded line edit shows the text, and drawing it here
            // too would print it twice. The icon is still drawn in both cases.
            if (!combo->currentText.isEmpty() && !combo->editable)
                drawItemText(painter, field, int(combo->textAlignment), combo->palette, combo->state & State_Enabled, combo->currentText,
                             QPalette::Text);
            painter->restore();
            return;
        }
        break;
    case CE_MenuItem:
        if (look().kind == Kind::menu) {
            drawMenuItem(option, painter, widget);
            return;
        }
        break;
    case CE_MenuEmptyArea:
        // PE_PanelMenu has painted the menu's whole background, so space without items needs
        // nothing more.
        if (look().kind == Kind::menu)
            return;
        break;
    case CE_TabBarTab:
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
        // drawTab uses its cast option without checking it for null, so the type has to be
        // established here.
        if (look().kind == Kind::tabBar && qstyleoption_cast<const QStyleOptionTab*>(option)) {
            drawTab(element, option, painter, widget);
            return;
        }
        break;
    case CE_Header:
    case CE_HeaderSection:
    case CE_HeaderLabel:
    case CE_HeaderEmptyArea:
        if (look().kind == Kind::header) {
            drawHeader(element, option, painter, widget);
            return;
        }
        break;
    case CE_ProgressBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option); bar && look().kind == Kind::progressBar) {
            // The groove's box covers the whole rectangle, the filled part goes over it and the
            // text comes last to stay readable on both. The filled part keeps the bar's full
            // rectangle; just the label asks for a rectangle of its own.
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            QStyleOptionProgressBar part(*bar);
            drawControl(CE_ProgressBarContents, &part, painter, widget);
            if (bar->textVisible) {
                part.rect = subElementRect(SE_ProgressBarLabel, bar, widget);
                drawControl(CE_ProgressBarLabel, &part, painter, widget);
            }
            return;
        }
        break;
    case CE_ProgressBarGroove:
        if (look().kind == Kind::progressBar) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            return;
        }
        break;
    case CE_ProgressBarContents:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option); bar && look().kind == Kind::progressBar) {
            const QRect r = bar->rect;
            const bool vertical = !(bar->state & State_Horizontal);
            // Equal limits are Qt's way of showing work of unknown length. Half the bar is filled
            // then, which also keeps the division below away from zero.
            const bool busy = bar->minimum == bar->maximum;
            // The 64-bit arithmetic prevents overflow when the limits lie far apart. Progress 50
            // between 0 and 200 gives 0.25, so a bar 120 wide is filled for 30 pixels. A bar that
            // was reset sits below its minimum; the length becomes zero or negative and paintBox
            // draws nothing.
            const double ratio = busy ? 0.5 : double(qint64(bar->progress) - bar->minimum) / (qint64(bar->maximum) - bar->minimum);
            Box chunk;
            chunk.background = T::accent();
            // For a length under 6 the two corners no longer fit and radiiOf makes them square, so
            // a sliver of progress still shows as a plain strip.
            chunk.radius = 3;
            painter->save();
            // Holds the fill inside the bar if the progress is above the maximum.
            painter->setClipRect(r);
            if (vertical) {
                const int length = int(r.height() * ratio);
                // A vertical bar fills upwards unless it is inverted. QRect::bottom() is the last
                // row inside, hence the + 1: with a height of 100 and a length of 25 the fill
                // starts at row 75 and ends at row 99.
                const bool down = bar->invertedAppearance;
                paintBox(painter, down ? QRect(r.left(), r.top(), r.width(), length) : QRect(r.left(), r.bottom() + 1 - length, r.width(), length),
                         chunk);
            } else {
                const int length = int(r.width() * ratio);
                // Right-to-left layout and inversion each flip the side the fill grows from, so
                // the two together cancel out and it grows from the left again.
                const bool fromRight = (bar->direction == Qt::RightToLeft) != bar->invertedAppearance;
                paintBox(painter, fromRight ? QRect(r.right() + 1 - length, r.top(), length, r.height()) : QRect(r.left(), r.top(), length, r.height()),
                         chunk);
            }
            painter->restore();
            return;
        }
        break;
    case CE_ProgressBarLabel:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option); bar && look().kind == Kind::progressBar) {
            QPalette palette = bar->palette;
            palette.setColor(QPalette::Text, T::text());
            drawItemText(painter, bar->rect, int(bar->textAlignment | Qt::TextSingleLine), palette, bar->state & State_Enabled, bar->text,
                         QPalette::Text);
            return;
        }
        break;
    case CE_ShapedFrame:
        // The frame of such a look is its border, painted with its background.
        if (ownsFrame(look()))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Draws the box and the small parts of controls that have several. Arrows and handles are placed
// by the style's own rectangles, so that what is drawn is also what the mouse hits.
void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const LazyLook look(widget);
    switch (control) {
    case CC_ComboBox:
        if (look().kind == Kind::comboBox) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            // The arrow depends on subControls, so a caller can ask for the box alone. The current
            // text is not drawn here; QComboBox requests it separately as CE_ComboBoxLabel.
            if (option->subControls & SC_ComboBoxArrow) {
                const QRect drop = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
                const QRect arrow = alignedRect(option->direction, Qt::AlignCenter, QSize(kComboArrowSize, kComboArrowSize), drop);
                painter->drawPixmap(arrow, icons::pixmap(QStringLiteral("expand_more"), T::muted(), kComboArrowSize));
            }
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option); spin && look().kind == Kind::spinBox) {
            paintBox(painter, option->rect, paintedBox(look(), withReadOnly(option->state, widget)));
            // Without buttons the box is all there is to draw, as the number is shown by the spin
            // box's own line edit.
            if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
                QStyleOption arrow(*spin);
                arrow.palette.setColor(QPalette::ButtonText, T::muted());
                const bool plus = spin->buttonSymbols == QAbstractSpinBox::PlusMinus;
                // Pairs each button with its glyph and with the flag that says whether a step that
                // way is possible, so one loop body serves both directions.
                const struct {
                    SubControl part;
                    PrimitiveElement glyph;
                    QAbstractSpinBox::StepEnabledFlag enabled;
                } steps[] = {{SC_SpinBoxUp, plus ? PE_IndicatorSpinPlus : PE_IndicatorSpinUp, QAbstractSpinBox::StepUpEnabled},
                             {SC_SpinBoxDown, plus ? PE_IndicatorSpinMinus : PE_IndicatorSpinDown, QAbstractSpinBox::StepDownEnabled}};
                for (const auto& step : steps) {
                    arrow.rect = subControlRect(CC_SpinBox, spin, step.part, widget);
                    // The state is taken afresh on each pass. At the maximum the up arrow loses
                    // State_Enabled, and without this reset the down arrow would be drawn as
                    // disabled too.
                    arrow.state = spin->state;
                    if (!(spin->stepEnabled & step.enabled))
                        arrow.state &= ~State_Enabled;
                    QProxyStyle::drawPrimitive(step.glyph, &arrow, painter, widget);
                }
            }
            return;
        }
        break;
    case CC_ToolButton:
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option); tool && look().kind == Kind::toolButton) {
            paintBox(painter, option->rect, paintedBox(look(), option->state));
            QStyleOptionToolButton label(*tool);
            // Subtracting margins from a QRect shrinks it, which leaves the label inside the
            // padding and border of this state's box.
            label.rect = option->rect - controlBox(look(), option->state).inset();
            drawControl(CE_ToolButtonLabel, &label, painter, widget);
            // A button that opens a menu shows a small arrow in its corner.
            if ((tool->features & QStyleOptionToolButton::HasMenu) && !(tool->features & QStyleOptionToolButton::MenuButtonPopup)) {
                QStyleOptionToolButton arrow(*tool);
                setTextColour(arrow.palette, textColour(look(), option->state));
                // A 13 pixel square flush with the bottom right corner: in a button 32 pixels wide
                // it covers columns 19 to 31. It is laid over the button and takes no room from
                // the label.
                arrow.rect = QRect(option->rect.right() - 12, option->rect.bottom() - 12, 13, 13);
                QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            }
            return;
        }
        break;
    case CC_ScrollBar:
        if (look().kind == Kind::scrollBar) {
            drawScrollBar(option, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void AppStyle::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget*) const
{
    // The track is clear; only the handle shows, thinner than the bar and darker under the mouse.
    if (!(option->subControls & SC_ScrollBarSlider))
        return;
    // Both conditions are needed: the mouse must be over the scroll bar and the handle must be the
    // active part, so pointing at the empty track does not darken it.
    const bool hovered = (option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_MouseOver);
    Box handle;
    handle.radius = 3;
    handle.background = withOpacity(T::muted(), hovered ? 55 : 35);
    // Taking 2 pixels off each side turns a slider 10 pixels across into a handle of 6, where two
    // radii of 3 just fit and give round ends. The drawn handle is thus smaller than the rectangle
    // scrollBarRect reports.
    paintBox(painter, scrollBarRect(option, SC_ScrollBarSlider).adjusted(2, 2, -2, -2), handle);
}

// Callers must have checked that the option is a QStyleOptionTab, as the cast below is used
// without a null test. A whole tab is drawn by calling this method again, first for the shape and
// then for the label, since the shape would otherwise cover the text.
void AppStyle::drawTab(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const bool horizontal = tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::RoundedSouth
                            || tab->shape == QTabBar::TriangularNorth || tab->shape == QTabBar::TriangularSouth;
    if (element == CE_TabBarTab) {
        drawTab(CE_TabBarTabShape, option, painter, widget);
        drawTab(CE_TabBarTabLabel, option, painter, widget);
        return;
    }
    if (element == CE_TabBarTabShape) {
        Box shape = tabBox(option->state);
        // Tabs along the left or right edge lose the border and keep just the background of their
        // state.
        if (!horizontal)
            shape.border = {};
        paintBox(painter, option->rect, shape);
        return;
    }
    QStyleOptionTab label(*tab);
    // The base style paints tab text with the widget's foreground role, which need not be one of
    // the three roles setTextColour covers, so that role is set as well.
    label.palette.setColor(widget ? widget->foregroundRole() : QPalette::WindowText, tabTextColour(option->state));
    setTextColour(label.palette, tabTextColour(option->state));
    label.rect = option->rect - tabBox(option->state).inset();
    const QFont font = tabFont(widget);
    // The base style measures with the option's metrics but draws with the painter's font. Both
    // must come from the same font, or the text would be placed and shortened for the wrong width.
    label.fontMetrics = QFontMetrics(font);
    painter->save();
    painter->setFont(font);
    QProxyStyle::drawControl(CE_TabBarTabLabel, &label, painter, widget);
    painter->restore();
}

// CE_Header calls this method again for the background and the label. Unlike drawTab, it accepts
// an option of another type: the label and the whole header then draw nothing, while the section's
// box needs just the rectangle.
void AppStyle::drawHeader(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    switch (element) {
    case CE_HeaderEmptyArea:
        return;  // the header is clear beyond its sections
    case CE_HeaderSection:
        paintBox(painter, option->rect, headerSectionBox());
        return;
    case CE_HeaderLabel:
        if (header) {
            // The newer option type is used for the copy so that its additional fields reach the
            // base style. If the caller passed the older type, the shared fields are copied and
            // the additional ones keep their defaults.
            QStyleOptionHeaderV2 label;
            static_cast<QStyleOptionHeader&>(label) = *header;
            if (const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option))
                label = *v2;
            setTextColour(label.palette, T::muted());
            painter->save();
            // The header font is derived from the font already on the painter, so it has to be
            // read before it is replaced. The save and restore around it keep the change out of
            // the next section.
            painter->setFont(headerFont(widget, painter->font()));
            QProxyStyle::drawControl(CE_HeaderLabel, &label, painter, widget);
            painter->restore();
        }
        return;
    case CE_Header:
        if (header) {
            painter->save();
            // Intersecting keeps a clip the painter already has, for example for a partial
            // repaint, where replacing it would allow drawing outside that area.
            painter->setClipRect(option->rect, Qt::IntersectClip);
            drawHeader(CE_HeaderSection, option, painter, widget);
            QStyleOptionHeaderV2 part;
            static_cast<QStyleOptionHeader&>(part) = *header;
            if (const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option))
                part = *v2;
            part.rect = subElementRect(SE_HeaderLabel, header, widget);
            // The label is skipped if its rectangle is invalid, as there is then no room to draw
            // it in.
            if (part.rect.isValid())
                drawHeader(CE_HeaderLabel, &part, painter, widget);
            if (header->sortIndicator != QStyleOptionHeader::None) {
                // The same copy is moved to the arrow's place and still carries the sort direction
                // that the arrow primitive needs.
                part.rect = subElementRect(SE_HeaderArrow, header, widget);
                proxy()->drawPrimitive(PE_IndicatorHeaderArrow, &part, painter, widget);
            }
            painter->restore();
        }
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Works from the back to the front: highlight, icon or check mark, shortcut, label and submenu
// arrow. A separator is drawn first and returns early. Text positions are computed as for
// left-to-right and mirrored just before drawing.
void AppStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    const QRect r = option->rect;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // The line's thickness is whatever the row's height leaves between the two margins, so it
        // depends on the height the row was given.
        painter->fillRect(r.adjusted(0, kMenuSeparatorMargin, 0, -kMenuSeparatorMargin), T::border());
        return;
    }
    // The highlight is inset from the menu's sides; icon, text and shortcut sit in its padding.
    const QRect box = r.adjusted(kMenuItemInset, 0, -kMenuItemInset, 0);
    const Box look = menuItemBox(option->state);
    paintBox(painter, box, look);
    const QRect content = box - look.padding;
    const bool enabled = option->state & State_Enabled;
    const QColor text = enabled ? T::text() : T::muted();

    // Starts from the widest icon in the menu, not this item's own, so that labels line up in rows
    // with and without an icon.
    int textOffset = item->maxIconWidth;
    if (!item->icon.isNull()) {
        const QIcon::Mode mode = enabled ? (option->state & State_Selected ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
        const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
        const int size = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap pixmap = item->icon.pixmap(QSize(size, size), painter->device()->devicePixelRatio(), mode, checked ? QIcon::On : QIcon::Off);
        // The pixmap's size is in device pixels and has to be divided by its ratio before layout:
        // 32 pixels at ratio 2 take up 16.
        const QSize shown = pixmap.size() / pixmap.devicePixelRatio();
        const QRect iconRect = alignedRect(option->direction, Qt::AlignLeft | Qt::AlignVCenter, shown, box);
        painter->drawPixmap(iconRect.topLeft(), pixmap);
    } else if (item->menuHasCheckableItems) {
        // The room for the mark is set aside as soon as the menu has a checkable item, even in
        // rows that are unchecked or cannot be checked. Otherwise their labels would start further
        // left than those of their neighbours.
        const QSize size(proxy()->pixelMetric(PM_IndicatorWidth, option, widget), proxy()->pixelMetric(PM_IndicatorHeight, option, widget));
        const QRect mark = alignedRect(option->direction, Qt::AlignLeft | Qt::AlignVCenter, size, box);
        if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
            QStyleOptionMenuItem check(*item);
            check.rect = mark;
            // A menu item keeps its checked state in a field of its own; this flag passes it on in
            // the general state that primitives receive.
            check.state |= State_On;
            check.palette.setColor(QPalette::ButtonText, text);
            check.palette.setColor(QPalette::Text, text);
            QProxyStyle::drawPrimitive(PE_IndicatorMenuCheckMark, &check, painter, widget);
        }
        // Icon and mark share one column, so the wider one decides: no icons and a 16 pixel mark
        // give 16, while 20 pixel icons and the same mark give 20.
        textOffset = std::max(item->maxIconWidth, mark.width());
    }

    QRect textRect = content;
    // setLeft moves the left edge and keeps the right one, whereas setWidth below keeps the left
    // and pulls in the right. Content from 12 to 211 with an offset of 20 and 50 reserved for
    // shortcuts becomes 32 to 161.
    textRect.setLeft(textRect.left() + textOffset);
    textRect.setWidth(textRect.width() - item->reservedShortcutWidth);
    painter->save();
    painter->setFont(item->font);
    painter->setPen(text);
    QStringView label(item->text);
    if (!label.isEmpty()) {
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        // Qt separates label and shortcut by a tab in the item's text: "Open\tCtrl+O" prints
        // Ctrl+O in the shortcut column and leaves "Open" as the label. Text without a tab is
        // drawn whole as the label.
        const qsizetype tab = label.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            // The shortcut starts where the label's rectangle ends, so shortcuts line up down the
            // menu. It may run to the edge of the row, and visualRect mirrors it within the whole
            // row.
            const QRect shortcut(textRect.topRight(), QPoint(r.right(), textRect.bottom()));
            painter->drawText(visualRect(option->direction, r, shortcut), flags, label.mid(tab + 1).toString());
            label = label.left(tab);
        }
        painter->drawText(visualRect(option->direction, r, textRect), flags, label.toString());
    }
    painter->restore();
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOptionMenuItem arrow(*item);
        // The arrow keeps half of the right padding as its distance from the highlight's edge, so
        // padding of 12 leaves 6. alignedRect moves it to the left side in a right-to-left layout,
        // and the glyph chosen below turns to match.
        arrow.rect = alignedRect(option->direction, Qt::AlignRight | Qt::AlignVCenter, QSize(13, 13), box - QMargins(0, 0, look.padding.right() / 2, 0));
        arrow.palette.setColor(QPalette::ButtonText, text);
        QProxyStyle::drawPrimitive(option->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, painter,
                                   widget);
    }
}

}  // namespace orvo
