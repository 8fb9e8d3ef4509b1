/*
 * Runs the game options screen. run_options_screen builds an OptionsScreen and gives init a copy
 * of the current settings and a backdrop name. It then loops: it polls keys, refreshes the pointer
 * timing from the value table and redraws, until Escape sets exit. Each key goes through
 * handle_key to OptionsScreen::key, which moves the row or calls change. change edits only the
 * working copy and raises one-shot want flags, which handle_key turns into the node name, scheme
 * and key definition dialogs. row_texts rebuilds every row label from the working copy each frame,
 * and write_back copies the working settings out only if something changed.
 */
#include "app/screens/options_screen.h"

#include <utility>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/screens/help_browser.h"
#include "app/screens/key_definitions.h"
#include "app/screens/menu_pointer.h"
#include "app/screens/node_name_entry.h"
#include "app/screens/options_scheme_choice.h"
#include "app/screens/silent_sink.h"
#include "app/text_template.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/text/play_time_text.h"

namespace zephon::game {
namespace {

// Play time choices in seconds, in cycle order. next_play_time steps through them, and row_texts
// shows the last one, 1001, as the infinite text instead of a time.
constexpr int kPlayTimes[] = {60, 90, 120, 150, 180, 240, 300, 600, 1001};
constexpr int kPlayTimeCount = static_cast<int>(std::size(kPlayTimes));

// Remainder kept in 0..count-1 for negative values too. wrap(-1, 3) is (-1 % 3 + 3) % 3 = 2, so
// stepping left from the first choice lands on the last.
int wrap(int value, int count) { return ((value % count) + count) % count; }

// Moves to the neighbouring entry of kPlayTimes, wrapping at both ends: 150 with +1 gives 180, 60
// with -1 gives 1001, and 1001 with +1 gives 60. A time not in the table resets to 150 whatever
// the step.
int next_play_time(int current, int step) {
    for (int i = 0; i < kPlayTimeCount; ++i) {
        if (kPlayTimes[i] == current) return kPlayTimes[wrap(i + step, kPlayTimeCount)];
    }
    return 150;
}

// Fallback row formats indexed by row; row_texts first looks each up as text id 250 + row. Row 14
// carries four conversions for fill_conversions, the others one value or none.
constexpr const char* kRowTemplates[kOptionRows] = {
    "Team Play: %s",
    "Random Start: %s",
    "Node Name: '%s'",
    "Conveyor Speed: %s",
    "Stomped Bombs Detonate: %s",
    "Win Matches By Kill Total: %s",
    "Gold Quillfire: %s",
    "Enclosement Depth: %s",
    "Scheme File: %s",
    "Play Time: %s",
    "Assign Keyboard Player: %s",
    "Diseases Can Be Destroyed: %s",
    "Lost net players revert to AIs: %s",
    "Disable music during gameplay: %s",
    "Modem:  P:%u  I:%u  B:%u  #:%s",
    "Define keyboard layouts",
    "Set Default Network Protocol",
    "Use Enhanced Memory Model: %s",
};

// Fallback names for conveyor speed 0..2 and enclosement depth 0..3, whose text ids start at 295
// and 315.
constexpr const char* kConveyorNames[3] = {"Low", "Medium", "High"};
constexpr const char* kEnclosementNames[4] = {"None", "A Little", "A Lot", "All the way!"};

}  // namespace

bool draw_picture_at_origin(SDL_Renderer* renderer, AssetStore* store, const std::string& name) {
    if (store == nullptr) return false;
    const Picture& picture = store->picture(name);
    // A picture without a texture counts as not drawn, so draw fills the screen instead.
    if (picture.texture == nullptr) return false;
    const SDL_FRect dst{0, 0, float(picture.width), float(picture.height)};
    SDL_RenderTexture(renderer, picture.texture, nullptr, &dst);
    return true;
}

std::string fill_conversions(std::string templ, const std::vector<std::string>& values) {
    std::size_t next = 0;
    std::size_t at = 0;
    while (next < values.size()) {
        at = templ.find('%', at);
        // A trailing lone '%' ends the scan, as does running out of '%' signs; values left over
        // are dropped.
        if (at == std::string::npos || at + 1 >= templ.size()) break;
        const char letter = templ[at + 1];
        // '%%' stays two characters, not collapsed: "A%%B%u" with {"7"} skips to index 3, then
        // replaces "%u" to give "A%%B7".
        if (letter == '%') {
            at += 2;
            continue;
        }
        // Anything else, such as "%02u", stops filling and leaves that and every later conversion
        // in the text.
        if (letter != 'u' && letter != 'd' && letter != 'i' && letter != 's') break;
        templ.replace(at, 2, values[next]);
        // Jumps past the inserted value, so a '%' inside it is never taken for a conversion.
        at += values[next].size();
        ++next;
    }
    return templ;
}

// Resets row, cursor and every flag, so the same object can be re-entered with fresh state.
void OptionsScreen::init(const GameSettings& settings, std::string backdrop_name) {
    row = 0;
    cursor.frame = 0;
    cursor.hold_until = 0;
    changed = exit = false;
    want_key_definitions = want_scheme_file = want_node_name = false;
    gold_toggled = team_play_toggled = false;
    working = settings;
    // Clamped so speed stays in 0..2 and depth in 0..3, the ranges that change cycles through and
    // row_texts indexes by.
    if (working.conveyor_speed < 0) working.conveyor_speed = 0;
    if (working.conveyor_speed > 2) working.conveyor_speed = 2;
    if (working.enclosement_depth < 0) working.enclosement_depth = 0;
    if (working.enclosement_depth > 3) working.enclosement_depth = 3;
    backdrop = std::move(backdrop_name);
}

void OptionsScreen::key(SDL_Keycode key, SoundSink& sound) {
    // Dialog requests last one key only. handle_key reads them right after this call, and clearing
    // them here keeps a request from reopening its dialog on the next key.
    want_key_definitions = want_scheme_file = want_node_name = false;
    // Every key clicks, handled or not.
    sound.play(20);
    switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_RIGHT:
    case SDLK_KP_ENTER: change(+1); break;
    case SDLK_LEFT: change(-1); break;
    case SDLK_DOWN: row = (row + 1) % kOptionRows; break;
    // Adding kOptionRows - 1 before the modulo moves up without going negative: from row 0 it
    // gives 17.
    case SDLK_UP: row = (row + kOptionRows - 1) % kOptionRows; break;
    // Only Escape ends the screen; handle_key has already set the outcome to 1.
    case SDLK_ESCAPE: exit = true; break;
    default: break;
    }
}

