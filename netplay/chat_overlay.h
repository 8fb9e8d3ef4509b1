#pragma once
// The F2 chat of an online session over the lobby flow. Closed it is a badge in the bottom
// right corner counting unread messages; open, a translucent panel there with the newest rows
// of the log and an input line. The drawing steps are exposed so their layout can be checked
// apart from the loop.
#include <cstdint>
#include <string>
#include <vector>

#include "app/chat_overlay.h"
#include "netplay/chat_wrap.h"

namespace zephon::net {
class LobbyFlow;
}

namespace zephon::game {

struct UiContext;

class LobbyChatOverlay final : public ChatOverlay {
public:
    static constexpr std::size_t kMaxInput = 120;

    // Without a flow every operation does nothing and no event is taken.
    explicit LobbyChatOverlay(net::LobbyFlow* flow = nullptr);
    ~LobbyChatOverlay() override;
    LobbyChatOverlay(const LobbyChatOverlay&) = delete;
    LobbyChatOverlay& operator=(const LobbyChatOverlay&) = delete;

    bool handle_event(const SDL_Event& event, const ScreenContext& context) override;
    // The caret blinks on the shell's clock.
    void draw(const ScreenContext& context) override;
    // The same at a given time, so a picture of it can be reproduced.
    void draw(const ScreenContext& context, std::uint64_t now_ms);
    void tick() override;
    // Closes without a sound; the match start closes the chat for good.
    void close();

    net::LobbyFlow* flow = nullptr;
    SDL_Window* typing_window = nullptr;  // text input runs for it while open
    std::string input;
    std::int32_t seen = 0;  // the flow's chat count when the player last saw the log
    bool open = false;

private:
    std::int32_t logged_unread_ = 0;  // the badge's count as the log last gave it
};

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
