#pragma once

#include "screens/catalogue/products_state.h"

#include <QCoroTask>
#include <QWidget>

class QBoxLayout;

namespace orvo {

class ModalLayer;
class NetworkImage;
class ProductThumbnail;

// The read-only detail of one product: its pictures (one large, the others as thumbnails that
// choose it), the basic and the pricing panels (side by side from 560 pixels), the description
// and the custom fields.
class ProductDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 560;

    explicit ProductDetailSheet(ProductDetail detail, ModalLayer* dialog = nullptr, QWidget* parent = nullptr);

    int selected() const { return m_selected; }
    void select(int index);
    bool panelsSideBySide() const;
    NetworkImage* largeImage() const { return m_large; }
    const QList<ProductThumbnail*>& thumbnails() const { return m_thumbnails; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ProductDetail m_detail;
    int m_selected = 0;
    NetworkImage* m_large = nullptr;
    QList<ProductThumbnail*> m_thumbnails;
    QBoxLayout* m_panels = nullptr;
};

// Reads the product (the list row when it cannot be read) and opens its detail over the window
// of `context`; completes when the sheet is closed, or at once when `context` went meanwhile.
[[nodiscard]] QCoro::Task<> showProductDetail(QWidget* context, Product product);

}  // namespace orvo
