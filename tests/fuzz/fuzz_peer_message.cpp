// libFuzzer target: peer datagrams. A refused datagram must leave the message untouched;
// an accepted one of a kind that has a writer must be written back to a datagram that
// decodes to the same message.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "net/peer_codec.h"

namespace {

// Aborting with the reason on stderr makes libFuzzer keep the datagram that broke the rule.
void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "codec fault: %s\n", what);
        std::abort();
    }
}

// The starting message has a non-default kind and filled fields of several kinds, so a decoder
// that writes any of them and then refuses shows up against the untouched copy.
zephon::net::PeerMessage filled() {
    zephon::net::PeerMessage m;
    m.kind = zephon::net::PeerMessageKind::HubLost;
    m.batch.frames.resize(2);
    m.header.name = "before";
    m.chunk.bytes = {1, 2, 3};
    m.state_hash.hash = 42;
    return m;
}

// Encodes m again with the writer for its kind. An empty result means there is no writer, and the
// caller then skips the round trip.
std::vector<std::uint8_t> rewrite(const zephon::net::PeerMessage& m) {
    using namespace zephon::net;
    switch (m.kind) {
    // TickInputs has no writer here, so its datagrams are only checked for the kind byte.
    case PeerMessageKind::TickInputs: return {};
    case PeerMessageKind::StateHash: return encode_state_hash(m.state_hash.tick, m.state_hash.hash);
    case PeerMessageKind::InputBatch:
        return encode_input_batch(m.batch.first_tick, m.batch.seat_mask, m.batch.frames);
    case PeerMessageKind::DirectHello:
        return encode_direct_hello(m.direct_hello.value, m.direct_hello.from_guest);
    case PeerMessageKind::Probe: return encode_probe(m.probe.token, m.probe.reply);
    case PeerMessageKind::SeatDropped:
        return encode_seat_dropped(m.seat_dropped.seat, m.seat_dropped.tick);
    case PeerMessageKind::RoundHeader: return encode_round_header(m.header);
    case PeerMessageKind::ConfigChunk: return encode_config_chunk(m.chunk);
    case PeerMessageKind::ConfigAck:
        return encode_config_ack(m.ack.generation, m.ack.blob_hash, m.ack.seat);
    case PeerMessageKind::LinkHello:
        return encode_link_hello(m.link_hello.token, m.link_hello.heard);
    case PeerMessageKind::Control: return encode_control(m.control.code, m.control.tick);
    case PeerMessageKind::HubLost: return encode_hub_lost(m.hub_lost.seat, m.hub_lost.tick);
    }
    // Reached only for a kind value outside the listed enumerators.
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon::net;
    const PeerMessage before = filled();
    PeerMessage m = before;
    if (!decode_peer_message(data, size, m)) {
        require(m == before, "refused datagram changed the message");
        return 0;
    }
    // An accepted datagram must carry its kind in its first byte.
    require(static_cast<std::uint8_t>(m.kind) == data[0], "kind");
    const std::vector<std::uint8_t> again = rewrite(m);
    if (again.empty()) return 0;
    // The rewritten datagram must be exactly as long as the accepted input.
    require(again.size() == size, "rewritten length");
    // m2 starts from the same filled message as m, so fields the decoder does not set are equal on
    // both sides and do not hide a difference.
    PeerMessage m2 = before;
    require(decode_peer_message(again.data(), again.size(), m2), "rewritten datagram refused");
    require(m2 == m, "rewritten datagram decodes differently");
    return 0;
}
