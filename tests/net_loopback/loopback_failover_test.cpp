// A relay failover in the middle of a match on loopback: two machines on a direct path,
// each socket behind a switch inside a MigratingTransport, a PathFailover on each side
// with a relay source over the stand-in relay.

#include <gtest/gtest.h>

#include "net/migrating_transport.h"
#include "net/path_failover.h"
#include "tests/net_loopback/loopback_match.h"
#include "tests/net_loopback/standin_allocator.h"
#include "tests/net_support/sample_match.h"

namespace zephon::net::testing {
namespace {

// Results of one run. confirmed_at_switch starts at -1 so that only the first Switched step
// records a value. allocations, requests and counters describe the relay afterwards.
struct FailoverRun {
    std::array<std::string, 2> describe;
    std::array<Tick, 2> confirmed_at_blackout{};
    std::array<Tick, 2> confirmed_at_switch{-1, -1};
    std::array<Tick, 2> confirmed_at_end{};
    std::size_t allocations = 0;
    int requests = 0;
    std::optional<standin::RelayCounters> counters;
    std::string hashes;
    bool finished = false;
};

// The direct path is blacked out at tick 100: both ways, or only what machine 0 sends.
FailoverRun run_blackout(bool both_ways) {
    FailoverRun out;
    standin::InProcessRelay relay;
    RelayPacer pacer(&relay.service());
    LoopbackMatch match(2);
    match.pacer = &pacer;
    match.link_direct();
    // Each gate sits between a socket and its MigratingTransport, so the test can black out the
    // direct path while each PathFailover moves its migrating link onto a relay.
    std::array<GateTransport, 2> gates{GateTransport(&match.machine(0).udp),
                                       GateTransport(&match.machine(1).udp)};
    std::array<MigratingTransport, 2> links{MigratingTransport(&gates[0]),
                                            MigratingTransport(&gates[1])};
    // Sessions talk through the migrating links, so a switch needs no new session.
    match.use_links([&](int k) { return &links[static_cast<std::size_t>(k)]; });
    EXPECT_TRUE(match.check_links());
    EXPECT_TRUE(match.transfer_config(sample_match_config(2, 0xFA11, 2)));
    match.start_round();

    // One broker serves both allocators, which is how the two sides can end up on a single
    // allocation; the tests expect 1 allocation from 2 requests.
    RelayBroker broker;
    broker.service = &relay.service();
    std::vector<std::unique_ptr<StandinAllocator>> allocators;
    std::vector<std::unique_ptr<PathFailover>> failovers;
    for (int k = 0; k < 2; ++k) {
        allocators.push_back(
            std::make_unique<StandinAllocator>(&broker, &pacer, &match.machine(k).udp, 1 - k));
        FailoverConfig config;
        // Each side gets its own link token, 0xA000 and 0xA001.
        config.link_token = 0xA000u + static_cast<std::uint32_t>(k);
        failovers.push_back(std::make_unique<PathFailover>(&links[static_cast<std::size_t>(k)],
                                                           &gates[static_cast<std::size_t>(k)],
                                                           allocators.back().get(), config));
    }
    bool blacked_out = false;
    out.finished = match.play(900, 120000, [&](int k) {
        RollbackSession& session = *match.machine(k).session;
        const auto i = static_cast<std::size_t>(k);
        // The blackout happens once, from machine 1's callback, when its tick first reaches 100.
        // Both machines' confirmed ticks at that moment are kept.
        if (!blacked_out && k == 1 && session.current_tick >= 100) {
            blacked_out = true;
            // When one-way, only machine 0's sends are shut. Machine 1 keeps sending and machine 0
            // keeps hearing it, which is the side the one-way test expects to report dups.
            gates[0].send_open = false;
            if (both_ways) {
                gates[1].send_open = false;
                gates[0].receive_open = gates[1].receive_open = false;
            }
            for (int m = 0; m < 2; ++m) {
                out.confirmed_at_blackout[static_cast<std::size_t>(m)] =
                    match.machine(m).session->confirmed_tick;
            }
        }
        // Each machine's failover steps right after its own session pumps, on the shared virtual
        // clock.
        failovers[i]->step(match.now(), &session);
        if (failovers[i]->state() == FailoverState::Switched && out.confirmed_at_switch[i] < 0) {
            out.confirmed_at_switch[i] = session.confirmed_tick;
        }
    });
    for (int k = 0; k < 2; ++k) {
        out.describe[static_cast<std::size_t>(k)] =
            failovers[static_cast<std::size_t>(k)]->describe();
        out.confirmed_at_end[static_cast<std::size_t>(k)] =
            match.machine(k).session->confirmed_tick;
    }
    out.allocations = relay.service().allocation_count();
    out.requests = broker.requests;
    // Counters are read only when the broker's future is valid and holds an allocation.
    if (broker.answer.valid() && broker.answer.get()) {
        out.counters = relay.service().counters(broker.answer.get()->alloc_id);
    }
    out.hashes = match.compare_hashes();
    return out;
}

TEST(LoopbackFailover, BlackoutBothWaysSwitchesBothMachinesOntoOneRelay) {
    const FailoverRun r = run_blackout(true);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.hashes, "");
    EXPECT_EQ(r.allocations, 1u);
    EXPECT_EQ(r.requests, 2);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r.describe[k].rfind("switched(starved-silent@1", 0), 0u) << r.describe[k];
        // Stood still from the blackout to the switch, then moved to the end of the round.
        EXPECT_LE(r.confirmed_at_switch[k], r.confirmed_at_blackout[k] + 10);
        // Reaching 900 shows the round went on through the relay to its end.
        EXPECT_GE(r.confirmed_at_end[k], 900);
    }
    ASSERT_TRUE(r.counters.has_value());
    // More than 200 frames per seat through the relay allocation confirms that traffic really
    // moved there.
    EXPECT_GT(r.counters->frames[0], 200u);
    EXPECT_GT(r.counters->frames[1], 200u);
}

TEST(LoopbackFailover, OneWayBlackoutTakesTheDupsRoadOnTheSideThatHears) {
    const FailoverRun r = run_blackout(false);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.hashes, "");
    EXPECT_EQ(r.allocations, 1u);
    // Machine 0 still hears machine 1, so it is starved while seeing duplicates; machine 1 hears
    // nothing.
    EXPECT_EQ(r.describe[0].rfind("switched(starved-with-dups@", 0), 0u) << r.describe[0];
    EXPECT_EQ(r.describe[1].rfind("switched(starved-silent@", 0), 0u) << r.describe[1];
}

}  // namespace
}  // namespace zephon::net::testing
