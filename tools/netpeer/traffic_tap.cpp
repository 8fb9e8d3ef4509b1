/*
 * Forwards every datagram to the inner transport while counting it by its first byte. On send it
 * also records each state-hash message by tick, a later one for the same tick replacing the
 * earlier.
 */
#include "tools/netpeer/traffic_tap.h"

#include "net/peer_codec.h"

namespace zephon::netpeer {

void TrafficTap::send(const std::uint8_t* data, std::size_t len) {
    // Empty datagrams are forwarded but neither counted nor decoded.
    if (len > 0) {
        sent[data[0]].datagrams += 1;
        sent[data[0]].bytes += len;
        net::PeerMessage m;
        if (net::decode_peer_message(data, len, m) && m.kind == net::PeerMessageKind::StateHash) {
            hashes[m.state_hash.tick] = m.state_hash.hash;
        }
    }
    inner_->send(data, len);
}

bool TrafficTap::receive(std::vector<std::uint8_t>& out) {
    if (!inner_->receive(out)) return false;
    if (!out.empty()) {
        received[out[0]].datagrams += 1;
        received[out[0]].bytes += out.size();
    }
    return true;
}

}  // namespace zephon::netpeer
