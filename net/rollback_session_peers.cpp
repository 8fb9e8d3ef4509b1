// The rollback session's rules for the other machines as peers: silent seats and seat
// drops, the end tick, the resend start (widened while the link is repaired, plus the
// repair batch) and the pacing.

#include <algorithm>

#include "net/peer_codec.h"
#include "net/rollback_session.h"

namespace zephon::net {
namespace {

bool has_seat(std::uint16_t mask, int seat) { return (mask & (1u << seat)) != 0; }

// Extra ticks past max_depth between request_end and the end tick.
constexpr Tick kEndTickMargin = 12;
constexpr Tick kWidenTicks = 64;
constexpr int kRepairStillPumps = 2;

}  // namespace

void RollbackSession::record_drop(int seat, Tick tick) {
    if (dropped_at_[seat] && *dropped_at_[seat] <= tick) return;
    dropped_at_[seat] = tick;
    dropped_seats = static_cast<std::uint16_t>(dropped_seats | (1u << seat));
    if (tick >= current_tick) return;
    // Confirmed ticks are never simulated again: a drop inside them cannot be agreed.
    if (tick < confirmed_tick) {
        record_desync(tick);
    } else {
        schedule_rollback(tick);
    }
}

void RollbackSession::check_silent_seats() {
    if (options_.silence_limit <= 0 || ended) return;
    for (int s = 0; s < 10; ++s) {
        if (!has_seat(remote_seats_, s) || dropped_at_[s]) continue;
        if (++silence_[s] < options_.silence_limit) continue;
        if (options_.lost_to_ai == 0) {
            dropped_seats = static_cast<std::uint16_t>(dropped_seats | (1u << s));
            ended = true;
            return;
        }
        // Only the authority decides; the others wait for its kind 5.
        if (options_.is_host == 0) continue;
        const Tick tick = newest_tick_end_[s];
        record_drop(s, tick);
        send(encode_seat_dropped(static_cast<std::uint8_t>(s), wire_tick(tick)));
    }
}

std::uint16_t RollbackSession::silent_seats() const {
    std::uint16_t silent = 0;
    if (options_.silence_limit <= 0 || ended) return silent;
    for (int s = 0; s < 10; ++s) {
        if (has_seat(remote_seats_, s) && !dropped_at_[s] && silence_[s] >= options_.silence_limit)
            silent = static_cast<std::uint16_t>(silent | (1u << s));
    }
    return silent;
}

void RollbackSession::repeat_authority_messages() {
    if (options_.is_host == 0) return;
    for (int s = 0; s < 10; ++s) {
        if (dropped_at_[s]) {
            send(encode_seat_dropped(static_cast<std::uint8_t>(s), wire_tick(*dropped_at_[s])));
        }
    }
    send_end_tick();
}

void RollbackSession::set_end_rule(EndRule rule, Tick delay) {
    end_rule_ = rule;
    end_delay_ = delay;
}

void RollbackSession::apply_end_rule(Tick tick, const sim::World& after) {
    if (end_rule_ == nullptr || decided_end || !end_rule_(after)) return;
    decided_end = tick + end_delay_;
}

// A round whose own end is decided is ending anyway: it is not turned into a draw.
void RollbackSession::request_end() {
    if (options_.is_host == 0 || ended || end_tick || decided_end) return;
    end_tick = current_tick + max_depth_ + kEndTickMargin;
    send_end_tick();
}

void RollbackSession::send_end_tick() {
    if (options_.is_host == 0 || !end_tick) return;
    send(encode_control(kControlEndTick, wire_tick(*end_tick)));
}

void RollbackSession::apply_drops(Tick tick) {
    for (int s = 0; s < 10; ++s) {
        if (dropped_at_[s] && *dropped_at_[s] <= tick) world_->players[s].computer = 1;
    }
}

// The authority decides drops itself, so it never takes one; the other machines take the
// authority's whatever their own lost-player option says, or they would diverge from it.
// That the sender is the authority is checked by the links, which know the senders.
void RollbackSession::on_seat_dropped(const SeatTickMessage& message) {
    if (options_.is_host != 0) return;
    if (message.seat > 9 || !has_seat(all_seats_, message.seat)) return;
    record_drop(message.seat, widen_tick(message.tick, confirmed_tick));
}

void RollbackSession::on_control(const ControlMessage& message) {
    if (options_.is_host != 0 || message.code != kControlEndTick) return;
    const Tick tick = widen_tick(message.tick, confirmed_tick);
    if (!end_tick || tick < *end_tick) end_tick = tick;
}

void RollbackSession::widen_horizon() {
    widened_until_ = std::max(widened_until_, confirmed_tick + kWidenTicks);
}

Tick RollbackSession::resend_start() const {
    return confirmed_tick < widened_until_ ? oldest_kept_tick_ : confirmed_tick;
}

// A machine confirms a tick once it has the other side's input for it, so on a fast link
// each local input goes out in one batch only; if that batch is lost, the other side waits
// for it for ever while this side's resends start past it. A remote seat whose newest
// batch start stays below the confirmed tick may be waiting for it: send it the inputs
// from there. The batch starts below the regular one, so the other side's pacing and
// round-trip measure pass over it. The start must have stood still over two pumps, not
// one: batches arrive unevenly, through a hub most of all, and one pump without news is
// common there (on a typical link, ten players, that alone doubled a spoke's batches).
void RollbackSession::send_repair_batch(Tick regular_start) {
    const std::uint16_t waiting_seats =
        static_cast<std::uint16_t>(remote_seats_ & active_seats_at(current_tick));
    std::optional<Tick> from;
    for (int s = 0; s < 10; ++s) {
        if (!has_seat(remote_seats_, s) || !pacing_.batch_seen[s]) continue;
        const Tick start = pacing_.batch_first[s];
        repair_still_pumps_[s] = repair_last_start_[s] == start ? repair_still_pumps_[s] + 1 : 0;
        repair_last_start_[s] = start;
        if (!has_seat(waiting_seats, s) || repair_still_pumps_[s] < kRepairStillPumps ||
            start >= regular_start) {
            continue;
        }
        if (!from || start < *from) from = start;
    }
    if (from) send_batch(std::max(*from, oldest_kept_tick_), regular_start);
}

bool RollbackSession::pacing_on() const {
    return pacing_.any_batch && !ended && !end_tick &&
           (remote_seats_ & active_seats_at(current_tick)) != 0;
}

bool RollbackSession::pace() {
    const bool on = pacing_on();
    const auto seats = static_cast<std::uint16_t>(remote_seats_ & active_seats_at(current_tick));
    const PacingEstimate e = estimate_lead(pacing_, on, next_local_tick_ - confirmed_tick, seats);
    diagnostics.note_pacing({e.lead, e.min_lead, e.spread, pacing_.extra_delay, e.absorbed});
    if (e.hold) diagnostics.count_rephase();
    return e.hold;
}

}  // namespace zephon::net
