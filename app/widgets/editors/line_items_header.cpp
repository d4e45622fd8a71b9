/*
 * Builds the caption row above the line cards and the delete button used on each card. Neither
 * changes a line: the add button's click is passed on as addClicked(), and the delete button runs
 * the callback it was given, so the editors decide what happens.
 */
#include "widgets/editors/line_items_header.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/title_row_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace orvo {

LineItemsHeader::LineItemsHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lineItemsHeader"));
    // The add button goes under the caption when the two do not fit one line.
    auto* row = new TitleRowLayout(this, 8);
    auto* label = ui::plainLabel(i18n::tr(QStringLiteral("rec.items")), this);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12.5, QFont::Bold));
    row->addWidget(label);
    auto* add = ui::textButton(i18n::tr(QStringLiteral("rec.addItem")), QStringLiteral("addItem"), this);
    add->setIcon(icons::icon(QStringLiteral("add"), Token::accent));
    add->setIconSize(QSize(18, 18));
    connect(add, &QPushButton::clicked, this, &LineItemsHeader::addClicked);
    row->addWidget(add);
}

// The button belongs to `parent`, which is also the context of the connection, so the handler goes
// when either is destroyed. `onClick` must hold a function, since calling an empty std::function
// throws.
QToolButton* makeDeleteLineButton(QWidget* parent, std::function<void()> onClick)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("deleteLine"));
    button->setIcon(icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(i18n::tr(QStringLiteral("common.delete")));
    QObject::connect(button, &QToolButton::clicked, parent, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

}  // namespace orvo
