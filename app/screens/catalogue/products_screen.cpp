#include "screens/catalogue/products_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ProductsScreen::ProductsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.products.all"));
}

}  // namespace orvo
