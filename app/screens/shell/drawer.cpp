/*
 * Lays the sidebar over the left of a parent widget and dims the rest of it while open. An event
 * filter on the parent keeps the drawer the same size, opening moves the focus into the navigation
 * list, and closing gives the focus back before closed() is emitted.
 */
#include "screens/shell/drawer.h"

#include "screens/shell/nav_list.h"
#include "screens/shell/sidebar.h"
#include "widgets/layout/focus_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvo {

Drawer::Drawer(Sidebar* sidebar, QWidget* area) : QWidget(area), m_sidebar(sidebar)
{
    setObjectName(QStringLiteral("drawer"));
    sidebar->setParent(this);
    // No layout manages the drawer inside `area`, so it learns of size changes by watching the
    // parent's resize events.
    area->installEventFilter(this);
    setVisible(false);
    place();
}

void Drawer::place()
{
    setGeometry(parentWidget()->rect());
    m_sidebar->setGeometry(0, 0, kWidth, height());
}

bool Drawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void Drawer::open()
{
    if (isOpen())
        return;
    m_focusBefore = QApplication::focusWidget();
    // Not raised: the overlays made after the drawer stay above it.
    place();
    show();
    m_sidebar->navList()->setFocus(Qt::OtherFocusReason);
}

void Drawer::close()
{
    if (!isOpen())
        return;
    hide();
    // The pointer is null if the earlier widget was deleted while the drawer was open, and a
    // hidden one is passed over.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    Q_EMIT closed();
}

void Drawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

void Drawer::mousePressEvent(QMouseEvent* event)
{
    if (!m_sidebar->geometry().contains(event->position().toPoint()))
        close();
    // Accepted wherever the press landed, so that it does not travel on to the shell underneath.
    event->accept();
}

void Drawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Drawer::focusNextPrevChild(bool next)
{
    // Cycle through the drawer's own controls only.
    QWidget* to = ui::nextTabStop(m_sidebar, QApplication::focusWidget(), next);
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace orvo
