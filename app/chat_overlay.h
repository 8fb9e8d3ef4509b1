#pragma once
// The F2 chat of an online session, as the screens that show it see it: they offer it every
// input event first, draw it last and tick it once a frame. The netplay front end implements
// it over the session's lobby flow; local play holds none.
#include <SDL3/SDL.h>

#include "presentation/screen_context.h"

namespace zephon::game {

class ChatOverlay {
public:
    virtual ~ChatOverlay() = default;

    // True when the overlay took the event and the screen must ignore it.
    virtual bool handle_event(const SDL_Event& event, const ScreenContext& context) = 0;
    // Over whatever the screen drew, before present.
    virtual void draw(const ScreenContext& context) = 0;
    // Keeps the lobby connection serviced on screens that do not step the flow themselves.
    virtual void tick() = 0;
};

}  // namespace zephon::game
