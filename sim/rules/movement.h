#pragma once
// Player movement inside the tile grid: one movement sub-step of one player, the choice
// of one direction from several pressed ones, the per-stage control delay, conveyors,
// and the warp and trampoline effects that start when a player reaches a tile centre.

#include <cstdint>

#include "sim/world.h"

namespace zephon::sim {

// Called one pixel before the player reaches a tile centre.
using CentreCallback = void (*)(World& w, int seat, int column, int row);
// Called after every pixel step; true stops the movement (the player died).
using StepCallback = bool (*)(World& w, int seat);

struct MoveRequest {
    std::uint8_t facing = 1;  // facing code; written into the player's facing
    std::int32_t ms = 0;      // length of the sub-step
    std::int32_t push = 0;    // conveyor push in units per 50 ms, negative against the movement
    bool moving = false;      // the player's own speed counts
    CentreCallback on_centre = nullptr;
    StepCallback on_step = nullptr;
};

// Where a position lies relative to its tile: the cell and the pixel offsets from the
// cell's centre (-20..19 across, -18..17 down).
struct TileOffset {
    int column = 0;
    int row = 0;
    int ox = 0;
    int oy = 0;
};
TileOffset tile_offset(std::int32_t x, std::int32_t y);
// Offset from the tile centre along a direction index: negative before the centre.
int along_offset(const PlayerState& p, int direction);

// A cell a player may enter: in the board, empty, not burning, no resting bomb.
bool player_tile_open(const World& w, int column, int row);

// The direction index of the conveyor under a position, or -1 where there is none.
int conveyor_direction(const World& w, std::int32_t x, std::int32_t y);
// The conveyor speed the rules select (units per 50 ms), shared by players and bombs.
std::int32_t conveyor_push_speed(const Tuning& t);

// A value scaled by the speed diseases: a third with Slow, then half again with Fast or
// FastAutoDrop (integer division at each step).
std::int64_t disease_scaled(const PlayerState& p, std::int64_t value);

// The pixel loop of one sub-step.
void move_step(World& w, int seat, const MoveRequest& request);
// One sub-step with conveyors; true when the position changed.
bool move_player(World& w, int seat, int direction, bool has_direction, int ms,
                 StepCallback on_step);
// With two or more directions pressed, releases those that lead into closed tiles
// (unless all of them do).
void resolve_directions(const World& w, int seat, bool& up, bool& right, bool& down, bool& left);
// The stage's input delay: enters the direction into the history and returns the
// delayed one. Computer players and stages without a delay pass the direction through.
int control_delay(World& w, int seat, int direction);
// Once per world tick while a warp or a trampoline jump lasts.
void warp_tick(World& w, int seat);
void trampoline_tick(World& w, int seat);

}  // namespace zephon::sim
