#pragma once

// Small building blocks the shared widgets draw with: sized fonts, plain-text labels, dividers
// and tinted colours.

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace orvo::ui {

// `base` at `px` logical pixels (converted to points, as the style sheet does), with `weight`
// when given.
QFont sizedFont(const QFont& base, qreal px, int weight = -1);

// A label that shows `text` literally (never as rich text).
QLabel* plainLabel(const QString& text, QWidget* parent);

// A one-pixel line in the border colour.
QFrame* horizontalDivider(QWidget* parent);

// `colour` at `opacity` (0..1) of its own alpha.
QColor tinted(QColor colour, qreal opacity);

}  // namespace orvo::ui
