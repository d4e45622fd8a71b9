#include "widgets/list/row_keys.h"

#include "theme/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace orvo {

std::optional<int> rowAfterKey(int key, int current, int count, int page)
{
    if (count <= 0)
        return std::nullopt;
    const int step = std::max(1, page);
    const int last = count - 1;
    const bool none = current < 0 || current > last;
    int next = 0;
    switch (key) {
    case Qt::Key_Down: next = none ? 0 : current + 1; break;
    case Qt::Key_Up: next = none ? last : current - 1; break;
    case Qt::Key_PageDown: next = none ? 0 : current + step; break;
    case Qt::Key_PageUp: next = none ? last : current - step; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = last; break;
    default: return std::nullopt;
    }
    return std::clamp(next, 0, last);
}

void paintKeyRing(QPainter& painter, const QRect& band)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(T::accent(), 2));
    painter.drawRoundedRect(QRectF(band).adjusted(1, 1, -1, -1), 4, 4);
    painter.restore();
}

bool offerViewButtons(QWidget* view, QWidget* owner)
{
    if (!view)
        return false;
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto buttons = view->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (qobject_cast<QCheckBox*>(button) || !button->isVisibleTo(view) || !button->isEnabled())
            continue;
        const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
        if (label.isEmpty())
            continue;
        QAction* item = menu->addAction(button->icon(), label);
        const QPointer<QAbstractButton> target(button);
        QObject::connect(item, &QAction::triggered, menu, [target] {
            if (target)
                target->click();
        });
    }
    if (menu->isEmpty()) {
        menu->deleteLater();
        return false;
    }
    menu->popup(view->mapToGlobal(QPoint(0, view->height())));
    return true;
}

}  // namespace orvo
