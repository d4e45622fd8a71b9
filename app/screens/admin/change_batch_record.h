#pragma once

// Reading the records of the assistant's change history for display: the counts line of a batch,
// its user, the decoding of values that may come as JSON text, the key-value rows of an item's
// parameters and result, and its SQL block. Values under secret-looking keys are masked.

#include "widgets/dialogs/subtitle_parts.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace orvo::change_batches {

inline const QString kMask = QStringLiteral("••••••");

// A text that parses as JSON becomes the parsed value; anything else stays as it is.
QJsonValue decode(const QJsonValue& value);
// `value` with every value under a key like "password", "secret", "token" or "api_key" (any
// case, any depth) replaced by the mask.
QJsonValue masked(const QJsonValue& value);
// JSON text of any value: indented by two spaces, or compact.
QString jsonText(const QJsonValue& value, bool compact);
// A value as a key-value row shows it: null gives "null", a map or list its indented JSON, a text
// itself, anything else its plain text; an empty result shows "null" too.
QString rowValueText(const QJsonValue& value);

using Rows = QList<QPair<QString, QString>>;
// The parameter rows: one per entry of a map; a non-map that is not null and not empty text gives
// one row "params".
Rows paramRows(const QJsonValue& params);
// The result rows: one per entry of a map whose value is not null; nothing for a non-map.
Rows resultRows(const QJsonValue& result);
// The SQL statement and, when there are any, a line with its bound values; empty without SQL.
QString sqlBlock(const QJsonObject& item);

// "first_name last_name", the non-empty ones.
QString userName(const QJsonObject& batch);
// "4/5 ✓ · 1 ✗ · Anna Petrosyan" (the failures only when there are any, the name only when known).
SubtitleParts countsLine(const QJsonObject& batch);
// The item card's subtitle: its description and "customer #12", the non-empty ones.
QString itemSubtitle(const QJsonObject& item);

}  // namespace orvo::change_batches
