#pragma once
// The F2 chat of an online session over the lobby flow (the class is declared where the
// setup screens see it). Closed it is a badge in the bottom right corner counting unread
// messages; open, a translucent panel there with the newest rows of the log and an input
// line. The drawing steps are exposed so their layout can be checked apart from the loop.
#include <cstdint>
#include <string>
#include <vector>

#include "app/chat_overlay.h"
#include "netplay/chat_wrap.h"

namespace zephon::game {

struct UiContext;

// The panel and the badge share the bottom right corner.
inline constexpr float kChatRight = 634.0f;
inline constexpr float kChatBottom = 474.0f;
inline constexpr float kChatPanelX = 334.0f;
inline constexpr float kChatPanelWidth = 300.0f;
inline constexpr float kChatTextWidth = 292.0f;

// "F2 CHAT", with the unread count in brackets when there is one ("(9+)" above nine).
std::string chat_badge_text(std::uint32_t unread);
// The input as drawn in a box `width` wide: its tail, leaving room for the caret.
std::string chat_input_tail(const BitmapFont& font, const std::string& input, float width);

void draw_chat_badge(const UiContext& ui, std::uint32_t unread, int line_height);
// Returns the y below the last row.
float draw_chat_rows(const UiContext& ui, const std::vector<ChatRow>& rows, float x, float y,
                     int line_height);
void draw_chat_input(const UiContext& ui, const std::string& input, const SDL_FRect& box,
                     std::uint64_t now_ms);

}  // namespace zephon::game
