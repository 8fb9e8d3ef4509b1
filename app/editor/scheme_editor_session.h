#pragma once
// One scheme editing session: the board under the mouse, the one-key commands, the density,
// name and question prompts, and the power-up rules panel. The handlers take keycodes and
// logical positions, so they run without a window; `run` feeds them from SDL's queue.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/editor/powerup_rules_panel.h"
#include "app/editor/scheme_document.h"
#include "presentation/screen_context.h"
#include "presentation/sprite_frame.h"

namespace zephon::game {

class AssetStore;
class BitmapFont;
struct SchemeEditorArgs;
struct ValueTable;

enum SchemePromptKind : std::uint8_t {
    NoPrompt = 0,
    DensityPrompt = 1,
    NamePrompt = 2,
    SaveQuestion = 3,
    FillQuestion = 4,
    ResetQuestion = 5,
};

// What the menu's choice led to.
struct SchemeChoice {
    bool quit = false;     // the window was closed in the file picker
    bool proceed = false;  // start a session
    std::optional<Scheme> scheme;
    std::string file_stem;
    std::filesystem::path file;  // the file read, empty for a new scheme
};

// Player i's start is the first value of ids 600 + 2i (column) and 601 + 2i (row); 0 when
// missing.
SchemeStartTable read_start_table(const ValueTable& values);

// The list's first frame at (anchor - hotspot) in its nominal size; false when there is no
// frame or it has no texture.
bool draw_first_frame(SDL_Renderer* renderer, const FrameList& frames, float x, float y);

// The board's cell under a logical position, truncating toward zero at each step.
int board_column(float x);
int board_row(float y);

class SchemeEditor {
public:
    static SchemeChoice choose_scheme(const SchemeEditorArgs& args, int choice);

    void begin(const std::optional<Scheme>& scheme, std::string backdrop_name,
               const SchemeStartTable* table);
    void open_document(const std::optional<Scheme>& scheme);
    void load_tile_sprites();
    // False when the window was closed; text input is off again whichever way it ends.
    bool run(const ScreenContext& context);

    void on_key(SDL_Keycode key);
    void on_edit_key(SDL_Keycode key);
    void on_prompt_key(SDL_Keycode key);
    void on_text(const std::string& text);
    void on_click(int button, int column, int row);

    void draw(SDL_Renderer* renderer);
    void draw_board(SDL_Renderer* renderer) const;
    void draw_starts(SDL_Renderer* renderer) const;
    void draw_status(SDL_Renderer* renderer) const;
    void draw_prompt(SDL_Renderer* renderer) const;
    void draw_question(SDL_Renderer* renderer) const;

    AssetStore* store = nullptr;
    const BitmapFont* font = nullptr;
    std::string backdrop;
    SchemeDocument doc;
    std::int32_t brush = 0;
    std::int32_t start = 0;
    const SchemeStartTable* start_table = nullptr;
    std::int32_t tileset = 0;
    float mouse_x = 20, mouse_y = 68;
    FrameList blank_tile, solid_tile, brick_tile;
    FrameList ring_off, ring_on;
    std::uint8_t prompt = NoPrompt;
    std::string input;
    bool panel_open = false;
    PowerupRulesPanel panel;
    bool modified = false;
    bool done = false;
    bool save = false;
    // The key press that opened the name prompt also sends its text; it must not be typed.
    bool swallow_text = false;

private:
    std::string text(int id, const std::string& fallback) const;
    void answer(bool yes);
};

}  // namespace zephon::game
