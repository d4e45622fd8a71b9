/*
 * Registers the lists behind contacts and products: contact statuses, lead sources, products,
 * categories and tags.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/catalogue/contact_statuses_screen.h"
#include "screens/catalogue/lead_sources_screen.h"
#include "screens/catalogue/product_categories_screen.h"
#include "screens/catalogue/product_tags_screen.h"
#include "screens/catalogue/products_screen.h"

namespace orvo::routes {

void registerCatalogue()
{
    // The contacts- keys here belong to this area although registerContacts uses the same prefix;
    // a key repeated there would replace the screen registered first.
    registerPage(QStringLiteral("contacts-statuses"), screenOf<ContactStatusesScreen>());
    registerPage(QStringLiteral("contacts-lead-sources"), screenOf<LeadSourcesScreen>());
    registerPage(QStringLiteral("products-all"), screenOf<ProductsScreen>());
    registerPage(QStringLiteral("products-categories"), screenOf<ProductCategoriesScreen>());
    registerPage(QStringLiteral("products-tags"), screenOf<ProductTagsScreen>());
}

}  // namespace orvo::routes
