#pragma once
// The video settings panel opened with F10 from the main menu: four toggles that take effect
// at once and mark the settings changed. A window close keeps them and ends the program.
#include <cstdint>

#include "presentation/screen_context.h"

namespace zephon::game {

struct VideoSettingsPanel {
    ScreenContext context;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* soft_scaling = nullptr;
    bool* settings_dirty = nullptr;
    std::int32_t selected = 0;

    // Negates the selected row's flag and applies it at once.
    void toggle();
    void draw();
    void draw_rows(const SDL_FRect& panel, float line_height);
};

// False when the window was closed.
bool run_video_settings(VideoSettingsPanel& panel);

}  // namespace zephon::game
