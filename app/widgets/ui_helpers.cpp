#include "widgets/ui_helpers.h"

#include "theme.h"

#include <QFrame>
#include <QLabel>

namespace orvo::ui {

QFont sizedFont(const QFont& base, qreal px, int weight)
{
    QFont font(base);
    font.setPointSizeF(logicalPxToPt(px));
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QFrame* horizontalDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("horizontal"));
    line->setFixedHeight(1);
    return line;
}

QColor tinted(QColor colour, qreal opacity)
{
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

}  // namespace orvo::ui
