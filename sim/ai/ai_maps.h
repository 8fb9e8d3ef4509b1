#pragma once
// What a computer player knows about the board: where it cannot walk, how dangerous each
// tile is, and the tile tests its rules ask. The maps describe the board at the start of
// the World::tick call that built them; the tile tests read the live World.

#include <cstdint>

#include "sim/ai/ai_context.h"
#include "sim/world.h"

namespace zephon::sim {

// Danger of a tile under flames.
inline constexpr std::int32_t kAiFlameDanger = 1000;

// Builds both maps, at most once per World tick value (later calls in the same tick
// reuse them even though bombs may have been placed since).
void ai_build_maps(AiContext& ai);

// The danger of a tile; 0 off the board.
std::int32_t ai_danger_at(const AiContext& ai, int column, int row);
// True off the board or where the blocked map says a computer player cannot walk.
bool ai_blocked_at(const AiContext& ai, int column, int row);
// In the board, empty, not burning, no grounded bomb, no flame and no danger.
bool ai_safe_tile(const AiContext& ai, int column, int row);
// A bomb may be dropped here: in the board, empty, not burning, no grounded bomb and not
// a warp. Flames are not looked at.
bool ai_can_drop_at(const AiContext& ai, int column, int row);
// Every bomb of the player is on the board (or held).
bool ai_out_of_bombs(const PlayerState& player);

// Raises danger to at least `value` along a blast cross: the centre, then each arm up to
// `range` tiles, ending before bricks, solids, burning tiles and grounded bombs and after
// a tile that shows an item.
void ai_mark_blast(AiContext& ai, int column, int row, std::int32_t range, std::int32_t value);

// The direction, or -1 when its first step would enter a flame (which also clears the
// seat's brick-bomb mark). A negative direction is passed through.
int ai_avoid_flame(AiContext& ai, int seat, int column, int row, int direction);

}  // namespace zephon::sim
