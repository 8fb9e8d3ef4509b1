/*
 * Wraps another transport so that a guest answers the host's resent configuration chunks during
 * the round. Sends pass straight through. Each received datagram is returned unchanged, and a
 * chunk that decodes to the receipt's generation and hash first triggers send_config_acks.
 */
#include "net/config_ack_echo.h"

#include "net/peer_codec.h"

namespace zephon::net {

ConfigAckEcho::ConfigAckEcho(Transport* inner, std::optional<ConfigReceipt> receipt,
                             std::uint16_t local_seats)
    : inner_(inner), receipt_(receipt), local_seats_(local_seats) {}

bool ConfigAckEcho::receive(std::vector<std::uint8_t>& out) {
    if (!inner_->receive(out)) return false;
    // Only a chunk is decoded here; the reader decodes everything else anyway.
    if (!receipt_ || out.empty() ||
        out[0] != static_cast<std::uint8_t>(PeerMessageKind::ConfigChunk))
        return true;
    PeerMessage message;
    // A chunk that fails to decode, or that carries another generation or hash, is still handed to
    // the reader without an acknowledgement.
    if (decode_peer_message(out.data(), out.size(), message) &&
        message.kind == PeerMessageKind::ConfigChunk &&
        ConfigReceipt{message.chunk.generation, message.chunk.blob_hash} == *receipt_) {
        send_config_acks(*inner_, *receipt_, local_seats_);
    }
    return true;
}

}  // namespace zephon::net
