#pragma once

// A wrapping row of round colour swatches, one per palette entry in palette order. The swatch of
// the selected colour (letter case ignored) wears a 2-pixel ring in the text colour. A tap, or
// Space / Enter on the focused swatch, reports the entry exactly as the palette writes it.
// ColorPickerField and the contact status form's colour chooser draw their swatches with it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvo {

class ColorSwatch;

class ColorSwatchRow : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatchRow(const QStringList& palette, QWidget* parent = nullptr);

    const QStringList& palette() const { return m_palette; }
    // The colour text whose swatch is ringed; none when no entry equals it.
    void setSelected(const QString& colour);
    // The index of the ringed swatch, -1 when none.
    int selectedIndex() const;
    QList<ColorSwatch*> swatches() const { return m_swatches; }

Q_SIGNALS:
    void picked(const QString& entry);

private:
    QStringList m_palette;
    QList<ColorSwatch*> m_swatches;
};

}  // namespace orvo
