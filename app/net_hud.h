#pragma once
// The netplay overlay (F3) over a networked match: drawn by the netplay front end from the
// session's diagnostics and this machine's seats; the match runner only calls it.
#include <SDL3/SDL.h>

#include <cstdint>

namespace zephon::net {
class NetDiagnostics;
}

namespace zephon::game {

class BitmapFont;

void draw_net_hud(SDL_Renderer* renderer, BitmapFont* font, const net::NetDiagnostics& diagnostics,
                  std::uint16_t local_seats);

}  // namespace zephon::game
