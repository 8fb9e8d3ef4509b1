/*
 * Relays datagrams for the hub of a star over one shared UDP socket. send copies a datagram to
 * each spoke. receive reads the socket and matches the sender to a spoke by exact host text and
 * port. It then asks may_send whether that spoke could have sent the message, forwards it to the
 * other spokes, and only then hands it to the caller.
 */
#include "net/star_hub_transport.h"

#include "net/peer_codec.h"
#include "sim/board.h"

namespace zephon::net {

StarHubTransport::StarHubTransport(UdpTransport* udp, std::vector<Spoke>&& spokes, int host_seat)
    : udp_(udp), spokes_(std::move(spokes)), host_seat_(host_seat) {}

void StarHubTransport::send(const std::uint8_t* data, std::size_t len) {
    for (const Spoke& spoke : spokes_) udp_->send_to(spoke.host, spoke.port, data, len);
}

bool StarHubTransport::receive(std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> datagram;
    std::uint16_t sender_port = 0;
    // Datagrams from strangers and refused ones count toward the burst. A call can therefore
    // return false while more datagrams still wait.
    for (int taken = 0; taken < UdpTransport::kReceiveBurst; ++taken) {
        // Returns false as soon as the socket is empty. sender_host_ is reused across calls to
        // hold the sender's text.
        if (!udp_->receive_from(datagram, &sender_host_, &sender_port)) return false;
        const int from = find_spoke(sender_host_, sender_port);
        if (from < 0 || !may_send(spokes_[static_cast<std::size_t>(from)], datagram)) continue;
        // The datagram is forwarded before it is returned, so the other spokes receive it whatever
        // the caller does with it.
        forward(from, datagram);
        out = std::move(datagram);
        return true;
    }
    return false;
}

int StarHubTransport::find_spoke(const std::string& host, std::uint16_t port) const {
    for (std::size_t i = 0; i < spokes_.size(); ++i) {
        if (spokes_[i].port == port && spokes_[i].host == host) return static_cast<int>(i);
    }
    return -1;
}

void StarHubTransport::forward(int from, const std::vector<std::uint8_t>& datagram) {
    for (std::size_t i = 0; i < spokes_.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        udp_->send_to(spokes_[i].host, spokes_[i].port, datagram.data(), datagram.size());
    }
}

bool StarHubTransport::may_send(const Spoke& spoke,
                                const std::vector<std::uint8_t>& datagram) const {
    PeerMessage message;
    // A datagram that does not decode is refused, so it is neither forwarded nor returned.
    if (!decode_peer_message(datagram.data(), datagram.size(), message)) return false;
    const std::uint16_t own_mask = spoke.seats;
    // A host_seat_ of -1 never matches, because spoke.seat must also be at least 0.
    const bool from_host = spoke.seat >= 0 && spoke.seat == host_seat_;
    switch (message.kind) {
    // Example: an own mask of 0b100 accepts a seat mask of 0b100 but not 0b110, because bit 1
    // survives the & ~own_mask.
    case PeerMessageKind::TickInputs: return (message.tick_inputs.seat_mask & ~own_mask) == 0;
    case PeerMessageKind::InputBatch: return (message.batch.seat_mask & ~own_mask) == 0;
    case PeerMessageKind::ConfigAck:
        // The bound on the seat keeps the shift within the seats before the bit is tested.
        return message.ack.seat < sim::kSeats && ((own_mask >> message.ack.seat) & 1u) != 0;
    case PeerMessageKind::SeatDropped:
    case PeerMessageKind::RoundHeader:
    case PeerMessageKind::ConfigChunk:
    case PeerMessageKind::HubLost: return from_host;
    case PeerMessageKind::Control:
        return from_host && (message.control.code == kControlEndTick ||
                             message.control.code == kControlRematchPresent ||
                             message.control.code == kControlRematchVoted);
    default: return true;  // state hashes, hellos, probes, link hellos
    }
}

}  // namespace zephon::net
