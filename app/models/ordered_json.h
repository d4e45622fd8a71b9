#pragma once

// JSON text read with the order of every object's keys kept. QJsonObject sorts its keys, which
// loses what some answers mean by their order (the columns of a report's rows, for one); a
// QCborMap keeps its entries in the order they were inserted, so the text is read into CBOR
// values instead: maps for objects, arrays, texts, integers (64-bit, when the number is written
// without fraction or exponent and fits), doubles, booleans and null.

#include <QByteArrayView>
#include <QCborValue>
#include <QString>

namespace orvo {

// Reads one JSON value (an object, an array or a scalar, with blanks around it) from UTF-8
// `text`. An object that names a key twice keeps the key at its first place with the last value,
// as QJsonDocument does. Text that is not JSON, or nested deeper than 512 levels, gives an
// invalid value (QCborValue::Invalid) and the reason in `error` when given.
QCborValue parseOrderedJson(QByteArrayView text, QString* error = nullptr);

}  // namespace orvo
