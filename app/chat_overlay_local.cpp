// Programs and tests without the netplay front end never build an overlay, but the setup
// screens still refer to these. Weak, so that the netplay definitions win wherever they are
// linked.
#include "app/chat_overlay.h"

namespace zephon::game {

__attribute__((weak)) bool ChatOverlay::handle_event(const SDL_Event&, const ScreenContext&) {
    return false;
}
__attribute__((weak)) void ChatOverlay::draw(const ScreenContext&) {}
__attribute__((weak)) void ChatOverlay::tick() {}

}  // namespace zephon::game
