// Breadth-first searches of the computer players over the blocked map.

#include "sim/ai/ai_search.h"

#include <array>
#include <cstdint>

#include "sim/ai/ai_maps.h"
#include "sim/directions.h"
#include "sim/world.h"

namespace zephon::sim {

namespace {

struct QueueEntry {
    std::int32_t column;
    std::int32_t row;
    std::int32_t first_direction;
    std::int32_t depth;
};

// Visited marks without a clearing pass: a tile is visited when its stamp equals the
// current generation, and each search starts a new generation.
class VisitedTiles {
public:
    void start() { ++generation_; }
    bool visited(int column, int row) const {
        return stamps_[cell_index(column, row)] == generation_;
    }
    void mark(int column, int row) {
        if (in_board(column, row)) stamps_[cell_index(column, row)] = generation_;
    }

private:
    std::array<std::uint64_t, kCells> stamps_{};
    std::uint64_t generation_ = 0;
};

thread_local VisitedTiles t_visited;

using ExpansionOrder = std::array<int, 4>;

// The one draw of every search: odd walks up, right, down, left; even the reverse.
ExpansionOrder draw_expansion_order(AiContext& ai) {
    const std::uint32_t r = ai.world->draw();
    return (r & 1u) != 0 ? ExpansionOrder{0, 1, 2, 3} : ExpansionOrder{3, 2, 1, 0};
}

class SearchQueue {
public:
    // Tiles met while the queue is full stay marked but are not expanded.
    void push(const QueueEntry& e) {
        if (size_ < kAiQueueLimit) entries_[size_++] = e;
    }
    int size() const { return size_; }
    const QueueEntry& operator[](int i) const { return entries_[i]; }

private:
    std::array<QueueEntry, kAiQueueLimit> entries_;
    int size_ = 0;
};

// Shared walk of the path and item searches: `is_goal` decides whether a walkable tile ends
// the search. Levels are counted from the third step on (see ai_path_first_step).
template <typename Goal>
int first_step_search(AiContext& ai, const ExpansionOrder& order, int column, int row,
                      int depth_limit, int& out_depth, Goal is_goal) {
    VisitedTiles& visited = t_visited;
    visited.start();
    visited.mark(column, row);
    SearchQueue queue;
    for (int d = 0; d < 4; ++d) {
        const int c = column + kDx[d], r = row + kDy[d];
        if (ai_blocked_at(ai, c, r)) continue;
        if (is_goal(c, r)) return d;
        if (!visited.visited(c, r)) {
            visited.mark(c, r);
            queue.push({c, r, d, 1});
        }
    }
    int level_end = queue.size();
    for (int head = 0; head < queue.size(); ++head) {
        if (head == level_end) {
            ++out_depth;
            if (out_depth > depth_limit) return -1;
            level_end = queue.size();
        }
        const QueueEntry e = queue[head];
        for (const int d : order) {
            const int c = e.column + kDx[d], r = e.row + kDy[d];
            if (ai_blocked_at(ai, c, r)) continue;
            if (is_goal(c, r)) return e.first_direction;
            if (!visited.visited(c, r)) {
                visited.mark(c, r);
                queue.push({c, r, e.first_direction, e.depth + 1});
            }
        }
    }
    if (out_depth == 0) out_depth = 1;
    return -1;
}

}  // namespace

int ai_path_first_step(AiContext& ai, int from_column, int from_row, int to_column, int to_row,
                       int depth_limit, int& out_depth) {
    const ExpansionOrder order = draw_expansion_order(ai);
    out_depth = 0;
    if (from_column == to_column && from_row == to_row) return -1;
    return first_step_search(ai, order, from_column, from_row, depth_limit, out_depth,
                             [&](int c, int r) { return c == to_column && r == to_row; });
}

int ai_find_item(AiContext& ai, int column, int row, int depth_limit, int& out_depth,
                 int& out_column, int& out_row) {
    const ExpansionOrder order = draw_expansion_order(ai);
    out_depth = 0;
    out_column = -1;
    out_row = -1;
    const World& w = *ai.world;
    return first_step_search(ai, order, column, row, depth_limit, out_depth, [&](int c, int r) {
        if (w.items[cell_index(c, r)] == kNoItem) return false;
        out_column = c;
        out_row = r;
        return true;
    });
}

int ai_find_escape(AiContext& ai, int column, int row, int& out_column, int& out_row) {
    const ExpansionOrder order = draw_expansion_order(ai);
    std::int32_t best = 10000;
    out_column = column;
    out_row = row;
    VisitedTiles& visited = t_visited;
    visited.start();
    visited.mark(column, row);
    SearchQueue queue;

    auto consider = [&](int c, int r) {
        const std::int32_t danger = ai_danger_at(ai, c, r);
        if (danger >= best) return false;
        best = danger;
        out_column = c;
        out_row = r;
        return true;
    };
    // The direction of the first queued entry on the best tile; -1 when the best tile
    // was never queued (the start itself, or met while the queue was full).
    auto direction_to_best = [&]() {
        for (int i = 0; i < queue.size(); ++i) {
            if (queue[i].column == out_column && queue[i].row == out_row)
                return static_cast<int>(queue[i].first_direction);
        }
        return -1;
    };

    for (int d = 0; d < 4; ++d) {
        const int c = column + kDx[d], r = row + kDy[d];
        if (ai_blocked_at(ai, c, r) || visited.visited(c, r)) continue;
        visited.mark(c, r);
        queue.push({c, r, d, 1});
        consider(c, r);
    }
    if (best == 0) return direction_to_best();

    for (int head = 0; head < queue.size(); ++head) {
        const QueueEntry e = queue[head];
        if (e.depth >= kAiEscapeDepth) continue;
        for (const int d : order) {
            const int c = e.column + kDx[d], r = e.row + kDy[d];
            if (ai_blocked_at(ai, c, r) || visited.visited(c, r)) continue;
            visited.mark(c, r);
            if (consider(c, r) && best == 0) return e.first_direction;
            queue.push({c, r, e.first_direction, e.depth + 1});
        }
    }
    return direction_to_best();
}

}  // namespace zephon::sim
