/*
 * Builds a flat tool button with an icon and no text, owned by the given parent.
 */
#include "widgets/views/icon_button.h"

#include <QIcon>
#include <QToolButton>

namespace orvo {

QToolButton* iconToolButton(const QIcon& icon, int size, const QString& objectName, QWidget* parent, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icon);
    if (size > 0)
        button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    // QToolButton takes the focus only on Tab by default; StrongFocus adds the click.
    button->setFocusPolicy(Qt::StrongFocus);
    if (!tip.isEmpty()) {
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    }
    return button;
}

}  // namespace orvo
