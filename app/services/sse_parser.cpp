#include "services/sse_parser.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>

namespace orvo {

namespace {

const QString& defaultName()
{
    static const QString name = QStringLiteral("message");
    return name;
}

// Length in bytes of the white-space character (Unicode White_Space or the byte-order mark) that
// starts at `p`, or 0. The stream is UTF-8, so the multi-byte ones are matched as byte patterns.
int spaceAt(const unsigned char* p, qsizetype n)
{
    const unsigned char c = p[0];
    if (c == 0x20 || (c >= 0x09 && c <= 0x0d))
        return 1;
    if (c < 0xc2)
        return 0;
    if (c == 0xc2 && n >= 2 && (p[1] == 0x85 || p[1] == 0xa0))
        return 2;
    if (n < 3)
        return 0;
    if (c == 0xe1 && p[1] == 0x9a && p[2] == 0x80)  // U+1680
        return 3;
    if (c == 0xe2 && p[1] == 0x80 && ((p[2] >= 0x80 && p[2] <= 0x8a) || p[2] == 0xa8 || p[2] == 0xa9 || p[2] == 0xaf))
        return 3;
    if (c == 0xe2 && p[1] == 0x81 && p[2] == 0x9f)  // U+205F
        return 3;
    if (c == 0xe3 && p[1] == 0x80 && p[2] == 0x80)  // U+3000
        return 3;
    if (c == 0xef && p[1] == 0xbb && p[2] == 0xbf)  // U+FEFF
        return 3;
    return 0;
}

// Length in bytes of the white-space character that ends at `p + n`, or 0.
int spaceBefore(const unsigned char* p, qsizetype n)
{
    if (n >= 1 && spaceAt(p + n - 1, 1) == 1)
        return 1;
    if (n >= 2 && spaceAt(p + n - 2, 2) == 2)
        return 2;
    if (n >= 3 && spaceAt(p + n - 3, 3) == 3)
        return 3;
    return 0;
}

void trimStart(const char*& text, qsizetype& size)
{
    auto* p = reinterpret_cast<const unsigned char*>(text);
    while (size > 0) {
        const int w = spaceAt(p, size);
        if (w == 0)
            break;
        p += w;
        size -= w;
    }
    text = reinterpret_cast<const char*>(p);
}

void trimEnd(const char* text, qsizetype& size)
{
    auto* p = reinterpret_cast<const unsigned char*>(text);
    while (size > 0) {
        const int w = spaceBefore(p, size);
        if (w == 0)
            break;
        size -= w;
    }
}

bool startsWith(const char* text, qsizetype size, const char* prefix, qsizetype prefixSize)
{
    return size >= prefixSize && std::memcmp(text, prefix, size_t(prefixSize)) == 0;
}

// Offset of the first `c` at or after `from`, or `size` when there is none.
qsizetype findFrom(const char* data, qsizetype size, qsizetype from, char c)
{
    const void* hit = std::memchr(data + from, c, size_t(size - from));
    return hit ? static_cast<const char*>(hit) - data : size;
}

}  // namespace

SseParser::SseParser()
    : SseParser(Limits{})
{
}

SseParser::SseParser(Limits limits)
    : m_limits(limits)
    , m_name(defaultName())
{
}

void SseParser::reset()
{
    m_status = Status::ok;
    m_partial = QByteArray();
    m_afterCR = false;
    m_data = QByteArray();
    m_name = defaultName();
}

SseParser::Status SseParser::feed(QByteArrayView chunk, QList<SseRawEvent>& out)
{
    if (m_status != Status::ok)
        return m_status;
    const char* data = chunk.data();
    const qsizetype size = chunk.size();
    qsizetype pos = 0;
    if (m_afterCR && size > 0) {
        if (data[0] == '\n')
            pos = 1;
        m_afterCR = false;
    }
    // The next LF and CR at or after `pos`, each searched again only once passed: a stream that
    // ends its lines with one kind never makes the search for the other rescan the piece.
    qsizetype nextLF = -1;
    qsizetype nextCR = -1;
    while (pos < size) {
        if (nextLF < pos)
            nextLF = findFrom(data, size, pos, '\n');
        if (nextCR < pos)
            nextCR = findFrom(data, size, pos, '\r');
        const qsizetype end = nextLF < nextCR ? nextLF : nextCR;
        if (end == size) {
            if (m_partial.size() + (size - pos) > m_limits.maxLineBytes)
                return m_status = Status::lineTooLong;
            m_partial.append(data + pos, size - pos);
            break;
        }
        Status s;
        if (!m_partial.isEmpty()) {
            if (m_partial.size() + (end - pos) > m_limits.maxLineBytes)
                return m_status = Status::lineTooLong;
            m_partial.append(data + pos, end - pos);
            s = line(m_partial.constData(), m_partial.size(), out);
            m_partial.resize(0);
        } else {
            if (end - pos > m_limits.maxLineBytes)
                return m_status = Status::lineTooLong;
            s = line(data + pos, end - pos, out);
        }
        if (s != Status::ok)
            return m_status = s;
        pos = end + 1;
        if (data[end] == '\r') {
            if (pos < size) {
                if (data[pos] == '\n')
                    ++pos;
            } else {
                m_afterCR = true;
            }
        }
    }
    return Status::ok;
}

SseParser::Status SseParser::line(const char* text, qsizetype size, QList<SseRawEvent>& out)
{
    if (size == 0) {
        if (!m_data.isEmpty()) {
            out.append(SseRawEvent{m_name, std::move(m_data)});
            m_data = QByteArray();
        }
        m_name = defaultName();
        return Status::ok;
    }
    if (startsWith(text, size, "data:", 5)) {
        const char* rest = text + 5;
        qsizetype restSize = size - 5;
        trimStart(rest, restSize);
        const qsizetype grown = m_data.size() + (m_data.isEmpty() ? 0 : 1) + restSize;
        if (grown > m_limits.maxEventBytes)
            return Status::eventTooLarge;
        if (m_data.isEmpty()) {
            // Most events have one data line: built at its size in one go, not grown.
            if (restSize > 0)
                m_data = QByteArray(rest, restSize);
            return Status::ok;
        }
        // One resize (which grows the capacity geometrically) and one copy for the break and the line.
        const qsizetype at = m_data.size();
        m_data.resize(grown);
        char* joined = m_data.data() + at;
        *joined = '\n';
        if (restSize > 0)
            std::memcpy(joined + 1, rest, size_t(restSize));
        return Status::ok;
    }
    if (startsWith(text, size, "event:", 6)) {
        const char* rest = text + 6;
        qsizetype restSize = size - 6;
        trimStart(rest, restSize);
        trimEnd(rest, restSize);
        m_name = nameOf(QByteArrayView(rest, restSize));
        return Status::ok;
    }
    // Comments (":..."), "id:", "retry:" and anything else carry nothing for us.
    return Status::ok;
}

QString SseParser::nameOf(QByteArrayView raw)
{
    constexpr qsizetype kLongestKept = 64;
    for (const KnownName& known : m_knownNames) {
        if (!known.raw.isNull() && known.raw == raw)
            return known.name;
    }
    QString name = QString::fromUtf8(raw);
    if (raw.size() <= kLongestKept) {
        m_knownNames[m_nextKnownName] = KnownName{raw.toByteArray(), name};
        m_nextKnownName = (m_nextKnownName + 1) % int(m_knownNames.size());
    }
    return name;
}

QJsonObject SseParser::decodeData(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

}  // namespace orvo
