#pragma once
// The hub's link in a match of three or more players: what the hub sends goes to every
// other player (the spokes), and what one spoke sends is forwarded, unchanged, to all the
// others, so that every player hears every other. A spoke's own link is a plain
// UdpTransport whose peer is the hub.
//
// The hub passes on only what the sending spoke could have sent: inputs and
// acknowledgements for the seats the lobby gave that machine, and the authority's messages
// (seat drops, setup header, configuration chunks, hub lost, and the control codes: end
// tick and the rematch vote) only from the host's spoke; control codes without a meaning
// are dropped. Otherwise one spoke could speak for another seat, and each machine, keeping
// the first arrival, would diverge; or a guest could vote for the host.

#include <cstdint>
#include <string>
#include <vector>

#include "net/transport.h"
#include "net/udp_transport.h"

namespace zephon::net {

// One other player of a star as the hub reaches it.
struct Spoke {
    std::string host;  // dotted quad, as the path prober observed it
    std::uint16_t port = 0;
    int seat = -1;  // the seat the prober reached it for
    // The seats that machine may speak for (bits 0 to 9); the lobby gives it the seat above
    // alone. Inputs and acknowledgements for other seats are not its to send.
    std::uint16_t seats = 0;
};

class StarHubTransport final : public Transport {
public:
    // host_seat: the seat of the match's host (the authority); -1 when the hub is the host
    // itself, so that no spoke may speak for it.
    StarHubTransport(UdpTransport* udp, std::vector<Spoke>&& spokes, int host_seat);

    // To every spoke in list order.
    void send(const std::uint8_t* data, std::size_t len) override;
    // The next usable spoke datagram, forwarded to every other spoke first; datagrams from
    // strangers and those their spoke could not have sent are consumed and dropped, at
    // most UdpTransport::kReceiveBurst of them per call.
    bool receive(std::vector<std::uint8_t>& out) override;
    TransportKind kind() const override { return TransportKind::StarHub; }

    // The first spoke with exactly this host text and port; -1 when none.
    int find_spoke(const std::string& host, std::uint16_t port) const;
    // To every spoke but from.
    void forward(int from, const std::vector<std::uint8_t>& datagram);

    const std::vector<Spoke>& spokes() const { return spokes_; }

private:
    bool may_send(const Spoke& spoke, const std::vector<std::uint8_t>& datagram) const;

    UdpTransport* udp_;
    std::vector<Spoke> spokes_;
    int host_seat_;
    std::string sender_host_;
};

}  // namespace zephon::net
