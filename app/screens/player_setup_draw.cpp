// What the player setup screen draws, its error page and the help over it.
#include <algorithm>

#include "app/app_clock.h"
#include "app/menu_cursor.h"
#include "app/screens/help_loop.h"
#include "app/screens/player_setup.h"
#include "app/text_template.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/input/gamepads.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

// A tint percentage as an eight-bit channel: 100 gives 255, through the five-bit step.
std::uint8_t tint_channel(std::uint8_t tint) {
    // Divides by 3 and caps at 31, then widens by repeating the top bits. 100 gives 33, capped to
    // 31, then (31 << 3) | (31 >> 2) = 255; 50 gives 16, then 128 | 4 = 132.
    const int v = std::min(tint / 3, 31);
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

// Keys that close the error page; any other key only clicks.
bool ends_page(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

}  // namespace

// Redraws the whole screen each frame: black, then the backdrop at the origin when it is named and
// loaded. The label, seat rows, joystick list and help hint need the font and are drawn only with
// one; the pointer is drawn even without it.
void PlayerSetupScreen::draw() {
    SDL_Renderer* renderer = context.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (context.assets != nullptr && !backdrop.empty()) {
        const Picture& picture = context.assets->picture(backdrop);
        if (picture.texture != nullptr) {
            const SDL_FRect dst{0, 0, static_cast<float>(picture.width),
                                static_cast<float>(picture.height)};
            SDL_RenderTexture(renderer, picture.texture, nullptr, &dst);
        }
    }
    if (context.font != nullptr) {
        context.font->draw_outlined(
            renderer, text(50, "Available players:"), layout.players_label_x,
            layout.players_label_y,
            OutlineTextStyle{255, 255, 255, 0, 0, 0, layout.players_label_width});
        for (std::int32_t seat = 0; seat < 10; ++seat) draw_seat_row(seat);
        draw_joysticks();
        draw_help_hint();
    }
    draw_pointer();
}

void PlayerSetupScreen::draw_seat_row(std::int32_t seat) {
    std::uint8_t r = 255, g = 255, b = 255;
    if (context.assets != nullptr) {
        const auto& tint = context.assets->tints[static_cast<std::size_t>(seat)];
        r = tint_channel(tint[0]);
        g = tint_channel(tint[1]);
        b = tint_channel(tint[2]);
    }
    // Seat 2's colour is dark, so it alone is outlined in white.
    const std::uint8_t outline = seat == 1 ? 255 : 0;
    // Two passes of template filling: "Player %u: %s" first takes seat + 1, so seat 0 reads as
    // Player 1, then the seat label.
    std::string row = fill_template_number(text(51, "Player %u: %s"), seat + 1);
    row = fill_template_text(row, seat_label(seat));
    // With the default layout, seat 3 sits at 170 + 3 * 24 = 242.
    const float y = layout.rows_y + static_cast<float>(seat) * layout.row_step;
    const float end = context.font->draw_outlined(
        context.renderer, row, layout.rows_x, y,
        OutlineTextStyle{r, g, b, outline, outline, outline, layout.row_width});
    // Under team play only, the team marker follows at the x where the row's text ended; team 1 is
    // red and team 0 white.
    if (setup.team_play == nullptr || !*setup.team_play) return;
    const bool red = (*setup.team_of)[static_cast<std::size_t>(seat)] == 1;
    context.font->draw_outlined(context.renderer, "  " + text(230, "TEAM"), end, y,
                                red ? OutlineTextStyle{252, 80, 80, 0, 0, 0, 0}
                                    : OutlineTextStyle{255, 255, 255, 0, 0, 0, 0});
}

// Device numbers are shown as stored, so the first keyboard layout and the first gamepad read 0.
// Kind 0 and any unknown kind read OFF.
std::string PlayerSetupScreen::seat_label(std::int32_t seat) const {
    const auto i = static_cast<std::size_t>(seat);
    const int device = (*setup.seat_device)[i];
    switch ((*setup.seat_kind)[i]) {
    case 1: return text(221, "COMPUTER");
    case 2: return fill_template_number(text(222, "KEYBOARD %u"), device);
    case 3: return fill_template_number(text(223, "JOYSTICK %u"), device);
    case 4: return text(224, "OTHER");
    default: return text(220, "OFF");
    }
}

void PlayerSetupScreen::draw_joysticks() {
    const OutlineTextStyle label{255, 255, 255, 0, 0, 0, layout.joysticks_label_width};
    context.font->draw_outlined(context.renderer, text(40, "JOYSTICKS"), layout.joysticks_label_x,
                                layout.joysticks_label_y, label);
    const OutlineTextStyle row{255, 255, 255, 0, 0, 0, layout.joystick_row_width};
    const int pads =
        context.gamepads != nullptr ? static_cast<int>(context.gamepads->pads.size()) : 0;
    // With no gamepads, a single "none" line takes the first row place.
    if (pads == 0) {
        context.font->draw_outlined(context.renderer, text(42, "none"), layout.joystick_rows_x,
                                    layout.joystick_rows_y, row);
        return;
    }
    for (int j = 0; j < pads; ++j) {
        // Gamepads are listed by index from 0, the same numbers the JOYSTICK seat labels show.
        std::string line = fill_template_number(text(41, "Joy %u - %s"), j);
        line = fill_template_text(line, gamepad_name(*context.gamepads, j));
        context.font->draw_outlined(
            context.renderer, line, layout.joystick_rows_x,
            layout.joystick_rows_y + static_cast<float>(j) * layout.joystick_row_step, row);
    }
}

void PlayerSetupScreen::draw_help_hint() {
    const std::string hint = text(330, "Press F1 for help");
    // Centred on help_x by taking off half of the text width plus two.
    const float x = layout.help_x - static_cast<float>((context.font->text_width(hint) + 2) / 2);
    context.font->draw_outlined(context.renderer, hint, x, layout.help_y,
                                OutlineTextStyle{96, 252, 252, 0, 0, 0, layout.help_width});
}

void PlayerSetupScreen::draw_pointer() {
    // This pointer animates the cursor shared through the context instead of one of its own.
    if (context.assets == nullptr || context.menu_cursor == nullptr) return;
    const FrameList frames = context.assets->misc.sequence("cursor1");
    if (frames.empty()) return;
    MenuCursor& cursor = *context.menu_cursor;
    const std::uint64_t count = frames.size();
    const std::uint64_t now = app_ticks_ms() / 1000;
    // When the hold runs out, a turn starts at frame 1, and each drawn frame advances it until it
    // wraps to 0, where it rests until hold_until. With a single frame, 1 % count is 0 and the
    // pointer never moves.
    if (now < cursor.hold_until) {
        // Finish the running turn, then rest on frame 0 until the hold ends.
        if (cursor.frame != 0) cursor.frame = (cursor.frame + 1) % count;
    } else {
        cursor.frame = 1 % count;
        std::uint64_t r = 0;
        // A linear congruential step picks 0..random_s-1 extra seconds; with hold 2 and random 2,
        // the next turn starts 2 or 3 seconds after this one.
        if (layout.pointer_random_s > 1) {
            cursor.random_state = cursor.random_state * 1664525u + 1013904223u;
            r = (cursor.random_state >> 16) % static_cast<std::uint64_t>(layout.pointer_random_s);
        }
        // A negative hold counts as 0.
        const std::int64_t hold = layout.pointer_hold_s > 0 ? layout.pointer_hold_s : 0;
        cursor.hold_until = now + r + static_cast<std::uint64_t>(hold);
    }
    const SpriteFrame& f = frames[cursor.frame % count];
    if (f.texture == nullptr) return;
    // The pointer sits 15 left of the rows and 16 below the row's y, offset by the frame's
    // hotspot.
    const float x = layout.rows_x - 15;
    const float y = layout.rows_y + static_cast<float>(cursor_row) * layout.row_step + 16;
    const SDL_FRect dst{x - static_cast<float>(f.hotspot_x), y - static_cast<float>(f.hotspot_y),
                        static_cast<float>(f.width), static_cast<float>(f.height)};
    SDL_RenderTexture(context.renderer, f.texture, nullptr, &dst);
}

// Runs its own loop: it redraws the setup screen under a message box and keeps pumping the link,
// chat and music. Return, Escape, Space or keypad Enter return an empty step so setup continues,
// while closing the window ends the screen.
SetupStep PlayerSetupScreen::show_error(const std::string& message) {
    const std::string title = text(96, "Cannot start the game!");
    const std::string button = text(27, " Ok ");
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return {kOutcomeWindowClosed, true};
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            play(20);
            if (ends_page(event.key.key)) return {};
        }
        link.pump();
        if (chat != nullptr) chat->tick();
        pump_music(context.sound);
        draw();
        // Without font or assets only the setup screen shows, and the same keys still close the
        // page.
        if (context.font != nullptr && context.assets != nullptr) {
            draw_message_box(UiContext{context.renderer, context.font},
                             &context.assets->picture("WINZ"),
                             DialogText{&title, &message, &button}, DialogStyle{164, 0, 0, false});
        }
        app_present(context.renderer);
        app_delay_ms(2);
    }
}

// The exchange and the chat keep being serviced while the help covers the screen.
std::uint8_t run_help_over_player_setup(PlayerSetupScreen& screen) {
    // One hook repaints the setup screen, the other pumps the link and ticks the chat.
    return run_help_loop(screen.context, HelpLoopHooks{[&screen] { screen.draw(); },
                                                       [&screen] {
                                                           screen.link.pump();
                                                           if (screen.chat != nullptr)
                                                               screen.chat->tick();
                                                       }});
}

}  // namespace zephon::game
