// What the runner draws over the board every frame: the player panels, the frame-rate
// indicator and the networked Esc banner.
#include "app/match_hud.h"

#include <algorithm>
#include <cstdio>

#include "app/app_clock.h"
#include "app/match_runner.h"
#include "app/match_session.h"
#include "app/round_outcome.h"
#include "app/text_template.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

constexpr float kSmallScale = 0.7f;
// The black style for the four offset outline passes, at the same 0.7 scale as the text.
constexpr TextStyle kOutlinePass{0, 0, 0, kSmallScale};
constexpr std::uint8_t kHighlight[3] = {120, 240, 120};
constexpr std::uint8_t kPlain[3] = {240, 248, 252};
constexpr std::uint8_t kBanner[3] = {255, 220, 90};
// Message 37 of the asset messages supplies the panel text when present, else the fallback format.
// The first number filled into it is the seat's wins, the second its kills.
constexpr int kPanelText = 37;
constexpr const char* kPanelFallback = "S:%d K:%d";

// Four black passes one pixel off in each direction, then the text, at the small scale.
void draw_small_outlined(SDL_Renderer* renderer, const BitmapFont& font, const std::string& text,
                         float x, float y, const std::uint8_t colour[3]) {
    font.draw(renderer, text, x - 1, y, kOutlinePass);
    font.draw(renderer, text, x + 1, y, kOutlinePass);
    font.draw(renderer, text, x, y - 1, kOutlinePass);
    font.draw(renderer, text, x, y + 1, kOutlinePass);
    font.draw(renderer, text, x, y, TextStyle{colour[0], colour[1], colour[2], kSmallScale});
}

// When this is false (null font or no glyphs), the frame-rate lines and the net banner draw
// nothing.
bool has_glyphs(const BitmapFont* font) { return font != nullptr && !font->glyphs.empty(); }

}  // namespace

PanelPosition panel_position(const ValueTable* values, int seat) {
    // Worked defaults: seat 3 gives x = 1 × 100 + 10 = 110 and y = 26 (odd seat), and reads value
    // lists 116 and 114. Seat 4 gives x 210 and y 6.
    const std::int64_t x_default = (seat / 2) * 100 + 10;
    const std::int64_t y_default = (seat & 1) == 0 ? 6 : 26;
    if (values == nullptr)
        return PanelPosition{static_cast<float>(x_default), static_cast<float>(y_default)};
    return PanelPosition{static_cast<float>(values->list_value(115 + seat / 2, 0, x_default)),
                         static_cast<float>(values->list_value(113 + (seat & 1), 0, y_default))};
}

PanelColour tint_colour(const std::array<std::uint8_t, 3>& tint_percent) {
    const auto spread = [](std::uint8_t v) {
        // Each percentage is divided by three and capped at 31 to get a 5-bit level. The top bits
        // repeat into the low three, so 31 maps to 255 and 0 to 0. For example, v = 50 gives c =
        // 16, which becomes 128 | 4 = 132.
        const int c = std::min(v / 3, 31);
        return static_cast<std::uint8_t>((c << 3) | (c >> 2));
    };
    return PanelColour{spread(tint_percent[0]), spread(tint_percent[1]), spread(tint_percent[2])};
}

void MatchRunner::draw_hud(const RunnerLoopState& loop) {
    draw_player_panels(world());
    draw_fps(loop.fps);
    if (networked()) {
        const std::int32_t end = state.session->end_tick();
        // An end tick has been agreed and not yet reached. The banner then stays up for the whole
        // run-down, as well as inside the Esc window.
        const bool ending =
            end >= 0 && static_cast<std::int64_t>(state.session->current_tick()) < end;
        // `esc_deadline_ms` is set by the first Esc in `pump_events`, so the banner shows for the
        // three seconds in which a second Esc leaves.
        if (app_ticks_ms() < loop.esc_deadline_ms || ending) draw_net_banner();
        // The overlay needs both the toggle on and a drawing hook installed.
        if (*state.net_overlay && state.draw_net_overlay != nullptr)
            state.draw_net_overlay(context.renderer, context.font, state.session->diagnostics(),
                                   state.local_seats);
    }
}

