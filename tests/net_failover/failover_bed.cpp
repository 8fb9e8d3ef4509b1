/*
 * Simulates a two-machine match in one thread on a millisecond clock, with a direct link that can
 * black out and a relay link reached through a FakeAllocator, so that PathFailover's moves between
 * them can be checked. Each side owns a world, a MigratingTransport over its direct endpoint, a
 * RollbackSession on that transport and a PathFailover, which is stepped after every pump. After
 * the loop the sessions' state, each failover's state and description, the endpoint each transport
 * ended on and both networks' wire records go into the result. check_failover_bed hands that
 * result to the shared oracle.
 */
#include "tests/net_failover/failover_bed.h"

#include <memory>
#include <optional>
#include <random>

#include "net/migrating_transport.h"
#include "net/rollback_session.h"
#include "tests/net_failover/fake_allocator.h"
#include "tests/net_support/link_net.h"
#include "tests/net_support/sample_match.h"

namespace zephon::net::testing {
namespace {

constexpr std::int32_t kMaxDepth = 8;
constexpr std::int64_t kPumpMs = 50;
constexpr std::int64_t kGraceMs = 1000;

struct Side {
    sim::World world;
    std::unique_ptr<MigratingTransport> link;
    std::unique_ptr<RollbackSession> session;
    FakeAllocator allocator;
    std::unique_ptr<PathFailover> failover;
    std::mt19937_64 random;
    // The number of pumps the current `input` is still repeated for; see next_input.
    int hold = 0;
    sim::SeatInput input;
};

sim::SeatInput next_input(Side& s) {
    if (s.hold <= 0) {
        sim::SeatInput in;
        // Six outcomes: four directions and two with no direction, so about one draw in three
        // moves nowhere. The button is pressed about one time in eight.
        switch (s.random() % 6) {
        case 0: in.up = true; break;
        case 1: in.down = true; break;
        case 2: in.left = true; break;
        case 3: in.right = true; break;
        default: break;
        }
        in.button1 = s.random() % 8 == 0;
        s.input = in;
        // The input is returned hold times in all. With hold 3 it is returned now and on the next
        // two calls; then hold is 0 and a new input is drawn.
        s.hold = 1 + static_cast<int>(s.random() % 6);
    }
    --s.hold;
    return s.input;
}

bool done(const RollbackSession& s) {
    return s.ended ||
           (s.end_tick && s.confirmed_tick >= *s.end_tick && s.current_tick >= *s.end_tick);
}

}  // namespace

FailoverBedRun run_failover_bed(const FailoverBedOptions& o) {
    FailoverBedRun out;
    BedRun& run = out.run;
    run.config = sample_match_config(2, static_cast<std::uint32_t>(o.seed * 7919 + 3));
    LinkNet direct(2, o.seed);
    LinkNet relay(2, o.seed + 100);
    Impairment wire;
    wire.delay_ms = 20;
    for (int k = 0; k < 2; ++k) {
        Impairment w = wire;
        // blackouts[k] cuts only the direction from machine k to the other machine.
        w.blackouts = o.blackouts[static_cast<std::size_t>(k)];
        direct.set_impairment(k, 1 - k, w);
    }
    Impairment relay_wire = wire;
    // A blackout from 0 past limit_ms covers the whole run, so no relay datagram ever arrives.
    if (o.relay_dead) relay_wire.blackouts.emplace_back(0, o.limit_ms + 1);
    relay.set_all(relay_wire);

    FailoverConfig config;
    config.probe_timeout_ms = o.probe_timeout_ms;
    std::array<Side, 2> sides;
    for (int k = 0; k < 2; ++k) {
        Side& s = sides[static_cast<std::size_t>(k)];
        s.world.init(run.config);
        s.link = std::make_unique<MigratingTransport>(&direct.endpoint(k));
        SessionOptions options;
        options.is_host = k == 0 ? 1 : 0;
        s.session = std::make_unique<RollbackSession>(&s.world, static_cast<std::uint16_t>(1u << k),
                                                      0x003, kMaxDepth, s.link.get(), options, 0);
        s.allocator.relay = &relay.endpoint(k);
        s.allocator.ready_after_ms = o.alloc_delay_ms;
        s.allocator.refuse = o.refuse;
        s.allocator.peer_known = o.peer_known;
        config.link_token = 0x1000u + static_cast<std::uint32_t>(k);
        s.failover =
            std::make_unique<PathFailover>(s.link.get(), &direct.endpoint(k), &s.allocator, config);
        s.random.seed(o.seed * 31 + static_cast<std::uint64_t>(k));
    }
    run.machines.resize(2);

    std::optional<std::int64_t> all_done_ms;
    for (std::int64_t ms = 0; ms <= o.limit_ms; ++ms) {
        direct.set_now(ms);
        relay.set_now(ms);
        // A pause stops both machines' pumps and failover steps for pause_ms, while the networks'
        // clocks run on.
        const bool paused =
            o.pause_at_ms >= 0 && ms >= o.pause_at_ms && ms < o.pause_at_ms + o.pause_ms;
        for (int k = 0; k < 2; ++k) {
            // Machine 1 pumps 17 ms after machine 0.
            if (paused || (ms - 17 * k) % kPumpMs != 0) continue;
            Side& s = sides[static_cast<std::size_t>(k)];
            MachineRun& m = run.machines[static_cast<std::size_t>(k)];
            sim::InputFrame local{};
            local[static_cast<std::size_t>(k)] = next_input(s);
            s.session->pump(local, ms);
            s.session->take_confirmed_events(m.confirmed_events);
            m.event_marks.emplace_back(s.session->confirmed_tick, m.confirmed_events.size());
            // The host asks for the end again on every pump from round_ticks on.
            if (k == 0 && s.session->current_tick >= o.round_ticks) s.session->request_end();
            s.failover->step(ms, s.session.get());
            // Only the first pump that sees Switched records the confirmed tick, while that entry
            // is still negative.
            if (s.failover->state() == FailoverState::Switched &&
                out.confirmed_at_switch[static_cast<std::size_t>(k)] < 0) {
                out.confirmed_at_switch[static_cast<std::size_t>(k)] = s.session->confirmed_tick;
            }
        }
        if (!all_done_ms && done(*sides[0].session) && done(*sides[1].session)) all_done_ms = ms;
        // Runs one second past the point both sessions are done, so traffic after the end still
        // reaches the records.
        if (all_done_ms && ms >= *all_done_ms + kGraceMs) break;
    }
    run.finished = all_done_ms.has_value();
    run.finished_ms = all_done_ms.value_or(o.limit_ms);
    for (int k = 0; k < 2; ++k) {
        const Side& s = sides[static_cast<std::size_t>(k)];
        MachineRun& m = run.machines[static_cast<std::size_t>(k)];
        m.stats = s.session->diagnostics.stats;
        m.current_tick = s.session->current_tick;
        m.confirmed_tick = s.session->confirmed_tick;
        m.end_tick = s.session->end_tick;
        m.ended = s.session->ended;
        m.dropped_seats = s.session->dropped_seats;
        m.desync = s.session->desync;
        m.desync_tick = s.session->desync_tick;
        out.describe[static_cast<std::size_t>(k)] = s.failover->describe();
        out.state[static_cast<std::size_t>(k)] = s.failover->state();
        // Compares the transport's current inner endpoint with each network's endpoint to report
        // which one it ended on.
        out.on_direct[static_cast<std::size_t>(k)] = s.link->inner == &direct.endpoint(k);
        out.on_relay[static_cast<std::size_t>(k)] = s.link->inner == &relay.endpoint(k);
    }
    run.records = direct.records();
    // Relay records follow the direct ones; relay_datagrams counts only those not lost.
    for (const WireRecord& r : relay.records()) {
        run.records.push_back(r);
        if (!r.lost) ++out.relay_datagrams;
    }
    return out;
}

std::string check_failover_bed(const FailoverBedRun& run) {
    BedOptions options;
    options.machines = 2;
    return check_with_oracle(run.run, options);
}

}  // namespace zephon::net::testing
