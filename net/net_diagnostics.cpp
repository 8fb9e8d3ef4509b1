/*
 * Turns the session's pump reports and event notes into the plain NetStats record. reset() starts
 * a session, clock() moves the time-based views, update() copies the pump's state, and the note_
 * and count_ calls add up events. A round trip pairs the time this machine scheduled an input with
 * the arrival of a remote batch that shows the input was received. Per-second rates and the loss
 * estimate are recomputed once per one-second window, and the window counters are then zeroed.
 * Loss is counted from state hashes: each live remote machine owes one hash per tick.
 */
#include "net/net_diagnostics.h"

#include <algorithm>
#include <cstdlib>

namespace zephon::net {
namespace {

// Width of one round-trip history slot; kRttHistory of them make the per-seat graph.
constexpr std::int64_t kSlotMs = 100;
constexpr std::int64_t kRateWindowMs = 1000;
// Round-trip samples longer than this are discarded.
constexpr std::int64_t kMaxRttSampleMs = 10000;

// The shift needs seat 0..15 for a 16-bit mask; the callers here pass 0..9.
bool has_seat(std::uint16_t mask, int seat) { return (mask & (1u << seat)) != 0; }

// Rates and depths are computed in 64 bits and clamped before narrowing, so a huge value saturates
// instead of wrapping.
std::int32_t clamp_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Clears counters, rings and machine tracking for a new session. tick and confirmed start at the
// first tick. Only seats in remote_seats get a shown row.
void NetDiagnostics::reset(std::uint8_t path_kind, std::uint16_t remote_seats, Tick first_tick,
                           std::int32_t max_depth) {
    stats = NetStats{};
    stats.path_kind = path_kind;
    stats.depth_limit = max_depth;
    stats.tick = wire_tick(first_tick);
    stats.confirmed = wire_tick(first_tick);
    remote_seats_ = remote_seats;
    first_tick_ = first_tick;
    // -1 marks an input slot with no scheduling time, so a lookup in it can never form a sample.
    input_time_.fill(-1);
    input_tick_.fill(0);
    any_input_timed_ = false;
    newest_batch_tick_.fill(0);
    newest_batch_seen_.fill(false);
    // -1 means no earlier sample (so no jitter yet) and no sample yet in the current history slot.
    previous_rtt_.fill(-1);
    slot_max_rtt_.fill(-1);
    window_seat_rx_.fill(0);
    machine_seats_.fill(0);
    machines_seen_ = 0;
    any_hash_ = false;
    newest_hash_tick_ = 0;
    hash_copies_.fill(0);
    hashes_expected_ = 0;
    hashes_heard_ = 0;
    for (int s = 0; s < 10; ++s) {
        if (has_seat(remote_seats, s)) stats.seats[s].present = 1;
    }
}

// A negative time is stored but nothing else happens, and with it note_seat_packet and
// note_local_input_tick take no timings. The first non-negative time anchors elapsed time, the
// rate window and the slot grid.
void NetDiagnostics::clock(std::int64_t now_ms) {
    now_ms_ = now_ms;
    if (now_ms < 0) return;
    stats.clock_seen = 1;
    if (start_ms_ < 0) {
        start_ms_ = now_ms;
        window_start_ms_ = now_ms;
        next_slot_ms_ = now_ms;
    }
    stats.elapsed_ms = now_ms - start_ms_;
    // With next_slot_ms_ at 1000 and now at 1350, three slots are pushed and next_slot_ms_ becomes
    // 1300, so the remaining 50 ms count toward the next slot.
    if (now_ms - next_slot_ms_ >= kSlotMs) {
        // One entry per 100 ms slot passed; after a long pause only the last 48 slots can
        // still show, and all of them are empty, so no more than that are pushed.
        const std::int64_t passed = (now_ms - next_slot_ms_) / kSlotMs;
        // Pending slot maxima are dropped too, so every one of the 48 pushed entries is empty.
        if (passed > kRttHistory) slot_max_rtt_.fill(-1);
        const std::int64_t pushes = std::min<std::int64_t>(passed, kRttHistory);
        for (std::int64_t i = 0; i < pushes; ++i) push_history_slot();
        next_slot_ms_ += passed * kSlotMs;
    }
    if (now_ms - window_start_ms_ >= kRateWindowMs) compute_rates(now_ms);
}

// For each shown seat, appends the slot's largest sample (0 when none, capped at 65535) and drops
// the oldest entry once 48 are held. It then sets rtt_recent_ms to the largest nonzero entry, or
// -1 if there is none.
void NetDiagnostics::push_history_slot() {
    for (int s = 0; s < 10; ++s) {
        SeatStats& row = stats.seats[s];
        if (row.present == 0) continue;
        const std::int32_t slot = slot_max_rtt_[s];
        const auto entry = static_cast<std::uint16_t>(slot < 0 ? 0 : std::min(slot, 65535));
        if (row.history_count == kRttHistory) {
            std::copy(row.rtt_history.begin() + 1, row.rtt_history.end(), row.rtt_history.begin());
            row.rtt_history[kRttHistory - 1] = entry;
        } else {
            row.rtt_history[static_cast<std::size_t>(row.history_count++)] = entry;
        }
        slot_max_rtt_[s] = -1;
        std::int32_t recent = -1;
        for (std::int64_t i = 0; i < row.history_count; ++i) {
            const std::uint16_t v = row.rtt_history[static_cast<std::size_t>(i)];
            if (v != 0) recent = std::max<std::int32_t>(recent, v);
        }
        row.rtt_recent_ms = recent;
    }
}

// Rounds each rate to nearest per second: 7 packets over 1400 ms give (7000+700)/1400 = 5. A span
// of 0 or 1 ms counts as 1. The loss estimate is session-wide and is shown only on live seats.
void NetDiagnostics::compute_rates(std::int64_t now) {
    std::int64_t span = now - window_start_ms_;
    if (span <= 1) span = 1;
    const auto rate = [span](std::int64_t x) { return clamp_i32((x * 1000 + span / 2) / span); };
    stats.rx_per_s = rate(window_rx_);
    stats.rollbacks_per_s = rate(window_rollbacks_);
    stats.resim_per_s = rate(window_resim_);
    stats.stalls_per_s = rate(window_stalls_);
    const std::int32_t loss = loss_estimate();
    for (int s = 0; s < 10; ++s) {
        SeatStats& row = stats.seats[s];
        if (row.present == 0) continue;
        row.rx_per_s = rate(window_seat_rx_[s]);
        row.loss_pct = row.live != 0 ? loss : 0;
        window_seat_rx_[s] = 0;
    }
    // The next window starts at now, not at a whole second, so a late clock call gives a longer
    // window rather than a carried remainder.
    window_start_ms_ = now;
    window_rx_ = 0;
    window_rollbacks_ = 0;
    window_resim_ = 0;
    window_stalls_ = 0;
}

void NetDiagnostics::update(const SessionReport& r) {
    stats.tick = wire_tick(r.tick);
    stats.confirmed = wire_tick(r.confirmed);
    // Depth is how many ticks the session runs ahead of its confirmed tick, 0 when it is not
    // ahead.
    stats.depth = r.tick > r.confirmed ? clamp_i32(r.tick - r.confirmed) : 0;
    stats.depth_max = std::max(stats.depth_max, stats.depth);
    stats.dropped_seats = r.dropped_seats;
    stats.desync = r.desync ? 1 : 0;
    stats.desync_tick = wire_tick(r.desync_tick);
    stats.ended = r.ended ? 1 : 0;
    for (int s = 0; s < 10; ++s) {
        SeatStats& row = stats.seats[s];
        if (row.present == 0) continue;
        row.live = has_seat(r.dropped_seats, s) ? 0 : 1;
        const Tick end = r.newest_tick_end[s];
        // Lag is how far the session tick is past the newest tick received for that seat.
        row.lag = r.tick > end ? clamp_i32(r.tick - end) : 0;
        // Dropped seats stop raising lag_max, so their ever-growing lag stays out of it.
        if (row.live != 0) row.lag_max = std::max(row.lag_max, row.lag);
        // Sets the offset-bound flag when pacing adds delay, or when lag is at least 2 and the
        // round trip is under 75 ms per tick of lag. For example, lag 3 and rtt 200 gives 400 <
        // 450, so the flag is set.
        row.offset_bound = row.rtt_last_ms >= 0 &&
                           (stats.extra_delay > 0 ||
                            (row.lag >= 2 && 2 * static_cast<std::int64_t>(row.rtt_last_ms) <
                                                 150 * static_cast<std::int64_t>(row.lag)));
    }
}

// Every datagram counts toward rx and the rate; bad counts only those that failed to decode.
void NetDiagnostics::count_packet(bool decoded) {
    ++stats.rx;
    ++window_rx_;
    if (!decoded) ++stats.bad;
}

// Seats outside 0..9 are ignored, as in note_seat_packet.
void NetDiagnostics::count_duplicate(int seat) {
    if (seat < 0 || seat > 9) return;
    ++stats.seats[seat].dup;
}

void NetDiagnostics::note_seat_packet(int seat, Tick batch_start) {
    if (seat < 0 || seat > 9) return;
    SeatStats& row = stats.seats[seat];
    ++row.rx;
    ++window_seat_rx_[seat];
    if (batch_start == 0) return;
    // Only a batch start newer than any seen from that seat can be timed, so resent or reordered
    // batches are counted but give no sample.
    if (newest_batch_seen_[seat] && batch_start <= newest_batch_tick_[seat]) return;
    newest_batch_tick_[seat] = batch_start;
    newest_batch_seen_[seat] = true;
    // No sample without a clock, before any input was timed, or for a batch at or before the first
    // tick, whose predecessor was never scheduled here.
    if (now_ms_ < 0 || !any_input_timed_ || batch_start <= first_tick_) return;
    // The batch starts at the sender's confirmed tick F, so the sender had this machine's
    // input of F - 1: the time since that input was scheduled is one round trip.
    const Tick before = batch_start - 1;
    const auto k = static_cast<std::size_t>(before % kInputTimeSlots);
    // Ticks 512 apart share a slot (700 and 188 both use slot 188), so input_tick_ must match the
    // wanted tick exactly.
    if (input_time_[k] < 0 || input_tick_[k] != before) return;
    const std::int64_t sample64 = now_ms_ - input_time_[k];
    if (sample64 < 0 || sample64 > kMaxRttSampleMs) return;
    const auto sample = static_cast<std::int32_t>(sample64);
    if (previous_rtt_[seat] >= 0) {
        // Jitter moves a quarter of the way toward each change: previous 40, sample 60, jitter 8
        // gives (20+24)/4 = 11.
        row.jitter_ms = (std::abs(sample - previous_rtt_[seat]) + 3 * row.jitter_ms) / 4;
    }
    previous_rtt_[seat] = sample;
    row.rtt_last_ms = sample;
    // The smoothed round trip uses the same quarter weighting; the first sample is taken as is.
    row.rtt_smooth_ms = row.rtt_smooth_ms < 0 ? sample : (sample + 3 * row.rtt_smooth_ms) / 4;
    if (row.rtt_min_ms < 0 || sample < row.rtt_min_ms) row.rtt_min_ms = sample;
    row.rtt_max_ms = std::max(row.rtt_max_ms, sample);
    // The slot maximum feeds the next history push. rtt_recent_ms is raised at once rather than
    // waiting for the slot to close.
    slot_max_rtt_[seat] = std::max(slot_max_rtt_[seat], sample);
    row.rtt_recent_ms = std::max(row.rtt_recent_ms, sample);
}

// Each distinct mask of remote seats counts as one machine, up to 10. A mask equal to a known one
// is the same machine.
void NetDiagnostics::note_machine_seats(std::uint16_t seats) {
    seats &= remote_seats_;
    if (seats == 0) return;
    for (std::int32_t i = 0; i < machines_seen_; ++i) {
        if (machine_seats_[static_cast<std::size_t>(i)] == seats) return;
    }
    if (machines_seen_ == static_cast<std::int32_t>(machine_seats_.size())) return;
    // Until a machine is known, one is assumed; a machine found later was expected from the
    // first tick on.
    const bool assumed = live_machines() == 0;
    machine_seats_[static_cast<std::size_t>(machines_seen_++)] = seats;
    // A later live machine owes a hash for every tick so far: with first tick 100 and newest 149,
    // 50 more are expected.
    if (any_hash_ && !assumed && (seats & ~stats.dropped_seats) != 0)
        hashes_expected_ += static_cast<std::uint64_t>(newest_hash_tick_ - first_tick_ + 1);
}

// The machines seen with a seat still live: those whose hashes are expected.
std::int32_t NetDiagnostics::live_machines() const {
    std::int32_t live = 0;
    for (std::int32_t i = 0; i < machines_seen_; ++i) {
        if ((machine_seats_[static_cast<std::size_t>(i)] & ~stats.dropped_seats) != 0) ++live;
    }
    return live;
}

// A tick past the newest adds step × live machines to the expected count and clears the ring slots
// of those ticks. An older tick within 256 of the newest can still be heard late.
void NetDiagnostics::note_state_hash(Tick tick) {
    if (tick < first_tick_) return;
    if (!any_hash_) {
        any_hash_ = true;
        // Starting one before the first tick makes a first hash at 103, with first tick 100,
        // expect 4 ticks per machine.
        newest_hash_tick_ = first_tick_ - 1;
    }
    const std::int32_t machines = std::max(live_machines(), 1);
    if (tick > newest_hash_tick_) {
        const Tick step = tick - newest_hash_tick_;
        // A jump of 256 or more clears the whole ring instead of walking every tick.
        if (step >= kHashTickSlots) {
            hash_copies_.fill(0);
        } else {
            for (Tick t = newest_hash_tick_ + 1; t <= tick; ++t)
                hash_copies_[static_cast<std::size_t>(t % kHashTickSlots)] = 0;
        }
        hashes_expected_ += static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(machines);
        newest_hash_tick_ = tick;
    } else if (newest_hash_tick_ - tick >= kHashTickSlots) {
        return;  // counted as lost long ago
    }
    std::uint8_t& copies = hash_copies_[static_cast<std::size_t>(tick % kHashTickSlots)];
    // More copies than machines are duplicates on the way.
    if (copies >= machines) return;
    ++copies;
    ++hashes_heard_;
}

// Percent lost, rounded: 200 expected and 190 heard give (1000+100)/200 = 5. The result is 0 when
// nothing is expected or more were heard than expected.
std::int32_t NetDiagnostics::loss_estimate() const {
    if (hashes_expected_ == 0 || hashes_heard_ >= hashes_expected_) return 0;
    const std::uint64_t lost = hashes_expected_ - hashes_heard_;
    return static_cast<std::int32_t>((lost * 100 + hashes_expected_ / 2) / hashes_expected_);
}

// Records when the input of each tick was scheduled, in a ring of 512 ticks; nothing is recorded
// without a clock.
void NetDiagnostics::note_local_input_tick(Tick tick) {
    if (now_ms_ < 0) return;
    const auto k = static_cast<std::size_t>(tick % kInputTimeSlots);
    input_time_[k] = now_ms_;
    input_tick_[k] = tick;
    any_input_timed_ = true;
}

void NetDiagnostics::count_rephase() { ++stats.rephase; }

void NetDiagnostics::note_rollback(Tick from, Tick current) {
    ++stats.rollbacks;
    ++window_rollbacks_;
    // Resimulated ticks are current minus from, 0 when from is not before current.
    const auto n = static_cast<std::uint32_t>(current > from ? current - from : 0);
    stats.resim_ticks += n;
    window_resim_ += n;
}

void NetDiagnostics::count_stall() {
    ++stats.stalls;
    ++window_stalls_;
}

void NetDiagnostics::note_pacing(const PacingNote& note) {
    // These four values are overwritten each pump. delayed_pumps and absorbed count the pumps that
    // had them.
    stats.lead = note.lead;
    stats.min_lead = note.min_lead;
    stats.extra_delay = note.extra_delay;
    stats.spread = note.spread;
    if (note.extra_delay > 0) ++stats.delayed_pumps;
    if (note.absorbed) ++stats.absorbed;
}

}  // namespace zephon::net
