#pragma once

#include <QWidget>

namespace orvo {

// The page "products-tags": the product tags.
class ProductTagsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductTagsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
