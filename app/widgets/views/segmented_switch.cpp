#include "widgets/views/segmented_switch.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/plain_text.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo {

namespace {

constexpr int kHeight = 38;
constexpr int kPadX = 16;
// The side padding of a segment whose label wraps, and the room above and below its lines.
constexpr int kNarrowPadX = 8;
constexpr int kWrapPadY = 6;
constexpr int kIcon = 18;
constexpr int kIconGap = 8;

}  // namespace

SegmentedSwitch::SegmentedSwitch(const QStringList& labels, QWidget* parent) : QWidget(parent), m_labels(labels)
{
    setObjectName(QStringLiteral("segmentedSwitch"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Its height follows its width once a label wraps; a fixed height would hold it to one line.
    setFillsWidth(false);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

void SegmentedSwitch::setIconNames(const QStringList& names)
{
    m_icons = names;
    updateGeometry();
    update();
}

void SegmentedSwitch::setLabels(const QStringList& labels)
{
    if (labels.size() != m_labels.size() || labels == m_labels)
        return;
    m_labels = labels;
    updateGeometry();
    update();
}

void SegmentedSwitch::setToolTips(const QStringList& tips)
{
    m_tips = tips;
}

void SegmentedSwitch::setFillsWidth(bool fills)
{
    // Its height follows its width once a label wraps; a fixed height would hold it to one line.
    QSizePolicy policy(fills ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool SegmentedSwitch::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The segment's own tip, else its label when that is cut.
        const int index = segmentAt(help->pos());
        const QString tip = index >= 0 && index < m_tips.size() && !m_tips.at(index).isEmpty() ? m_tips.at(index)
                            : isLabelCut(index)                                               ? m_labels.at(index)
                                                                                              : QString();
        if (!tip.isEmpty()) {
            ui::showToolTip(help->globalPos(), tip, this, segmentRect(index));
            return true;
        }
    }
    return QWidget::event(event);
}

void SegmentedSwitch::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    Q_EMIT currentChanged(index);
}

int SegmentedSwitch::segmentWidth(int index) const
{
    // Rounded up from the fractional advance: the whole-pixel one can fall short of the drawn text
    // (Armenian glyphs come from a fallback font), and the label was then cut at its natural width.
    const QFontMetricsF fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
    const bool icon = index < m_icons.size() && !m_icons.at(index).isEmpty();
    const int label = static_cast<int>(std::ceil(fm.horizontalAdvance(m_labels.at(index))));
    const int gap = m_labels.at(index).isEmpty() ? 0 : kIconGap;
    return 2 * kPadX + label + (icon ? kIcon + gap : 0);
}

QSize SegmentedSwitch::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += segmentWidth(i);
    return {width + 2, kHeight};
}

int SegmentedSwitch::leastSegmentWidth(int index) const
{
    const QFontMetricsF fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
    const QString& label = m_labels.at(index);
    if (label.isEmpty())
        return segmentWidth(index);  // an icon alone stays
    qreal word = 0;
    for (const QString& part : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(part));
    return std::min(segmentWidth(index), 2 * kNarrowPadX + static_cast<int>(std::ceil(word)) + 1);
}

int SegmentedSwitch::leastRowWidth() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += leastSegmentWidth(i);
    return width + 2;
}

QSize SegmentedSwitch::minimumSizeHint() const
{
    // Narrower than its segments' longest words side by side, it stacks them: then the longest
    // word of any one segment is what it needs. Its height follows its width (heightForWidth).
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = std::max(width, leastSegmentWidth(i));
    return {width + 2, kHeight};
}

int SegmentedSwitch::stackedRowHeight(int index, int width) const
{
    return std::max(kHeight - 2, labelBox(index, width - 2).height() + 2 * kWrapPadY);
}

QList<int> SegmentedSwitch::segmentWidths(int width) const
{
    QList<int> widths;
    const int room = width - 2;
    if (count() == 0)
        return widths;
    if (!narrow(width)) {
        // Extra width is shared out evenly.
        const int extra = std::max(0, room - (sizeHint().width() - 2)) / count();
        for (int i = 0; i < count(); ++i)
            widths << segmentWidth(i) + extra;
        return widths;
    }
    // Short of the natural width the segments are as wide as one another, but a segment whose
    // longest word needs more keeps that, and the others share what is left.
    QList<bool> fixed(count(), false);
    int left = room;
    int open = count();
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const int share = left / open;
        for (int i = 0; i < count(); ++i) {
            if (!fixed.at(i) && leastSegmentWidth(i) > share) {
                fixed[i] = true;
                left -= leastSegmentWidth(i);
                --open;
                changed = true;
            }
        }
    }
    const int share = open > 0 ? std::max(0, left) / open : 0;
    int used = 0;
    int lastOpen = -1;
    for (int i = 0; i < count(); ++i) {
        widths << (fixed.at(i) ? leastSegmentWidth(i) : share);
        used += widths.last();
        if (!fixed.at(i))
            lastOpen = i;
    }
    // The odd pixels go to the last segment that shares.
    if (lastOpen >= 0)
        widths[lastOpen] += std::max(0, room - used);
    return widths;
}

QRect SegmentedSwitch::labelBox(int index, int segmentWidth) const
{
    const QFontMetrics fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
    const int room = std::max(1, segmentWidth - 2 * kNarrowPadX);
    return fm.boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap, m_labels.at(index));
}

