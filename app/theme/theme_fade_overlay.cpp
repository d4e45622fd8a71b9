/*
 * Covers a window with a child widget that paints the old picture at falling opacity, so the new
 * look shows through. start() gives the overlay an animation as its child; each step stores an
 * opacity and asks for a repaint, and the end schedules deletion.
 */
#include "theme/theme_fade_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace orvo {

namespace {
const QString kOverlayName = QStringLiteral("themeFadeOverlay");
}

ThemeFadeOverlay::ThemeFadeOverlay(QWidget* window, const QPixmap& snapshot)
    : QWidget(window), m_snapshot(snapshot)
{
    setObjectName(kOverlayName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

ThemeFadeOverlay* ThemeFadeOverlay::start(QWidget* window, const QPixmap& snapshot, int durationMs)
{
    // Deleted at once, so two pictures never stack; the old animation goes with its parent.
    for (auto* old : window->findChildren<ThemeFadeOverlay*>(kOverlayName, Qt::FindDirectChildrenOnly))
        delete old;

    auto* overlay = new ThemeFadeOverlay(window, snapshot);
    overlay->show();
    overlay->raise();

    auto* fade = new QVariantAnimation(overlay);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(durationMs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The easing is slow at both ends: a quarter of the way through, opacity is still 0.875.
    connect(fade, &QVariantAnimation::valueChanged, overlay, [overlay](const QVariant& v) {
        overlay->m_opacity = v.toReal();
        overlay->update();
    });
    // The sender is the overlay's child, so a direct delete would destroy it inside its own
    // signal.
    connect(fade, &QVariantAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
    return overlay;
}

void ThemeFadeOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.drawPixmap(0, 0, m_snapshot);
}

bool ThemeFadeOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Keep covering the window if it is resized while the fade runs.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
