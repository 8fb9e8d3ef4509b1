#pragma once
// An in-process datagram network of 2 to 10 endpoints on a virtual millisecond clock, for
// the network tests and benchmarks. Each endpoint is a Transport. Two endpoints talk
// directly; with three or more, endpoint 0 is a star hub: what it sends goes to every
// spoke, and each spoke datagram it takes is first forwarded to the other spokes, as the
// star hub transport does. Every direction has its own seeded impairment, and every
// datagram put on a wire is recorded.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "net/transport.h"

namespace zephon::net::testing {

struct Impairment {
    std::int64_t delay_ms = 0;   // one way
    std::int64_t jitter_ms = 0;  // uniform in [-jitter, +jitter] on top of the delay
    double loss = 0;             // independent loss per datagram
    double burst_loss = 0;       // share of datagrams lost in bursts
    double burst_length = 4;     // mean datagrams per burst
    double duplicate = 0;        // a second copy arrives a little later
    double reorder = 0;          // held back behind later datagrams
    // Intervals [from, to) of virtual time during which everything sent is lost.
    std::vector<std::pair<std::int64_t, std::int64_t>> blackouts;
};

// One datagram put on a wire (one per receiving endpoint; the hub's forwards included).
struct WireRecord {
    std::int64_t sent_ms = 0;
    int from = 0;
    int to = 0;
    bool forwarded = false;  // the hub passing on a spoke's datagram
    bool lost = false;
    std::vector<std::uint8_t> bytes;
};

class LinkNet {
public:
    LinkNet(int endpoints, std::uint64_t seed);
    ~LinkNet();
    LinkNet(const LinkNet&) = delete;
    LinkNet& operator=(const LinkNet&) = delete;

    int size() const { return static_cast<int>(endpoints_.size()); }
    Transport& endpoint(int index);
    bool star() const { return size() > 2; }

    // The impairment of the wire from one endpoint to another (only wires that carry
    // traffic matter: both ways between two endpoints, hub and spokes in a star).
    void set_impairment(int from, int to, const Impairment& impairment);
    // Every wire at once.
    void set_all(const Impairment& impairment);

    void set_now(std::int64_t now_ms) { now_ms_ = now_ms; }
    std::int64_t now() const { return now_ms_; }

    const std::vector<WireRecord>& records() const { return records_; }

private:
    class Endpoint;
    struct Wire {
        Impairment impairment;
        std::mt19937_64 random;
        bool in_burst = false;
    };
    struct Arrival {
        int from = 0;
        std::vector<std::uint8_t> bytes;
    };

    void send_from(int from, const std::uint8_t* data, std::size_t len);
    void put_on_wire(int from, int to, std::vector<std::uint8_t> bytes, bool forwarded);
    bool take(int to, std::vector<std::uint8_t>& out);
    Wire& wire(int from, int to) { return wires_[static_cast<std::size_t>(from * size() + to)]; }

    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    std::vector<Wire> wires_;
    // Per endpoint, what is on its way: keyed by arrival time and a sequence number.
    std::vector<std::map<std::pair<std::int64_t, std::uint64_t>, Arrival>> inbox_;
    std::uint64_t sequence_ = 0;
    std::int64_t now_ms_ = 0;
    std::vector<WireRecord> records_;
};

}  // namespace zephon::net::testing
