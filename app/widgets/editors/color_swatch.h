#pragma once

#include "widgets/views/painted_button.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace orvo {

// One round swatch of a ColorSwatchRow: filled with its entry's colour (hexColor), ringed when
// selected, an accent outline while it has the keyboard focus.
class ColorSwatch : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int kDiameter = 28;

    explicit ColorSwatch(QString entry, QWidget* parent = nullptr);

    const QString& entry() const { return m_entry; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {kDiameter + 6, kDiameter + 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_entry;
    bool m_selected = false;
};

// A patch of `fill` ringed with the theme's border colour, `side` pixels square with corners of
// `radius` (half the side: a dot), for the screen density `dpr`: the colour previews beside
// colour fields.
QPixmap colourPatch(const QColor& fill, int side, qreal radius, qreal dpr);

}  // namespace orvo
