/*
 * Runs the rollback session's core loop. Each pump drains peer messages into the input store and
 * hash tables and replays any scheduled rollback from the earliest corrected tick's snapshot. It
 * then confirms every tick whose active seats' inputs are all known, simulates one tick with
 * predicted remote inputs and resends local inputs. Snapshots sit in a ring indexed by tick modulo
 * its size and tagged with their tick. History older than the kept horizons behind confirmed_tick
 * is pruned.
 */
#include "net/rollback_session.h"

#include <algorithm>
#include <limits>

#include "net/peer_codec.h"

namespace zephon::net {
namespace {

// Seat numbers run 0 to 9, one bit each in a 16-bit mask.
bool has_seat(std::uint16_t mask, int seat) { return (mask & (1u << seat)) != 0; }

// The count byte of an input batch.
constexpr Tick kMaxBatchFrames = 255;

// Snapshots span at most 64 ticks behind the confirmed tick plus the unconfirmed ones.
std::size_t snapshot_capacity(std::int32_t max_depth) {
    // Negative max_depth counts as 0. Example: max_depth 8 gives 64 + 8 + 8 = 80 ring slots.
    return static_cast<std::size_t>(RollbackSession::kKeptInputTicks + std::max(max_depth, 0) + 8);
}

}  // namespace

RollbackSession::RollbackSession(sim::World* world, std::uint16_t local_seats,
                                 std::uint16_t all_seats, std::int32_t max_depth,
                                 Transport* transport, const SessionOptions& options,
                                 std::uint32_t first_tick)
    : current_tick(first_tick),
      confirmed_tick(first_tick),
      world_(world),
      transport_(transport),
      local_seats_(local_seats),
      all_seats_(all_seats),
      remote_seats_(static_cast<std::uint16_t>(all_seats & ~local_seats)),
      max_depth_(max_depth),
      options_(options),
      first_tick_(first_tick),
      rollback_from_(first_tick),
      snapshot_ring_(snapshot_capacity(max_depth)),
      snapshot_ticks_(snapshot_capacity(max_depth)),
      events_through_(first_tick),
      oldest_kept_tick_(first_tick),
      next_local_tick_(first_tick) {
    // Starting at the lowest tick means the first input received for a seat becomes its
    // prediction, whatever its tick.
    last_known_tick_.fill(std::numeric_limits<Tick>::min());
    // If the authority drops a seat that never sent anything, the drop takes effect from
    // first_tick.
    newest_tick_end_.fill(first_tick_);
    diagnostics.reset(static_cast<std::uint8_t>(transport->kind()), remote_seats_, first_tick_,
                      max_depth_);
}

void RollbackSession::pump(const sim::InputFrame& local, std::int64_t now_ms) {
    diagnostics.clock(now_ms);
    step(local);
    diagnostics.update({current_tick, confirmed_tick, newest_tick_end_, dropped_seats, desync,
                        desync_tick, ended});
}

void RollbackSession::step(const sim::InputFrame& local) {
    if (ended) return;
    receive_waiting();
    // Runs after receiving, so a seat heard this pump restarts its count from zero instead of
    // reaching the limit.
    check_silent_seats();
    if (ended) return;
    // The pending rollback is replayed before confirming, so the hashes and events of confirmed
    // ticks come from corrected states.
    if (rollback_pending_) {
        rollback_to(rollback_from_);
        rollback_pending_ = false;
    }
    confirm_ticks();
    repeat_authority_messages();
    if (!stopped() && !pace()) {
        // The lead over the confirmed tick is capped at max_depth. Example: max_depth 8, confirmed
        // 100 and current 108 only counts a stall.
        if (current_tick - confirmed_tick < max_depth_) {
            step_extra_delay(pacing_, pacing_on());
            advance_tick(local);
            send_inputs(resend_start());
            prune_history();
            return;
        }
        diagnostics.count_stall();
    }
    // Inputs go out on every pump, even when stalled, paced or stopped, so waiting peers can still
    // confirm.
    send_inputs(resend_start());
}

void RollbackSession::receive_waiting() {
    for (int taken = 0; taken < kReceivePerPump && transport_->receive(receive_buffer_); ++taken) {
        PeerMessage message;
        bool ok = decode_peer_message(receive_buffer_.data(), receive_buffer_.size(), message);
        // Inputs and hashes far ahead would be kept without bound (a machine already in the
        // next round sends ticks 2^22 on); no real peer runs that far ahead.
        if (ok && message.kind == PeerMessageKind::InputBatch) {
            // Example: with confirmed_tick 1000, a 60-frame batch from 1200 ends at 1260, past
            // 1000 + 256, and is dropped whole.
            ok = in_window(widen_tick(message.batch.first_tick, confirmed_tick),
                           message.batch.frames.size());
        } else if (ok && message.kind == PeerMessageKind::TickInputs) {
            ok = in_window(widen_tick(message.tick_inputs.tick, confirmed_tick), 1);
        } else if (ok && message.kind == PeerMessageKind::StateHash) {
            ok = in_window(widen_tick(message.state_hash.tick, confirmed_tick), 1);
        }
        diagnostics.count_packet(ok);
        if (ok) on_message(message);
    }
}

bool RollbackSession::in_window(Tick first, std::size_t count) const {
    // Only the upper end is checked; ticks below confirmed_tick reach store_remote_inputs and
    // count as duplicates there.
    return first + static_cast<Tick>(count) <= confirmed_tick + kInputWindow;
}

void RollbackSession::on_message(const PeerMessage& message) {
    switch (message.kind) {
    case PeerMessageKind::InputBatch: {
        const InputBatchMessage& batch = message.batch;
        // The mask is cut to remote seats, so no message writes this machine's own seats or seats
        // outside the match.
        const auto seats = static_cast<std::uint16_t>(batch.seat_mask & remote_seats_);
        if (seats == 0) return;
        const Tick first = widen_tick(batch.first_tick, confirmed_tick);
        diagnostics.note_machine_seats(seats);
        note_seat_ticks(pacing_, seats, first, static_cast<std::int32_t>(batch.frames.size()));
        for (int s = 0; s < 10; ++s) {
            if (!has_seat(seats, s)) continue;
            silence_[s] = 0;
            diagnostics.note_seat_packet(s, first);
        }
        for (std::size_t i = 0; i < batch.frames.size(); ++i) {
            store_remote_inputs(first + static_cast<Tick>(i), seats, batch.frames[i]);
        }
        return;
    }
    case PeerMessageKind::TickInputs: {
        const TickInputsMessage& one = message.tick_inputs;
        const auto seats = static_cast<std::uint16_t>(one.seat_mask & remote_seats_);
        if (seats == 0) return;
        diagnostics.note_machine_seats(seats);
        for (int s = 0; s < 10; ++s) {
            if (!has_seat(seats, s)) continue;
            silence_[s] = 0;
            diagnostics.note_seat_packet(s, 0);
        }
        store_remote_inputs(widen_tick(one.tick, confirmed_tick), seats, one.inputs);
        return;
    }
    case PeerMessageKind::StateHash: {
        const Tick tick = widen_tick(message.state_hash.tick, confirmed_tick);
        diagnostics.note_state_hash(tick);
        on_state_hash(tick, message.state_hash.hash);
        return;
    }
    case PeerMessageKind::SeatDropped: on_seat_dropped(message.seat_dropped); return;
    case PeerMessageKind::Control: on_control(message.control); return;
    default: return;  // the hub mode's kind 11 included: it is never enabled
    }
}

void RollbackSession::on_state_hash(Tick tick, std::uint64_t hash) {
    if (const auto own = local_hashes_.find(tick); own != local_hashes_.end()) {
        if (own->second != hash) record_desync(tick);
        return;
    }
    // A hash for a confirmed tick whose own hash is gone can never be compared.
    if (tick < confirmed_tick) return;
    // With three or more machines, a differing hash may come first and an equal one later:
    // the first is kept and a later difference is remembered, so neither goes unseen.
    const auto [it, inserted] = remote_hashes_.try_emplace(tick, RemoteHash{hash, false});
    // try_emplace keeps the first hash; a differing repeat only sets the flag that send_state_hash
    // treats as a desync.
    if (!inserted && it->second.hash != hash) it->second.later_differed = true;
}

void RollbackSession::store_remote_inputs(Tick tick, std::uint16_t seats,
                                          const sim::InputFrame& frame) {
    if (tick < confirmed_tick) {
        for (int s = 0; s < 10; ++s) {
            if (has_seat(seats, s)) diagnostics.count_duplicate(s);
        }
        return;
    }
    // A seat dropped at or before this tick contributes no more input.
    seats &= active_seats_at(tick);
    if (seats == 0) return;
    InputSlot& slot = inputs_[tick];
    for (int s = 0; s < 10; ++s) {
        if (!has_seat(seats, s)) continue;
        // Updated even for duplicates; this is the tick the authority drops a silent seat from.
        newest_tick_end_[s] = std::max(newest_tick_end_[s], tick + 1);
        // The first real input for a seat and tick wins; later copies are ignored.
        if (has_seat(slot.known, s)) {
            diagnostics.count_duplicate(s);
            continue;
        }
        // slot.inputs holds what was simulated (written back by advance_tick and rollback_to), so
        // a correct prediction causes no rollback; only packed buttons are compared.
        if (tick < current_tick && pack_buttons(slot.inputs[s]) != pack_buttons(frame[s])) {
            schedule_rollback(tick);
        }
        slot.inputs[s] = frame[s];
        slot.known = static_cast<std::uint16_t>(slot.known | (1u << s));
        // A late packet for an older tick never replaces a newer prediction.
        if (tick >= last_known_tick_[s]) {
            last_known_[s] = frame[s];
            last_known_tick_[s] = tick;
        }
    }
}

void RollbackSession::schedule_rollback(Tick tick) {
    // Several corrections in one pump collapse into one rollback from the earliest tick.
    if (!rollback_pending_ || tick < rollback_from_) {
        rollback_from_ = tick;
        rollback_pending_ = true;
    }
}

sim::InputFrame RollbackSession::inputs_for_tick(Tick tick) {
    // Seats inactive at the tick stay zeroed; active seats without a known input repeat their last
    // known one.
    sim::InputFrame frame{};
    const InputSlot& slot = inputs_[tick];
    const std::uint16_t active = active_seats_at(tick);
    for (int s = 0; s < 10; ++s) {
        if (!has_seat(active, s)) continue;
        frame[s] = has_seat(slot.known, s) ? slot.inputs[s] : last_known_[s];
    }
    return frame;
}

void RollbackSession::advance_tick(const sim::InputFrame& local) {
    // Local input is stamped on each unfilled tick up to current_tick + extra_delay. Example:
    // next_local_tick_ 100, current_tick 100, delay raised from 0 to 2 fills ticks 100 to 102 with
    // this pump's input; after the delay falls, nothing is stamped until the current tick catches
    // up.
    while (next_local_tick_ < current_tick + pacing_.extra_delay + 1) {
        InputSlot& slot = inputs_[next_local_tick_];
        const auto seats =
            static_cast<std::uint16_t>(local_seats_ & active_seats_at(next_local_tick_));
        for (int s = 0; s < 10; ++s) {
            if (!has_seat(seats, s)) continue;
            slot.inputs[s] = local[s];
            slot.known = static_cast<std::uint16_t>(slot.known | (1u << s));
        }
        diagnostics.note_local_input_tick(next_local_tick_);
        ++next_local_tick_;
    }
    // The snapshot is the state at the start of current_tick, taken before apply_drops marks seats
    // as computer players.
    store_snapshot(current_tick);
    apply_drops(current_tick);
    const sim::InputFrame frame = inputs_for_tick(current_tick);
    // Records the frame actually simulated, predictions included; store_remote_inputs compares
    // against it and send_batch sends it.
    inputs_[current_tick].inputs = frame;
    world_->fixed_tick(frame);
    ++current_tick;
}

void RollbackSession::rollback_to(Tick tick) {
    const sim::World* start = snapshot(tick);
    if (start == nullptr) return;
    diagnostics.note_rollback(tick, current_tick);
    *world_ = *start;
    // Replaying stores each later snapshot and frame again, so later rollbacks and confirmation
    // see the corrected states.
    for (Tick u = tick; u < current_tick; ++u) {
        // The snapshot of the first tick is the state just restored.
        if (u != tick) store_snapshot(u);
        apply_drops(u);
        const sim::InputFrame frame = inputs_for_tick(u);
        inputs_[u].inputs = frame;
        world_->fixed_tick(frame);
    }
}

void RollbackSession::confirm_ticks() {
    while (confirmed_tick < current_tick) {
        const Tick t = confirmed_tick;
        const auto slot = inputs_.find(t);
        // Confirmation stops at the first incomplete tick; later complete ticks wait for it.
        if (slot == inputs_.end()) return;
        const std::uint16_t needed = active_seats_at(t);
        if ((slot->second.known & needed) != needed) return;
        // events_through_ keeps a tick's events from being added twice.
        if (t >= events_through_) {
            if (const auto* events = events_after(t)) {
                confirmed_events_.insert(confirmed_events_.end(), events->begin(), events->end());
            }
            events_through_ = t + 1;
        }
        // The state after t is the snapshot at the start of t + 1, or the live World when t is the
        // last simulated tick.
        const sim::World* after = t + 1 < current_tick ? snapshot(t + 1) : nullptr;
        const sim::World& state = after != nullptr ? *after : *world_;
        send_state_hash(t, state.hash());
        apply_end_rule(t, state);
        confirmed_tick = t + 1;
    }
}

void RollbackSession::send_state_hash(Tick tick, std::uint64_t hash) {
    local_hashes_[tick] = hash;
    send(encode_state_hash(wire_tick(tick), hash));
    // A remote hash that arrived before this one was computed is checked now and discarded.
    if (const auto remote = remote_hashes_.find(tick); remote != remote_hashes_.end()) {
        if (remote->second.hash != hash || remote->second.later_differed) record_desync(tick);
        remote_hashes_.erase(remote);
    }
}

void RollbackSession::record_desync(Tick tick) {
    if (desync) return;
    desync = true;
    desync_tick = tick;
}

void RollbackSession::send_inputs(Tick from) {
    send_batch(from, next_local_tick_);
    send_repair_batch(from);
}

void RollbackSession::send_batch(Tick from, Tick end) {
    // At most 255 frames fit the count byte. Example: from 100 to 400 sends ticks 100 to 354 only.
    end = std::min(end, from + kMaxBatchFrames);
    if (from >= end) return;
    std::vector<sim::InputFrame> frames;
    frames.reserve(static_cast<std::size_t>(end - from));
    for (Tick t = from; t < end; ++t) frames.push_back(inputs_[t].inputs);
    send(encode_input_batch(wire_tick(from), local_seats_, frames));
}

void RollbackSession::prune_history() {
    // Example: confirmed_tick 500 keeps inputs and snapshots from 436 and hashes from 244; at 64
    // or below nothing is pruned.
    Tick keep = confirmed_tick > kKeptInputTicks ? confirmed_tick - kKeptInputTicks : 0;
    inputs_.erase(inputs_.begin(), inputs_.lower_bound(keep));
    for (auto& t : snapshot_ticks_) {
        // Slots are only untagged here; their World stays until the slot is reused.
        if (t && *t < keep) t.reset();
    }
    oldest_kept_tick_ = std::max(oldest_kept_tick_, keep);
    keep = confirmed_tick > kKeptHashTicks ? confirmed_tick - kKeptHashTicks : 0;
    local_hashes_.erase(local_hashes_.begin(), local_hashes_.lower_bound(keep));
    remote_hashes_.erase(remote_hashes_.begin(), remote_hashes_.lower_bound(keep));
}

void RollbackSession::take_confirmed_events(std::vector<sim::SimEvent>& out) {
    out.insert(out.end(), confirmed_events_.begin(), confirmed_events_.end());
    confirmed_events_.clear();
}

void RollbackSession::take_events(std::vector<sim::SimEvent>& out) {
    take_confirmed_events(out);
    // Unconfirmed events are copied, not taken, so they appear again on the next call.
    for (Tick t = confirmed_tick; t < current_tick; ++t) {
        if (const auto* events = events_after(t))
            out.insert(out.end(), events->begin(), events->end());
    }
}

// A World keeps the events of its last tick, so the state at the start of t + 1 holds the
// events of t.
const std::vector<sim::SimEvent>* RollbackSession::events_after(Tick tick) const {
    // The last simulated tick has no snapshot of t + 1 yet, so the live World holds its events.
    if (tick + 1 == current_tick) return &world_->events;
    const sim::World* after = snapshot(tick + 1);
    return after != nullptr ? &after->events : nullptr;
}

std::uint16_t RollbackSession::active_seats_at(Tick tick) const {
    std::uint16_t active = all_seats_;
    for (int s = 0; s < 10; ++s) {
        // A seat counts as inactive from its drop tick on, that tick included.
        if (dropped_at_[s] && *dropped_at_[s] <= tick)
            active &= static_cast<std::uint16_t>(~(1u << s));
    }
    return active;
}

sim::World* RollbackSession::snapshot(Tick tick) {
    // Example with 80 slots: tick 170 maps to slot 10 and is found only if that slot is tagged
    // 170, not 90 or 250.
    if (tick < oldest_kept_tick_ || tick < 0) return nullptr;
    const auto i = static_cast<std::size_t>(tick % static_cast<Tick>(snapshot_ring_.size()));
    return snapshot_ticks_[i] == tick ? &snapshot_ring_[i] : nullptr;
}

const sim::World* RollbackSession::snapshot(Tick tick) const {
    return const_cast<RollbackSession*>(this)->snapshot(tick);
}

void RollbackSession::store_snapshot(Tick tick) {
    const auto i = static_cast<std::size_t>(tick % static_cast<Tick>(snapshot_ring_.size()));
    snapshot_ring_[i] = *world_;
    snapshot_ticks_[i] = tick;
}

void RollbackSession::send(const std::vector<std::uint8_t>& datagram) {
    transport_->send(datagram.data(), datagram.size());
}

}  // namespace zephon::net
