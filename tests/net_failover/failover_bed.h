#pragma once
// A two-machine networked round in virtual time with a PathFailover on each side: each
// session talks through a MigratingTransport over one side of an in-process direct link,
// and each failover's relay source hands out one side of a second in-process link (the
// in-memory relay). Machine 0 is the host. The replay oracle of the session bed checks
// the round from the datagrams both links carried.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/path_failover.h"
#include "tests/net_support/session_bed.h"

namespace zephon::net::testing {

struct FailoverBedOptions {
    std::uint64_t seed = 1;
    int round_ticks = 500;
    // Intervals [from, to) of virtual time during which the direct link loses everything
    // sent from machine k to the other one.
    std::array<std::vector<std::pair<std::int64_t, std::int64_t>>, 2> blackouts;
    std::int64_t alloc_delay_ms = 300;  // -1: the relay never comes
    bool refuse = false;
    bool peer_known = true;
    bool relay_dead = false;  // the relay loses everything
    std::int64_t probe_timeout_ms = 20000;
    // Both machines stop pumping and stepping for this long from pause_at_ms.
    std::int64_t pause_at_ms = -1;
    std::int64_t pause_ms = 0;
    std::int64_t limit_ms = 120000;
};

struct FailoverBedRun {
    BedRun run;
    std::array<std::string, 2> describe;
    std::array<FailoverState, 2> state{};
    std::array<bool, 2> on_direct{};  // the direct link is the inner link at the end
    std::array<bool, 2> on_relay{};
    std::uint64_t relay_datagrams = 0;
    // The confirmed tick of each machine when its failover switched (-1: never).
    std::array<Tick, 2> confirmed_at_switch{-1, -1};
};

FailoverBedRun run_failover_bed(const FailoverBedOptions& options);
// The oracle's verdict ("" when it agrees).
std::string check_failover_bed(const FailoverBedRun& run);

}  // namespace zephon::net::testing
