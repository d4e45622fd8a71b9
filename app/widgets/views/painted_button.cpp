/*
 * Gives self-painting buttons their focus, cursor and hover set-up, and turns Return and Enter
 * into a click.
 */
#include "widgets/views/painted_button.h"

#include <QKeyEvent>

namespace orvo {

PaintedButton::PaintedButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PaintedButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // click() does nothing while the button is disabled.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace orvo
