#pragma once

// Small values the product screens share: where a stored picture is fetched from, how a decimal
// is written in a file or a field, and how a stock status reads.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo {

class ApiClient;

// The address of a stored picture reference: ApiClient::publicUrl of it (an "http" address stays
// as it is, a server path is joined to the origin with one "/"). An empty reference has none.
std::optional<QUrl> productImageUrl(const ApiClient& api, const QString& reference);

// A decimal as text: the shortest digits that read back as the same number, in plain notation
// (never an exponent), with at least one digit after the point: "1500.0", "12.5", "0.1",
// 1e21 → "1000000000000000000000.0".
QString decimalText(double value);

// The stock statuses a product can be in, in the order the choices list them.
const QStringList& stockStatusValues();
// A stock status as the user reads it: the translated word of a known status, the untranslated
// key ("stock." and the value) for any other; nothing for no status.
QString stockStatusText(const QString& status);

}  // namespace orvo
