/*
 * Builds one button per palette entry, passes each click on as the entry's text, and keeps the
 * selection in the buttons themselves.
 */
#include "widgets/editors/color_swatch_row.h"

#include "widgets/editors/color_swatch.h"
#include "widgets/views/flow_layout.h"

namespace orvo {

ColorSwatchRow::ColorSwatchRow(const QStringList& palette, QWidget* parent) : QWidget(parent), m_palette(palette)
{
    setObjectName(QStringLiteral("colorSwatches"));
    auto* flow = new FlowLayout(this, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& entry : m_palette) {
        auto* swatch = new ColorSwatch(entry, this);
        // A click only reports the entry; the ring moves when setSelected is called.
        connect(swatch, &ColorSwatch::clicked, this, [this, entry] { Q_EMIT picked(entry); });
        flow->addWidget(swatch);
        m_swatches.append(swatch);
    }
}

void ColorSwatchRow::setSelected(const QString& colour)
{
    const QString wanted = colour.toUpper();
    // If the palette repeats a colour, each copy is ringed and selectedIndex gives the first.
    for (ColorSwatch* swatch : m_swatches)
        swatch->setSelected(swatch->entry().toUpper() == wanted);
}

int ColorSwatchRow::selectedIndex() const
{
    for (int i = 0; i < m_swatches.size(); ++i) {
        if (m_swatches[i]->isSelected())
            return i;
    }
    return -1;
}

}  // namespace orvo
