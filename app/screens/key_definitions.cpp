/*
 * Runs the modal screen that lets the player rebind the six actions of each of two keyboard
 * layouts. run_key_definitions owns the loop: it copies the bindings into a KeyDefinitionsScreen
 * and feeds it SDL events. While a capture is pending, it also passes the keyboard state each
 * frame. It then draws the screen and copies the edited keys back when the screen finishes. The
 * screen is a small state machine over capturing, notice and done: a click on an entry arms a
 * capture, and a click on the reset button restores defaults and opens a notice box. Every press
 * and release is matched through hit_test codes, and rects are recomputed from the font on each
 * query, so hit testing and drawing always agree.
 */
#include "app/screens/key_definitions.h"

#include <utility>

#include "app/app_clock.h"
#include "app/screens/help_browser.h"
#include "app/screens/key_name_table.h"
#include "app/screens/options_screen.h"
#include "app/screens/silent_sink.h"
#include "app/text_template.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "presentation/input/legacy_scancodes.h"
#include "presentation/ui/ui_input.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

// Indexed by action 0..5; also the fallback for text ids 1120..1125 in entry_label.
constexpr const char* kActionNames[6] = {"Move Up",   "Move Right", "Move Down",
                                         "Move Left", "Action 1",   "Action 2"};
constexpr UiColour kLight{240, 248, 252};

// The keys that dismiss the notice box, or the whole screen when nothing modal is open.
bool closes(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

// Half-open test: a point on the right or bottom edge is outside, so touching rects never both
// match.
bool inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The masked 1997 code of a scancode; codes past the table have no name to show.
int name_index(int scancode) { return to_legacy_scancode(scancode) & 0x7F; }

}  // namespace

// Empty when the masked code falls past the table; otherwise the table's own entry, which may
// itself be empty.
std::string key_name(int scancode) {
    const int index = name_index(scancode);
    return index < kKeyNameCount ? std::string(KeyNameTable[std::size_t(index)]) : std::string();
}

// Clears all modal state so a reused screen starts with no capture, notice or pending press.
void KeyDefinitionsScreen::init(const KeyBindings& bindings, std::string backdrop_name) {
    keys = bindings.keys;
    backdrop = std::move(backdrop_name);
    pressed = kHitNone;
    capturing = notice = done = false;
}

KeyBindings KeyDefinitionsScreen::bindings() const { return KeyBindings{keys}; }

// Without an asset store every label is its built-in fallback.
std::string KeyDefinitionsScreen::text(int id, const char* fallback) const {
    return store != nullptr ? store->text(id, fallback) : std::string(fallback);
}

bool KeyDefinitionsScreen::has_glyphs() const { return font != nullptr && !font->glyphs.empty(); }

// While capturing, any key pressed after the delay becomes the binding, Return and Escape
// included, so neither ends the screen then. With the notice open, every key plays sound 20 and
// only a closing key dismisses it.
void KeyDefinitionsScreen::on_key(SDL_Keycode key, SDL_Scancode scancode, SoundSink& sound) {
    if (capturing) {
        // Keys still bouncing from the click's moment are not taken.
        if (now_ms - capture_started_ms < kCaptureDelayMs) return;
        // The SDL scancode is stored unmasked; masking happens only when a name is shown.
        keys[std::size_t(capture_layout)][std::size_t(capture_action)] = scancode;
        capturing = false;
    } else if (notice) {
        sound.play(20);
        if (closes(key)) notice = false;
    } else if (closes(key)) {
        done = true;
    }
}

void KeyDefinitionsScreen::on_mouse_move(float x, float y) {
    mouse_x = x;
    mouse_y = y;
}

// Records which control the press began on; the action itself waits for on_mouse_up. Presses are
// ignored during a capture, and with the notice open only its Ok button can be pressed.
void KeyDefinitionsScreen::on_mouse_down(float x, float y) {
    on_mouse_move(x, y);
    if (capturing) return;
    if (notice) {
        if (inside(notice_ok_rect(), x, y)) pressed = kHitNoticeOk;
        return;
    }
    pressed = hit_test(x, y);
}

