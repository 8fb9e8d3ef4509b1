// The per-tick update of one player: its movement sub-steps with input, computer
// control, control delay, pick-ups, kicks and buttons, the footstep it makes, and its
// per-tick timers.

#include <algorithm>

#include "sim/directions.h"
#include "sim/rules/movement.h"
#include "sim/rules/phases.h"
#include "sim/rules/player_actions.h"

namespace zephon::sim {
namespace {

void record_sample(World& w, int seat, int step) {
    if (step < 0 || step >= kSubSteps) return;
    const PlayerState& p = w.player(seat);
    w.samples[static_cast<std::size_t>(seat)][static_cast<std::size_t>(step)] =
        MovementSample{p.x, p.y, p.facing};
}

void per_tick_effects(World& w, int seat) {
    if (w.player(seat).trampoline > 0)
        trampoline_tick(w, seat);
    else if (w.player(seat).warp > 0)
        warp_tick(w, seat);
}

bool airborne(const PlayerState& p) { return p.trampoline > 0 || p.warp > 0; }

// One direction from the pressed ones; a later test overrides an earlier one, so left
// beats down beats right beats up.
int pressed_direction(const SeatInput& in) {
    int d = -1;
    if (in.up) d = 0;
    if (in.right) d = 1;
    if (in.down) d = 2;
    if (in.left) d = 3;
    return d;
}

}  // namespace

void update_player(World& w, int seat, const SeatInput& input, const StepList& steps,
                   AiContext& ai) {
    PlayerState& p = w.player(seat);
    const bool locked = p.lock > 0;
    if (steps.world_tick && p.lock > 0) --p.lock;
    // In the air since the start of the tick (a trampoline jump or a warp), the player
    // neither moves nor records samples; the buttons may still throw a carried bomb.
    const bool airborne_all_tick = airborne(p);

    std::int64_t loudness = 0;
    bool died = false;
    SeatInput last = input;  // the buttons the button memory takes if no action runs
    for (std::size_t i = 0; i < steps.steps.size(); ++i) {
        const std::int32_t ms = steps.steps[i];
        const bool blocked = p.stun > 0 || locked || p.lock > 0;
        const std::int32_t stun_before = p.stun;
        if (p.stun > 0) --p.stun;

        if (airborne(p)) {
            // No steering in the air, nor after a jump or warp that started in this tick.
            control_delay(w, seat, -1);
            if (!locked && p.lock <= 0) player_actions(w, seat, true, input);
            if (!airborne_all_tick) record_sample(w, seat, static_cast<int>(i));
            continue;
        }

        SeatInput in = input;
        int d = -1;
        if (!blocked && w.freeze <= 0) {
            if (p.computer) ai_decide(ai, seat, in, ms);
            resolve_directions(w, seat, in.up, in.right, in.down, in.left);
            d = pressed_direction(in);
            if (d >= 0 && p.has(DiseaseKind::Reverse) && !p.computer) d = opposite_direction(d);
        }
        d = control_delay(w, seat, d);
        if (d >= 0) loudness += disease_scaled(p, std::int64_t{ms} * p.speed / 50);

        move_player(w, seat, d, d >= 0, ms, check_player_tile);
        if (!p.alive) {
            last = in;
            died = true;
            break;
        }

        // A kick needs the player on the tile centre along the way it is going (or being
        // carried by a conveyor).
        const int k = d >= 0 ? d : conveyor_direction(w, p.x, p.y);
        if (k >= 0 && along_offset(p, k) == 0) kick_bomb(w, seat, facing_of_direction(k));

        if (!locked && p.lock <= 0) player_actions(w, seat, stun_before > 0 || w.freeze > 0, in);
        record_sample(w, seat, static_cast<int>(i));
    }

    if (!died) {
        if (airborne_all_tick && locked && p.holding) throw_bomb(w, seat);
        if (loudness > 0) {
            const std::int64_t level = steps.steps.size() == static_cast<std::size_t>(kSubSteps)
                                           ? loudness / 100
                                           : loudness / 6;
            w.emit(SimEventKind::Footstep, seat, column_of(p.x), row_of(p.y),
                   static_cast<int>(std::clamp<std::int64_t>(level, 1, 127)));
        }
        if (steps.world_tick) per_tick_effects(w, seat);
    }
    // A locked or dead player's buttons ran no action, but the next tick must still see
    // which of them were down.
    if (locked || died) {
        p.button1_was = last.button1 ? 1 : 0;
        p.button2_was = last.button2 ? 1 : 0;
    }
}

}  // namespace zephon::sim
