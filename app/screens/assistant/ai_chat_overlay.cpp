/*
 * Lays the assistant's launcher button and chat window over the whole parent widget and keeps them
 * placed, masked and last in the tab order. The state object decides whether the window is open
 * and where it goes; its windowChanged signal leads to follow, which shows, hides or places the
 * window. Geometry set through setWindowFrame also renews the mask, which leaves the rest of the
 * parent usable under the overlay. Two event filters add the outside world: one on the parent for
 * its size, one on the application for presses outside the window.
 */
#include "screens/assistant/ai_chat_overlay.h"

#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/ai_launcher.h"
#include "screens/assistant/chat_footer.h"
#include "screens/assistant/chat_header.h"
#include "screens/assistant/chat_window.h"
#include "widgets/views/snack_bar.h"

#include "i18n/l10n.h"

#include <QApplication>
#include <QLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QVariantAnimation>

#include <functional>

namespace orvo {

namespace {

constexpr int kShapeMs = 200;

// The controls under `widget` that Tab reaches, in the order their layouts place them (a row
// added later or put back in the middle of a column still comes where it is shown).
void collectTabStops(QWidget* widget, QList<QWidget*>& stops)
{
    // A widget comes before its own descendants, so a focusable container is reached ahead of the
    // controls in it.
    if (widget->focusPolicy() & Qt::TabFocus)
        stops.append(widget);
    QList<QWidget*> ordered;
    // The lambda calls itself for nested layouts, which needs a named std::function captured by
    // reference. Spacers are neither widget nor layout and are passed over.
    const std::function<void(QLayout*)> walk = [&ordered, &walk](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* child = item->widget())
                ordered.append(child);
            else if (QLayout* inner = item->layout())
                walk(inner);
        }
    };
    if (widget->layout())
        walk(widget->layout());
    // Children that no layout holds come after the laid out ones. Separate windows such as dialogs
    // are left out, as they have a tab order of their own.
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !ordered.contains(child))
            ordered.append(child);
    }
    for (QWidget* child : std::as_const(ordered)) {
        if (child->parentWidget() == widget)
            collectTabStops(child, stops);
    }
}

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
        // The flag is up for the length of the call, so that follow, if reached through
        // windowChanged meanwhile, places the window at once and the drag does not lag behind an
        // animation.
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

    for (auto signal : {&AiChatOverlayState::messagesReset, &AiChatOverlayState::messageAppended,
                        &AiChatOverlayState::filesChanged, &AiChatOverlayState::sessionsChanged,
                        &AiChatOverlayState::quickChanged, &AiChatOverlayState::windowChanged})
        connect(m_state, signal, this, &AiChatOverlay::keepLastInTabOrder);
    connect(m_state, &AiChatOverlayState::messageChanged, this, &AiChatOverlay::keepLastInTabOrder);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AiChatOverlay::keepLastInTabOrder);

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    qApp->installEventFilter(this);
    // Sets the position and the mask before the overlay is shown, so it does not cover the parent
    // for a moment.
    follow();
    show();
}

AiChatOverlay::~AiChatOverlay()
{
    // Goes first: deleting the views can cause events, and the filter would then use a window or
    // launcher that is already gone.
    qApp->removeEventFilter(this);
    // The views hold the state by reference: they go first, the state (a child object) after.
    m_shape->stop();
    delete m_window;
    delete m_launcher;
}

// The window without its shadow, the reverse of the widening done in place().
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
        // Placed before it is shown and without animation, so the window opens where it belongs
        // instead of sliding from its last geometry.
        place(false);
        m_window->show();
    } else if (!open && m_window->isVisible()) {
        // Must be read before hide(), because hiding moves the focus away. If the focus was in the
        // window it goes to the launcher, so keyboard users do not lose their place.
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
    // QRect::bottomRight() lies one pixel inside: for a width of 800 its x is 799, and the added
    // point makes it 800 before the edge distance is taken off.
    const QPoint corner = rect().bottomRight() + QPoint(1, 1)
                          - QPoint(AiChatOverlayState::kEdge, AiChatOverlayState::kEdge);
    m_launcher->move(corner.x() - AiChatOverlayState::kLauncherSize - AiLauncher::kShadowMargin,
                     corner.y() - AiChatOverlayState::kLauncherSize - AiLauncher::kShadowMargin);

    const AiWindowPlacement placement = m_state->placement(size());
    m_window->setAreaWidth(width());
    const bool modeChanged = placement.fullScreen != m_wasFullScreen;
    m_wasFullScreen = placement.fullScreen;
    // The mode is switched before the shadow margin is read, so the frame is computed with the
    // margin of the new mode.
    if (modeChanged)
        m_window->setFloating(!placement.fullScreen);
    const int margin = m_window->shadowMargin();
    const QRect target = placement.rect.adjusted(-margin, -margin, margin, margin);
    // Only a change between full screen and floating is animated; moves and resizes within one
    // mode jump to the target.
    if (animate && m_window->isVisible() && modeChanged && target != m_window->geometry()) {
        m_shape->stop();
        m_shape->setStartValue(m_window->geometry());
        m_shape->setEndValue(target);
        m_shape->start();
        return;
    }
    // A running animation would overwrite the target with its next step.
    if (m_shape->state() == QAbstractAnimation::Running)
        m_shape->stop();
    setWindowFrame(target);
}

void AiChatOverlay::setWindowFrame(const QRect& frame)
{
    m_window->setGeometry(frame);
    updateMask();
}

// The overlay is as large as its parent, and the mask cuts it down to the launcher and the visible
// window. Presses anywhere else reach the widgets beneath.
void AiChatOverlay::updateMask()
{
    QRegion taken(m_launcher->geometry());
    if (m_window->isVisible())
        taken += m_window->geometry();
    setMask(taken);
}

void AiChatOverlay::keepLastInTabOrder()
{
    QList<QWidget*> stops;
    collectTabStops(m_window, stops);
    stops.append(m_launcher);
    // The last control of the window that is not the assistant's.
    QWidget* before = nullptr;
    // Walks backwards from the top of the focus ring, so the first match is the last control
    // outside the assistant. The walk ends on coming round to the window itself.
    for (QWidget* w = window()->previousInFocusChain(); w && w != window(); w = w->previousInFocusChain()) {
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
            before = w;
            break;
        }
    }
    if (!before)
        return;
    // Chains the stops one after another: with A as the last outside control, the order becomes A,
    // the window's controls, then the launcher.
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(before, stop);
        before = stop;
    }
}

bool AiChatOverlay::isInside(QPoint at) const
{
    // Both geometries include the shadow margin, so a press on a shadow counts as inside and does
    // not close the window.
    return m_launcher->geometry().contains(at) || (m_window->isVisible() && m_window->geometry().contains(at));
}

bool AiChatOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press outside the assistant closes its window, and still acts on what lies there. The
        // press is judged by where it is, not by who gets it: an ignored press travels on to the
        // parents of its widget, and this filter sees it there again.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The application filter also sees objects that are not widgets and widgets of other
        // windows, such as popups; those presses are ignored. An open execution dialog keeps the
        // chat open too.
        if (widget && m_state->isOpen() && !m_state->execDialogOpen() && widget->window() == window()) {
            const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (!isInside(at))
                m_state->close();
        }
        return false;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // A running animation aims at a rectangle computed for the old size, so it is dropped and
        // the window is placed afresh.
        m_shape->stop();
        place(false);
        updateMask();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