void KeyDefinitionsScreen::on_mouse_up(float x, float y, SoundSink& sound) {
    on_mouse_move(x, y);
    // pressed is cleared before every early return, so a stale code never carries into the next
    // click.
    const int code = pressed;
    pressed = kHitNone;
    if (capturing || code == kHitNone) return;
    if (notice) {
        if (code == kHitNoticeOk && inside(notice_ok_rect(), x, y)) {
            sound.play(20);
            notice = false;
        }
        return;
    }
    // A press counts only if released over the control it started on; dragging off cancels it.
    if (hit_test(x, y) != code) return;
    if (code == kHitResetButton) {
        // Both layouts are reset, and the notice then blocks the entries until dismissed.
        keys[0] = default_player_keys(0);
        keys[1] = default_player_keys(1);
        notice = true;
        return;
    }
    // Decodes an entry hit code: 2003 gives layout 1, action 3. The range check below keeps both
    // as valid indexes into keys and kActionNames.
    const int layout = (code - 1000) / 1000;
    const int action = (code - 1000) % 1000;
    if (code < 1000 || layout > 1 || action > 5) return;
    // Stamping the start lets on_key and poll_capture ignore the next kCaptureDelayMs.
    capture_started_ms = now_ms;
    capture_layout = layout;
    capture_action = action;
    capturing = true;
}

// A key pressed during the delay and still held when it ends is caught here, though on_key dropped
// its key-down event.
void KeyDefinitionsScreen::poll_capture(const bool* state, int count) {
    if (!capturing || now_ms - capture_started_ms < kCaptureDelayMs) return;
    if (state == nullptr) return;
    // Scanning downward makes the highest held scancode win; a null state or no held key leaves
    // the capture open.
    for (int scancode = count - 1; scancode >= 0; --scancode) {
        if (!state[scancode]) continue;
        keys[std::size_t(capture_layout)][std::size_t(capture_action)] = scancode;
        capturing = false;
        return;
    }
}

// Fills the layout number, as stored (0 or 1), then the action name into text 1110.
std::string KeyDefinitionsScreen::entry_label(int layout, int action) const {
    const std::string numbered = fill_template_number(text(1110, "Key %u, %s"), layout);
    return fill_template_text(numbered, text(1120 + action, kActionNames[action]));
}

SDL_FRect KeyDefinitionsScreen::button_rect(const std::string& label, float x, float y) const {
    // With no glyphs a fixed 16 by 18 box stands in, so hit testing still works; otherwise the
    // label gets 16 pixels of width and 6 of height padding.
    if (!has_glyphs()) return {x, y, 16, 18};
    return {x, y, float(font->text_width(label) + 16), float(font->line_height + 6)};
}

// Layout columns are 320 apart from x 100, action rows 60 apart from y 60: layout 1, action 2
// starts at (420, 180).
SDL_FRect KeyDefinitionsScreen::entry_rect(int layout, int action) const {
    return button_rect(entry_label(layout, action), float(100 + 320 * layout),
                       float(60 + 60 * action));
}

SDL_FRect KeyDefinitionsScreen::reset_button_rect() const {
    return button_rect(text(1130, "Return to default keys"), 40, 430);
}

SDL_FRect KeyDefinitionsScreen::notice_ok_rect() const {
    // An empty rect contains no point, so without a font the Ok button cannot be pressed;
    // otherwise the box is rebuilt from the same texts draw uses.
    if (font == nullptr) return {0, 0, 0, 0};
    const SDL_FRect box =
        message_box_rect(*font, text(95, "NOTE!"), text(1131, "Default key controls restored"));
    return message_box_button_rect(*font, box, text(27, " Ok "));
}

// Entries are tested before the reset button, and the first rect containing the point wins.
int KeyDefinitionsScreen::hit_test(float x, float y) const {
    for (int layout = 0; layout < 2; ++layout) {
        for (int action = 0; action < 6; ++action) {
            if (inside(entry_rect(layout, action), x, y)) return 1000 + 1000 * layout + action;
        }
    }
    return inside(reset_button_rect(), x, y) ? kHitResetButton : kHitNone;
}

