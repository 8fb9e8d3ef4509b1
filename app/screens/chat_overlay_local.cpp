// Local play has no chat: the setup screens hold a null overlay and never call these. The
// netplay front end brings the real overlay in place of this file.
#include "app/screens/net_setup_link.h"

namespace zephon::game {

bool ChatOverlay::handle_event(const SDL_Event&) { return false; }
void ChatOverlay::tick() {}
void ChatOverlay::draw() {}

}  // namespace zephon::game
