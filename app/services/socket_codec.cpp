/*
 * Turns text frames of the chat socket into small packet structs and back, in two layers: a type
 * digit with data, and, inside a message packet, a second packet with its own digit. A received
 * frame goes through decodeEio first, and its data then through decodeOpen or decodeSio; malformed
 * input gives an empty optional. The frame builders work the other way, inner packet first. No
 * state is kept between calls.
 */
#include "services/socket_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace orvo::sio {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A JSON text of any kind (object, array or scalar); nothing when it is not valid JSON.
std::optional<QJsonValue> parseJson(QByteArrayView text)
{
    // QJsonDocument reads only objects and arrays at the top: a scalar is read as the single
    // element of an array.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[');
    wrapped.append(text.data(), text.size());
    wrapped.append(']');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    // The size check refuses text that only the added brackets make valid: empty text gives [] and
    // 1,2 gives two elements.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

QByteArray writeJson(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar is written as a one-element array and stripped of its brackets: 5 becomes [5] and
    // then 5 again.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

// Anything but a number gives the fallback, while a number out of range moves to the nearer bound:
// between 100 and 600000, 5 gives 100 and 900000 gives 600000.
int clampMs(const QJsonValue& v, int fallback, int low, int high)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The negated test also catches NaN, which must not reach the cast to int.
    if (!(d >= low))
        return low;
    if (d > high)
        return high;
    return int(d);
}

}  // namespace

std::optional<EioPacket> decodeEio(QByteArrayView frame)
{
    if (frame.isEmpty() || frame[0] < '0' || frame[0] > '6')
        return std::nullopt;
    EioPacket packet;
    packet.type = EioType(frame[0] - '0');
    packet.data = frame.sliced(1).toByteArray();
    return packet;
}

QByteArray encodeEio(EioType type, QByteArrayView data)
{
    QByteArray out;
    out.reserve(1 + data.size());
    out.append(char('0' + int(type)));
    out.append(data.data(), data.size());
    return out;
}

std::optional<EioOpen> decodeOpen(QByteArrayView data)
{
    const std::optional<QJsonValue> json = parseJson(data);
    if (!json || !json->isObject())
        return std::nullopt;
    const QJsonObject o = json->toObject();
    if (!o.value(QLatin1String("sid")).isString())
        return std::nullopt;
    EioOpen open;
    open.sid = o.value(QLatin1String("sid")).toString();
    // A server asking for pings every few milliseconds, or once a day, is not taken at its word.
    open.pingInterval = clampMs(o.value(QLatin1String("pingInterval")), 25000, 100, 600000);
    open.pingTimeout = clampMs(o.value(QLatin1String("pingTimeout")), 20000, 100, 600000);
    return open;
}

// Walks the text once, left to right: type, attachment count, namespace, id, JSON. Optional parts
// are recognised by their first character, so the order of the steps is fixed. For example,
// 51-/chat,12["a"] gives type 5, one attachment, namespace /chat, id 12 and the array.
std::optional<SioPacket> decodeSio(QByteArrayView text)
{
    if (text.isEmpty() || text[0] < '0' || text[0] > '6')
        return std::nullopt;
    SioPacket packet;
    packet.type = SioType(text[0] - '0');
    qsizetype i = 1;
    const qsizetype n = text.size();

    if (packet.type == SioType::binaryEvent || packet.type == SioType::binaryAck) {
        const qsizetype start = i;
        // Six digits at most, so toInt cannot overflow; a seventh stands where the dash must be
        // and the packet is refused.
        while (i < n && isDigit(text[i]) && i - start < 6)
            ++i;
        if (i == start || i >= n || text[i] != '-')
            return std::nullopt;
        packet.attachments = text.sliced(start, i - start).toInt();
        ++i;
    }

    if (i < n && text[i] == '/') {
        const qsizetype start = i;
        // Without a comma the namespace runs to the end of the text, so 0/chat is accepted.
        while (i < n && text[i] != ',')
            ++i;
        packet.nsp = QString::fromUtf8(text.sliced(start, i - start));
        if (i < n)
            ++i;  // the comma
    }

    // Digits here are taken as the id, never as the payload; no type below accepts a bare number
    // as its data.
    if (i < n && isDigit(text[i])) {
        const qsizetype start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        if (i - start > 15)  // beyond what a JSON number keeps exactly
            return std::nullopt;
        packet.id = text.sliced(start, i - start).toLongLong();
    }

    if (i < n) {
        const std::optional<QJsonValue> json = parseJson(text.sliced(i));
        if (!json)
            return std::nullopt;
        packet.data = *json;
    }

    // Callers may rely on the shape checked here. An absent payload is Undefined, which is neither
    // array nor object, so an event or ack without one is refused.
    switch (packet.type) {
    case SioType::connect:
        if (!packet.data.isUndefined() && !packet.data.isObject())
            return std::nullopt;
        break;
    case SioType::disconnect:
        if (!packet.data.isUndefined())
            return std::nullopt;
        break;
    case SioType::connectError:
        if (!packet.data.isObject() && !packet.data.isString())
            return std::nullopt;
        break;
    case SioType::event:
    case SioType::binaryEvent: {
        if (!packet.data.isArray())
            return std::nullopt;
        const QJsonArray args = packet.data.toArray();
        if (args.isEmpty() || !args.at(0).isString())
            return std::nullopt;
        break;
    }
    case SioType::ack:
    case SioType::binaryAck:
        if (!packet.data.isArray() || !packet.id)
            return std::nullopt;
        break;
    }
    return packet;
}

QByteArray encodeSio(const SioPacket& packet)
{
    QByteArray out;
    out.append(char('0' + int(packet.type)));
    if (packet.type == SioType::binaryEvent || packet.type == SioType::binaryAck) {
        out.append(QByteArray::number(packet.attachments));
        out.append('-');
    }
    // The default namespace is left out, as decodeSio assumes it. Any other needs the comma, or a
    // following id would be read as part of the name.
    if (!packet.nsp.isEmpty() && packet.nsp != QLatin1String("/")) {
        out.append(packet.nsp.toUtf8());
        out.append(',');
    }
    if (packet.id)
        out.append(QByteArray::number(*packet.id));
    if (!packet.data.isUndefined())
        out.append(writeJson(packet.data));
    return out;
}

QByteArray connectFrame(const QJsonObject& auth)
{
    SioPacket packet;
    packet.type = SioType::connect;
    // Even an empty object is not Undefined, so it is still written: 40{}.
    packet.data = auth;
    return encodeEio(EioType::message, encodeSio(packet));
}

QByteArray eventFrame(const QString& name, const QJsonValue& argument)
{
    SioPacket packet;
    packet.type = SioType::event;
    packet.data = QJsonArray{name, argument};
    return encodeEio(EioType::message, encodeSio(packet));
}

QByteArray disconnectFrame()
{
    SioPacket packet;
    packet.type = SioType::disconnect;
    return encodeEio(EioType::message, encodeSio(packet));
}

QString connectErrorMessage(const QJsonValue& data)
{
    if (data.isString())
        return data.toString();
    // For other kinds of value toObject() is empty, so the result is an empty string.
    const QJsonValue message = data.toObject().value(QLatin1String("message"));
    return message.isString() ? message.toString() : QString();
}

}  // namespace orvo::sio
