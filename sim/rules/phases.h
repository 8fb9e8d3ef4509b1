#pragma once
// The rules that World::tick and World::init call, and the helpers that several rule
// files share. Each rule lives in the file of its own concern (movement, player update,
// bombs, explosions, power-ups, walls, rovers, computer players); this header is the one
// place their signatures meet.

#include <cstdint>

#include "sim/ai/ai_context.h"
#include "sim/world.h"

namespace zephon::sim {

// ---- Phases of World::tick, in the order the tick runs them ----------------------------

// One seat's movement sub-steps, buttons, footstep and per-tick player timers.
void update_player(World& w, int seat, const SeatInput& input, const StepList& steps,
                   AiContext& ai);
// Moves every living rover once; drops the dead ones.
void rovers_tick(World& w);
// Sets off the bombs queued in `detonations` (the explosion phase).
void detonate_queued(World& w);
// Moves sliding and flying bombs and bombs resting on conveyors.
void bombs_tick(World& w);
// Counts fuses and dud delays down; explodes bombs whose countdown runs out.
void fuse_tick(World& w);
// Flame and brick-burn timers; burnt-out bricks become empty tiles.
void decay_tick(World& w);
// Brick regrowth on stages that have it.
void regrow_tick(World& w);
// Hurry event, removal of warps and trampolines, and the closing walls.
void hurry_tick(World& w);
// Pick-ups and deaths in flames for every living player.
void players_tick(World& w);
// Disease timers and contagion.
void diseases_tick(World& w);

// ---- Rules shared between rule files -------------------------------------------------

// Pick-up or death on the player's cell; true when the player died. It is also the step
// callback of every pixel step.
bool check_player_tile(World& w, int seat);
// Pick-up effect of a kind, with its cap and exclusions (kinds above 12 do nothing).
void apply_powerup(World& w, int seat, int kind);
// Takes one of a kind away (scattering it unless it is a start power-up), honouring the
// floors; losing the trigger turns the player's remote bombs into timed ones.
void remove_powerup(World& w, int seat, int kind);
// Scatters everything collected beyond the start amounts (a dying player).
void drop_powerups(World& w, int seat);
// Puts one visible item of the kind on a random free tile, if one is found.
void scatter_item(World& w, int kind);
// A bomb landed on a player's head: stun and knocked-loose power-ups.
void head_hit(World& w, int seat, int column, int row);
// At construction: count rovers of one kind on random accepted tiles.
void spawn_rovers(World& w, int kind, int count, int speed);
// A computer player's input for one movement sub-step.
void ai_decide(AiContext& ai, int seat, SeatInput& input, int substep_ms);
// The closing-wall spiral: how many entries a depth closes, and entry `index`.
int wall_limit(int depth);
bool wall_at(int index, int depth, int& column, int& row);

// ---- Construction -------------------------------------------------------------------

// Empties the bricks of the start cross (the tile and two tiles in each direction).
void clear_start_area(World& w, int column, int row);

// ---- Small shared queries and arithmetic ----------------------------------------------

// A player's amount of a power-up kind: the counter, 1 or 0 for a flag, 0 for kinds
// without a field (and for kinds outside 0..12).
std::int32_t powerup_amount(const PlayerState& p, int kind);
// speed = base + skates * per_skate - handicap * per_handicap, computed without overflow.
void recompute_speed(const Tuning& t, PlayerState& p);
// Index in w.bombs of the first resting bomb (active, not flying) on the cell, or -1.
int resting_bomb_at(const World& w, int column, int row);
// Lowest seat whose present, living player stands on the cell, or -1.
int living_player_at(const World& w, int column, int row);
// Two draws: column = first % 15, row = second % 11.
void random_tile(World& w, int& column, int& row);
// A bomb of this seat left the board: bombs_out decreases, not below 0.
void release_bomb_slot(World& w, int seat);
// Seconds to ticks (x 20) without overflow, clamped to the i32 range.
std::int32_t seconds_to_ticks(std::int32_t seconds);
// Ticks until the next dud opportunity: (rand % max(1, dud_range_seconds) +
// dud_min_seconds) * 20, one draw, never negative and never overflowing.
std::uint64_t dud_interval(World& w);

}  // namespace zephon::sim
