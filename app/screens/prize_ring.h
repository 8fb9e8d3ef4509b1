#pragma once
// The prize ring before a new game with gold on (its own issue builds it; until then a
// stand-in returns 0 and leaves the prize alone).
#include <cstdint>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct PrizeRingArgs {
    ScreenContext context;
    std::uint32_t* seed = nullptr;
    std::int32_t* last_winner = nullptr;
    std::int32_t* prize = nullptr;
};

// 12 when the window was closed, 1 back to the main menu, any other value on to the setup.
ScreenOutcome run_prize_ring(PrizeRingArgs& args);

}  // namespace zephon::game
