/*
 * Runs the four-row video settings panel in its own loop. Arrow keys move the selection, and the
 * toggle keys call toggle. toggle flips the flag of the selected row through the panel's pointers,
 * applies it to the renderer or texture smoothing where needed, and sets settings_dirty. Each
 * frame redraws the main-menu backdrop, the panel, its rows and a centred footer.
 */
#include "app/screens/video_settings.h"

#include <algorithm>
#include <string>

#include "app/app_clock.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/texture.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

// The row order matches the switch in toggle and the on array in draw_rows.
constexpr const char* kRowNames[4] = {"VSync", "Native cadence", "Show FPS", "Soft scaling"};

bool is_toggle_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_RIGHT || key == SDLK_LEFT ||
           key == SDLK_KP_ENTER;
}

}  // namespace

// The default case takes row 3. run_video_settings keeps selected within 0..3 by wrapping.
void VideoSettingsPanel::toggle() {
    switch (selected) {
    case 0:
        *uncapped = !*uncapped;
        // The row shows vsync, which is uncapped pacing off.
        SDL_SetRenderVSync(context.renderer, *uncapped ? 0 : 1);
        break;
    case 1: *native_cadence = !*native_cadence; break;
    case 2: *show_fps = !*show_fps; break;
    default:
        *soft_scaling = !*soft_scaling;
        set_texture_smoothing(*soft_scaling ? 1 : 0);
        break;
    }
    *settings_dirty = true;
}

void VideoSettingsPanel::draw() {
    SDL_Renderer* renderer = context.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw_mainmenu_backdrop(context);
    const Picture* winz = context.assets != nullptr ? &context.assets->picture("WINZ") : nullptr;
    const auto lh = static_cast<float>(ui_line_height(context.font));
    // The height is at least 190. With a line height of 16 the formula gives 48 + 38 + 88 = 174,
    // so 190 is used. With a line height of 20 it gives 202.
    const SDL_FRect panel{130, 140, 380, std::max(190.0f, 3 * lh + 38 + 4 * (lh + 6))};
    draw_panel(renderer, panel, winz);
    const UiContext ui{renderer, context.font};
    const OutlineColours white{255, 255, 255, 0, 0, 0};
    draw_text(ui, "VIDEO SETTINGS (port)", {panel.x + 24, panel.y + 16}, white);
    draw_rows(panel, lh);
    const std::string footer = "Enter toggle    Esc close";
    const auto width = static_cast<float>(ui_text_width(context.font, footer));
    // Centred across the panel's fixed width of 380, one line height above the bottom padding.
    draw_text(ui, footer, {panel.x + (380 - width) / 2, panel.y + panel.h - 16 - lh}, white);
}

void VideoSettingsPanel::draw_rows(const SDL_FRect& panel, float line_height) {
    // Row 0 reads On when uncapped is false, matching how toggle applies vsync.
    const bool on[4] = {!*uncapped, *native_cadence, *show_fps, *soft_scaling};
    const UiContext ui{context.renderer, context.font};
    for (int i = 0; i < 4; ++i) {
        const bool chosen = i == selected;
        const std::string row =
            std::string(chosen ? "> " : "  ") + kRowNames[i] + ":  " + (on[i] ? "On" : "Off");
        const OutlineColours colour =
            chosen ? OutlineColours{255, 220, 80, 0, 0, 0} : OutlineColours{200, 200, 200, 0, 0, 0};
        // Rows start two line heights below the top padding and are spaced line_height + 6 apart.
        // With a line height of 16 and panel.y at 140, the rows sit at y 188, 210, 232 and 254.
        const float y = panel.y + 16 + 2 * line_height + static_cast<float>(i) * (line_height + 6);
        draw_text(ui, row, {panel.x + 24, y}, colour);
    }
}

bool run_video_settings(VideoSettingsPanel& panel) {
    app_report("video settings");
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
            // Auto-repeat events are skipped, so a held key moves or toggles only once.
            if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat) continue;
            // Every accepted key plays sound 20 before it is handled, Esc included.
            if (panel.context.sound != nullptr) panel.context.sound->play(20);
            const SDL_Keycode key = event.key.key;
            if (key == SDLK_ESCAPE) return true;
            // Stepping up adds 3 modulo 4 so the index never goes negative: from row 0, up goes to
            // 3, and down from 3 goes to 0.
            if (key == SDLK_DOWN)
                panel.selected = (panel.selected + 1) % 4;
            else if (key == SDLK_UP)
                panel.selected = (panel.selected + 3) % 4;
            else if (is_toggle_key(key))
                panel.toggle();
        }
        pump_music(panel.context.sound);
        panel.draw();
        app_present(panel.context.renderer);
        app_delay_ms(2);
    }
}

}  // namespace zephon::game
