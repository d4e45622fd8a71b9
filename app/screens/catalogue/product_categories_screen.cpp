#include "screens/catalogue/product_categories_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ProductCategoriesScreen::ProductCategoriesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productCategoriesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.products.categories"));
}

}  // namespace orvo
