#include "screens/assistant/ai_chat_overlay.h"

#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/ai_launcher.h"
#include "screens/assistant/chat_footer.h"
#include "screens/assistant/chat_header.h"
#include "screens/assistant/chat_window.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QVariantAnimation>

namespace orvo {

namespace {

constexpr int kShapeMs = 200;

}  // namespace

AiChatOverlay::AiChatOverlay(QWidget* parent)
    : QWidget(parent), m_state(new AiChatOverlayState(this)), m_shape(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("aiChatOverlay"));
    m_window = new ChatWindow(*m_state, this);
    m_window->hide();
    m_launcher = new AiLauncher(this);
    m_launcher->raise();
    m_shape->setDuration(kShapeMs);
    m_shape->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_shape, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setWindowFrame(value.toRect());
    });

    connect(m_launcher, &AiLauncher::clicked, m_state, &AiChatOverlayState::toggle);
    connect(m_window->header(), &ChatHeader::dragged, this, [this](QPointF delta) {
        m_dragging = true;
        m_state->dragBy(delta, size());
        m_dragging = false;
    });
    connect(m_state, &AiChatOverlayState::windowChanged, this, &AiChatOverlay::follow);
    connect(m_state, &AiChatOverlayState::focusInputRequested, this, [this] {
        if (m_window->isVisible())
            m_window->footer()->focusInput();
    });
    connect(m_state, &AiChatOverlayState::notice, this, [this](const QString& text) { showSnackBar(this, text); });

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    qApp->installEventFilter(this);
    follow();
    show();
}

AiChatOverlay::~AiChatOverlay()
{
    qApp->removeEventFilter(this);
}

QRect AiChatOverlay::windowRect() const
{
    const int margin = m_window->shadowMargin();
    return m_window->geometry().adjusted(margin, margin, -margin, -margin);
}

void AiChatOverlay::follow()
{
    const bool open = m_state->isOpen();
    m_launcher->setOpen(open);
    if (open && !m_window->isVisible()) {
        m_shape->stop();
        place(false);
        m_window->show();
    } else if (!open && m_window->isVisible()) {
        const bool hadFocus = m_window->isAncestorOf(QApplication::focusWidget());
        m_shape->stop();
        m_window->hide();
        if (hadFocus)
            m_launcher->setFocus(Qt::OtherFocusReason);
    } else {
        place(!m_dragging);
    }
    updateMask();
}

void AiChatOverlay::place(bool animate)
{
    const QPoint corner = rect().bottomRight() + QPoint(1, 1)
                          - QPoint(AiChatOverlayState::kEdge, AiChatOverlayState::kEdge);
    m_launcher->move(corner.x() - AiChatOverlayState::kLauncherSize - AiLauncher::kShadowMargin,
                     corner.y() - AiChatOverlayState::kLauncherSize - AiLauncher::kShadowMargin);

    const AiWindowPlacement placement = m_state->placement(size());
    m_window->setAreaWidth(width());
    const bool modeChanged = placement.fullScreen != m_wasFullScreen;
    m_wasFullScreen = placement.fullScreen;
    if (modeChanged)
        m_window->setFloating(!placement.fullScreen);
    const int margin = m_window->shadowMargin();
    const QRect target = placement.rect.adjusted(-margin, -margin, margin, margin);
    if (animate && m_window->isVisible() && modeChanged && target != m_window->geometry()) {
        m_shape->stop();
        m_shape->setStartValue(m_window->geometry());
        m_shape->setEndValue(target);
        m_shape->start();
        return;
    }
    if (m_shape->state() == QAbstractAnimation::Running)
        m_shape->stop();
    setWindowFrame(target);
}

void AiChatOverlay::setWindowFrame(const QRect& frame)
{
    m_window->setGeometry(frame);
    updateMask();
}

void AiChatOverlay::updateMask()
{
    QRegion taken(m_launcher->geometry());
    if (m_window->isVisible())
        taken += m_window->geometry();
    setMask(taken);
}

bool AiChatOverlay::isInside(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

bool AiChatOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press outside the assistant closes its window, and still acts on what lies there.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && m_state->isOpen() && !m_state->execDialogOpen() && widget->window() == window()
            && !isInside(widget))
            m_state->close();
        return false;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_shape->stop();
        place(false);
        updateMask();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
