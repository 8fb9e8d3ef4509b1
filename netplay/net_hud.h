#pragma once
// The netplay overlay (F3): a translucent panel in the top-left corner with the path, the
// tick state, the counters and one block per other seat with its round-trip graph. The
// texts, colours and geometry are plain functions of the NetStats; draw_net_hud only paints
// what they give.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_diagnostics.h"
#include "netplay/net_colours.h"

namespace zephon::game {

class BitmapFont;

inline constexpr float kHudGraphWidth = 206.0f;
inline constexpr float kHudGraphHeight = 12.0f;
inline constexpr float kHudGraphBlock = 15.0f;  // what a graph adds to a seat block

// "--" for a negative value (not measured yet), else the decimal value.
std::string ms_text(std::int32_t ms);
// " ME s" and the local seats in ascending order, comma-separated; empty for no seats.
std::string local_seat_list(std::uint16_t local_seats);

// The seat rows shown, and whether any of them carries the offset-bound footnote.
int hud_seat_count(const net::NetStats& stats);
bool hud_footnote(const net::NetStats& stats);
// The font's line height x 0.7 + 1.
float hud_line_step(int line_height);
SDL_FRect hud_panel_rect(const net::NetStats& stats, float line_step);

// The three status lines, then the four counter lines.
std::vector<NetLine> hud_status_lines(const net::NetStats& stats, std::uint16_t local_seats);
// A live seat's two lines, or a dropped seat's one line.
std::vector<NetLine> hud_seat_lines(const net::SeatStats& seat, int index, int depth_limit);
inline constexpr const char* kHudFootnote = "* RTT = TICK OFFSET, NOT PATH";

struct HudBar {
    SDL_FRect rect;
    bool red = false;
};
struct RttGraph {
    SDL_FRect baseline;
    std::vector<HudBar> bars;  // oldest first, from the left
};
// The round-trip graph of a live seat whose lines end at y.
RttGraph hud_rtt_graph(const net::SeatStats& seat, float x, float y);

// The line painter of one overlay draw.
class NetplayHud {
public:
    NetplayHud(SDL_Renderer* renderer, const BitmapFont* font);
    // Draws the text at scale 0.7 with a black one-pixel outline on four sides, then moves
    // down one line step; returns the new y.
    float line(const std::string& text, NetColour colour);

    SDL_Renderer* renderer;
    const BitmapFont* font;
    float x = 7.0f;
    float y = 7.0f;
    float step;
};

// The whole overlay; the match loop hands it to the runner with the session.
void draw_net_hud(SDL_Renderer* renderer, BitmapFont* font, const net::NetDiagnostics& diagnostics,
                  std::uint16_t local_seats);

}  // namespace zephon::game
