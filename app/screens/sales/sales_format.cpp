/*
 * Turns stored values of sales records into display text, falling back to a dash, a zero or the
 * raw code when there is nothing better to show.
 */
#include "screens/sales/sales_format.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/editors/line_item_fields.h"

#include <cmath>

namespace orvo {

namespace {
const QString kDash = QStringLiteral("—");
}

QString trOr(const QString& key, const QString& fallback)
{
    // A lookup that hands back the key itself counts as having no text.
    const QString text = i18n::tr(key);
    return text == key ? fallback : text;
}

QString codedText(const QString& prefix, const QString& code)
{
    if (code.isEmpty())
        return kDash;
    return trOr(prefix + code, code);
}

QString quantityText(const QJsonValue& value)
{
    const double quantity = asDouble(value, 0.0);
    // Infinity and NaN are written as "0".
    return numberFieldText(std::isfinite(quantity) ? quantity : 0.0);
}

QString dateOrDash(const QJsonValue& value)
{
    const std::optional<QDateTime> moment = asDate(value);
    return moment ? i18n::fmtDate(*moment) : kDash;
}

QString customerNameOf(const QJsonObject& record)
{
    const QString name = asString(record.value(QStringLiteral("customer_name")));
    // An empty "customer_name" is treated like a missing one, so the first and last name are used
    // instead.
    if (!name.isEmpty())
        return name;
    return fullName(record, QStringLiteral("customer_first_name"), QStringLiteral("customer_last_name"));
}

QString textOrDash(const QJsonValue& value)
{
    return isAbsent(value) ? kDash : asString(value);
}

}  // namespace orvo