int SegmentedSwitch::heightForWidth(int width) const
{
    if (!narrow(width))
        return kHeight;
    if (stacked(width)) {
        int rows = 0;
        for (int i = 0; i < count(); ++i)
            rows += stackedRowHeight(i, width);
        return rows + 2;
    }
    const QList<int> widths = segmentWidths(width);
    int lines = 0;
    for (int i = 0; i < count(); ++i)
        lines = std::max(lines, labelBox(i, widths.at(i)).height());
    return std::max(kHeight, lines + 2 * kWrapPadY + 2);
}

QRect SegmentedSwitch::segmentRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    if (stacked(width())) {
        // One segment a row, the rows sharing out the height the layout gave.
        int y = 1;
        for (int i = 0; i < index; ++i)
            y += stackedRowHeight(i, width());
        const int rowHeight = index == count() - 1 ? height() - 1 - y : stackedRowHeight(index, width());
        return {1, y, width() - 2, rowHeight};
    }
    const QList<int> widths = segmentWidths(width());
    int x = 1;
    for (int i = 0; i < index; ++i)
        x += widths.at(i);
    return {x, 1, widths.at(index), height() - 2};
}

bool SegmentedSwitch::isLabelCut(int index) const
{
    if (index < 0 || index >= count() || m_labels.at(index).isEmpty())
        return false;
    const QRect segment = segmentRect(index);
    if (!narrow(width())) {
        const QFontMetrics fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
        return fm.horizontalAdvance(m_labels.at(index)) > segment.width() - 2 * kPadX;
    }
    const QRect box = labelBox(index, segment.width());
    return box.width() > segment.width() - 2 * kNarrowPadX || box.height() > segment.height();
}

int SegmentedSwitch::segmentAt(const QPoint& point) const
{
    for (int i = 0; i < count(); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    return -1;
}

void SegmentedSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A capsule at one line; a wrapped, taller switch keeps the same corners.
    const qreal radius = std::min<qreal>(outline.height(), kHeight - 1) / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(outline, radius, radius);
    const ColorScheme scheme = colorScheme();

    p.save();
    p.setClipPath(capsule);
    const bool wraps = narrow(width());
    const bool stacks = stacked(width());
    const QFont font = ui::sizedFont(this->font(), 13.5, QFont::DemiBold);
    const QFontMetrics fm(font);
    p.setFont(font);
    for (int i = 0; i < count(); ++i) {
        const QRect r = segmentRect(i);
        if (i == m_current)
            p.fillRect(r, scheme.secondaryContainer);
        else if (i == m_hover)
            p.fillRect(r, ui::tinted(T::text(), 0.06));
        if (i > 0 && stacks) {
            p.setPen(QPen(T::border(), 1));
            p.drawLine(QPointF(outline.left(), r.top() + 0.5), QPointF(outline.right(), r.top() + 0.5));
        } else if (i > 0) {
            p.setPen(QPen(T::border(), 1));
            p.drawLine(QPointF(r.left() + 0.5, outline.top()), QPointF(r.left() + 0.5, outline.bottom()));
        }
        const QColor ink = i == m_current ? scheme.onSecondaryContainer : T::text();
        const bool hasIcon = i < m_icons.size() && !m_icons.at(i).isEmpty();
        if (wraps && !m_labels.at(i).isEmpty()) {
            // Short of room the icons go and the label wraps in the middle of its segment.
            p.setPen(ink);
            p.drawText(r.adjusted(kNarrowPadX, 0, -kNarrowPadX, 0), Qt::AlignCenter | Qt::TextWordWrap, m_labels.at(i));
            continue;
        }
        const int gap = m_labels.at(i).isEmpty() ? 0 : kIconGap;
        const int content = fm.horizontalAdvance(m_labels.at(i)) + (hasIcon ? kIcon + gap : 0);
        int x = r.left() + (r.width() - content) / 2;
        if (hasIcon) {
            p.drawPixmap(QPoint(x, r.top() + (r.height() - kIcon) / 2), icons::pixmap(m_icons.at(i), ink, kIcon));
            x += kIcon + gap;
        }
        p.setPen(ink);
        p.drawText(QRect(x, r.top(), r.right() - x + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, m_labels.at(i));
    }
    p.restore();
    p.setPen(QPen(hasFocus() ? T::accent() : T::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(capsule);
}

void SegmentedSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = segmentAt(event->pos());
    if (index >= 0)
        setCurrentIndex(index);
}

void SegmentedSwitch::mouseMoveEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->pos());
    if (index != m_hover) {
        m_hover = index;
        setCursor(index >= 0 && index != m_current ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void SegmentedSwitch::leaveEvent(QEvent*)
{
    m_hover = -1;
    update();
}

void SegmentedSwitch::keyPressEvent(QKeyEvent* event)
{
    // Stacked, the segments also follow Up and Down.
    const bool stacks = stacked(width());
    if (event->key() == Qt::Key_Left || (stacks && event->key() == Qt::Key_Up)) {
        setCurrentIndex(m_current - 1);
        return;
    }
    if (event->key() == Qt::Key_Right || (stacks && event->key() == Qt::Key_Down)) {
        setCurrentIndex(m_current + 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace orvo
