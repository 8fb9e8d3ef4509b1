#pragma once
// Runs without a user, for tests and documentation: a scripted demo round with screenshots
// of the drawn board, one help page, or a mock of the main menu, each saved as a picture.
// Nothing waits for a key or for time: the demo ticks as fast as it can, draws every tick
// into the render target and never presents; screenshots read the target back. Results go
// to standard output (paths as UTF-8); the event trace goes to the log.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "sim/input.h"

namespace zephon::sim {
struct Simulation;
}

namespace zephon::game {

class GameApp;
class AssetStore;
class BitmapFont;
class BoardView;
class SoundEventMapper;
class TextView;
struct ValueTable;

struct AutomationContext {
    GameApp* app = nullptr;
    SDL_Renderer* renderer = nullptr;
    AssetStore* assets = nullptr;
    BitmapFont* font = nullptr;
    ValueTable* values = nullptr;
    sim::Simulation* simulation = nullptr;
    BoardView* board_view = nullptr;
    SoundEventMapper* sound_events = nullptr;
};

struct DemoRunner {
    const AutomationContext* context = nullptr;
    bool trace = false;  // every simulation event goes to the log
};

int run_page_shot(const AutomationContext& context);
int run_menu_shot(const AutomationContext& context);
int run_demo(const AutomationContext& context);
int run_single_shot_demo(DemoRunner& runner);
// One tick with the scripted input, drawn and never presented.
void demo_tick(DemoRunner& runner, int tick);
// Seat 0 walks a square clockwise and seat 1 one counter-clockwise, each dropping a bomb
// now and then; every other seat is idle.
sim::InputFrame scripted_input(int tick);
// Saves every shot of the list taken after `tick` ticks, in list order; false when one
// could not be saved.
bool take_demo_shots(DemoRunner& runner, int tick);
// The render target as a BMP file; read before anything is presented. A picture that cannot
// be saved is logged with its file and SDL's reason.
bool save_screenshot(SDL_Renderer* renderer, const std::filesystem::path& path);
void draw_menu_shot_backdrop(const AutomationContext& context);
// Down pressed up to `presses` times, and no further than the page's end: a count far past
// it would otherwise take seconds of presses that move nothing. The presses made.
std::int32_t scroll_page_down(TextView& view, std::int32_t presses);
// The trace name of an event kind; "?" for one without a name.
const char* event_trace_name(std::uint8_t kind);

}  // namespace zephon::game
