#pragma once
// The video settings panel opened with F10 from the main menu (its own issue builds it;
// until then a stand-in returns at once). A window close only ends the panel.
#include "presentation/screen_context.h"

namespace zephon::game {

struct VideoSettingsArgs {
    ScreenContext context;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* soft_scaling = nullptr;
    bool* settings_dirty = nullptr;
};

void run_video_settings(VideoSettingsArgs& args);

}  // namespace zephon::game
