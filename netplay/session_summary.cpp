/*
 * Shows the page that closes a network session. The text lines are built once from the match
 * report: the reason, the path, the tick state, the counters and a row for each present seat.
 * Their colours mark problems. Each frame clears the screen, draws a vertically centred panel with
 * the lines and a footer, then paces to the display. Events are drained before any frame is drawn,
 * and the loop ends only on a quit event or a fresh dismiss key.
 */
#include "netplay/session_summary.h"

#include "app/app_clock.h"
#include "netplay/display_pacing.h"
#include "netplay/net_hud.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

namespace {

constexpr const char* kFooter = "PRESS [ENTER] OR [ESC]";

// Auto-repeat events are ignored, so only a new key press dismisses the page. Space and keypad
// Enter also count, though the footer names only Enter and Esc.
bool dismisses(const SDL_Event& event) {
    if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.key;
    return key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

void draw_line(const ScreenContext& context, const std::string& text, float x, float y,
               NetColour colour) {
    const UiContext ui{context.renderer, context.font};
    draw_text(ui, text, SDL_FPoint{x, y}, OutlineColours{colour.r, colour.g, colour.b, 0, 0, 0});
}

void draw_frame(const ScreenContext& context, const std::vector<NetLine>& lines) {
    SDL_Renderer* renderer = context.renderer;
    // With no font the line height is 0, so the lines sit 2 pixels apart and the panel takes its
    // minimum height of 180.
    const int h = context.font ? context.font->line_height : 0;
    const SDL_FRect panel = session_ended_panel(lines.size(), h);
    // Called on every drawn frame, so music keeps being fed while the page waits.
    pump_music(context.sound);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Without an asset store the panel is drawn with a null picture.
    const Picture* winz = context.assets ? &context.assets->picture("WINZ") : nullptr;
    draw_panel(renderer, panel, winz);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i sits at panel.y + 16 + i × (h + 2); with h = 10, the third line (i = 2) is at
        // panel.y + 40.
        draw_line(context, lines[i].text, panel.x + 20,
                  panel.y + 16 + static_cast<float>(i) * static_cast<float>(h + 2),
                  lines[i].colour);
    }
    // The footer is anchored to the panel's bottom edge, not placed after the last line.
    draw_line(context, kFooter, panel.x + 20, panel.y + panel.h - 16 - static_cast<float>(h),
              kNetWhite);
    app_present(renderer);
}

}  // namespace

std::vector<NetLine> session_ended_lines(const net::NetMatchReport& report) {
    const net::NetStats& s = report.stats;
    std::vector<NetLine> lines;
    lines.push_back({"NETWORK SESSION ENDED", kNetRed});
    lines.push_back({std::string("REASON: ") + net::end_reason_name(report.end_reason), kNetAmber});
    lines.push_back(
        {std::string("PATH: ") + path_kind_name(s.path_kind), path_colour(s.path_kind)});
    // The desync row appears only when a desync was recorded.
    if (s.desync) lines.push_back({net_line_text("DESYNC AT TICK %u", s.desync_tick), kNetRed});
    lines.push_back({net_line_text("TICK %u   CONFIRMED %u", s.tick, s.confirmed), kNetWhite});
    lines.push_back(
        {net_line_text("STALLS %u   ROLLBACKS %u   RESIM %u", s.stalls, s.rollbacks, s.resim_ticks),
         kNetWhite});
    // Amber when any pump was delayed, otherwise white.
    lines.push_back(
        {net_line_text("HOLDS %u   ABSORBED %u   LEAD %ut PUMPS %u", s.rephase, s.absorbed,
                       static_cast<unsigned>(s.extra_delay), s.delayed_pumps),
         s.delayed_pumps == 0 ? kNetWhite : kNetAmber});
    lines.push_back({net_line_text("PACKETS %u   MALFORMED %u", s.rx, s.bad),
                     s.bad != 0 ? kNetRed : kNetWhite});
    // Seats 0 to 9 are checked, and absent seats get no row. A seat that is no longer live is
    // shown in amber.
    for (int seat = 0; seat < 10; ++seat) {
        const net::SeatStats& row = s.seats[static_cast<std::size_t>(seat)];
        if (!row.present) continue;
        lines.push_back(
            {net_line_text("SEAT %d  LAG %dt (PEAK %dt)  RTT %d/%d/%d MS%s", seat, row.lag,
                           row.lag_max, row.rtt_last_ms, row.rtt_min_ms, row.rtt_max_ms,
                           row.offset_bound ? " (TICK OFFSET, NOT PATH)" : ""),
             row.live ? kNetWhite : kNetAmber});
    }
    lines.push_back({"WRITTEN TO netdiag.log NEXT TO THE GAME", kNetWhite});
    return lines;
}

SDL_FRect session_ended_panel(std::size_t line_count, int line_height) {
    // Example: 12 lines at height 10 give (12 + 4) × 10 + 32 = 192, above the floor of 180. With
    // integer division, y = (480 − 192) / 2 = 144.
    const int h = std::max(180, (static_cast<int>(line_count) + 4) * line_height + 32);
    return SDL_FRect{90.0f, static_cast<float>((480 - h) / 2), 460.0f, static_cast<float>(h)};
}

std::uint8_t show_session_ended(const ScreenContext& context, const net::NetMatchReport& report) {
    const std::vector<NetLine> lines = session_ended_lines(report);
    app_report("screen SessionEnded");
    DisplayPacer pacer(context.window);
    for (;;) {
        SDL_Event event;
        // A pending event is handled and the loop continues, so drawing happens only once the
        // queue is empty.
        if (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return 12;
            // Events that neither quit nor dismiss are dropped.
            if (dismisses(event)) return 0;
            continue;
        }
        draw_frame(context, lines);
        pacer.pace();
    }
}

}  // namespace zephon::game
