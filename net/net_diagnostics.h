#pragma once
// What the rollback session measures of the network: counters, per-second rates, and one
// row per remote seat with lag, round trip, jitter, rate and a loss estimate. The session
// feeds it on every pump and every notable event; the overlay and the match report read
// the plain NetStats record. Time comes only from the pumps' times.

#include <array>
#include <cstdint>

#include "net/session_pacing.h"
#include "net/session_tick.h"

namespace zephon::net {

inline constexpr int kRttHistory = 48;       // 100 ms slots
inline constexpr int kInputTimeSlots = 512;  // ticks of scheduling times kept (25.6 s)
inline constexpr int kHashTickSlots = 256;   // ticks a late state hash still counts for

struct SeatStats {
    std::uint8_t present = 0;  // a remote seat of the session; other rows are never shown
    std::uint8_t live = 1;
    std::int32_t lag = 0;
    std::int32_t lag_max = 0;
    std::int32_t rtt_last_ms = -1;
    std::int32_t rtt_smooth_ms = -1;
    std::int32_t rtt_min_ms = -1;
    std::int32_t rtt_max_ms = -1;
    std::int32_t rtt_recent_ms = -1;
    std::int32_t jitter_ms = 0;
    std::uint8_t offset_bound = 0;
    std::uint32_t rx = 0;
    std::uint32_t dup = 0;
    std::int32_t rx_per_s = 0;
    std::int32_t loss_pct = 0;  // of the datagrams sent to this machine over the session
    std::array<std::uint16_t, kRttHistory> rtt_history{};  // oldest first, 0 = no sample
    std::int64_t history_count = 0;

    bool operator==(const SeatStats&) const = default;
};

struct NetStats {
    std::uint8_t path_kind = 0;
    std::uint32_t tick = 0;
    std::uint32_t confirmed = 0;
    std::int32_t depth = 0;
    std::int32_t depth_max = 0;
    std::int32_t depth_limit = 0;
    std::uint32_t stalls = 0;
    std::int32_t stalls_per_s = 0;
    std::uint32_t rephase = 0;
    std::int32_t lead = 0;
    std::int32_t min_lead = 0;
    std::uint32_t absorbed = 0;
    std::int32_t extra_delay = 0;
    std::uint32_t delayed_pumps = 0;
    std::int32_t spread = 0;
    std::uint32_t rollbacks = 0;
    std::uint32_t resim_ticks = 0;
    std::int32_t rollbacks_per_s = 0;
    std::int32_t resim_per_s = 0;
    std::uint32_t rx = 0;
    std::uint32_t bad = 0;
    std::int32_t rx_per_s = 0;
    std::uint8_t desync = 0;
    std::uint32_t desync_tick = 0;
    std::uint8_t ended = 0;
    std::uint16_t dropped_seats = 0;
    std::uint8_t clock_seen = 0;
    std::int64_t elapsed_ms = 0;
    std::array<SeatStats, 10> seats{};

    bool operator==(const NetStats&) const = default;
};

// The session's state at the end of a pump.
struct SessionReport {
    Tick tick = 0;
    Tick confirmed = 0;
    std::array<Tick, 10> newest_tick_end{};
    std::uint16_t dropped_seats = 0;
    bool desync = false;
    Tick desync_tick = 0;
    bool ended = false;
};

class NetDiagnostics {
public:
    NetStats stats;

    void reset(std::uint8_t path_kind, std::uint16_t remote_seats, Tick first_tick,
               std::int32_t max_depth);
    void clock(std::int64_t now_ms);
    void update(const SessionReport& report);

    void count_packet(bool decoded);
    void count_duplicate(int seat);
    // `batch_start` 0 counts the datagram without timing it.
    void note_seat_packet(int seat, Tick batch_start);
    // The remote seats an input datagram carried: the seats of one other machine.
    void note_machine_seats(std::uint16_t seats);
    // A remote machine's state hash of `tick`.
    void note_state_hash(Tick tick);
    void note_local_input_tick(Tick tick);
    void count_rephase();
    void note_rollback(Tick from, Tick current);
    void count_stall();
    void note_pacing(const PacingNote& note);

private:
    void push_history_slot();
    void compute_rates(std::int64_t now);
    std::int32_t live_machines() const;
    std::int32_t loss_estimate() const;

    std::uint16_t remote_seats_ = 0;
    Tick first_tick_ = 0;
    std::int64_t now_ms_ = -1;
    std::int64_t start_ms_ = -1;
    std::int64_t window_start_ms_ = -1;
    std::int64_t next_slot_ms_ = -1;
    std::array<std::int64_t, kInputTimeSlots> input_time_{};
    std::array<Tick, kInputTimeSlots> input_tick_{};
    bool any_input_timed_ = false;
    std::array<Tick, 10> newest_batch_tick_{};
    std::array<bool, 10> newest_batch_seen_{};
    std::array<std::int32_t, 10> previous_rtt_{};
    std::array<std::int32_t, 10> slot_max_rtt_{};
    std::array<std::int32_t, 10> window_seat_rx_{};
    std::uint32_t window_rx_ = 0;
    std::uint32_t window_rollbacks_ = 0;
    std::uint32_t window_resim_ = 0;
    std::uint32_t window_stalls_ = 0;
    // The loss estimate. Every machine sends the state hash of each tick it confirms once
    // and never again, so the hashes are a numbered stream: one per tick from each other
    // machine is expected, up to the newest tick heard. (Counting input datagrams instead
    // misleads: their number per second varies with resends, repairs and the end of a
    // round.) The other machines are told apart by the seats their inputs carry.
    std::array<std::uint16_t, 10> machine_seats_{};
    std::int32_t machines_seen_ = 0;
    bool any_hash_ = false;
    Tick newest_hash_tick_ = 0;
    std::array<std::uint8_t, kHashTickSlots> hash_copies_{};  // per tick, hashes heard
    std::uint64_t hashes_expected_ = 0;
    std::uint64_t hashes_heard_ = 0;
};

}  // namespace zephon::net
