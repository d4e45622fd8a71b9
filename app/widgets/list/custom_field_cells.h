#pragma once

#include "models/custom_field.h"

#include <QJsonValue>
#include <QString>

namespace orvo {

// One line of a table cell for a custom field's stored value: "-" when absent or empty; a check
// box as "✓" or "✗"; a date as day, month and year, a date and time with hours and minutes; a
// multiple choice joined with ", "; a position as latitude and longitude; any other kind as its
// text.
QString cfListCellValue(const CustomFieldDef& def, const QJsonValue& value);

}  // namespace orvo
