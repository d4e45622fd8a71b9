#pragma once

// Products and product categories of the catalogue.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

struct Product {
    qint64 id = 0;
    QString name;
    std::optional<QString> sku;
    std::optional<QString> categoryName;
    std::optional<QString> shortDescription;
    std::optional<QString> fullDescription;
    double price = 0.0;
    // Nothing only when "sale_price" is absent or null; an unreadable value reads as 0.0.
    std::optional<double> salePrice;
    QString currency = QStringLiteral("USD");
    qint64 stockQuantity = 0;
    QString stockStatus = QStringLiteral("in_stock");
    bool isFeatured = false;
    bool isActive = false;
    std::optional<QString> primaryImage;
    QJsonObject raw;

    static Product fromJson(const QJsonObject& json);
};

struct ProductCategory {
    qint64 id = 0;
    QString name;
    qint64 productsCount = 0;

    static ProductCategory fromJson(const QJsonObject& json);
};

}  // namespace orvo