// A button looks pressed only while its press is still over it and no capture or notice covers the
// screen.
bool KeyDefinitionsScreen::sunken(int code) const {
    return pressed == code && hit_test(mouse_x, mouse_y) == code && !capturing && !notice;
}

void KeyDefinitionsScreen::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    // The dark fill is used only when the backdrop fails to draw; with no store the loop's black
    // clear shows.
    if (store != nullptr && !draw_picture_at_origin(renderer, store, backdrop)) {
        SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
        SDL_RenderClear(renderer);
    }
    // Without glyphs only the backdrop is drawn: no labels, dialogs or pointer.
    if (!has_glyphs()) return;
    font->draw_outlined(renderer, text(1100, "Keyboard definitions"), 20, 20,
                        OutlineTextStyle{252, 248, 88, 0, 0, 0, 400});
    draw_entries(renderer);
    const SDL_FRect reset = reset_button_rect();
    draw_button(UiContext{renderer, font}, {reset.x, reset.y}, text(1130, "Return to default keys"),
                sunken(kHitResetButton));
    // Capture prompt and notice go after the buttons so they sit on top; the pointer goes over
    // everything.
    if (capturing) draw_capture_prompt(renderer);
    if (notice) {
        const std::string title = text(95, "NOTE!");
        const std::string line = text(1131, "Default key controls restored");
        const std::string ok = text(27, " Ok ");
        const Picture* panel = store != nullptr ? &store->picture("WINZ") : nullptr;
        // The same press-and-still-over rule as sunken, applied to the notice's Ok button.
        const bool ok_down = pressed == kHitNoticeOk && inside(notice_ok_rect(), mouse_x, mouse_y);
        draw_message_box(UiContext{renderer, font}, panel, DialogText{&title, &line, &ok},
                         DialogStyle{kLight.r, kLight.g, kLight.b, ok_down});
    }
    draw_pointer(renderer);
}

void KeyDefinitionsScreen::draw_entries(SDL_Renderer* renderer) {
    const UiContext ui{renderer, font};
    for (int layout = 0; layout < 2; ++layout) {
        for (int action = 0; action < 6; ++action) {
            const SDL_FRect rect = entry_rect(layout, action);
            draw_button(ui, {rect.x, rect.y}, entry_label(layout, action),
                        sunken(1000 + 1000 * layout + action));
            // Uses the same masked index as key_name; an unnamed code omits the line under the
            // button.
            const int index = name_index(keys[std::size_t(layout)][std::size_t(action)]);
            if (index >= kKeyNameCount) continue;
            const std::string name(KeyNameTable[std::size_t(index)]);
            font->draw_outlined(renderer, fill_template_text(text(1140, "Key: '%s'"), name), rect.x,
                                rect.y + 22,
                                OutlineTextStyle{kLight.r, kLight.g, kLight.b, 0, 0, 0, 200});
        }
    }
}

void KeyDefinitionsScreen::draw_capture_prompt(SDL_Renderer* renderer) {
    const auto lh = float(font->line_height);
    // With a line height of 10 the panel spans y 200 to 280, the prompt sits at 215, the percent
    // text at 235 and the bar at 255.
    const SDL_FRect panel{140, 200, 360, 8 * lh};
    draw_panel(renderer, panel, store != nullptr ? &store->picture("WINZ") : nullptr);
    const auto centred = [&](const std::string& line, float y, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b) {
        // Centres each line in the 360-pixel panel by the font's measured width.
        const float x = panel.x + (panel.w - float(font->text_width(line))) / 2;
        font->draw_outlined(renderer, line, x, y, OutlineTextStyle{r, g, b, 0, 0, 0, 0});
    };
    const std::string prompt = fill_template_text(text(1105, "Press key for '%s'"),
                                                  entry_label(capture_layout, capture_action));
    centred(prompt, 200 + 1.5f * lh, kLight.r, kLight.g, kLight.b);
    // The 1997 screen showed a progress bar that never moved; it stays empty here too.
    centred("0%", 200 + 3.5f * lh, 252, 248, 88);
    // The inner black rect sits one pixel in on every side of the 302-wide light one, leaving a
    // one-pixel frame.
    fill_rect(renderer, {170, 200 + 5.5f * lh, 302, lh + 1}, kLight);
    fill_rect(renderer, {171, 200 + 5.5f * lh + 1, 300, lh - 1}, UiPalette::black);
}

