/*
 * Runs one process's part of a networked match. Match wraps the lobby's transport in a
 * MigratingTransport and a TrafficTap, and adds a PathFailover for a two-seat match without a
 * relay link. Each round, agree_config settles the configuration through MatchConfigSync. A World
 * and a RollbackSession are then pumped at a fixed real-time rate, with a seeded InputScript
 * playing this machine's seats. Only the host asks the session to end, once the clock runs out or
 * one side is left, and every machine then pumps a few more times. Round results, the recorded
 * state hashes, traffic counts and a netdiag line fill the JSON summary.
 */
#include "tools/netpeer/match_driver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "net/config_ack_echo.h"
#include "net/match_config_sync.h"
#include "net/migrating_transport.h"
#include "net/netdiag_line.h"
#include "net/path_failover.h"
#include "net/rollback_session.h"
#include "sim/world.h"
#include "tools/netpeer/lobby_relay_allocator.h"
#include "tools/netpeer/round_builder.h"
#include "tools/netpeer/traffic_tap.h"

namespace zephon::netpeer {
namespace {

// One pump per 50 ms is twenty pumps a second of wall time.
constexpr std::int64_t kPumpMs = 50;
// Caps how many pumps one pass of the round loop may run after a stall; the backlog above this is
// dropped, not replayed.
constexpr std::int64_t kMaxPumpsPerFrame = 4;
// Passed to RollbackSession as its depth limit.
constexpr std::int32_t kMaxDepth = 8;
// Given to MatchConfigSync; its expiry shows as SyncState::TimedOut, which ends agree_config.
constexpr std::int32_t kSyncTimeoutMs = 30000;
constexpr int kDecidedTicks = 60;  // ticks with at most one side left before the end
constexpr int kSettlePumps = 10;   // after the end, so the last hashes cross

// Any kind other than the three named ones reads as "none".
const char* path_name(net::TransportKind kind) {
    switch (kind) {
    case net::TransportKind::Direct: return "direct";
    case net::TransportKind::Relayed: return "relayed";
    case net::TransportKind::StarHub: return "star-hub";
    default: return "none";
    }
}

// Zero-padded to sixteen lowercase hex digits so hashes line up in the summary; 24 bytes holds
// them with room to spare.
std::string hex64(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Both wait loops sleep 2 ms per pass so they do not spin a core while waiting on the clock or the
// network.
void pause_frame() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// This machine's seats, driven by a seeded script: a direction (or none) and now and then
// a bomb, held for one to six pumps.
class InputScript {
public:
    InputScript(std::uint32_t seed, std::uint16_t seats, bool bombs)
        : state_(seed * 2654435761u + 1), seats_(seats), bombs_(bombs) {}

    sim::InputFrame next() {
        // hold_ starts at 0, so the first call draws a frame. Each new frame lasts 1 to 6 calls
        // (draw() % 6 plus one), and the calls in between return the same frame.
        if (--hold_ <= 0) {
            hold_ = 1 + static_cast<int>(draw() % 6);
            for (int seat = 0; seat < sim::kSeats; ++seat) {
                // Seats this machine does not play stay default-initialized in frame_, so they
                // never get input.
                if ((seats_ >> seat & 1u) == 0) continue;
                sim::SeatInput in{};
                // Values 0 to 3 press one direction; 4 leaves every direction released.
                switch (draw() % 5) {
                case 0: in.up = true; break;
                case 1: in.right = true; break;
                case 2: in.down = true; break;
                case 3: in.left = true; break;
                default: break;
                }
                // draw() runs before the bombs_ test, so calm and bombing scripts with one seed
                // consume the same numbers and move identically. Only the button differs, pressed
                // on about one draw in eight.
                in.button1 = draw() % 8 == 0 && bombs_;
                frame_[static_cast<std::size_t>(seat)] = in;
            }
        }
        return frame_;
    }

private:
    // Three shift-and-xor steps on 32 bits; the new state itself is the output.
    std::uint32_t draw() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    std::uint32_t state_;
    std::uint16_t seats_;
    bool bombs_;
    sim::InputFrame frame_{};
    int hold_ = 0;
};

// Bundles what every round of one match shares: the lobby's link as a migrating transport, the tap
// that all config and session traffic passes through, the relay allocator, the optional failover,
// and the guest's config receipt carried from agree_config into the round's ConfigAckEcho.
struct Match {
    net::LobbyFlow& flow;
    const PeerOptions& options;
    const Clock& now;
    std::int64_t deadline;
    net::MigratingTransport link;
    TrafficTap tap;
    LobbyRelayAllocator allocator;
    std::unique_ptr<net::PathFailover> failover;
    bool is_host;
    // A guest's acknowledgement of the round's configuration, which its round repeats.
    std::optional<net::ConfigReceipt> receipt;

    // Member order matters. link is built from the lobby's active transport before tap wraps it,
    // and failover is created last, taking link and the allocator.
    Match(net::LobbyFlow& f, const PeerOptions& o, const Clock& c, std::int64_t d)
        : flow(f),
          options(o),
          now(c),
          deadline(d),
          link(f.active_transport()),
          tap(&link),
          allocator(&f, LobbyRelayAllocator::lowest_other_seat(f.all_seats, f.local_seats)),
          is_host(f.my_seat >= 0 && f.my_seat == f.host_seat) {
        // Failover watches only a direct two-seat match. With a relay link, or with three or more
        // seats, failover stays null, and every later use checks for that.
        if (!f.relay_link && std::popcount(f.all_seats) == 2) {
            net::FailoverConfig config;
            config.link_token = f.link_token(f.my_seat);
            failover = std::make_unique<net::PathFailover>(&link, f.active_transport(), &allocator,
                                                           config);
        }
    }

    bool out_of_time() const { return now() >= deadline; }

    // Agrees the round's configuration; false when the exchange timed out.
    std::optional<sim::MatchConfig> agree_config(int round) {
        net::MatchConfigSync sync(&tap, is_host, flow.local_seats, flow.all_seats, kSyncTimeoutMs);
        if (is_host) {
            RoundSpec spec;
            // Each round gets the lobby seed plus its index, wrapping in 32 bits: round 2 of seed
            // 100 plays seed 102.
            spec.seed = flow.seed + static_cast<std::uint32_t>(round);
            spec.people = flow.all_seats;
            spec.computers = options.computers;
            spec.ai_people = options.ai_seats;
            spec.round_seconds = options.round_seconds;
            sync.set_config(build_round(options.install, spec));
        }
        // The failover is stepped with no session, since none exists yet, so it keeps running
        // while the config is agreed.
        while (sync.state != net::SyncState::Complete) {
            // A sync timeout and the overall deadline both give nullopt; play_match tells them
            // apart by checking out_of_time again.
            if (sync.state == net::SyncState::TimedOut || out_of_time()) return std::nullopt;
            sync.step(now());
            if (failover) failover->step(now(), nullptr);
            pause_frame();
        }
        // The host may still be waiting for an acknowledgement that was lost: the round
        // answers its resends (ConfigAckEcho) for as long as it runs.
        receipt = sync.receipt();
        return sync.config;
    }
};

}  // namespace

const char* peer_result_name(PeerResult result) {
    switch (result) {
    case PeerResult::Completed: return "completed";
    case PeerResult::LobbyFailed: return "lobby-failed";
    case PeerResult::ConfigTimeout: return "config-timeout";
    case PeerResult::Desync: return "desync";
    case PeerResult::PeerDropped: return "peer-dropped";
    case PeerResult::TimeLimit: return "time-limit";
    case PeerResult::Left: return "left";
    }
    return "?";
}

PeerResult play_match(net::LobbyFlow& flow, const PeerOptions& options, const Clock& now,
                      std::int64_t deadline_ms, nlohmann::json& summary) {
    Match m(flow, options, now, deadline_ms);
    // Recorded before any round. path_final is read after the rounds, so the two differ when the
    // link's kind changed during the match.
    summary["path"] = path_name(m.link.kind());
    summary["failover_watch"] = m.failover != nullptr;
    // Xoring in this machine's seat gives each process of a match its own script from one
    // --input-seed; calm turns bombs off.
    InputScript script(options.input_seed ^ static_cast<std::uint32_t>(flow.my_seat),
                       flow.local_seats, !options.calm);
    PeerResult result = PeerResult::Completed;
    net::NetMatchReport report;
    report.local_seats = flow.local_seats;
    report.all_seats = flow.all_seats;
    report.host = m.is_host;
    nlohmann::json rounds = nlohmann::json::array();

    // The loop stops at the first round whose result is not Completed, so later rounds are not
    // attempted.
    for (int round = 0; round < options.rounds && result == PeerResult::Completed; ++round) {
        const std::optional<sim::MatchConfig> config = m.agree_config(round);
        if (!config) {
            result = m.out_of_time() ? PeerResult::TimeLimit : PeerResult::ConfigTimeout;
            break;
        }
        // What a test waits for before it acts on a match in progress.
        std::printf("ROUND %d\n", round);
        std::fflush(stdout);
        sim::World world;
        world.init(*config);
        net::SessionOptions session_options;
        session_options.lost_to_ai = options.lost_to_ai ? 1 : 0;
        session_options.is_host = m.is_host ? 1 : 0;
        session_options.silence_limit = options.silence_limit;
        const auto first_tick =
            static_cast<std::uint32_t>(((options.round_base + round) % 1024) << 22);
        // Cleared per round so the tap's map holds only the hashes sent this round.
        m.tap.hashes.clear();
        // The session talks through ConfigAckEcho, which sits on the tap, so its traffic is
        // counted and its hashes recorded.
        net::ConfigAckEcho link(&m.tap, m.receipt, flow.local_seats);
        net::RollbackSession session(&world, flow.local_seats, flow.all_seats, kMaxDepth, &link,
                                     session_options, first_tick);

        const std::int64_t start = now();
        std::int64_t pumps = 0;
        int decided = 0;
        // settle is -1 until the end tick is both confirmed and reached. It then counts pumps down
        // from kSettlePumps, and 0 ends the loop.
        int settle = -1;
        while (settle != 0) {
            if (m.out_of_time()) {
                result = PeerResult::TimeLimit;
                break;
            }
            // Pumps owed so far, counting one at the start. At 120 ms with 2 pumps done, 120 / 50
            // + 1 - 2 = 1 is due.
            std::int64_t due = (now() - start) / kPumpMs + 1 - pumps;
            // A machine that fell far behind drops the backlog instead of racing through it.
            if (due > kMaxPumpsPerFrame) pumps += due - kMaxPumpsPerFrame;
            for (due = std::min(due, kMaxPumpsPerFrame); due > 0; --due, ++pumps) {
                session.pump(script.next(), now());
                if (m.failover) m.failover->step(now(), &session);
                // Only the host decides the end, and only until the session holds an end tick, so
                // the request is not repeated.
                if (m.is_host && !session.end_tick) {
                    // decided counts consecutive pumps with at most one side alive and drops to 0
                    // on any other. In calm runs it stays 0, so only the clock ends the round.
                    decided = world.sides_alive() <= 1 && !options.calm ? decided + 1 : 0;
                    // tick_count > 0 keeps a world that has not ticked yet from ending on its
                    // clock.
                    const bool clock_out = world.clock <= 0 && world.tick_count > 0;
                    if (clock_out || decided >= kDecidedTicks) session.request_end();
                }
                // The decrement comes before the arming test, so the pump that arms settle does
                // not count and ten more pumps follow.
                if (settle > 0) --settle;
                if (settle < 0 && session.end_tick && session.confirmed_tick >= *session.end_tick &&
                    session.current_tick >= *session.end_tick) {
                    settle = kSettlePumps;
                }
                // A session that ended early or desynchronized stops the round at once, without
                // settling.
                if (session.ended || session.desync) settle = 0;
                if (settle == 0) break;
            }
            pause_frame();
        }

        nlohmann::json hashes = nlohmann::json::array();
        for (const auto& [tick, hash] : m.tap.hashes) hashes.push_back({tick, hex64(hash)});
        const net::Tick end = session.end_tick.value_or(-1);
        // final_hash is the hash this machine sent for the tick before the end tick, and is empty
        // when no such hash was recorded. With no end tick, end is -1 and the lookup is for -2
        // converted to an unsigned tick.
        const auto last = m.tap.hashes.find(static_cast<std::uint32_t>(end - 1));
        rounds.push_back({{"round", round},
                          {"first_tick", first_tick},
                          {"end_tick", end},
                          {"confirmed_tick", session.confirmed_tick},
                          {"final_hash", last == m.tap.hashes.end() ? "" : hex64(last->second)},
                          {"desync", session.desync},
                          {"ended", session.ended},
                          {"dropped_seats", session.dropped_seats},
                          {"hashes", hashes}});
        // Overwritten each round, so the netdiag line carries the statistics and index of the last
        // round played.
        report.stats = session.diagnostics.stats;
        report.round = round;
        // Desync is checked first, so a round that both desynced and ended reports Desync; a
        // TimeLimit already set is kept.
        if (result == PeerResult::Completed && session.desync) result = PeerResult::Desync;
        if (result == PeerResult::Completed && session.ended) result = PeerResult::PeerDropped;
    }

    switch (result) {
    case PeerResult::Completed:
        report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::MatchCompleted);
        break;
    case PeerResult::Desync:
        report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::Desync);
        break;
    case PeerResult::PeerDropped:
        report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::PeerDropped);
        break;
    // TimeLimit, ConfigTimeout and any other result map to PeerLostBetweenRounds.
    default:
        report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::PeerLostBetweenRounds);
        break;
    }
    if (m.failover) report.failover = m.failover->describe();
    report.time = std::string(1, '-');
    summary["rounds"] = rounds;
    // With no round recorded, the final_* keys are left out.
    if (!rounds.empty()) {
        summary["final_confirmed_tick"] = rounds.back()["confirmed_tick"];
        summary["final_end_tick"] = rounds.back()["end_tick"];
        summary["final_hash"] = rounds.back()["final_hash"];
    }
    summary["netdiag"] = net::format_netdiag_line(report);
    summary["failover"] = report.failover;
    summary["path_final"] = path_name(m.link.kind());
    nlohmann::json traffic;
    // Lists only kinds with at least one datagram, keyed by the kind byte in decimal.
    const auto counts = [](const std::array<KindCount, 256>& table) {
        nlohmann::json out = nlohmann::json::object();
        for (std::size_t kind = 0; kind < table.size(); ++kind) {
            if (table[kind].datagrams == 0) continue;
            out[std::to_string(kind)] = {{"datagrams", table[kind].datagrams},
                                         {"bytes", table[kind].bytes}};
        }
        return out;
    };
    summary["traffic"] = {{"sent", counts(m.tap.sent)}, {"received", counts(m.tap.received)}};
    return result;
}

}  // namespace zephon::netpeer
