#pragma once

#include <QWidget>

namespace orvo {

// The page "products-all": the products.
class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
