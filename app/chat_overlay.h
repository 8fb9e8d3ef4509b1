#pragma once
// The F2 chat of an online session, as the screens that show it see it: they offer it every
// input event first, draw it last and tick it once a frame. The netplay front end defines
// the operations over the session's lobby flow; the application library does not link
// netplay, so it carries do-nothing stand-ins that the real ones replace (local play holds
// no overlay at all).
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::net {
class LobbyFlow;
}

namespace zephon::game {

class ChatOverlay {
public:
    static constexpr std::size_t kMaxInput = 120;

    // Without a flow every operation does nothing and no event is taken.
    explicit ChatOverlay(net::LobbyFlow* flow = nullptr);
    ~ChatOverlay();
    ChatOverlay(const ChatOverlay&) = delete;
    ChatOverlay& operator=(const ChatOverlay&) = delete;

    // True when the overlay took the event and the screen must ignore it.
    bool handle_event(const SDL_Event& event, const ScreenContext& context);
    // Over whatever the screen drew, before present; the caret blinks on the shell's clock.
    void draw(const ScreenContext& context);
    // The same at a given time, so a picture of it can be reproduced.
    void draw(const ScreenContext& context, std::uint64_t now_ms);
    // Keeps the lobby connection serviced on screens that do not step the flow themselves.
    void tick();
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

}  // namespace zephon::game
