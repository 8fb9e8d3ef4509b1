#pragma once
// Keeps the World of one round identical on every machine of a networked match without
// ever waiting for the network inside a tick. Each pump simulates the next tick at once
// with this machine's own inputs and, for every other seat, the newest input received from
// it (the prediction); when a remote input arrives for a tick already simulated and
// differs from what was used, the state of that tick is restored and the ticks since are
// simulated again. A tick is confirmed once every active seat's real input for it is known;
// its events are then handed out and the state hash after it is exchanged, so a divergence
// shows as a desync. The session never runs more than max_depth ticks past the confirmed
// tick.
//
// rollback_session.cpp holds the pump and the input, rollback and confirmation rules;
// rollback_session_peers.cpp the rules that treat the other machines as peers: silent
// seats and seat drops, the end tick, the widened resend window and the pacing.
//
// Time comes only through pump(); nothing here reads a clock.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "net/net_diagnostics.h"
#include "net/peer_message.h"
#include "net/session_pacing.h"
#include "net/session_tick.h"
#include "net/transport.h"
#include "sim/world.h"

namespace zephon::net {

struct SessionOptions {
    std::uint8_t lost_to_ai = 0;  // a silent seat becomes a computer player instead of ending it
    std::uint8_t is_host = 0;     // the authority: declares seat drops and the end tick
    std::int32_t silence_limit = 600;  // pumps without input data before a seat is lost
    std::int32_t hub_seat = -1;        // always -1: the hub mode is not built
};

// The input store's value for one tick.
struct InputSlot {
    sim::InputFrame inputs{};
    std::uint16_t known = 0;  // seats whose real input for the tick is known
};

class RollbackSession {
public:
    // Inputs and hashes are taken only for ticks below confirmed_tick + kInputWindow: a real
    // peer is never more than max_depth and a few ticks ahead.
    static constexpr Tick kInputWindow = 256;
    static constexpr Tick kKeptInputTicks = 64;
    static constexpr Tick kKeptHashTicks = 256;
    // Datagrams one pump takes from the transport; the rest wait on the socket for the next
    // pump, in order. Nine other machines send a few datagrams a tick each, so a real match
    // stays far below this; a flood cannot hold the frame (each transport call itself
    // skips a bounded number of unusable datagrams).
    static constexpr int kReceivePerPump = 256;

    // Sends nothing. first_tick is the round's first tick as put on the wire.
    RollbackSession(sim::World* world, std::uint16_t local_seats, std::uint16_t all_seats,
                    std::int32_t max_depth, Transport* transport, const SessionOptions& options,
                    std::uint32_t first_tick);

    // One step per fixed tick, with this machine's inputs of the moment.
    void pump(const sim::InputFrame& local, std::int64_t now_ms);

    // Events of confirmed ticks not taken yet, in tick order; each is handed out once.
    void take_confirmed_events(std::vector<sim::SimEvent>& out);
    // As take_confirmed_events, then the predicted events of every unconfirmed simulated
    // tick (handed out again on the next call, and possibly different after a rollback).
    void take_events(std::vector<sim::SimEvent>& out);

    // Decides from one state after a confirmed tick that the round is over.
    using EndRule = bool (*)(const sim::World& state);
    // The round's own end: from now on every state after a confirmed tick is put to `rule`,
    // in tick order; the first one it holds for, after tick t, ends the round at t + delay
    // (`delay` above max_depth, so no machine has simulated past it yet). Every machine
    // confirms the same states, so every machine finds the same end tick, with no message
    // and whatever the prediction showed.
    void set_end_rule(EndRule rule, Tick delay);

    // On the authority only, once: the round ends max_depth + 12 ticks from now. Nothing
    // once the round's own end is decided.
    void request_end();
    // Resend every kept input until the confirmed tick is 64 ticks further on (the
    // failover calls it while it repairs the link).
    void widen_horizon();

    // The agreed end tick exists and has been reached: the round is over.
    bool end_reached() const { return end_tick && current_tick >= *end_tick; }
    // The end the rule decided has been reached and every tick before it is confirmed: the
    // World is the one every machine ends the round with.
    bool decided_end_confirmed() const {
        return decided_end && current_tick >= *decided_end && confirmed_tick >= *decided_end;
    }
    // The session simulates no further tick: one of the two ends has been reached.
    bool stopped() const { return end_reached() || (decided_end && current_tick >= *decided_end); }

