/*
 * Turns JSON rows into products and categories. Each key is looked up with records::field and
 * converted by the reader for its type. The two records are independent: a product carries its
 * category as a name, not as a reference.
 */
#include "models/catalogue.h"

#include "models/record_support.h"

namespace orvo {

using records::field;

Product Product::fromJson(const QJsonObject& json)
{
    Product p;
    p.id = asInt(field(json, "id"));
    p.name = asString(field(json, "product_name"));
    p.sku = asStringOrNull(field(json, "sku"));
    p.categoryName = asStringOrNull(field(json, "category_name"));
    p.shortDescription = asStringOrNull(field(json, "short_description"));
    p.fullDescription = asStringOrNull(field(json, "full_description"));
    p.price = asDouble(field(json, "price"));
    // Tested before conversion so that no sale price stays distinct from a price of zero: a
    // missing key leaves salePrice empty, while 0 sets it to 0.0.
    const QJsonValue sale = field(json, "sale_price");
    if (!isAbsent(sale))
        p.salePrice = asDouble(sale);
    p.currency = asString(field(json, "currency"), QStringLiteral("USD"));
    p.stockQuantity = asInt(field(json, "stock_quantity"));
    p.stockStatus = asString(field(json, "stock_status"), QStringLiteral("in_stock"));
    p.isFeatured = asBool(field(json, "is_featured"));
    p.isActive = asBool(field(json, "is_active"));
    p.primaryImage = asStringOrNull(field(json, "primary_image"));
    // Keeps keys that have no member here within reach.
    p.raw = json;
    return p;
}

ProductCategory ProductCategory::fromJson(const QJsonObject& json)
{
    ProductCategory c;
    c.id = asInt(field(json, "id"));
    c.name = asString(field(json, "category_name"));
    c.productsCount = asInt(field(json, "products_count"));
    return c;
}

}  // namespace orvo
