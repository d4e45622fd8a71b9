/*
 * Animates three dots for as long as the widget is visible. One looping animation runs from 0 to 1
 * and stores its value as the phase; each change repaints the dots, which read the phase back from
 * the indicator and turn it into an opacity. Show and hide events start and stop the animation, so
 * a hidden indicator causes no repaints.
 */
#include "screens/assistant/typing_indicator.h"

#include "screens/assistant/chat_avatar.h"
#include "screens/assistant/chat_bubble.h"
#include "theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace orvo {

namespace {

constexpr int kDot = 7;
constexpr int kDotGap = 4;
constexpr int kPeriodMs = 900;

// Holds no animation state of its own. The owner is also an ancestor in the widget tree, which
// keeps the pointer valid while the dots paint.
class Dots : public QWidget {
public:
    explicit Dots(const TypingIndicator* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("typingDots"));
        // Three dots and two gaps: 3 * 7 + 2 * 4 = 29 wide. The dots start at 0, 11 and 22, and
        // the last one ends at 29.
        setFixedSize(3 * kDot + 2 * kDotGap, kDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            QColor colour = T::muted();
            colour.setAlphaF(TypingIndicator::dotOpacity(i, m_owner->phase()));
            p.setBrush(colour);
            p.drawEllipse(QRectF(i * (kDot + kDotGap), 0, kDot, kDot));
        }
    }

private:
    const TypingIndicator* m_owner;
};

}  // namespace

TypingIndicator::TypingIndicator(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("typingIndicator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(7);
    row->addWidget(new ChatAvatar(false, 28, 15, this), 0, Qt::AlignBottom);
    auto* bubble = new ChatBubble(ChatBubble::Kind::typing, this);
    m_dots = new Dots(this, bubble);
    bubble->column()->addWidget(m_dots);
    row->addWidget(bubble, 0, Qt::AlignBottom);
    row->addStretch(1);

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kPeriodMs);
    // -1 repeats without end, so only hideEvent() stops it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        m_dots->update();
    });
}

// The sine is moved into 0..1 and then scaled. Dot 0 has 0.625 at t = 0, 1 at t = 0.25 and 0.25 at
// t = 0.75; dot 1 peaks at about t = 0.39. A full sine period fits into 0..1, so the jump from 1
// back to 0 is not visible.
qreal TypingIndicator::dotOpacity(int index, qreal t)
{
    return 0.25 + 0.75 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * t - 0.9 * index));
}

void TypingIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A stopped animation begins again at 0; starting one that is already running changes nothing.
    m_animation->start();
}

void TypingIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

}  // namespace orvo
