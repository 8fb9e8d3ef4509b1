#pragma once
// Pacing of the rollback session: keeps this machine from running ahead of the others with
// a one-pump hold, and delays the local input by up to two ticks when the other side's
// batch sizes jitter. Plain functions over a plain state so that every machine takes the
// same decision from the same figures and so that they can be tested alone.

#include <array>
#include <cstdint>

#include "net/session_tick.h"

namespace zephon::net {

inline constexpr int kPacingSamples = 20;
inline constexpr int kMaxExtraDelay = 2;

struct SessionPacing {
    // Per seat the newest input batch seen (newest by first tick): its size and first tick.
    std::array<std::int32_t, 10> batch_ticks{};
    std::array<Tick, 10> batch_first{};
    std::array<bool, 10> batch_seen{};
    bool any_batch = false;
    bool holding = false;  // the previous decision was a hold
    std::array<std::int32_t, kPacingSamples> lead_ring{};
    std::int32_t ring_index = 0;
    std::int32_t ring_count = 0;
    std::array<std::int32_t, kPacingSamples> remote_ring{};  // the remote size of each sample
    std::int32_t extra_delay = 0;                            // 0 to kMaxExtraDelay ticks
};

struct PacingEstimate {
    std::int32_t lead = 0;
    std::int32_t min_lead = 0;
    std::int32_t spread = 0;
    bool hold = false;
    bool absorbed = false;
};

// What the diagnostics get of one decision.
struct PacingNote {
    std::int32_t lead = 0;
    std::int32_t min_lead = 0;
    std::int32_t spread = 0;
    std::int32_t extra_delay = 0;
    bool absorbed = false;
};

// One received input batch {first tick, count} carrying the given seats. A machine resends
// from its own confirmed tick, so the count is its number of unconfirmed scheduled ticks.
void note_seat_ticks(SessionPacing& pacing, std::uint16_t seats, Tick first, std::int32_t count);

// The largest batch size among the given seats, at least 0.
std::int32_t max_seat_value(const SessionPacing& pacing, std::uint16_t seats);

// One pump's decision. `outstanding` is this machine's own number of unconfirmed scheduled
// ticks; `seats` the remote seats active now. Never holds two pumps in a row.
PacingEstimate estimate_lead(SessionPacing& pacing, bool on, std::int64_t outstanding,
                             std::uint16_t seats);

// Moves the extra input delay one tick toward its target (0, or from the spread of the
// remote sizes once the rings are full).
void step_extra_delay(SessionPacing& pacing, bool on);

}  // namespace zephon::net
