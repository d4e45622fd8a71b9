#pragma once

// The line reader of server-sent event streams. Pure (no network, Qt Core only), so that it can
// be fuzzed and benchmarked on its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>

namespace orvo {

// One received event: its name ("message" when the stream named none) and its data decoded as
// JSON (an empty object when the data was not a JSON object).
struct SseEvent {
    QString name;
    QJsonObject data;
};

// One event as the stream framed it, before its data is decoded.
struct SseRawEvent {
    QString name;
    QByteArray data;  // the data lines joined by line feeds; never empty
};

class SseParser {
public:
    struct Limits {
        qsizetype maxLineBytes = qsizetype(8) << 20;
        qsizetype maxEventBytes = qsizetype(8) << 20;  // the joined data of one event
    };
    enum class Status { ok, lineTooLong, eventTooLarge };

    SseParser();
    explicit SseParser(Limits limits);

    // Reads the next piece of the stream. A line may be split anywhere, a CR LF pair too, across
    // calls. Every event completed by this piece is appended to `out`. Once a limit is exceeded the
    // parser reads nothing more until reset(): the stream must be dropped.
    Status feed(QByteArrayView chunk, QList<SseRawEvent>& out);

    // Forgets everything read so far (a new stream starts).
    void reset();

    Status status() const { return m_status; }
    const Limits& limits() const { return m_limits; }

    // The event's data as JSON: a JSON object, or an empty object for anything else.
    static QJsonObject decodeData(const QByteArray& text);
    static SseEvent decode(const SseRawEvent& raw) { return {raw.name, decodeData(raw.data)}; }

private:
    Status line(const char* text, qsizetype size, QList<SseRawEvent>& out);
    QString nameOf(QByteArrayView raw);

    Limits m_limits;
    Status m_status = Status::ok;
    QByteArray m_partial;   // the start of a line that the previous piece left unfinished
    bool m_afterCR = false;  // the previous piece ended in CR: a leading LF belongs to it
    QByteArray m_data;
    QString m_name;
    // A stream repeats a few event names; the last short ones are kept decoded, so a repeated
    // name costs a comparison instead of a conversion.
    struct KnownName {
        QByteArray raw;
        QString name;
    };
    std::array<KnownName, 4> m_knownNames;
    int m_nextKnownName = 0;
};

}  // namespace orvo

Q_DECLARE_METATYPE(orvo::SseEvent)
