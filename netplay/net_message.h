#pragma once
// Small pieces every netplay flow uses: keeping an exchange serviced for a while with the
// screen standing still, and the one-button network message page.
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

// Calls `pump` every 2 ms for `ms` milliseconds, dropping every event; false as soon as
// the window is closed meanwhile. Nothing is drawn: the screen keeps its last frame.
bool pump_for_ms(std::uint64_t ms, const std::function<void()>& pump);

// The two lines and an " Ok " button over the main menu backdrop until a fresh Return,
// Escape, Space or keypad Enter (0) or the window's closing (12); any other fresh key
// clicks (sound group 20).
std::uint8_t message_box(const ScreenContext& context, const std::string& line1,
                         const std::string& line2);
// message_box; 12 when the window was closed, else 1.
std::uint8_t show_net_message(const ScreenContext& context, const char* line1, const char* line2);

}  // namespace zephon::game
