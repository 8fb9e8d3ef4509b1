#pragma once
// The game options screen: eighteen rows over a random "GLUE" backdrop, changed with the
// cursor keys on a private copy of the settings, which goes back into the settings in force
// only when the screen is left with Escape. Three rows open dialogs of their own (node name,
// scheme file, key definitions).
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "app/menu_cursor.h"
#include "data/game_settings.h"
#include "presentation/screen_context.h"

namespace zephon::game {

class AssetStore;
class BitmapFont;
class SoundSink;
struct Scheme;

struct OptionsContext {
    ScreenContext context;
    GameSettings* settings = nullptr;
    bool* dirty = nullptr;  // the settings' changed flag
    Scheme* scheme = nullptr;
    std::uint32_t* app_seed = nullptr;  // the first application seed
    const std::filesystem::path* install_folder = nullptr;
    std::int32_t* last_winner = nullptr;
    bool* team_play = nullptr;  // the application's own team play flag
    std::optional<std::int32_t>* conveyor_option = nullptr;
    std::uint8_t outcome = 0;  // 1 once Escape was pressed
};

inline constexpr int kOptionRows = 18;

class OptionsScreen {
public:
    void init(const GameSettings& settings, std::string backdrop_name);
    void key(SDL_Keycode key, SoundSink& sound);
    void change(int step);
    void draw(SDL_Renderer* renderer);
    void draw_help_hint(SDL_Renderer* renderer);
    void draw_cursor(SDL_Renderer* renderer);
    std::array<std::string, kOptionRows> row_texts() const;

    AssetStore* store = nullptr;
    const BitmapFont* font = nullptr;
    std::string backdrop;
    int row = 0;
    MenuCursor cursor;      // a pointer of its own, not the menus' shared one
    std::uint64_t now = 0;  // seconds
    int min_hold = 2;
    int hold_range = 2;
    GameSettings working;
    bool changed = false;
    bool exit = false;
    bool want_key_definitions = false;
    bool want_scheme_file = false;
    bool want_node_name = false;
    bool gold_toggled = false;
    bool team_play_toggled = false;

private:
    std::string text(int id, const char* fallback) const;
    std::string yes_no(bool on) const;
};

// Fills "%u", "%d", "%i" and "%s" from the left with the values in turn, keeping "%%"; stops
// at any other conversion or when the values run out.
std::string fill_conversions(std::string templ, const std::vector<std::string>& values);

// 12 when the window was closed (here or in the help opened from here), else the context's
// outcome.
ScreenOutcome run_options_screen(OptionsContext& context);

// The named picture at (0, 0) in its nominal size; false (nothing drawn) without a store or
// without a texture.
bool draw_picture_at_origin(SDL_Renderer* renderer, AssetStore* store, const std::string& name);

}  // namespace zephon::game
