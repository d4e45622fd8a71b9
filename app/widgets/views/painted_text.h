#pragma once

#include <QList>
#include <QString>

namespace orvo {

// One text a widget draws itself: the whole text, the width its line needs and the width it has
// at the widget's present size. Short of room it is shortened with an ellipsis (the whole text
// then shows as the tool tip) when `elides`, and clipped otherwise.
struct PaintedText {
    QString text;
    int need = 0;
    int room = 0;
    bool elides = true;

    bool isCut() const { return need > room; }
};

// A widget that draws its own texts (a painted button, a table header) answers what it draws, as
// a label would by its size hints: the layout check asks every widget it meets.
class PaintsText {
public:
    virtual QList<PaintedText> paintedTexts() const = 0;

protected:
    ~PaintsText() = default;
};

}  // namespace orvo
