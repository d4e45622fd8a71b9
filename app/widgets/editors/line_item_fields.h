#pragma once

// The input fields of the line-item editors.

#include "utils/validators.h"

#include <QString>

#include <functional>

#include <optional>

class QGridLayout;
class QLineEdit;
class QObject;
class QWidget;

namespace orvo {

// The initial text of a number field: a whole number without a fraction (1.0 → "1", 1500.0 →
// "1500"), any other value in the shortest decimal form that reads back the same ("2.5").
QString numberFieldText(double value);

// A number field's text as a real: digits with at most one "." ("1.", ".5" included); nothing for
// an empty text, a lone "." or a second ".".
std::optional<double> parseNumberFieldText(const QString& text);

// Keeps only the digits 0 to 9 and "." of an edit (typed or pasted): no sign, no exponent, no
// "," separator.
EditingValue decimalCharsFormatter(const EditingValue& oldValue, const EditingValue& newValue);

// A captioned field in a line card: the caption above a line edit. `numeric` fields take only
// what decimalCharsFormatter keeps.
QLineEdit* addLineField(QWidget* card, QGridLayout* grid, int row, int column, const QString& caption,
                        const QString& text, bool numeric, const QString& objectName, int columnSpan = 1);

// Calls `onEdit` with the new text after each edit by the user that changed the text (an edit
// the formatter undid, such as a typed letter in a number field, is no change).
void onUserEdit(QLineEdit* edit, QObject* context, std::function<void(const QString&)> onEdit);

}  // namespace orvo
