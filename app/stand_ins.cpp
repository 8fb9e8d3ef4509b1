// Stand-in bodies for functions that later parts of the program bring: each is deleted when
// its real definition lands. They do the least that keeps the program whole.
#include "app/game_app.h"
#include "app/net_hud.h"

namespace zephon::game {

// The netplay overlay lives in the netplay library, which the app library does not link:
// this empty body stands in for programs and tests without it, and gives way (a weak
// definition) where the netplay library's is linked, as in the program.
__attribute__((weak)) void draw_net_hud(SDL_Renderer*, BitmapFont*, const net::NetDiagnostics&,
                                        std::uint16_t) {}

}  // namespace zephon::game
