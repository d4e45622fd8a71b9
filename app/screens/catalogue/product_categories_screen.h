#pragma once

#include <QWidget>

namespace orvo {

// The page "products-categories": the product categories.
class ProductCategoriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductCategoriesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
