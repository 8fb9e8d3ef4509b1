#pragma once
// The modal help browser over the main menu backdrop (its own issue builds it; until then a
// stand-in returns 0).
#include <cstdint>

#include "presentation/screen_context.h"

namespace zephon::game {

// 12 when the window was closed, else 0 when the browser closed.
std::uint8_t run_help_browser(const ScreenContext& context);

}  // namespace zephon::game
