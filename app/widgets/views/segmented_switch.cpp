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
constexpr int kIcon = 18;
constexpr int kIconGap = 8;

}  // namespace

SegmentedSwitch::SegmentedSwitch(const QStringList& labels, QWidget* parent) : QWidget(parent), m_labels(labels)
{
    setObjectName(QStringLiteral("segmentedSwitch"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui::markElidesText(this);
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

QSize SegmentedSwitch::minimumSizeHint() const
{
    // Narrower than its natural width it shares the width evenly, drops the icons and cuts the
    // labels; every segment keeps room for its padding and an ellipsis.
    const QFontMetrics fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
    return {count() * (2 * kPadX + fm.horizontalAdvance(QStringLiteral("W…"))) + 2, kHeight};
}

QRect SegmentedSwitch::segmentRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Extra width is shared out evenly; short of the natural width, every segment is as wide.
    const int natural = sizeHint().width() - 2;
    if (count() > 0 && width() - 2 < natural) {
        const int each = (width() - 2) / count();
        const int last = width() - 2 - (count() - 1) * each;  // the last one takes the odd pixels
        return {1 + index * each, 1, index == count() - 1 ? last : each, height() - 2};
    }
    const int extra = count() > 0 ? std::max(0, width() - 2 - natural) / count() : 0;
    int x = 1;
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i) + extra;
    return {x, 1, segmentWidth(index) + extra, height() - 2};
}

bool SegmentedSwitch::isLabelCut(int index) const
{
    if (index < 0 || index >= count())
        return false;
    const QFontMetrics fm(ui::sizedFont(font(), 13.5, QFont::DemiBold));
    return fm.horizontalAdvance(m_labels.at(index)) > segmentRect(index).width() - 2 * kPadX;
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
    const qreal radius = outline.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(outline, radius, radius);
    const ColorScheme scheme = colorScheme();

    p.save();
    p.setClipPath(capsule);
    for (int i = 0; i < count(); ++i) {
        const QRect r = segmentRect(i);
        if (i == m_current)
            p.fillRect(r, scheme.secondaryContainer);
        else if (i == m_hover)
            p.fillRect(r, ui::tinted(T::text(), 0.06));
        if (i > 0) {
            p.setPen(QPen(T::border(), 1));
            p.drawLine(QPointF(r.left() + 0.5, outline.top()), QPointF(r.left() + 0.5, outline.bottom()));
        }
        const QColor ink = i == m_current ? scheme.onSecondaryContainer : T::text();
        const QFont font = ui::sizedFont(this->font(), 13.5, QFont::DemiBold);
        const QFontMetrics fm(font);
        const int room = r.width() - 2 * kPadX;
        const int labelWidth = fm.horizontalAdvance(m_labels.at(i));
        const int gap = m_labels.at(i).isEmpty() ? 0 : kIconGap;
        // The icon goes first when the segment is short of room, then the label is cut; an icon
        // without a label always stays.
        const bool hasIcon = i < m_icons.size() && !m_icons.at(i).isEmpty() && (labelWidth + kIcon + gap <= room || m_labels.at(i).isEmpty());
        const QString label = fm.elidedText(m_labels.at(i), Qt::ElideRight, room);
        const int content = fm.horizontalAdvance(label) + (hasIcon ? kIcon + gap : 0);
        int x = r.left() + (r.width() - content) / 2;
        if (hasIcon) {
            p.drawPixmap(QPoint(x, r.top() + (r.height() - kIcon) / 2), icons::pixmap(m_icons.at(i), ink, kIcon));
            x += kIcon + gap;
        }
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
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
    if (event->key() == Qt::Key_Left) {
        setCurrentIndex(m_current - 1);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        setCurrentIndex(m_current + 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace orvo
