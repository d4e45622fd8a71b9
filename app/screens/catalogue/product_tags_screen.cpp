#include "screens/catalogue/product_tags_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ProductTagsScreen::ProductTagsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productTagsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.products.tags"));
}

}  // namespace orvo
