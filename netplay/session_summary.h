#pragma once
// The "NETWORK SESSION ENDED" page after a desync, a lost player or a peer lost between
// rounds: the reason, the path, the tick state, the counters and one line per other seat.
#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include "net/netdiag_line.h"
#include "netplay/net_colours.h"
#include "presentation/screen_context.h"

namespace zephon::game {

std::vector<NetLine> session_ended_lines(const net::NetMatchReport& report);
// 460 wide at x 90, max(180, (lines + 4) x line height + 32) high, centred vertically.
SDL_FRect session_ended_panel(std::size_t line_count, int line_height);
// Modal until a fresh Enter, Esc, Space or keypad Enter (0) or the window's closing (12).
std::uint8_t show_session_ended(const ScreenContext& context, const net::NetMatchReport& report);

}  // namespace zephon::game
