#pragma once

// Small drawing and widget helpers shared by the list kit's files.

#include <QColor>
#include <QString>
#include <Qt>

class QFrame;
class QLabel;
class QWidget;

namespace orvo::listkit {

// `colour` at `alpha` (0 … 1) opacity.
QColor withAlpha(QColor colour, qreal alpha);

// A 1-pixel line in the border colour (the style sheet's divider).
QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent);

// A label that shows `text` as it is, never as markup.
QLabel* plainLabel(const QString& text, QWidget* parent, const char* objectName = nullptr);

// Button texts take "&" as a shortcut marker; a text from data must show it.
QString buttonText(QString text);

}  // namespace orvo::listkit
