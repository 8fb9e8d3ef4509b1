/*
 * Plays a networked round in-process and then judges it against a replay without rollback. run_bed
 * gives each seat a Machine (World, RollbackSession, input script, drifting pump clock) over one
 * LinkNet. It steps virtual time one millisecond at a time and pumps each machine whenever its own
 * period comes due. It then collects each machine's results and every wire record.
 * check_with_oracle takes that BedRun with the same BedOptions and rebuilds each seat's inputs,
 * each machine's sent hashes and the host's seat drops from the non-forwarded records alone. It
 * replays these up to the host's end and compares hashes, the end and the confirmed events.
 */
#include "tests/net_support/session_bed.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "net/peer_codec.h"
#include "net/rollback_session.h"
#include "tests/net_support/sample_match.h"

namespace zephon::net::testing {
namespace {

// Passed to every RollbackSession as its depth argument.
constexpr std::int32_t kMaxDepth = 8;
// Nominal pump period; each machine's actual period is drawn within 250 us of it.
constexpr std::int64_t kPumpUs = 50000;
constexpr std::int64_t kGraceMs = 1000;  // in-flight hashes still arrive after the last confirm
// The machine whose World is changed stops pumping for a while first: when it goes on, it
// has every other seat's input up to its newest tick, so no rollback can reach back past
// the change and undo it.
constexpr std::int64_t kTamperPauseMs = 1000;

// Per-seat state of the bed; hold counts the pumps the current input still lasts, next_pump_us is
// the absolute virtual time of the next pump, and pause_until_ms is set once, when the tamper
// pause begins.
struct Machine {
    sim::World world;
    std::unique_ptr<RollbackSession> session;
    std::mt19937_64 random;
    int hold = 0;
    sim::SeatInput input;
    std::int64_t period_us = kPumpUs;
    std::int64_t next_pump_us = 0;
    std::optional<std::int64_t> pause_until_ms;
};

// The seat's input changes every 1 to 6 pumps: mostly walking, now and then a button.
sim::SeatInput next_input(Machine& m) {
    // A fresh input is drawn only when hold has run out: four of the six draws give a direction
    // and two give none, button1 comes with odds 1 in 8 and button2 with 1 in 12.
    if (m.hold <= 0) {
        sim::SeatInput in;
        switch (m.random() % 6) {
        case 0: in.up = true; break;
        case 1: in.down = true; break;
        case 2: in.left = true; break;
        case 3: in.right = true; break;
        default: break;
        }
        in.button1 = m.random() % 8 == 0;
        in.button2 = m.random() % 12 == 0;
        m.input = in;
        // hold 1..6, decremented right away: with hold = 3 this pump and the next two return the
        // same input, and the fourth call draws anew.
        m.hold = 1 + static_cast<int>(m.random() % 6);
    }
    --m.hold;
    return m.input;
}

// A session counts as done when it ended, its decided end is confirmed, or both its confirmed and
// current ticks have reached the agreed end tick.
bool done(const RollbackSession& s) {
    return s.ended || s.decided_end_confirmed() ||
           (s.end_tick && s.confirmed_tick >= *s.end_tick && s.current_tick >= *s.end_tick);
}

}  // namespace

// Depends only on the World's hash, so every machine and the oracle judge a given state alike.
bool bed_end_rule(const sim::World& state) { return state.hash() % 32 == 0; }

const std::vector<BedProfile>& bed_profiles() {
    // Built once on the first call; the order is clean, typical, bad, edge.
    static const std::vector<BedProfile> profiles = [] {
        std::vector<BedProfile> p;
        Impairment clean;
        clean.delay_ms = 10;
        p.push_back({"clean", clean});
        Impairment typical;
        typical.delay_ms = 60;
        typical.jitter_ms = 20;
        typical.loss = 0.02;
        typical.duplicate = 0.01;
        p.push_back({"typical", typical});
        Impairment bad;
        bad.delay_ms = 150;
        bad.jitter_ms = 60;
        bad.burst_loss = 0.10;
        bad.burst_length = 4;
        bad.reorder = 0.05;
        p.push_back({"bad", bad});
        Impairment edge;
        edge.delay_ms = 340;
        p.push_back({"edge", edge});
        return p;
    }();
    return profiles;
}

const BedProfile& bed_profile(const std::string& name) {
    for (const BedProfile& p : bed_profiles()) {
        if (name == p.name) return p;
    }
    // Unknown names are an error rather than falling back to a default profile.
    throw std::invalid_argument("no bed profile " + name);
}

BedRun run_bed(const BedOptions& o) {
    BedRun run;
    // Every machine inits its World from this one config, so all Worlds start identical.
    run.config = sample_match_config(
        o.machines, static_cast<std::uint32_t>(o.seed * 2654435761u + 7), o.scheme);
    LinkNet net(o.machines, o.seed);
    net.set_all(o.impairment);
    // The test is > 0, so the host (machine 0) is never cut. In a star the cut machine loses its
    // wires to the hub; with two machines the other end is 1 - cut, i.e. 0 for cut 1.
    if (o.cut_machine > 0) {
        Impairment cut = o.impairment;
        // A blackout from cut_at_ms to the largest int64 never ends within the run.
        cut.blackouts.emplace_back(o.cut_at_ms, std::numeric_limits<std::int64_t>::max());
        const int other = net.star() ? 0 : 1 - o.cut_machine;
        net.set_impairment(o.cut_machine, other, cut);
        net.set_impairment(other, o.cut_machine, cut);
    }

    // One bit per machine: 3 machines give 0b111 = 7; machine k's own seat is bit 1 << k.
    const auto all_seats = static_cast<std::uint16_t>((1u << o.machines) - 1);
    std::vector<Machine> machines(static_cast<std::size_t>(o.machines));
    std::mt19937_64 setup(o.seed ^ 0x5EEDBEDull);
    for (int k = 0; k < o.machines; ++k) {
        Machine& m = machines[static_cast<std::size_t>(k)];
        m.world.init(run.config);
        SessionOptions options;
        options.is_host = k == 0 ? 1 : 0;
        options.lost_to_ai = o.lost_to_ai ? 1 : 0;
        options.silence_limit = o.silence_limit;
        m.session = std::make_unique<RollbackSession>(&m.world, static_cast<std::uint16_t>(1u << k),
                                                      all_seats, kMaxDepth, &net.endpoint(k),
                                                      options, o.first_tick);
        if (o.end_rule) m.session->set_end_rule(&bed_end_rule, kBedEndDelay);
        // Each machine's input script has its own seed, so seats play differently but
        // reproducibly.
        m.random.seed(o.seed * 31 + static_cast<std::uint64_t>(k));
        // Up to half a percent of drift, and a start anywhere within the first pump.
        m.period_us = kPumpUs - 250 + static_cast<std::int64_t>(setup() % 501);
        // The first pump falls on a whole millisecond from 0 to 49.
        m.next_pump_us = static_cast<std::int64_t>(setup() % 50) * 1000;
    }
    run.machines.resize(machines.size());

    std::optional<std::int64_t> all_done_ms;
    for (std::int64_t ms = 0; ms <= o.limit_ms; ++ms) {
        net.set_now(ms);
        for (int k = 0; k < o.machines; ++k) {
            Machine& m = machines[static_cast<std::size_t>(k)];
            MachineRun& out = run.machines[static_cast<std::size_t>(k)];
            RollbackSession& s = *m.session;
            // Runs every pump that has come due by this millisecond; next_pump_us advances before
            // any skip, so pumps missed during a pause are dropped, not made up later.
            while (m.next_pump_us <= ms * 1000) {
                m.next_pump_us += m.period_us;
                // The pause starts once, on the first pump at which the tamper machine's current
                // tick has reached the tamper tick.
                if (k == o.tamper_machine && !m.pause_until_ms &&
                    s.current_tick >= static_cast<Tick>(o.first_tick) + o.tamper_tick) {
                    m.pause_until_ms = ms + kTamperPauseMs;
                }
                if (m.pause_until_ms && ms < *m.pause_until_ms) continue;
                // Only the machine's own seat is filled in; the other slots stay default.
                sim::InputFrame local{};
                local[static_cast<std::size_t>(k)] = next_input(m);
                s.pump(local, ms);
                s.take_confirmed_events(out.confirmed_events);
                // Recorded after every pump; check_with_oracle compares each mark's count with the
                // replay's event count below that confirmed tick.
                out.event_marks.emplace_back(s.confirmed_tick, out.confirmed_events.size());
                // Recorded only the first time the World held by this machine meets the rule, as
                // current_tick - 1.
                if (o.end_rule && !out.first_shown_end && bed_end_rule(m.world))
                    out.first_shown_end = s.current_tick - 1;
                // Without the end rule only the host asks for the end, and it asks again on every
                // later pump.
                if (!o.end_rule && k == 0 &&
                    s.current_tick >= static_cast<Tick>(o.first_tick) + o.round_ticks) {
                    s.request_end();
                }
                // Runs on the first pump after the pause, after that pump: the player's x is
                // changed behind the session's back, and tampered_at is set, so this happens once
                // per run.
                if (k == o.tamper_machine && !run.tampered_at && m.pause_until_ms &&
                    ms >= *m.pause_until_ms) {
                    m.world.players[static_cast<std::size_t>(k)].x += 1;
                    run.tampered_at = s.current_tick;
                }
            }
        }
        bool everyone = true;
        for (int k = 0; k < o.machines; ++k) {
            // The cut machine is left out because it may never be done.
            if (k != o.cut_machine && !done(*machines[static_cast<std::size_t>(k)].session))
                everyone = false;
        }
        // Time of the first millisecond at which all machines are done; the loop then runs
        // kGraceMs longer.
        if (everyone && !all_done_ms) all_done_ms = ms;
        if (all_done_ms && ms >= *all_done_ms + kGraceMs) break;
    }
    run.finished = all_done_ms.has_value();
    // Without a finish, finished_ms reports limit_ms.
    run.finished_ms = all_done_ms.value_or(o.limit_ms);
    for (int k = 0; k < o.machines; ++k) {
        const RollbackSession& s = *machines[static_cast<std::size_t>(k)].session;
        MachineRun& out = run.machines[static_cast<std::size_t>(k)];
        out.stats = s.diagnostics.stats;
        out.current_tick = s.current_tick;
        out.confirmed_tick = s.confirmed_tick;
        out.end_tick = s.end_tick;
        out.decided_end = s.decided_end;
        // Hash of the World as it stands when the run stops, compared later with the replay's last
        // hash.
        out.world_hash = machines[static_cast<std::size_t>(k)].world.hash();
        out.ended = s.ended;
        out.dropped_seats = s.dropped_seats;
        out.desync = s.desync;
        out.desync_tick = s.desync_tick;
    }
    // Copied out because the LinkNet is local to this function.
    run.records = net.records();
    return run;
}

std::string check_with_oracle(const BedRun& run, const BedOptions& o) {
    const Tick first = o.first_tick;
    std::ostringstream fail;
    std::map<std::pair<int, Tick>, sim::SeatInput> inputs;
    std::map<int, Tick> drops;
    std::vector<std::map<Tick, std::uint64_t>> hashes(static_cast<std::size_t>(o.machines));
    // Forwarded records are the hub's copies of spoke datagrams and are skipped. Lost records are
    // kept: a datagram counts as sent even if it never arrived.
    for (const WireRecord& r : run.records) {
        if (r.forwarded) continue;
        PeerMessage m;
        if (!decode_peer_message(r.bytes.data(), r.bytes.size(), m))
            return "a sent datagram does not decode";
        // Frame i of a batch is tick start + i, read for each seat in the batch's seat mask. A
        // tick sent again, e.g. in a later batch, must carry the same input, or the run fails.
        if (m.kind == PeerMessageKind::InputBatch) {
            const Tick start = widen_tick(m.batch.first_tick, first);
            for (std::size_t i = 0; i < m.batch.frames.size(); ++i) {
                for (int s = 0; s < o.machines; ++s) {
                    if ((m.batch.seat_mask & (1u << s)) == 0) continue;
                    const auto key = std::make_pair(s, start + static_cast<Tick>(i));
                    const sim::SeatInput in = m.batch.frames[i][static_cast<std::size_t>(s)];
                    const auto [it, fresh] = inputs.emplace(key, in);
                    if (!fresh && !(it->second == in)) {
                        fail << "seat " << s << " sent two inputs for tick " << key.second;
                        return fail.str();
                    }
                }
            }
        } else if (m.kind == PeerMessageKind::StateHash) {
            const Tick t = widen_tick(m.state_hash.tick, first);
            // Hashes are kept per sending machine; a tick hashed twice must carry the same value.
            auto& sent = hashes[static_cast<std::size_t>(r.from)];
            const auto [it, fresh] = sent.emplace(t, m.state_hash.hash);
            if (!fresh && it->second != m.state_hash.hash)
                return "a hash was sent twice differently";
        } else if (m.kind == PeerMessageKind::SeatDropped && r.from == 0) {
            const Tick t = widen_tick(m.seat_dropped.tick, first);
            auto [it, fresh] = drops.emplace(m.seat_dropped.seat, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    // Checked after the scan, so malformed or conflicting records are reported even for a run that
    // did not finish.
    if (!run.finished) return "the round did not finish in time";
    const auto& host = run.machines[0];
    // The host's end is decided_end with the end rule, else end_tick.
    const std::optional<Tick> host_end = o.end_rule ? host.decided_end : host.end_tick;
    if (!host_end) return "the host has no end tick";
    const Tick end = *host_end;

    sim::World world;
    world.init(run.config);
    std::vector<std::uint64_t> oracle_hash;
    // events_through[i] is the number of replay events from ticks first to first + i - 1, so entry
    // 0 is 0 and entry 1 covers tick first.
    std::vector<std::size_t> events_through;  // events of ticks below first + i
    std::vector<sim::SimEvent> events;
    std::optional<Tick> oracle_end;
    events_through.push_back(0);
    // Ticks first through end - 1; the end tick itself is not simulated.
    for (Tick t = first; t < end; ++t) {
        sim::InputFrame frame{};
        for (int s = 0; s < o.machines; ++s) {
            const auto drop = drops.find(s);
            // From its drop tick on, a seat's player is set to computer and its input slot stays
            // default.
            if (drop != drops.end() && drop->second <= t) {
                world.players[static_cast<std::size_t>(s)].computer = 1;
                continue;
            }
            // Every seat that is not dropped must have sent an input for every replayed tick.
            const auto in = inputs.find({s, t});
            if (in == inputs.end()) {
                fail << "no input of seat " << s << " for tick " << t - first << " was sent";
                return fail.str();
            }
            frame[static_cast<std::size_t>(s)] = in->second;
        }
        world.fixed_tick(frame);
        oracle_hash.push_back(world.hash());
        // Only the first state that meets the rule sets the end, kBedEndDelay ticks after it.
        if (o.end_rule && !oracle_end && bed_end_rule(world)) oracle_end = t + kBedEndDelay;
        events.insert(events.end(), world.events.begin(), world.events.end());
        events_through.push_back(events.size());
    }

    // With the end rule the replay must reach the same end as the host; the message counts ticks
    // from first.
    if (o.end_rule && oracle_end != end) {
        fail << "the replay decides the end at "
             << (oracle_end ? std::to_string(*oracle_end - first) : "none") << ", the host at "
             << end - first;
        return fail.str();
    }
    for (int k = 0; k < o.machines; ++k) {
        if (k == o.cut_machine) continue;
        const MachineRun& m = run.machines[static_cast<std::size_t>(k)];
        // With the end rule every remaining machine must have stopped exactly at the end, holding
        // the replay's final World.
        if (o.end_rule &&
            (m.decided_end != end || m.current_tick != end || m.world_hash != oracle_hash.back())) {
            fail << "machine " << k << " did not stop at the decided end with the replay's World";
            return fail.str();
        }
        const auto& sent = hashes[static_cast<std::size_t>(k)];
        // A machine must have sent a hash for every tick from first to end - 1, each equal to the
        // replay's.
        for (Tick t = first; t < end; ++t) {
            const auto h = sent.find(t);
            if (h == sent.end()) {
                fail << "machine " << k << " sent no hash for tick " << t - first;
                return fail.str();
            }
            if (h->second != oracle_hash[static_cast<std::size_t>(t - first)]) {
                fail << "machine " << k << " hash of tick " << t - first
                     << " differs from the replay";
                return fail.str();
            }
        }
        for (const auto& [confirmed, count] : m.event_marks) {
            // A mark past the end is skipped. E.g. first 0 and confirmed 40 compare count with
            // events_through[40], the events of ticks 0..39.
            const Tick through = std::min(confirmed, end) - first;
            if (confirmed <= end && count != events_through[static_cast<std::size_t>(through)]) {
                fail << "machine " << k << " had " << count << " confirmed events through tick "
                     << through << ", the replay "
                     << events_through[static_cast<std::size_t>(through)];
                return fail.str();
            }
        }
        // Only the common prefix is compared, so one sequence being shorter than the other is not
        // by itself a failure.
        const std::size_t n = std::min(m.confirmed_events.size(), events.size());
        if (!std::equal(m.confirmed_events.begin(),
                        m.confirmed_events.begin() + static_cast<std::ptrdiff_t>(n),
                        events.begin())) {
            fail << "machine " << k << " confirmed events differ from the replay";
            return fail.str();
        }
    }
    // An empty string means the oracle agrees.
    return {};
}

}  // namespace zephon::net::testing
