/*
 * Builds the small widgets the automation views share and replaces a panel's content in place,
 * carrying the keyboard focus over by object name.
 */
#include "screens/automation/automation_ui.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvo {

QLabel* autIconLabel(const QString& name, Token token, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icons::bindLabel(icon, name, token, size);
    icon->setFixedSize(size, size);
    return icon;
}

QWidget* tagWrap(const QStringList& texts, const QString& objectName, QWidget* parent)
{
    auto* wrap = new QWidget(parent);
    wrap->setObjectName(objectName);
    auto* flow = new FlowLayout(wrap, 6, 6);
    for (const QString& text : texts) {
        auto* tag = ui::plainLabel(text, wrap);
        tag->setObjectName(QStringLiteral("tag"));
        tag->setProperty("surface", QStringLiteral("field"));
        tag->setFont(ui::sizedFont(tag->font(), 12));
        tag->setContentsMargins(8, 3, 8, 3);
        flow->addWidget(tag);
    }
    return wrap;
}

void swapPanelContent(QVBoxLayout* column, QWidget*& slot, QWidget* next)
{
    QString focused;
    if (slot) {
        // Noted before hide(), which would move the focus away and lose the name.
        if (QWidget* f = QApplication::focusWidget(); f && slot->isAncestorOf(f))
            focused = f->objectName();
        slot->hide();
        // Detaching also takes the widget out of the column's layout; the deletion itself waits
        // for the event loop.
        slot->setParent(nullptr);
        slot->deleteLater();
    }
    // slot is the caller's own pointer, so with a null next it ends up null, not dangling.
    slot = next;
    if (!next)
        return;
    column->addWidget(next);
    next->show();
    if (!focused.isEmpty()) {
        // A control that is gone or disabled in the new content gets no focus.
        if (auto* again = next->findChild<QWidget*>(focused); again && again->isEnabled())
            again->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace orvo
