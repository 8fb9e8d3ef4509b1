#pragma once
// The breadth-first searches of the computer players. Each draws one number from the
// World's generator to pick its expansion order (up, right, down, left when odd; the
// reverse when even), so every machine walks the same way. They allocate nothing.

#include "sim/ai/ai_context.h"

namespace zephon::sim {

// Most tiles a search queues.
inline constexpr int kAiQueueLimit = 100;
// Deepest level the escape search expands.
inline constexpr int kAiEscapeDepth = 20;

// First direction of a shortest walkable path to the target, or -1. `out_depth` counts
// levels past the first two: a target d >= 2 steps away is found with d - 2, so targets
// up to limit + 2 steps away are reachable. Danger does not stop it.
int ai_path_first_step(AiContext& ai, int from_column, int from_row, int to_column, int to_row,
                       int depth_limit, int& out_depth);

// First direction towards the least dangerous tile reachable within 20 steps (stopping at
// the first tile without danger), or -1. The best tile is stored in the out parameters
// (the start tile when nothing better was found).
int ai_find_escape(AiContext& ai, int column, int row, int& out_column, int& out_row);

// First direction towards the nearest walkable tile showing an item, searched like
// ai_path_first_step; the item's tile goes to the out parameters (-1 when none).
int ai_find_item(AiContext& ai, int column, int row, int depth_limit, int& out_depth,
                 int& out_column, int& out_row);

}  // namespace zephon::sim
