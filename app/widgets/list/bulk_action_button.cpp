/*
 * Makes a push button whose look has two sources: dynamic properties for the style to read, and an
 * icon coloured here.
 */
#include "widgets/list/bulk_action_button.h"

#include "theme/icons.h"
#include "theme/theme.h"

#include <QPushButton>

namespace orvo {

QPushButton* bulkActionButton(const QString& icon, const QString& label, bool destructive, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    // Style sheets match dynamic properties when a widget is polished, so they are set before it
    // is shown.
    button->setProperty("variant", QStringLiteral("text"));
    if (destructive)
        button->setProperty("tone", QStringLiteral("danger"));
    if (destructive)
        button->setIcon(icons::icon(icon, QColor(kErrorRgb)));
    else
        button->setIcon(icons::icon(icon, Token::accent));
    return button;
}

}  // namespace orvo
