#include "widgets/list/entity_list_parts.h"

#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/ui_helpers.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace orvo {


// ----- LoadingBar ----------------------------------------------------------------------------

LoadingBar::LoadingBar(QWidget* parent, int thickness) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("loadingBar"));
    setFixedHeight(thickness);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1500);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
}

void LoadingBar::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    syncAnimation();
    update();
}

void LoadingBar::syncAnimation()
{
    if (m_active && isVisible())
        m_animation->start();
    else
        m_animation->stop();
}

void LoadingBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncAnimation();
}

void LoadingBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncAnimation();
}

void LoadingBar::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::tinted(T::accent(), 0.18));
    // A segment a third of the width long sweeps across, easing in and out.
    const qreal w = width();
    const qreal eased = 0.5 - 0.5 * std::cos(m_phase * M_PI);
    const qreal segment = w / 3.0;
    const qreal x = -segment + eased * (w + segment);
    painter.fillRect(QRectF(x, 0, segment, height()), T::accent());
}

// ----- RowCheckBox ---------------------------------------------------------------------------

namespace {
constexpr int kBoxCell = 36;  // the box's hit area; the box itself is 18 wide
constexpr int kTextGap = 4;
}  // namespace

RowCheckBox::RowCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize RowCheckBox::sizeHint() const
{
    const int textWidth = text().isEmpty() ? 0 : kTextGap + fontMetrics().horizontalAdvance(text());
    return {kBoxCell + textWidth, std::max(kBoxCell, fontMetrics().height())};
}

bool RowCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void RowCheckBox::enterEvent(QEnterEvent* event)
{
    QCheckBox::enterEvent(event);
    m_hovered = true;
    update();
}

void RowCheckBox::leaveEvent(QEvent* event)
{
    QCheckBox::leaveEvent(event);
    m_hovered = false;
    update();
}

void RowCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box(0, (height() - kBoxCell) / 2, kBoxCell, kBoxCell);
    paintCheckBox(painter, box, isChecked(), m_hovered && isEnabled());
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? T::text() : T::muted());
        painter.drawText(rect().adjusted(kBoxCell + kTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - kBoxCell - kTextGap));
    }
}

// ----- AccentBand ----------------------------------------------------------------------------

AccentBand::AccentBand(QWidget* parent) : QWidget(parent) {}

void AccentBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::tinted(T::accent(), T::isDark() ? 0.18 : 0.10));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ----- CardCornerMask ------------------------------------------------------------------------

CardCornerMask::CardCornerMask(QWidget* card, int radius) : QWidget(card), m_card(card), m_radius(radius)
{
    setObjectName(QStringLiteral("cardCornerMask"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(card->rect());
    card->installEventFilter(this);
    raise();
}

bool CardCornerMask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_card) {
        if (event->type() == QEvent::Resize)
            setGeometry(m_card->rect());
        else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

QColor CardCornerMask::outsideColour() const
{
    // The first surface around the card decides what shows outside its corners.
    for (const QWidget* w = m_card->parentWidget(); w; w = w->parentWidget()) {
        const QString surface = w->property("surface").toString();
        if (surface == QLatin1String("card") || surface == QLatin1String("dialog") || surface == QLatin1String("sheet"))
            return T::card();
        if (surface == QLatin1String("sidebar"))
            return T::sidebar();
        if (surface == QLatin1String("page"))
            return T::bg();
        if (qobject_cast<const QDialog*>(w))
            return T::card();
    }
    return T::bg();
}

void CardCornerMask::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_outsideFor != size()) {
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(box, m_radius, m_radius);
        m_outside = outside.subtracted(inside);
        m_outsideFor = size();
    }
    painter.fillPath(m_outside, outsideColour());
    painter.setPen(QPen(T::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

}  // namespace orvo
