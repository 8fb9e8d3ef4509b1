#pragma once
// The debug information page (its own issue builds it; until then a stand-in returns 0).
#include <cstdint>

#include "presentation/screen_context.h"

namespace zephon::game {

// 12 when the window was closed, else 0.
std::uint8_t run_debug_info(const ScreenContext& context);

}  // namespace zephon::game