// Draws the pointer pixel by pixel because the system cursor is hidden here; the one-pixel offset
// puts pattern cell (1, 1) on the mouse, 'W' cells are light, '1' cells dark and '.' cells clear.
void KeyDefinitionsScreen::draw_pointer(SDL_Renderer* renderer) const {
    static constexpr const char* kPattern[8] = {"1111111.", "1WWWWW1.", "1WWWW11.", "1WWWW11.",
                                                "1WWWWW11", "1W11WWW1", "11111WW1", "....1111"};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const char cell = kPattern[row][column];
            if (cell == '.') continue;
            fill_rect(renderer, {mouse_x - 1 + float(column), mouse_y - 1 + float(row), 1, 1},
                      cell == 'W' ? kLight : UiColour{60, 68, 56});
        }
    }
}

// Returns false on a window close here or in help, without writing back the bindings. Otherwise it
// copies them back and marks the options dirty, even when nothing changed.
bool run_key_definitions(OptionsContext& context, const std::string& backdrop) {
    app_report("key definitions");
    const ScreenContext& c = context.context;
    SilentSink silent;
    // A silent sink stands in so on_key and on_mouse_up always have somewhere to play.
    SoundSink& sound = sink_or(c.sound, silent);
    KeyDefinitionsScreen screen;
    screen.store = c.assets;
    screen.font = c.font;
    // With no bindings in the context the screen starts from default-constructed KeyBindings.
    screen.init(c.key_bindings != nullptr ? *c.key_bindings : KeyBindings{}, backdrop);
    SDL_HideCursor();
    while (!screen.done) {
        screen.now_ms = app_ticks_ms();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            float x = 0, y = 0;
            switch (event.type) {
            case SDL_EVENT_QUIT: SDL_ShowCursor(); return false;
            case SDL_EVENT_KEY_DOWN:
                // During a capture F1 goes to on_key and can become a binding instead of opening
                // help.
                if (event.key.key == SDLK_F1 && !screen.capturing && !screen.notice) {
                    if (run_help_browser(c) == kOutcomeWindowClosed) {
                        SDL_ShowCursor();
                        return false;
                    }
                    break;
                }
                screen.on_key(event.key.key, event.key.scancode, sound);
                break;
            case SDL_EVENT_MOUSE_MOTION:
                // Maps to the renderer's logical coordinates so points match the rects hit_test
                // uses.
                event_to_logical(c.renderer, event, &x, &y);
                screen.on_mouse_move(x, y);
                break;
            case SDL_EVENT_MOUSE_BUTTON_DOWN:
            case SDL_EVENT_MOUSE_BUTTON_UP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                event_to_logical(c.renderer, event, &x, &y);
                if (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN)
                    screen.on_mouse_down(x, y);
                else
                    screen.on_mouse_up(x, y, sound);
                break;
            default: break;
            }
        }
        // Read after the events are drained, and only while capturing.
        if (screen.capturing) {
            int count = 0;
            const bool* state = SDL_GetKeyboardState(&count);
            screen.poll_capture(state, count);
        }
        pump_music(c.sound);
        SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
        SDL_RenderClear(c.renderer);
        screen.draw(c.renderer);
        app_present(c.renderer);
        app_delay_ms(2);
    }
    SDL_ShowCursor();
    if (c.key_bindings != nullptr) *c.key_bindings = screen.bindings();
    if (context.dirty != nullptr) *context.dirty = true;
    return true;
}

}  // namespace zephon::game