// Applies a left (-1) or right (+1) step to the working copy at the current row. Yes/no rows flip
// whatever the direction, while speed, depth and play time cycle by step. Rows 2, 8 and 15 only
// raise a want flag for handle_key, and rows 14 and 16 do nothing.
void OptionsScreen::change(int step) {
    GameSettings& s = working;
    switch (row) {
    case 0:
        s.team_play = !s.team_play;
        // Kill totals mean nothing when team mates share their wins.
        if (s.team_play) s.win_by_kills = false;
        // team_play_toggled makes write_back clear the last winner, even if the setting is later
        // toggled back.
        changed = team_play_toggled = true;
        break;
    case 1:
        s.random_start = !s.random_start;
        changed = true;
        break;
    case 2: want_node_name = true; break;
    case 3:
        s.conveyor_speed = wrap(s.conveyor_speed + step, 3);
        changed = true;
        break;
    case 4:
        s.stomped_bombs_detonate = !s.stomped_bombs_detonate;
        changed = true;
        break;
    case 5:
        // Locked while team play is on, matching the reset made in row 0.
        if (s.team_play) break;
        s.win_by_kills = !s.win_by_kills;
        changed = true;
        break;
    case 6:
        s.goldfire = !s.goldfire;
        changed = gold_toggled = true;
        break;
    case 7:
        s.enclosement_depth = wrap(s.enclosement_depth + step, 4);
        changed = true;
        break;
    case 8: want_scheme_file = true; break;
    case 9:
        s.play_time = next_play_time(s.play_time, step);
        changed = true;
        break;
    case 10:
        s.assign_keyboards = !s.assign_keyboards;
        changed = true;
        break;
    case 11:
        s.diseases_destroyable = !s.diseases_destroyable;
        changed = true;
        break;
    case 12:
        s.lost_net_revert_ai = !s.lost_net_revert_ai;
        changed = true;
        break;
    case 13:
        s.disable_game_music = !s.disable_game_music;
        changed = true;
        break;
    case 15: want_key_definitions = true; break;
    case 17:
        s.small_memory = !s.small_memory;
        changed = true;
        break;
    default: break;  // the modem and the network protocol are only carried through
    }
}

