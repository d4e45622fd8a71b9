// The Engine.IO / Socket.IO decoder on arbitrary frames: besides surviving them, every packet it
// accepts must be written back into a packet it accepts again, and that one written identically.

#include "services/socket_codec.h"

#include <cstdint>
#include <cstdlib>

namespace sio = orvo::sio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView frame(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto eio = sio::decodeEio(frame)) {
        if (sio::encodeEio(eio->type, eio->data) != frame.toByteArray())
            std::abort();
        if (eio->type == sio::EioType::open) {
            if (const auto open = sio::decodeOpen(eio->data)) {
                if (open->pingInterval < 100 || open->pingInterval > 600000 || open->pingTimeout < 100 || open->pingTimeout > 600000)
                    std::abort();
            }
        }
    }

    if (const auto packet = sio::decodeSio(frame)) {
        const QByteArray once = sio::encodeSio(*packet);
        const auto again = sio::decodeSio(once);
        if (!again)
            std::abort();
        if (again->type != packet->type || again->id != packet->id || again->attachments != packet->attachments)
            std::abort();
        if (sio::encodeSio(*again) != once)
            std::abort();
        if (packet->type == sio::SioType::connectError)
            (void)sio::connectErrorMessage(packet->data);
    }
    return 0;
}
