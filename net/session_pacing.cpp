/*
 * Tracks the input batch sizes the other machines send and turns them, one pump at a time, into a
 * hold decision and an extra input delay. note_seat_ticks records each received batch per seat.
 * estimate_lead compares this machine's unconfirmed ticks with the largest remote batch among the
 * active seats, and keeps the last kPacingSamples leads and remote sizes in two rings.
 * step_extra_delay reads the remote ring. The holding flag carries each decision into the next
 * pump.
 */
#include "net/session_pacing.h"

#include <algorithm>

namespace zephon::net {

void note_seat_ticks(SessionPacing& pacing, std::uint16_t seats, Tick first, std::int32_t count) {
    for (int s = 0; s < 10; ++s) {
        if ((seats & (1u << s)) == 0) continue;
        // An older batch never replaces a newer one, but an equal first tick does, so a resend
        // from the same start updates the size.
        if (pacing.batch_seen[s] && first < pacing.batch_first[s]) continue;
        pacing.batch_first[s] = first;
        pacing.batch_ticks[s] = count;
        pacing.batch_seen[s] = true;
    }
    pacing.any_batch = true;
}

std::int32_t max_seat_value(const SessionPacing& pacing, std::uint16_t seats) {
    std::int32_t value = 0;
    for (int s = 0; s < 10; ++s) {
        if ((seats & (1u << s)) != 0) value = std::max(value, pacing.batch_ticks[s]);
    }
    return value;
}

PacingEstimate estimate_lead(SessionPacing& pacing, bool on, std::int64_t outstanding,
                             std::uint16_t seats) {
    PacingEstimate e;
    const std::int32_t remote = max_seat_value(pacing, seats);
    if (!on) {
        pacing.ring_count = 0;
        pacing.ring_index = 0;
    } else {
        const std::int64_t lead = outstanding - remote;
        e.lead = static_cast<std::int32_t>(std::clamp<std::int64_t>(lead, INT32_MIN, INT32_MAX));
        pacing.lead_ring[pacing.ring_index] = e.lead;
        pacing.remote_ring[pacing.ring_index] = remote;
        pacing.ring_index = (pacing.ring_index + 1) % kPacingSamples;
        pacing.ring_count = std::min(pacing.ring_count + 1, kPacingSamples);
        // Window figures come only from a full ring. Until then min_lead and spread stay 0, so
        // settled reduces to lead >= 2 and nothing is absorbed.
        if (pacing.ring_count == kPacingSamples) {
            e.min_lead = *std::min_element(pacing.lead_ring.begin(), pacing.lead_ring.end());
            const auto [lo, hi] =
                std::minmax_element(pacing.remote_ring.begin(), pacing.remote_ring.end());
            e.spread = *hi - *lo;
        }
    }
    // Example: lead 3, min_lead 1, spread 4. This is ahead, but 1 < 2 and 3 < 6, so the lead is
    // absorbed without a hold.
    const bool ahead = on && e.lead >= 2;
    const bool settled = on && (e.min_lead >= 2 || e.lead >= e.spread + 2);
    if (!pacing.holding && ahead && !settled) {
        e.absorbed = true;
        e.hold = false;
    } else {
        e.absorbed = false;
        // A hold is granted only when the previous pump did not hold. When pacing is off, every
        // figure stays 0 and the flag clears.
        e.hold = !pacing.holding && settled;
    }
    pacing.holding = e.hold;
    return e;
}

void step_extra_delay(SessionPacing& pacing, bool on) {
    std::int32_t target = 0;
    if (on && pacing.ring_count == kPacingSamples) {
        const auto [lo, hi] =
            std::minmax_element(pacing.remote_ring.begin(), pacing.remote_ring.end());
        // Example: remote sizes 1 to 5 give 5 - 1 - 2 = 2 ticks, and a spread of 2 or less gives
        // 0.
        target = std::clamp(*hi - *lo - 2, 0, kMaxExtraDelay);
    }
    // The delay moves by one tick per call, so it never jumps to its target.
    if (pacing.extra_delay < target) ++pacing.extra_delay;
    if (pacing.extra_delay > target) --pacing.extra_delay;
}

}  // namespace zephon::net
