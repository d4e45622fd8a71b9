#pragma once

#include "widgets/views/clickable_row.h"

namespace orvo {

class NetworkImage;

// One picture of the detail sheet's strip: a 64-pixel square cropped to fill, an image icon when
// it cannot be had; the chosen one framed in the accent colour. A click, Enter or Space chooses it.
class ProductThumbnail : public ClickableRow {
    Q_OBJECT
public:
    static constexpr int kSize = 64;

    ProductThumbnail(const QString& address, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    NetworkImage* image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NetworkImage* m_image;
    bool m_selected = false;
};

}  // namespace orvo