// Text from the asset store by id, or the fallback when the screen has no store.
std::string OptionsScreen::text(int id, const char* fallback) const {
    return store != nullptr ? store->text(id, fallback) : std::string(fallback);
}

std::string OptionsScreen::yes_no(bool on) const {
    return on ? text(26, " Yes ") : text(25, " No ");
}

// Builds every row string from the working copy: first one value string per row, then each row's
// template from text id 250 + row filled with it. Rows 14 to 16 get no value string here; row 14
// is filled from the modem fields instead.
std::array<std::string, kOptionRows> OptionsScreen::row_texts() const {
    const GameSettings& s = working;
    std::array<std::string, kOptionRows> values;
    values[0] = yes_no(s.team_play);
    values[1] = yes_no(s.random_start);
    values[2] = s.node_name;
    // The text id follows the stored speed, while the fallback index goes through wrap and so
    // stays inside kConveyorNames.
    values[3] = text(295 + s.conveyor_speed, kConveyorNames[wrap(s.conveyor_speed, 3)]);
    values[4] = yes_no(s.stomped_bombs_detonate);
    values[5] = yes_no(s.win_by_kills);
    values[6] = yes_no(s.goldfire);
    values[7] = text(315 + s.enclosement_depth, kEnclosementNames[wrap(s.enclosement_depth, 4)]);
    values[8] = s.scheme_file;
    // 1001, the table's last play time, shows text 280; any other time is formatted through
    // template text 281.
    values[9] = s.play_time == 1001 ? text(280, "Infinite")
                                    : format_play_time(text(281, "%u:%02u"), s.play_time);
    values[10] = yes_no(s.assign_keyboards);
    values[11] = yes_no(s.diseases_destroyable);
    values[12] = yes_no(s.lost_net_revert_ai);
    values[13] = yes_no(s.disable_game_music);
    // Inverted: the row reads Yes when small_memory is off.
    values[17] = yes_no(!s.small_memory);

    std::array<std::string, kOptionRows> rows;
    for (int i = 0; i < kOptionRows; ++i) {
        const std::string templ = text(250 + i, kRowTemplates[i]);
        rows[i] = i == 14 ? fill_conversions(
                                templ, {std::to_string(s.modem_port), std::to_string(s.modem_irq),
                                        std::to_string(s.modem_baud), s.modem_dial})
                          : fill_template_text(templ, values[i]);
    }
    return rows;
}

// Without a store nothing is painted under the rows, leaving the black the run loop cleared. With
// a store but no backdrop texture, the screen is filled dark blue-grey.
void OptionsScreen::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    if (store != nullptr && !draw_picture_at_origin(renderer, store, backdrop)) {
        SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
        SDL_RenderClear(renderer);
    }
    // Without a usable font nothing else is drawn; draw_help_hint and draw_cursor rely on this
    // check to have one.
    if (font == nullptr || font->glyphs.empty()) return;
    const auto rows = row_texts();
    for (int i = 0; i < kOptionRows; ++i) {
        // Rows start at y 40 and are 22 apart. draw_cursor uses the same formula, so row 3 and its
        // pointer sit at y 106.
        font->draw_outlined(renderer, rows[i], 55, float(40 + 22 * i),
                            OutlineTextStyle{255, 255, 255, 0, 0, 0, 500});
    }
    draw_help_hint(renderer);
    draw_cursor(renderer);
}

void OptionsScreen::draw_help_hint(SDL_Renderer* renderer) {
    if (store == nullptr) return;
    const std::string hint = text(330, "Press F1 for help");
    // Centred on x 320 by taking off half of the text width plus two.
    const float x = 320 - float((font->text_width(hint) + 2) / 2);
    font->draw_outlined(renderer, hint, x, 440, OutlineTextStyle{96, 252, 252, 0, 0, 0, 0});
}

