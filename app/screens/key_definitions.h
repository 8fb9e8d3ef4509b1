#pragma once
// The key definitions of the two keyboard layouts, opened from the options screen: click an
// entry, and the next key pressed after half a second becomes its key (any key, with no
// check for keys used twice). Left normally, the bindings in force change at once; a window
// close drops every change and ends the program.
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "presentation/input/key_bindings.h"

namespace zephon::game {

class AssetStore;
class BitmapFont;
class SoundSink;
struct OptionsContext;

// Hit codes: 1000 + 1000 * layout + action for the entries, the reset button, the notice's
// button, nothing.
inline constexpr int kHitResetButton = 999;
inline constexpr int kHitNoticeOk = 27;
inline constexpr int kHitNone = -1;
inline constexpr std::uint64_t kCaptureDelayMs = 500;

class KeyDefinitionsScreen {
public:
    void init(const KeyBindings& bindings, std::string backdrop_name);
    void on_key(SDL_Keycode key, SDL_Scancode scancode, SoundSink& sound);
    void on_mouse_move(float x, float y);
    void on_mouse_down(float x, float y);
    void on_mouse_up(float x, float y, SoundSink& sound);
    // Takes a key held when the capture delay has passed: of the keys down in `state`
    // (`count` entries, indexed by scancode), the highest scancode.
    void poll_capture(const bool* state, int count);
    void draw(SDL_Renderer* renderer);

    std::string entry_label(int layout, int action) const;
    SDL_FRect button_rect(const std::string& label, float x, float y) const;
    SDL_FRect entry_rect(int layout, int action) const;
    SDL_FRect reset_button_rect() const;
    SDL_FRect notice_ok_rect() const;
    int hit_test(float x, float y) const;
    KeyBindings bindings() const;

    AssetStore* store = nullptr;
    const BitmapFont* font = nullptr;
    std::string backdrop;
    std::array<std::array<std::int32_t, 6>, 2> keys{};
    float mouse_x = 320, mouse_y = 240;
    int pressed = kHitNone;
    bool capturing = false;
    int capture_layout = 0, capture_action = 0;
    std::uint64_t now_ms = 0;
    std::uint64_t capture_started_ms = 0;
    bool notice = false;
    bool done = false;

private:
    std::string text(int id, const char* fallback) const;
    bool has_glyphs() const;
    bool sunken(int code) const;
    void draw_entries(SDL_Renderer* renderer);
    void draw_capture_prompt(SDL_Renderer* renderer);
    void draw_pointer(SDL_Renderer* renderer) const;
};

// The name shown for an SDL scancode: empty for a key the 1997 game had no code for.
std::string key_name(int scancode);

// False when the window was closed (here or in the help browser opened from here).
bool run_key_definitions(OptionsContext& context, const std::string& backdrop);

}  // namespace zephon::game
