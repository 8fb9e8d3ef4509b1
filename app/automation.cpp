// The dispatch of the scripted runs and the two single-picture runs.
#include "app/automation.h"

#include <cstdio>
#include <system_error>

#include "app/game_app.h"
#include "app/match_runner.h"
#include "presentation/text/text_view.h"

namespace zephon::game {
namespace {

// Copies the path's UTF-8 bytes unchanged into a std::string so they can be printed with %s.
std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

// A page name takes precedence over a menu shot, and either one ends the run before any demo
// setup; otherwise the demo round is prepared and played. The context's board view is null when
// none was built.
int GameApp::run_automation() {
    const AutomationContext context{this,
                                    renderer.get(),
                                    &assets,
                                    &font,
                                    &values,
                                    &simulation,
                                    board_view ? &*board_view : nullptr,
                                    &sound_mapper};
    if (!options.page_name.empty()) return run_page_shot(context);
    if (!options.menu_shot.empty()) return run_menu_shot(context);

    if (!options.demo_shots_folder.empty()) {
        // A folder that cannot be made shows up as failed saves.
        std::error_code ignored;
        std::filesystem::create_directories(options.demo_shots_folder, ignored);
    }
    // Seat 0 is always kind 1; seats 1 to 9 are kind 1 below the player count and 0 from it on.
    // For example, 3 players makes seats 0, 1 and 2 kind 1 and the rest 0.
    if (options.demo_players > 0) {
        seat_kind[0] = 1;
        for (int seat = 1; seat < 10; ++seat)
            seat_kind[static_cast<std::size_t>(seat)] = seat < options.demo_players ? 1 : 0;
    }
    MatchRunner runner{screen_context(), match_runner_state()};
    // The round is loaded with the demo seed before run_demo starts ticking it.
    runner.load_round(options.demo_seed);
    return run_demo(context);
}

void draw_menu_shot_backdrop(const AutomationContext& context) {
    SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
    SDL_RenderClear(context.renderer);
    // Without a MAINMENU texture the frame stays plain black; otherwise the picture is drawn at
    // its own size from the top-left corner.
    const Picture& backdrop = context.assets->picture("MAINMENU");
    if (backdrop.texture == nullptr) return;
    const SDL_FRect box{0, 0, static_cast<float>(backdrop.width),
                        static_cast<float>(backdrop.height)};
    SDL_RenderTexture(context.renderer, backdrop.texture, nullptr, &box);
}

std::int32_t scroll_page_down(TextView& view, std::int32_t presses) {
    std::int32_t made = 0;
    // The end is checked before each press, so a page already at its end takes no presses and
    // returns 0.
    for (; made < presses && view.scroll < view.max_scroll(); ++made) view.key(SDLK_DOWN);
    return made;
}

// Returns 0 after printing the shot line, and 1 when the page cannot be loaded or the picture
// cannot be saved.
int run_page_shot(const AutomationContext& context) {
    const LaunchOptions& options = context.app->options;
    TextView view(context.assets, context.font);
    // A page that cannot be read would make an empty frame that looks like a result.
    if (!view.load(options.page_name)) return 1;
    scroll_page_down(view, options.page_scroll);
    draw_menu_shot_backdrop(context);
    view.draw(context.renderer);
    if (!save_screenshot(context.renderer, options.page_shot)) return 1;
    std::printf("qf-shot: %s scroll %d -> %s\n", options.page_name.c_str(), options.page_scroll,
                utf8(options.page_shot).c_str());
    std::fflush(stdout);
    return 0;
}

int run_menu_shot(const AutomationContext& context) {
    const LaunchOptions& options = context.app->options;
    draw_menu_shot_backdrop(context);
    context.font->draw_outlined(context.renderer, "V1.0", 0, 0,
                                OutlineTextStyle{168, 168, 164, 0, 0, 0, 50.0f});
    // The pointer position comes from elements 0 and 1 of value list 700, which give 332 and 140
    // when absent.
    const auto x = static_cast<float>(context.values->list_value(700, 0, 332));
    const auto y = static_cast<float>(context.values->list_value(700, 1, 140));
    const FrameList pointer = context.assets->triganim.sequence("bomb trigger green");
    if (!pointer.empty() && pointer.front().texture != nullptr) {
        const SpriteFrame& frame = pointer.front();
        // Offsetting by the hotspot puts that point of the frame on the position: a hotspot of (8,
        // 8) at the default (332, 140) draws the box from (324, 132).
        const SDL_FRect box{x - static_cast<float>(frame.hotspot_x),
                            y - static_cast<float>(frame.hotspot_y),
                            static_cast<float>(frame.width), static_cast<float>(frame.height)};
        SDL_RenderTexture(context.renderer, frame.texture, nullptr, &box);
    }
    if (!save_screenshot(context.renderer, options.menu_shot)) return 1;
    std::printf("menu-shot -> %s\n", utf8(options.menu_shot).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace zephon::game