void OptionsScreen::draw_cursor(SDL_Renderer* renderer) {
    if (store == nullptr) return;
    const float y = float(40 + 22 * row);
    // Without a "cursor1" animation a plain '>' is drawn before the row. Otherwise the animated
    // pointer runs on this screen's own cursor and the hold times the run loop reads each frame.
    if (store->misc.sequence("cursor1").empty()) {
        font->draw(renderer, ">", 35, y, TextStyle{});
        return;
    }
    draw_menu_pointer(renderer, *store, cursor, now, PointerHold{min_hold, hold_range}, 35, 16 + y);
}

namespace {

// Hands a key to the screen and runs the dialog its row asked for. False when the window was
// closed in that dialog (or the help browser): the screen ends, and with it the program.
bool handle_key(OptionsContext& context, OptionsScreen& screen, SDL_Keycode key, SoundSink& sound) {
    // F1 opens help and is never passed to the screen, so it does not move the row.
    if (key == SDLK_F1) {
        sound.play(20);
        return run_help_browser(context.context) != kOutcomeWindowClosed;
    }
    // Set before screen.key ends the loop on Escape; this is the value run_options_screen returns.
    if (key == SDLK_ESCAPE) context.outcome = 1;
    screen.key(key, sound);
    if (screen.want_key_definitions && !run_key_definitions(context, screen.backdrop)) return false;
    if (screen.want_scheme_file && !run_options_scheme_picker(context, screen, screen.backdrop))
        return false;
    if (screen.want_node_name) {
        // The entry starts from the current name. Its result is stored even when the window was
        // closed, but then the function returns before marking a change.
        NodeNameEntry entry(&context, screen.backdrop, screen.working.node_name);
        screen.working.node_name = entry.run();
        if (entry.closed) return false;
        screen.changed = true;
    }
    return true;
}

// Copies the working settings back, mirrors team play and conveyor speed into the application's
// own fields when they are present, then marks the settings dirty.
void write_back(OptionsContext& context, const OptionsScreen& screen) {
    // A new gold rule or team split makes the last winner's crown meaningless.
    if ((screen.gold_toggled || screen.team_play_toggled) && context.last_winner != nullptr) {
        *context.last_winner = -1;
    }
    // Only a toggle or a name entry sets changed; a value toggled twice still counts as changed
    // and is written.
    if (!screen.changed) return;
    *context.settings = screen.working;
    if (context.team_play != nullptr) *context.team_play = context.settings->team_play;
    if (context.conveyor_option != nullptr) {
        *context.conveyor_option = context.settings->conveyor_speed;
    }
    if (context.dirty != nullptr) *context.dirty = true;
}

}  // namespace

// Sound falls back to a silent sink, the seed to a local zero and the value table to an empty one,
// so the screen runs with any of them missing.
ScreenOutcome run_options_screen(OptionsContext& context) {
    const ScreenContext& c = context.context;
    SilentSink silent;
    SoundSink& sound = sink_or(c.sound, silent);
    OptionsScreen screen;
    screen.store = c.assets;
    screen.font = c.font;
    std::uint32_t spare_seed = 0;
    std::uint32_t& seed = context.app_seed != nullptr ? *context.app_seed : spare_seed;
    const ValueTable no_values;
    screen.init(*context.settings, glue_backdrop_name(seed, c.values ? *c.values : no_values));
    while (!screen.exit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            if (!handle_key(context, screen, event.key.key, sound)) return kOutcomeWindowClosed;
        }
        pump_music(c.sound);
        if (c.values != nullptr) {
            // Pointer hold times come from value 690, entries 0 and 1, refreshed every frame with
            // the header's defaults of 2 as fallback.
            screen.min_hold = int(c.values->list_value(690, 0, 2));
            screen.hold_range = int(c.values->list_value(690, 1, 2));
        }
        // Pointer timing works in whole seconds.
        screen.now = app_ticks_ms() / 1000;
        SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
        SDL_RenderClear(c.renderer);
        screen.draw(c.renderer);
        app_present(c.renderer);
        app_delay_ms(2);
    }
    write_back(context, screen);
    // Only Escape ends the loop, so a normal return carries the 1 stored by handle_key.
    return context.outcome;
}

}  // namespace zephon::game
