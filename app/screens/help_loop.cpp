/*
 * Hosts a HelpBrowser in a modal loop over one of three backdrops: the main menu, the frozen match
 * or the level select screen. Each frame drains the events into the browser, lets it close a
 * finished page, runs the caller's service hook and keeps the music going. It then clears to black
 * and draws the backdrop hook and the browser. The loop ends with 0 once the browser sets
 * `closed`, or with 12 as soon as a quit event is seen.
 */
#include "app/screens/help_loop.h"

#include "app/app_clock.h"
#include "app/screens/help_browser.h"
#include "app/screens/level_select.h"
#include "app/screens/list_screen_events.h"
#include "app/screens/silent_sink.h"
#include "data/texts/res_table.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/board/board_view.h"
#include "presentation/ui/widget_drawing.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

constexpr std::uint8_t kWindowClosed = 12;

// Drains the queue into the browser; false on a quit.
bool route_events(const ScreenContext& context, HelpBrowser& browser, SoundSink& sound) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A quit returns at once and leaves any later events in the queue.
        if (event.type == SDL_EVENT_QUIT) return false;
        route_list_event(context.renderer, event, browser, sound);
    }
    return true;
}

}  // namespace

bool online_manual_enabled(const ScreenContext& context) {
    // Having no value table also counts as enabled.
    if (context.values == nullptr) return true;
    const auto found = context.values->values.find(15);
    return found == context.values->values.end() || found->second != 0;
}

std::uint8_t run_help_loop(const ScreenContext& context, const HelpLoopHooks& hooks) {
    app_report("help browser");
    HelpBrowser browser(context.assets, context.font);
    browser.enter(online_manual_enabled(context));
    SilentSink silent;
    SoundSink& sound = sink_or(context.sound, silent);
    // closed is tested only here at the top, so no frame is drawn after the closing input.
    while (!browser.closed) {
        if (!route_events(context, browser, sound)) return kWindowClosed;
        browser.close_finished_page();
        if (hooks.service) hooks.service();
        pump_music(context.sound);
        SDL_Renderer* renderer = context.renderer;
        // A null renderer skips all drawing, while input and the service hook still run.
        if (renderer != nullptr) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            if (hooks.draw_backdrop) hooks.draw_backdrop();
            browser.draw(renderer);
            app_present(renderer);
        }
        app_delay_ms(2);
    }
    return 0;
}

std::uint8_t run_help_browser(const ScreenContext& context) {
    return run_help_loop(context,
                         HelpLoopHooks{[&context] { draw_mainmenu_backdrop(context); }, nullptr});
}

std::uint8_t run_help_over_match(const MatchHelpArgs& args) {
    // The backdrop is copied into the hook. A missing view or simulation leaves only the black
    // clear behind the browser.
    const MatchBackdrop backdrop = args.backdrop;
    return run_help_loop(
        args.context,
        HelpLoopHooks{[backdrop] {
                          if (backdrop.board_view == nullptr || backdrop.simulation == nullptr)
                              return;
                          backdrop.board_view->draw_frame(backdrop.simulation->world, 1.0f);
                      },
                      nullptr});
}

// The exchange and the chat keep being serviced while the help covers the screen.
std::uint8_t run_help_over_level_select(LevelSelectScreen& screen) {
    // screen is captured by reference, so it must outlive the loop. Its full frame is redrawn
    // under the help every pass.
    return run_help_loop(screen.context, HelpLoopHooks{[&screen] { screen.draw(); },
                                                       [&screen] {
                                                           screen.link.pump();
                                                           if (screen.chat != nullptr)
                                                               screen.chat->tick();
                                                       }});
}

}  // namespace zephon::game
