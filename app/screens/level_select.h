#pragma once
// The level select before a match: the level (a stage, or a random stage each game) and the
// wins that end the match, a small preview board of the chosen stage, the help line and the
// menu pointer. Offline it writes the choice back on Enter; a network host publishes every
// change and a guest follows the host's choice read-only until the configuration arrives.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "app/screens/net_setup_link.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct LevelSelectArgs {
    ScreenContext context;
    MapSelectState map;
    NetSetupLink link;            // all zero offline
    ChatOverlay* chat = nullptr;  // none offline
};

struct LevelSelectLayout {
    int text_x = 55;
    int row_y = 170;
    int row_step = 24;
    int cut_width = 300;
    int help_x = 320;
    int help_y = 440;
    int preview_x = 400;
    int preview_y = 100;
    int preview_cols = 5;
    int preview_rows = 5;
    std::int64_t hold_base = 2;
    std::int64_t hold_spread = 2;
};

// Value lists 735, 790, 730 and 690. The preview takes 1..15 columns and 1..11 rows (a
// board's size, whose cut fits the field picture); other sizes count as absent.
LevelSelectLayout read_level_select_layout(const ValueTable* values);

// {outcome, valid}: a valid result ends the screen's loop with the outcome.
struct LevelSelectResult {
    ScreenOutcome outcome = 0;
    bool valid = false;
};

class LevelSelectScreen {
public:
    explicit LevelSelectScreen(const LevelSelectArgs& args);

    LevelSelectResult key(SDL_Keycode key);
    LevelSelectResult update();
    void draw();
    void draw_preview();
    void draw_rows();
    void draw_help_line();
    void draw_cursor();
    void build_preview();
    std::string level_name() const;
    // The text of row 0 (the level) or row 1 (the wins), as drawn.
    std::string row_text(int which) const;
    void step_level(int delta);
    void step_wins(int delta);

    ScreenContext context;
    MapSelectState state;
    NetSetupLink link;
    ChatOverlay* chat;
    LevelSelectLayout layout;
    std::string backdrop;
    std::string remote_level_name;
    std::int32_t level_count = 0;
    std::int32_t level = -1;
    std::int32_t wins = 1;
    std::uint64_t accept_after = 0;
    std::vector<std::vector<std::int32_t>> preview;  // rows of columns; -1 empty
    std::int32_t preview_level = -2;
    std::int32_t shown_stage = -1;
    std::int32_t row = 0;
    bool networked = false;
    bool guest = false;
    bool dirty = false;
    bool accepted = false;

private:
    std::uint32_t draw_seed();
    std::string text(int id, const std::string& fallback) const;
    void play(int group) const;
};

// 0 accepted (or, on a guest, the host's configuration arrived), 1 back, 12 the window was
// closed.
ScreenOutcome run_level_select(LevelSelectArgs& args);

// The help browser over this screen, which stays drawn behind it and keeps its exchange and
// chat serviced: 12 when the window was closed, else 0.
std::uint8_t run_help_over_level_select(LevelSelectScreen& screen);

}  // namespace zephon::game
