#pragma once
// The options screen (its own issue builds it; until then a stand-in returns 0).
#include <cstdint>
#include <optional>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct OptionsArgs {
    ScreenContext context;
    GameSettings* settings = nullptr;
    bool* settings_dirty = nullptr;
    Scheme* scheme = nullptr;
    AppSeeds* app_seed = nullptr;
    GameApp* app = nullptr;
    std::int32_t* last_winner = nullptr;
    bool* team_play = nullptr;
    std::optional<std::int32_t>* conveyor_option = nullptr;
    bool from_network = false;  // the caller sets it false
};

// 12 when the window was closed; any other value returns to the main menu.
ScreenOutcome run_options_screen(OptionsArgs& args);

}  // namespace zephon::game
