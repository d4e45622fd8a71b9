/*
 * Wraps one screen so that it can stand in a dialog: size hints, resizing and close requests are
 * passed on to the child, which fills the whole rectangle without a layout. of() tells a widget,
 * such as BackButton, whether it lies inside such a wrapper.
 */
#include "widgets/dialogs/dialog_hosted.h"

#include "widgets/ui_helpers.h"

#include <QCloseEvent>

namespace orvo {

DialogHosted::DialogHosted(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("dialogHosted")); }

void DialogHosted::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    // The wrapper owns its child: setting another one, or nullptr, deletes the old one.
    delete m_child;
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
    updateGeometry();
}

// The walk starts at the widget itself; a null widget gives false.
bool DialogHosted::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const DialogHosted*>(w))
            return true;
    }
    return false;
}

QSize DialogHosted::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }

QSize DialogHosted::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }

bool DialogHosted::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int DialogHosted::heightForWidth(int width) const { return m_child ? m_child->heightForWidth(width) : -1; }

void DialogHosted::closeEvent(QCloseEvent* event)
{
    // A close request reaches the hosted screen, which may refuse it (unsaved input).
    event->setAccepted(ui::mayClose(m_child));
}

void DialogHosted::resizeEvent(QResizeEvent*)
{
    if (m_child)
        m_child->setGeometry(rect());
}

}  // namespace orvo
