// Arbitrary bytes read as JSON with the key order kept, and compared with QJsonDocument: both
// must agree on what is JSON (the order-keeping reader may only refuse what Qt refuses, and
// nesting deeper than it allows) and on the values read. A crash, a hang or a sanitizer report
// is a finding; so is a disagreement.

#include "models/ordered_json.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUtf8StringView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QCborValue ordered = orvo::parseOrderedJson(text, &error);
    // Qt reads only objects and arrays at the top; wrapping puts scalars in reach too.
    QJsonParseError qtError{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &qtError);
    // Invalid UTF-8 is read differently by the two (Qt replaces bytes, and more); the
    // comparison holds for valid text, the rest must only be read without harm.
    const bool qtReads = qtError.error == QJsonParseError::NoError && doc.array().size() == 1
        && QUtf8StringView(text).isValidUtf8();
    if (ordered.isInvalid()) {
        if (error.isEmpty())
            std::abort();
        if (qtReads && error != QLatin1String("nested too deeply"))
            std::abort();  // refused what Qt reads
        return 0;
    }
    if (!qtReads)
        return 0;  // Qt refuses some texts the grammar allows (invalid UTF-8, lone surrogates)
    if (ordered.toJsonValue() != doc.array().at(0))
        std::abort();
    return 0;
}
