#pragma once
// The debug information page, after the 1997 game's internal page: a title and five
// statistics lines from the message texts. No statistics are kept, so every line shows 0.
#include <cstdint>

#include "presentation/screen_context.h"

namespace zephon::game {

struct DebugInfoScreen {
    ScreenContext context;
    void draw();
};

// 12 when the window was closed, else 0.
std::uint8_t run_debug_info(const ScreenContext& context);

}  // namespace zephon::game
