/*
 * Runs one visit of the main menu. make reads the idle time and sets up frame pacing, then run
 * polls events, checks the idle timer and draws one frame per loop until a key rule, a window
 * close or the idle timeout gives an outcome. Gamepad buttons are pushed back as key-downs, so
 * they reach the same key rules on a later poll. The selected item and the last input time are
 * written through the argument pointers. exit_question, set by the key rules, freezes the pointer,
 * overlays the choice box and suspends the idle timeout.
 */
#include "app/screens/main_menu.h"

#include <limits>

#include "app/app_clock.h"
#include "app/frame_pacing.h"
#include "app/game_app.h"
#include "app/screens/pushed_key.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

// Face buttons and start give Enter, the pad's up and down give Up and Down.
SDL_Keycode gamepad_key(Uint8 button) {
    // Buttons outside this set give SDLK_UNKNOWN, which run ignores.
    switch (button) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6: return SDLK_RETURN;
    case 11: return SDLK_UP;
    case 12: return SDLK_DOWN;
    default: return SDLK_UNKNOWN;
    }
}

}  // namespace

MainMenu MainMenu::make(const MainMenuArgs& args) {
    MainMenu menu;
    menu.args = args;
    if (args.context.values != nullptr) {
        const auto& values = args.context.values->values;
        // Entry 92 of the value table, when present, replaces the 30-second default; with no value
        // table the default stays.
        const auto it = values.find(92);
        menu.idle_seconds = it != values.end() ? it->second : 30;
    }
    // Five seconds or less turns the attract timeout off: 5 gives false, 6 gives true.
    menu.idle_enabled = menu.idle_seconds > 5;
    menu.period = usable_period(display_period_ns(args.context.window));
    menu.start = app_ticks_ns();
    // The first pacing deadline is one period after the visit starts; pace_vsync is handed it on
    // each frame.
    menu.deadline = menu.start + menu.period;
    return menu;
}

std::uint64_t MainMenu::idle_ms() const {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Zero or less gives 0 and 30 gives 30000; a count whose product would pass the 64-bit range
    // gives the maximum, which elapsed time never reaches.
    if (idle_seconds <= 0) return 0;
    const auto s = static_cast<std::uint64_t>(idle_seconds);
    return s > kMax / 1000 ? kMax : s * 1000;
}

ScreenOutcome run_main_menu(const MainMenuArgs& args) {
    MainMenu menu = MainMenu::make(args);
    return menu.run();
}

ScreenOutcome MainMenu::run() {
    start_music();
    // Stamping the input time on entry starts the idle count when the menu opens, not from the
    // last input on an earlier screen.
    note_input();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            // A window close gives outcome 12, the same outcome a yes to the exit question
            // returns.
            case SDL_EVENT_QUIT: return 12;
            // Mouse presses only reset the idle timer and select nothing; mouse motion does not
            // count as input.
            case SDL_EVENT_MOUSE_BUTTON_DOWN: note_input(); break;
            case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
                note_input();
                const SDL_Keycode key = gamepad_key(event.gbutton.button);
                // The pushed key-down is read on a later poll and goes through key like a real
                // key.
                if (key != SDLK_UNKNOWN) push_key_down(key, args.context.window);
                break;
            }
            case SDL_EVENT_KEY_DOWN: {
                note_input();
                const MenuKeyResult result = key(event.key);
                // Only a valid result leaves the menu; other keys have already changed the menu's
                // state in place.
                if (result.valid) return result.outcome;
                break;
            }
            default: break;
            }
        }
        // For example, with 30 seconds the demo starts 30000 ms after the last press, with item 0
        // selected and the start-a-game outcome 5.
        if (idle_enabled && !exit_question && app_ticks_ms() - *args.last_input_ms >= idle_ms()) {
            *args.selected = 0;
            start_attract();
            return 5;
        }
        pump_music(args.context.sound);
        draw_frame();
        app_present(args.context.renderer);
        pace_vsync(deadline, period);
    }
}

// The order matters: the backdrop clears the screen, the pointer goes over it and the exit box is
// drawn last, on top.
void MainMenu::draw_frame() {
    draw_backdrop();
    draw_pointer();
    draw_exit_confirm();
}

void MainMenu::draw_backdrop() {
    SDL_Renderer* renderer = args.context.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw_mainmenu_backdrop(args.context);
    if (args.context.font != nullptr) {
        args.context.font->draw_outlined(renderer, "V1.0", 0, 0,
                                         OutlineTextStyle{168, 168, 164, 0, 0, 0, 50.0f});
    }
}

void MainMenu::draw_pointer() {
    const ValueTable* values = args.context.values;
    // Entries 0, 1 and 2 of list 700 give x, the first item's y and the row step, with fallbacks
    // 332, 140 and 38. Item 2 then sits at y = 140 + 38 * 2 = 216.
    auto list = [values](std::size_t index, std::int64_t fallback) {
        return static_cast<float>(values != nullptr ? values->list_value(700, index, fallback)
                                                    : fallback);
    };
    const float x = list(0, 332);
    const float first_y = list(1, 140);
    const float step = list(2, 38);
    const float y = first_y + step * static_cast<float>(*args.selected);
    // Read for this frame, then moved on: the first frame shows frame 0.
    const std::uint64_t counter = pointer_frame;
    // While the exit question is open the counter stops, which freezes the animation.
    if (!exit_question) ++pointer_frame;

    SDL_Renderer* renderer = args.context.renderer;
    const FrameList frames = args.context.assets != nullptr
                                 ? args.context.assets->triganim.sequence("bomb trigger green")
                                 : FrameList{};
    if (!frames.empty()) {
        // The counter wraps over the sequence: with 8 frames, counter 19 shows frame 3.
        const SpriteFrame& f = frames[counter % frames.size()];
        // A frame without a texture draws nothing this frame, not the fallback bar.
        if (f.texture == nullptr) return;
        const SDL_FRect dst{x - static_cast<float>(f.hotspot_x),
                            y - static_cast<float>(f.hotspot_y), static_cast<float>(f.width),
                            static_cast<float>(f.height)};
        SDL_RenderTexture(renderer, f.texture, nullptr, &dst);
        return;
    }
    // Without the sequence, a bar is drawn at the pointer's position; its opacity switches every 8
    // frames between 90 and 150.
    const SDL_FRect bar{x, y, 240, 22};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 220, 60, (counter & 8) != 0 ? 150 : 90);
    SDL_RenderFillRect(renderer, &bar);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void MainMenu::draw_exit_confirm() {
    // The box is shown only while the question is open and both assets and font exist; the second
    // line stays empty.
    if (!exit_question || args.context.assets == nullptr || args.context.font == nullptr) return;
    AssetStore& assets = *args.context.assets;
    const std::string line1 = assets.text(10, "Are you sure you want to exit?");
    const std::string line2;
    const std::string yes = assets.text(26, " Yes ");
    const std::string no = assets.text(25, " No ");
    const UiContext ui{args.context.renderer, args.context.font};
    draw_choice_box(ui, &assets.picture("WINZ"), DialogText{&line1, &line2, &yes, &no},
                    OutlineColours{164, 0, 0, 252, 248, 88});
}

}  // namespace zephon::game
