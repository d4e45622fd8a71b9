/*
 * Small factories that build on the shared helpers and the theme, so that the customer page and
 * the timeline need not repeat these settings.
 */
#include "screens/sales/customer_page_parts.h"

#include "theme/icons.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/spinner.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo::customer_page {

QToolButton* iconButton(const QString& icon, const QString& objectName, QWidget* parent)
{
    return iconToolButton(icons::icon(icon, Token::text), 0, objectName, parent);
}

QWidget* centredSpinner(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new Spinner(box), 0, Qt::AlignCenter);
    return box;
}

// The look is only marked here, through the dynamic properties "tone" and "textStyle"; without
// `caption` the second stays unset.
QLabel* mutedLabel(const QString& text, QWidget* parent, bool caption)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    if (caption)
        label->setProperty("textStyle", QStringLiteral("caption"));
    return label;
}

}  // namespace orvo::customer_page
