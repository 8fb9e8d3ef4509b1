/*
 * Simulates a datagram network between in-process endpoints, each exposed as a Transport whose
 * send and receive call back into LinkNet. Each sent datagram goes onto a wire with its own
 * impairment and random stream and is logged in records_ whether lost or not. If kept, it lands in
 * the receiver's inbox keyed by due time and a send sequence. take hands out only datagrams due by
 * now_ms_. In star mode endpoint 0 is the hub: spokes send only to it, and it forwards what it
 * takes to the other spokes.
 */
#include "tests/net_support/link_net.h"

#include <algorithm>

namespace zephon::net::testing {

class LinkNet::Endpoint final : public Transport {
public:
    Endpoint(LinkNet* net, int index) : net_(net), index_(index) {}
    void send(const std::uint8_t* data, std::size_t len) override {
        net_->send_from(index_, data, len);
    }
    bool receive(std::vector<std::uint8_t>& out) override { return net_->take(index_, out); }
    TransportKind kind() const override {
        return net_->star() && index_ == 0 ? TransportKind::StarHub : TransportKind::Direct;
    }

private:
    LinkNet* net_;
    int index_;
};

LinkNet::LinkNet(int endpoints, std::uint64_t seed) : inbox_(static_cast<std::size_t>(endpoints)) {
    for (int i = 0; i < endpoints; ++i) endpoints_.push_back(std::make_unique<Endpoint>(this, i));
    wires_.resize(static_cast<std::size_t>(endpoints * endpoints));
    // Each wire gets its own seed, seed * 1000003 + index, so draws on one wire do not shift
    // another's and a seed replays the same losses.
    for (std::size_t i = 0; i < wires_.size(); ++i) wires_[i].random.seed(seed * 1000003u + i);
}

LinkNet::~LinkNet() = default;

Transport& LinkNet::endpoint(int index) { return *endpoints_[static_cast<std::size_t>(index)]; }

void LinkNet::set_impairment(int from, int to, const Impairment& impairment) {
    wire(from, to).impairment = impairment;
}

void LinkNet::set_all(const Impairment& impairment) {
    for (Wire& w : wires_) w.impairment = impairment;
}

void LinkNet::send_from(int from, const std::uint8_t* data, std::size_t len) {
    const std::vector<std::uint8_t> bytes(data, data + len);
    // Without star the peer is 1 - from, so only endpoints 0 and 1 talk.
    if (!star()) {
        put_on_wire(from, 1 - from, bytes, false);
    } else if (from == 0) {
        for (int to = 1; to < size(); ++to) put_on_wire(0, to, bytes, false);
    } else {
        put_on_wire(from, 0, bytes, false);
    }
}

void LinkNet::put_on_wire(int from, int to, std::vector<std::uint8_t> bytes, bool forwarded) {
    Wire& w = wire(from, to);
    const Impairment& im = w.impairment;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    bool lost = false;
    // A blackout covers [start, end) in ms.
    for (const auto& [start, end] : im.blackouts) {
        if (now_ms_ >= start && now_ms_ < end) lost = true;
    }
    if (im.burst_loss > 0) {
        // Two states: a burst ends with 1 / length per datagram, and starts often enough
        // that the share of datagrams inside bursts is burst_loss.
        const double leave = 1.0 / std::max(1.0, im.burst_length);
        // Example: burst_loss 0.2 and length 4 give leave 0.25 and enter 0.0625; the long-run
        // share in bursts is enter / (enter + leave) = 0.2.
        const double enter = im.burst_loss * leave / std::max(1e-9, 1.0 - im.burst_loss);
        w.in_burst = w.in_burst ? unit(w.random) >= leave : unit(w.random) < enter;
        if (w.in_burst) lost = true;
    }
    if (im.loss > 0 && unit(w.random) < im.loss) lost = true;
    // Lost datagrams are recorded too, before the early return.
    records_.push_back({now_ms_, from, to, forwarded, lost, bytes});
    if (lost) return;
    std::int64_t delay = im.delay_ms;
    if (im.jitter_ms > 0) {
        delay += std::uniform_int_distribution<std::int64_t>(-im.jitter_ms, im.jitter_ms)(w.random);
    }
    // A reordered datagram is held back 20 ms plus half the base delay, 50 ms more for a 60 ms
    // delay, so later ones can overtake it.
    if (im.reorder > 0 && unit(w.random) < im.reorder) delay += 20 + im.delay_ms / 2;
    delay = std::max<std::int64_t>(delay, 0);
    const bool twice = im.duplicate > 0 && unit(w.random) < im.duplicate;
    auto& inbox = inbox_[static_cast<std::size_t>(to)];
    if (twice)
        inbox.emplace(std::make_pair(now_ms_ + delay + 5, sequence_++), Arrival{from, bytes});
    inbox.emplace(std::make_pair(now_ms_ + delay, sequence_++), Arrival{from, std::move(bytes)});
}

bool LinkNet::take(int to, std::vector<std::uint8_t>& out) {
    auto& inbox = inbox_[static_cast<std::size_t>(to)];
    // The inbox is ordered by due time, so only the front needs checking.
    if (inbox.empty() || inbox.begin()->first.first > now_ms_) return false;
    Arrival arrival = std::move(inbox.begin()->second);
    inbox.erase(inbox.begin());
    // The hub forwards at take time, at its own now_ms_, so a forwarded datagram also crosses the
    // hub-to-spoke wire's impairment; the sender gets no copy back.
    if (star() && to == 0) {
        for (int spoke = 1; spoke < size(); ++spoke) {
            if (spoke != arrival.from) put_on_wire(0, spoke, arrival.bytes, true);
        }
    }
    out = std::move(arrival.bytes);
    return true;
}

}  // namespace zephon::net::testing
