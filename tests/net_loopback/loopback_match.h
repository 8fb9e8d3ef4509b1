#pragma once
// Machines of one match in one test process, each with its own UDP socket on loopback,
// stepped on a shared virtual clock (the network objects never read a clock; loopback
// delivers within the send call, and with a relay on its own thread every step waits until
// the relay has dealt with what was sent to it). Each start runs a LinkCheck on every machine, then
// a MatchConfigSync from the host (machine 0), then a rollback round.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/match_config_sync.h"
#include "net/rollback_session.h"
#include "net/transport.h"
#include "net/udp_transport.h"
#include "sim/world.h"
#include "tests/net_loopback/test_links.h"
#include "tests/net_support/relay_pacer.h"

namespace zephon::net::testing {

struct LoopbackMachine {
    UdpTransport udp;
    std::unique_ptr<Transport> path;  // relayed or star hub; null on a direct socket
    Transport* link = nullptr;        // what the protocol objects talk through
    std::unique_ptr<SessionTap> tap;
    std::unique_ptr<MatchConfigSync> sync;
    sim::World world;
    std::unique_ptr<RollbackSession> session;
};

class LoopbackMatch {
public:
    explicit LoopbackMatch(int machines);
    LoopbackMachine& machine(int k) { return *machines_[static_cast<std::size_t>(k)]; }
    int size() const { return static_cast<int>(machines_.size()); }
    std::int64_t now() const { return now_ms_; }

    // Links every machine's socket straight to machine 1 - k (two machines only).
    void link_direct();
    // Machine 0 is the hub; every other machine's peer is the hub.
    void link_star();
    // Each machine's link is `link(k)`.
    void use_links(const std::function<Transport*(int)>& link);

    // Runs a LinkCheck on every machine until all succeed; false on a failure or after
    // limit_ms of virtual time.
    bool check_links(std::int64_t limit_ms = 5000);
    // The host sets `config`; true when every guest holds it and the host has every seat's
    // acknowledgement.
    bool transfer_config(const sim::MatchConfig& config, std::int64_t limit_ms = 5000);
    // Builds a session per machine over its link (through a session tap) from the configuration
    // every machine holds now.
    void start_round();
    // One virtual 50 ms step: every session pumps with seeded inputs, then `after(k)`.
    void pump_all(const std::function<void(int)>& after = nullptr);
    // Pumps until every session has reached and confirmed the end tick the host asked for
    // after `ticks`; false after limit_ms.
    bool play(int ticks, std::int64_t limit_ms = 120000,
              const std::function<void(int)>& after = nullptr);
    // "" when every machine sent the same hash for every tick below the end, else what differs.
    std::string compare_hashes() const;

    // Set when the machines talk through the stand-in relay (their links made by its count).
    RelayPacer* pacer = nullptr;

private:
    void advance(std::int64_t ms);

    std::vector<std::unique_ptr<LoopbackMachine>> machines_;
    std::int64_t now_ms_ = 0;
    std::uint64_t input_state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace zephon::net::testing