    // Read by the match runner and the match loop; written only by the session.
    Tick current_tick = 0;    // the next tick to simulate
    Tick confirmed_tick = 0;  // every tick below it is confirmed
    std::optional<Tick> end_tick;
    std::optional<Tick> decided_end;  // set once, by the end rule
    bool ended = false;               // a seat fell silent without the lost-player option; final
    std::uint16_t dropped_seats = 0;
    bool desync = false;
    Tick desync_tick = 0;
    NetDiagnostics diagnostics;

    // For tests and the overlay.
    std::optional<Tick> dropped_at(int seat) const { return dropped_at_[seat]; }
    std::int32_t extra_delay() const { return pacing_.extra_delay; }
    Tick widened_until() const { return widened_until_; }
    Tick oldest_kept_tick() const { return oldest_kept_tick_; }
    const sim::InputFrame& last_known() const { return last_known_; }
    std::uint16_t remote_seats() const { return remote_seats_; }
    // Remote seats silent for the whole silence limit that nobody has dropped: on a machine
    // that is not the authority, with the lost-player option, the round waits for the
    // authority's word on them (none while the session has ended).
    std::uint16_t silent_seats() const;
    // This machine's state hash after each confirmed tick still kept.
    const std::map<Tick, std::uint64_t>& confirmed_hashes() const { return local_hashes_; }

private:
    struct RemoteHash {
        std::uint64_t hash = 0;
        bool later_differed = false;  // a later hash for the tick was not this one
    };

    // rollback_session.cpp
    void step(const sim::InputFrame& local);
    void receive_waiting();
    bool in_window(Tick first, std::size_t count) const;
    void on_message(const PeerMessage& message);
    void on_state_hash(Tick tick, std::uint64_t hash);
    void store_remote_inputs(Tick tick, std::uint16_t seats, const sim::InputFrame& frame);
    void schedule_rollback(Tick tick);
    sim::InputFrame inputs_for_tick(Tick tick);
    void advance_tick(const sim::InputFrame& local);
    void rollback_to(Tick tick);
    void confirm_ticks();
    void send_state_hash(Tick tick, std::uint64_t hash);
    void record_desync(Tick tick);
    void send_inputs(Tick from);
    void send_batch(Tick from, Tick end);
    void prune_history();
    const std::vector<sim::SimEvent>* events_after(Tick tick) const;
    std::uint16_t active_seats_at(Tick tick) const;
    sim::World* snapshot(Tick tick);
    const sim::World* snapshot(Tick tick) const;
    void store_snapshot(Tick tick);
    void send(const std::vector<std::uint8_t>& datagram);

    // rollback_session_peers.cpp
    void record_drop(int seat, Tick tick);
    void check_silent_seats();
    void repeat_authority_messages();
    void send_end_tick();
    void apply_end_rule(Tick tick, const sim::World& after);
    void apply_drops(Tick tick);
    void on_seat_dropped(const SeatTickMessage& message);
    void on_control(const ControlMessage& message);
    Tick resend_start() const;
    void send_repair_batch(Tick regular_start);
    bool pacing_on() const;
    // Step 9: true when the pacing holds this pump.
    bool pace();

    sim::World* world_;
    Transport* transport_;
    std::uint16_t local_seats_;
    std::uint16_t all_seats_;
    std::uint16_t remote_seats_;
    std::int32_t max_depth_;
    SessionOptions options_;
    Tick first_tick_;

    EndRule end_rule_ = nullptr;
    Tick end_delay_ = 0;
    Tick rollback_from_ = 0;
    bool rollback_pending_ = false;
    std::map<Tick, InputSlot> inputs_;
    // A ring of the states at the start of each kept tick: a slot is reused (its World
    // assigned over, keeping its buffers) instead of a fresh copy per tick.
    std::vector<sim::World> snapshot_ring_;
    std::vector<std::optional<Tick>> snapshot_ticks_;
    sim::InputFrame last_known_{};
    std::array<Tick, 10> last_known_tick_{};
    std::map<Tick, std::uint64_t> local_hashes_;
    std::map<Tick, RemoteHash> remote_hashes_;
    std::vector<sim::SimEvent> confirmed_events_;
    Tick events_through_;
    std::array<std::optional<Tick>, 10> dropped_at_{};
    std::array<std::int32_t, 10> silence_{};
    std::array<Tick, 10> newest_tick_end_{};
    Tick widened_until_ = 0;
    Tick oldest_kept_tick_;
    SessionPacing pacing_;
    // Per remote seat, the start of its newest batch as seen at the previous pump, and for
    // how many pumps it has stood still.
    std::array<std::optional<Tick>, 10> repair_last_start_{};
    std::array<int, 10> repair_still_pumps_{};
    Tick next_local_tick_;
    std::vector<std::uint8_t> receive_buffer_;
};

}  // namespace zephon::net
