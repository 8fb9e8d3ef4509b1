#pragma once
// Small helpers for the computer-player tests: a World drawn as a board picture whose
// seats are all computer players, bombs and items put straight onto it, and tools to
// count and steer the draws of the World's generator.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "sim/ai/ai_context.h"
#include "sim/world.h"
#include "tests/sim/harness/board_picture.h"
#include "tests/sim/harness/put_bomb.h"

namespace zephon::sim::test {

// One xorshift step, as World::draw takes it.
std::uint32_t xorshift_step(std::uint32_t x);

// How many generator steps lead from `before` to `after` (0 when equal), or -1 when more
// than 64 do.
int draws_between(std::uint32_t before, std::uint32_t after);

// The first seed whose successive draws satisfy the conditions in order (one condition per
// draw); lets a test force each random branch it walks through.
using DrawCondition = std::function<bool(std::uint32_t)>;
std::uint32_t seed_where(const std::vector<DrawCondition>& draws);

// Common draw conditions.
DrawCondition any_draw();
DrawCondition mod_is(std::uint32_t n, std::uint32_t value);
DrawCondition mod_is_not(std::uint32_t n, std::uint32_t value);

// A World built from a board picture with every drawn seat a computer player, and a
// context for one tick call over it.
struct AiWorld {
    explicit AiWorld(std::initializer_list<std::string_view> rows, PictureOptions options = {});
    explicit AiWorld(MatchConfig config);

    PlayerState& player(int seat) { return w.player(seat); }
    AiMemory& memory(int seat) { return w.ai[static_cast<std::size_t>(seat)]; }
    // Puts a seat's player on the centre of a tile.
    void place(int seat, int column, int row);
    // A fresh context, as the next World::tick call would make.
    AiContext& fresh_context();

    World w;
    AiContext ai{&w};
};

std::uint8_t& cell(BoardLayer& layer, int column, int row);

// Which way an input steers: 0 up, 1 right, 2 down, 3 left, -1 none; -2 when more than one
// direction is pressed.
int steered(const SeatInput& input);

}  // namespace zephon::sim::test
