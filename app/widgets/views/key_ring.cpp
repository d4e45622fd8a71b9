/*
 * Shows where the keyboard is in a list and opens an entry's buttons as a menu. KeyRing is an
 * overlay that place() moves and paintEvent() draws through paintKeyRing(), which other painters
 * can call directly. offerViewButtons() works apart from the ring and builds a new menu at each
 * call.
 */
#include "widgets/views/key_ring.h"

#include "theme/theme.h"
#include "widgets/plain_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace orvo {

KeyRing::KeyRing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void KeyRing::place(const QRect& band)
{
    setVisible(!band.isEmpty());
    if (band.isEmpty())
        return;
    setGeometry(band);
    raise();
}

void KeyRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintKeyRing(painter, rect());
}

void paintKeyRing(QPainter& painter, const QRect& band)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(T::accent(), 2));
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the line inside: in a band
    // 40 high it covers 0 to 2 and 38 to 40.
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
        // A button's text is already written for a menu entry; its tool tip is plain text.
        const QString label = button->text().isEmpty() ? ui::literalAmpersands(button->toolTip()) : button->text();
        if (label.isEmpty())
            continue;
        QAction* item = menu->addAction(button->icon(), label);
        // The view may be rebuilt while the menu is open; an entry whose button is gone then does
        // nothing.
        const QPointer<QAbstractButton> target(button);
        QObject::connect(item, &QAction::triggered, menu, [target] {
            if (target)
                target->click();
        });
    }
    if (menu->isEmpty()) {
        // A menu that was not shown does not close either, so WA_DeleteOnClose would not free it.
        menu->deleteLater();
        return false;
    }
    menu->popup(view->mapToGlobal(QPoint(0, view->height())));
    return true;
}

}  // namespace orvo
