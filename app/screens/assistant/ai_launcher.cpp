/*
 * Paints a round toggle button and limits its presses to the circle. setOpen() stores one flag,
 * which paintEvent() turns into the icon, while circle() gives painting and hit testing the same
 * geometry. The label is set at construction and again at each language change.
 */
#include "screens/assistant/ai_launcher.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvo {

namespace {

constexpr int kIcon = 26;

}  // namespace

AiLauncher::AiLauncher(QWidget* parent) : PaintedButton(parent)
{
    setObjectName(QStringLiteral("aiLauncher"));
    // The margin counts once per side: a circle of 50 would need 50 + 2 * 6 = 62.
    const int side = AiChatOverlayState::kLauncherSize + 2 * kShadowMargin;
    setFixedSize(side, side);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AiLauncher::relabel);
    relabel();
}

void AiLauncher::relabel()
{
    setToolTip(i18n::tr(QStringLiteral("ai.tooltip")));
    // Reads back the tool tip just set, so it must come second.
    setAccessibleName(toolTip());
}

void AiLauncher::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    update();
}

QRect AiLauncher::circle() const
{
    return rect().adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
}

void AiLauncher::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click would close the window the first opened (or open it
    // again): it is not a press of its own.
    event->accept();
}

bool AiLauncher::hitButton(const QPoint& pos) const
{
    // QRectF keeps the half pixel of the centre that an integer centre would round away.
    const QPointF d = QPointF(pos) - QRectF(circle()).center();
    const qreal r = circle().width() / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void AiLauncher::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c(circle());
    p.setPen(Qt::NoPen);
    // The ellipses overlap, so the shade adds up towards the circle: alpha runs from about 0.007
    // at i = 6 to 0.043 at i = 1.
    for (int i = kShadowMargin; i >= 1; --i) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.05 * (1.0 - qreal(i) / (kShadowMargin + 1)));
        p.setBrush(shade);
        p.drawEllipse(c.adjusted(-i, -i + 2, i, i + 2));
    }
    p.setBrush(isDown() ? T::accentDark() : T::accent());
    p.drawEllipse(c);
    if (underMouse() && !isDown()) {
        p.setBrush(ui::tinted(QColor(kOnAccentRgb), 0.10));
        p.drawEllipse(c);
    }
    if (hasFocus()) {
        // The ring reaches 3 pixels plus half the pen, 4 in all, which fits the margin of 6.
        p.setPen(QPen(T::accentDark(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c.adjusted(-3, -3, 3, 3));
    }
    const QRect icon(int(c.center().x()) - kIcon / 2, int(c.center().y()) - kIcon / 2, kIcon, kIcon);
    p.drawPixmap(icon, icons::pixmap(m_open ? QStringLiteral("close") : QStringLiteral("headset_mic"), QColor(kOnAccentRgb), kIcon));
}

}  // namespace orvo
