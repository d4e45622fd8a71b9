#pragma once

// The short text of a custom-field value in a list cell.

#include "models/custom_field.h"

#include <QJsonValue>
#include <QString>

namespace orvo {

// "-" for no value, "✓"/"✗" for a checkbox, day/month/year for dates, the joined options of a
// multi-select, the read-only text of a location, else the value's text form.
QString cfListCellValue(const CustomFieldDef& def, const QJsonValue& value);

// A stored date as "dd/MM/yyyy" with the digits as written (no zone conversion), and with
// `withTime` " HH:mm" when the text holds a time; a text that is no date stays as it is.
QString formatCfDate(const QJsonValue& value, bool withTime);

}  // namespace orvo
