/*
 * Holds one content widget in a layout without margins and supplies what a frameless window lacks:
 * resizing from the edges, dragging and a close that can be held back. Mouse events come in
 * through event filters, one on the native QWindow for the edges and one on each drag area for
 * moving. Both ask the window system to do the work first; only moving has a manual fallback.
 * Close requests and state changes go out as signals.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace orvo::runner {

namespace {
// Width of the strip along each side that resizes: in a window 800 wide, x from 0 to 5 is the left
// edge and 794 to 799 the right.
constexpr int kResizeBorder = 6;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setMouseTracking(true);
}

void MainWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // Deferred, since the old content may be the one whose event is being handled right now.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
    }
}

void MainWindow::addDragArea(QWidget* area)
{
    if (area)
        area->installEventFilter(this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window stays open until close() comes again with the flag off; what to do meanwhile is
    // up to whoever listens to closeRequested().
    if (m_preventClose) {
        event->ignore();
        Q_EMIT closeRequested();
        return;
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange)
        Q_EMIT stateChanged();
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        Q_EMIT stateChanged();
        break;
    // The filter sits on the QWindow, which exists only once there is a native window and may be
    // replaced later, so each change of id installs it again.
    case QEvent::WinIdChange:
        // Edge resizing must see presses before the widgets under them.
        if (QWindow* w = windowHandle())
            w->installEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

Qt::Edges MainWindow::edgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (isMaximized() || isFullScreen())
        return edges;
    // Neighbouring sides can both hold: (2, 3) gives left and top together, which is the top-left
    // corner.
    if (pos.x() < kResizeBorder) edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kResizeBorder) edges |= Qt::RightEdge;
    if (pos.y() < kResizeBorder) edges |= Qt::TopEdge;
    if (pos.y() >= height() - kResizeBorder) edges |= Qt::BottomEdge;
    return edges;
}

void MainWindow::updateEdgeCursor(Qt::Edges edges)
{
    QWindow* w = windowHandle();
    if (!w)
        return;
    if (!edges) {
        if (m_edgeCursor) {
            w->unsetCursor();
            m_edgeCursor = false;
        }
        return;
    }
    Qt::CursorShape shape = Qt::SizeAllCursor;
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool backslash = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        shape = backslash ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    else if (horizontal)
        shape = Qt::SizeHorCursor;
    else
        shape = Qt::SizeVerCursor;
    w->setCursor(shape);
    m_edgeCursor = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            const Qt::Edges edges = edgesAt(me->position().toPoint());
            if (event->type() == QEvent::MouseMove && !(me->buttons() & Qt::LeftButton))
                updateEdgeCursor(edges);
            if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && edges) {
                // The press is swallowed only when the window system took the resize over;
                // otherwise the widgets under it still get it.
                if (windowHandle()->startSystemResize(edges))
                    return true;
            }
        }
        return false;
    }
    if (auto* area = qobject_cast<QWidget*>(watched))
        return handleDragAreaEvent(area, event);
    return false;
}

bool MainWindow::handleDragAreaEvent(QWidget* area, QEvent* event)
{
    Q_UNUSED(area);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // A press on the resize strip is no drag, even inside a drag area. edgesAt() takes window
        // coordinates, hence the mapping.
        if (edgesAt(mapFromGlobal(me->globalPosition().toPoint())))
            return false;
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        m_manualDrag = !isMaximized();
        // Distance from the frame's corner to the cursor: a press at (500, 300) with the frame at
        // (400, 280) keeps (100, 20), so a cursor at (510, 310) puts the frame at (410, 290).
        m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_manualDrag && (me->buttons() & Qt::LeftButton)) {
            move(me->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_manualDrag = false;
        return false;
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        return true;
    }
    default:
        return false;
    }
}

}  // namespace orvo::runner
