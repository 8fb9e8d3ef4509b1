#pragma once
// Word wrap of the chat log by pixel width, and the rows the open chat panel shows.
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_flow.h"

namespace zephon::game {

class BitmapFont;

// One display line of the chat log. The prefix is the sender's name and ": ", present only
// on a message's first row; it is drawn grey on this machine's own messages.
struct ChatRow {
    std::string text;
    std::uint64_t prefix_length = 0;
    float prefix_width = 0.0f;
    bool mine = false;
};

// The open panel shows at most this many rows, the newest.
inline constexpr std::size_t kChatRowsShown = 6;

// Greedy wrap: a line that grows too wide breaks at its last space (the space itself is
// dropped), or between characters when it holds no usable space.
std::vector<std::string> wrap_chat_text(const BitmapFont& font, const std::string& text,
                                        float max_width);

// The rows of the whole log, oldest first, keeping only the newest kChatRowsShown.
std::vector<ChatRow> wrap_chat_log(const BitmapFont& font, const std::vector<net::ChatLine>& log,
                                   float max_width, std::int32_t my_seat);

}  // namespace zephon::game
