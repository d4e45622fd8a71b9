#pragma once

// Pieces the customer page and the timeline share: their icon buttons, the centred spinner of a
// load and muted labels.

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace orvo::customer_page {

// A flat icon button in the text colour (the kit's, Tab and a click give it the keyboard).
QToolButton* iconButton(const QString& icon, const QString& objectName, QWidget* parent);
// A spinner in the middle of an otherwise empty widget.
QWidget* centredSpinner(QWidget* parent);
// A plain-text label in the muted colour, in the caption size when asked.
QLabel* mutedLabel(const QString& text, QWidget* parent, bool caption = false);

}  // namespace orvo::customer_page
