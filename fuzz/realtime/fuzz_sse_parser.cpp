// The event-stream reader on arbitrary bytes: besides surviving them, it must read a stream cut
// into arbitrary pieces exactly as it reads it whole, limits included.

#include "services/sse_parser.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

using orvo::SseParser;
using orvo::SseRawEvent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the limits (small, so that they are reached) and the cutting.
    const uint8_t seed = data[0];
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const SseParser::Limits limits{16 + seed * 2, 24 + seed * 4};

    SseParser whole(limits);
    QList<SseRawEvent> wholeEvents;
    const SseParser::Status wholeStatus = whole.feed(stream, wholeEvents);

    SseParser pieces(limits);
    QList<SseRawEvent> pieceEvents;
    SseParser::Status pieceStatus = SseParser::Status::ok;
    uint32_t x = seed | 1u;
    qsizetype pos = 0;
    while (pos < stream.size() && pieceStatus == SseParser::Status::ok) {
        x = x * 1103515245u + 12345u;
        const qsizetype n = std::min<qsizetype>(stream.size() - pos, 1 + (x >> 16) % 23);
        pieceStatus = pieces.feed(stream.sliced(pos, n), pieceEvents);
        pos += n;
    }

    if (wholeStatus != pieceStatus || wholeEvents.size() != pieceEvents.size())
        std::abort();
    for (qsizetype i = 0; i < wholeEvents.size(); ++i) {
        const SseRawEvent& a = wholeEvents.at(i);
        const SseRawEvent& b = pieceEvents.at(i);
        if (a.name != b.name || a.data != b.data || a.data.isEmpty())
            std::abort();
        if (a.data.size() > limits.maxEventBytes)
            std::abort();
        const QJsonObject decoded = SseParser::decodeData(a.data);
        (void)QJsonDocument(decoded).toJson(QJsonDocument::Compact);
    }
    return 0;
}
