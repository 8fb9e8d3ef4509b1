/*
 * A 32-bit xorshift step is the shared base of two generator tools: one counts the steps between
 * two states and the other searches seeds for a wanted run of draws. Alongside sit AiWorld setup,
 * a writable view of one board cell and a reader for the direction an input presses.
 */
#include "tests/sim_ai/ai_fixture.h"

#include <stdexcept>

namespace zephon::sim::test {

// A state of 0 maps to 0 and stays there.
std::uint32_t xorshift_step(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

int draws_between(std::uint32_t before, std::uint32_t after) {
    std::uint32_t x = before;
    // Each state is compared before stepping, so 0 through 64 steps are tried.
    for (int n = 0; n <= 64; ++n) {
        if (x == after) return n;
        x = xorshift_step(x);
    }
    return -1;
}

std::uint32_t seed_where(const std::vector<DrawCondition>& draws) {
    // Starting at 1 skips the zero state, which never changes. Each candidate is stepped before
    // the first test, so condition k checks draw k, not the seed itself. The search throws at its
    // cap.
    for (std::uint32_t seed = 1; seed < 50'000'000u; ++seed) {
        std::uint32_t x = seed;
        bool ok = true;
        for (const DrawCondition& cond : draws) {
            x = xorshift_step(x);
            if (!cond(x)) {
                ok = false;
                break;
            }
        }
        if (ok) return seed;
    }
    throw std::runtime_error("no seed satisfies the draw conditions");
}

DrawCondition any_draw() {
    return [](std::uint32_t) { return true; };
}
DrawCondition mod_is(std::uint32_t n, std::uint32_t value) {
    return [=](std::uint32_t r) { return r % n == value; };
}
DrawCondition mod_is_not(std::uint32_t n, std::uint32_t value) {
    return [=](std::uint32_t r) { return r % n != value; };
}

AiWorld::AiWorld(std::initializer_list<std::string_view> rows, PictureOptions options)
    : AiWorld(board_config(rows, options)) {}

AiWorld::AiWorld(MatchConfig config) {
    // This runs before init, so the World is built with each enabled seat already a computer
    // player.
    for (std::size_t s = 0; s < config.computer.size(); ++s) config.computer[s] = config.enabled[s];
    w.init(config);
}

void AiWorld::place(int seat, int column, int row) {
    player(seat).x = centre_x(column);
    player(seat).y = centre_y(row);
}

AiContext& AiWorld::fresh_context() {
    // The member is rebuilt in place, so the returned reference stays valid as long as the AiWorld
    // lives.
    ai = AiContext(&w);
    return ai;
}

std::uint8_t& cell(BoardLayer& layer, int column, int row) {
    return layer[static_cast<std::size_t>(cell_index(column, row))];
}

int steered(const SeatInput& input) {
    // Each flag counts as 0 or 1, so the chain below is reached only with exactly one direction
    // pressed.
    const int pressed = int{input.up} + int{input.right} + int{input.down} + int{input.left};
    if (pressed == 0) return -1;
    if (pressed > 1) return -2;
    return input.up ? 0 : input.right ? 1 : input.down ? 2 : 3;
}

}  // namespace zephon::sim::test
