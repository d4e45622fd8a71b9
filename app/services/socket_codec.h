#pragma once

// Engine.IO 4 and Socket.IO 5 framing of the team-chat socket. Pure (no network, Qt Core only),
// so that the decoder can be fuzzed on its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo::sio {

// Engine.IO packet types; over a WebSocket each text frame holds one packet: the type digit
// followed by its data.
enum class EioType { open = 0, close = 1, ping = 2, pong = 3, message = 4, upgrade = 5, noop = 6 };

struct EioPacket {
    EioType type = EioType::noop;
    QByteArray data;
};

std::optional<EioPacket> decodeEio(QByteArrayView frame);
QByteArray encodeEio(EioType type, QByteArrayView data = {});

// The data of the "open" packet the server starts a session with. Times are in milliseconds;
// absurd values are clamped to a range the client can live with.
struct EioOpen {
    QString sid;
    int pingInterval = 25000;
    int pingTimeout = 20000;
};

std::optional<EioOpen> decodeOpen(QByteArrayView data);

// Socket.IO packet types, carried in Engine.IO "message" packets.
enum class SioType { connect = 0, disconnect = 1, event = 2, ack = 3, connectError = 4, binaryEvent = 5, binaryAck = 6 };

struct SioPacket {
    SioType type = SioType::event;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> id;  // acknowledgement id
    int attachments = 0;       // binary frames that follow (binary packets only)
    QJsonValue data = QJsonValue(QJsonValue::Undefined);  // absent when the packet had none
};

// Reads one Socket.IO packet (the data of an Engine.IO "message"); nothing when it is malformed.
std::optional<SioPacket> decodeSio(QByteArrayView text);
QByteArray encodeSio(const SioPacket& packet);

// A whole text frame for the default namespace: the Socket.IO CONNECT with its auth payload, an
// EVENT with one argument, and DISCONNECT.
QByteArray connectFrame(const QJsonObject& auth);
QByteArray eventFrame(const QString& name, const QJsonValue& argument);
QByteArray disconnectFrame();

// The message of a CONNECT_ERROR: {"message": ...} in Socket.IO 5, a bare text in older servers.
QString connectErrorMessage(const QJsonValue& data);

}  // namespace orvo::sio
