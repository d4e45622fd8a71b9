#include "screens/catalogue/product_values.h"

#include "api/api_client.h"
#include "i18n/i18n.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvo {

std::optional<QUrl> productImageUrl(const ApiClient& api, const QString& reference)
{
    if (reference.trimmed().isEmpty())
        return std::nullopt;
    return QUrl(api.publicUrl(reference));
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    // The fixed format without a precision gives the shortest digits that round-trip; the largest
    // finite double needs 309 digits before the point.
    std::array<char, 512> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

const QStringList& stockStatusValues()
{
    static const QStringList values{QStringLiteral("in_stock"), QStringLiteral("low_stock"),
                                    QStringLiteral("out_of_stock")};
    return values;
}

QString stockStatusText(const QString& status)
{
    // Another value shows its key untranslated (the lookup falls back to the key).
    if (status.isEmpty())
        return status;
    return i18n::tr(QStringLiteral("stock.") + status);
}

}  // namespace orvo