void MatchRunner::draw_player_panels(const sim::World& world) {
    for (int seat = 0; seat < sim::kSeats; ++seat) {
        // Absent seats get no panel. A present but dead seat gets its panel with the cross drawn
        // over it.
        if (world.players[static_cast<std::size_t>(seat)].present == 0) continue;
        const PanelPosition at = panel_position(context.values, seat);
        draw_player_panel(seat, at.x, at.y);
        if (world.players[static_cast<std::size_t>(seat)].alive != 0 || context.sprites == nullptr)
            continue;
        const FrameList& cross = context.sprites->slots[SpriteBank::kDeadCross];
        // Always the classic cross, whichever artwork is shown.
        if (cross.empty() || cross.front().texture == nullptr) continue;
        const SpriteFrame& frame = cross.front();
        // The box is offset so the frame's hotspot lands on the panel position.
        const SDL_FRect box{at.x - static_cast<float>(frame.hotspot_x),
                            at.y - static_cast<float>(frame.hotspot_y),
                            static_cast<float>(frame.width), static_cast<float>(frame.height)};
        SDL_RenderTexture(context.renderer, frame.texture, nullptr, &box);
    }
}

void MatchRunner::draw_player_panel(int seat, float x, float y) {
    if (context.font == nullptr) return;
    std::string text = kPanelFallback;
    if (context.assets != nullptr) {
        const auto found = context.assets->messages.entries.find(kPanelText);
        if (found != context.assets->messages.entries.end()) text = found->second;
    }
    fill_template_number_in_place(text, (*state.wins)[static_cast<std::size_t>(seat)]);
    fill_template_number_in_place(text, (*state.kills)[static_cast<std::size_t>(seat)]);

    // Without assets or a valid seat, the fill keeps PanelColour's default mid grey (128, 128,
    // 128).
    PanelColour fill;
    if (seat >= 0 && seat < sim::kSeats && context.assets != nullptr)
        fill = tint_colour(context.assets->tints[static_cast<std::size_t>(seat)]);
    // Only seat 1 can get a white outline, and only when teams are not in play; every other case
    // outlines in black.
    const bool white_outline =
        seat == 1 && !teams_in_play(*state.team_play, world(), *state.team_of);
    const std::uint8_t outline = white_outline ? 255 : 0;
    const OutlineTextStyle style{fill.r, fill.g, fill.b, outline, outline, outline, 0.0f};
    // Seats 0–9 draw through their `panel_texts` cache entry; any other seat number draws straight
    // through the font.
    if (seat >= 0 && static_cast<std::size_t>(seat) < panel_texts.size()) {
        panel_texts[static_cast<std::size_t>(seat)].draw(context.renderer, *context.font, text, x,
                                                         y, style);
    } else {
        context.font->draw_outlined(context.renderer, text, x, y, style);
    }
}

void MatchRunner::draw_fps(int fps) {
    if (!*state.show_fps || !has_glyphs(context.font)) return;
    // Lines are spaced by the scaled line height; a 16 px font gives 11.2 px.
    const float step = static_cast<float>(context.font->line_height) * kSmallScale;
    const bool uncapped = *state.uncapped;
    char rate[24];
    std::snprintf(rate, sizeof rate, "%d FPS", fps);
    draw_fps_line(rate, 2, uncapped);
    // A networked round always steps fixed ticks (see `run`), so asking for the native cadence
    // there is reported as 20HZ (NET).
    if (*state.native_cadence) {
        if (networked()) {
            draw_fps_line("20HZ (NET)", 2 + step, false);
        } else {
            draw_fps_line("NATIVE", 2 + step, true);
        }
    } else {
        draw_fps_line("20HZ", 2 + step, false);
    }
    draw_fps_line(uncapped ? "UNCAP" : "VSYNC", 2 + 2 * step, uncapped);
}

void MatchRunner::draw_fps_line(const std::string& text, float y, bool highlighted) {
    const float width = static_cast<float>(context.font->text_width(text));
    // The lines are right-aligned to end at x = 637. `text_width` measures at full size, so it is
    // scaled by 0.7 first.
    const float x = 637.0f - width * kSmallScale;
    draw_small_outlined(context.renderer, *context.font, text, x, y,
                        highlighted ? kHighlight : kPlain);
}

void MatchRunner::draw_net_banner() {
    if (!networked() || !has_glyphs(context.font)) return;
    const float step = static_cast<float>(context.font->line_height) * kSmallScale;
    const std::string first =
        state.is_host ? "ENDING ROUND - DRAW" : "ONLY THE HOST CAN STOP THE MATCH";
    const std::string second = "PRESS ESC AGAIN TO LEAVE THE MATCH";
    // Two lines are stacked so that the second ends at about y = 474.
    const float y = 474.0f - 2 * step;
    for (const auto& [text, line_y] : {std::pair{first, y}, std::pair{second, y + step}}) {
        // Each line is centred on the 640 px width, using its width scaled by 0.7.
        const float x =
            (640.0f - static_cast<float>(context.font->text_width(text)) * kSmallScale) * 0.5f;
        draw_small_outlined(context.renderer, *context.font, text, x, line_y, kBanner);
    }
}

}  // namespace zephon::game
