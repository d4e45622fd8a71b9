#pragma once

// A template's tile in the library's grid: its picture over the name and the number of pages.

#include "widgets/views/network_image.h"

#include <QColor>
#include <QJsonObject>

namespace orvo {

class Spinner;

// The picture area of a tile: the template's picture cropped to the area once it has come; until
// then its colour, faint with a small spinner while the picture loads, full with a web icon when
// there is no picture or it cannot be had.
class TemplatePicture : public NetworkImage {
    Q_OBJECT
public:
    TemplatePicture(const QColor& colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    QColor m_colour;
    Spinner* m_spinner;
};

inline constexpr int kTemplateTileHeight = 150;
inline constexpr int kTemplatePictureHeight = 66;

// The tile of `record`, a child of `parent`.
QWidget* templateTile(const QJsonObject& record, QWidget* parent);

}  // namespace orvo
