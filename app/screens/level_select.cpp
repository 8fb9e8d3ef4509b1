/*
 * Builds and runs the level select screen. The constructor reads the layout value lists and the
 * current choice, key applies one key press, update exchanges the choice over the network link,
 * and run_level_select ties them into a loop with the drawing code. Any change to the level or the
 * wins sets dirty, which makes a host send the choice on the next update, and restarts the
 * one-second lock on Enter. A guest refuses every key but Escape and overwrites level and wins
 * from the host until the link settles or is lost. Preview draws advance the seed shared through
 * state.app_seed.
 */
#include "app/screens/level_select.h"

#include <algorithm>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game {
namespace {

// Enter is refused until this long after opening or after the last change of choice.
constexpr std::uint64_t kAcceptLockMs = 1000;
constexpr int kClick = 20;
constexpr int kRefused = 40;
constexpr int kAccept = 10;

// A missing table keeps the default; the value is narrowed to int without a range check.
int list_value(const ValueTable* values, int id, std::size_t index, int fallback) {
    if (values == nullptr) return fallback;
    return static_cast<int>(values->list_value(id, index, fallback));
}

// A value outside lo..hi counts as absent.
int bounded(const ValueTable* values, int id, std::size_t index, int fallback, int lo, int hi) {
    // A preview_cols of 20 falls back to the default 5 rather than being clamped to 15.
    const std::int64_t v = values != nullptr ? values->list_value(id, index, fallback) : fallback;
    return v >= lo && v <= hi ? static_cast<int>(v) : fallback;
}

}  // namespace

LevelSelectLayout read_level_select_layout(const ValueTable* values) {
    LevelSelectLayout l;
    l.text_x = list_value(values, 735, 0, l.text_x);
    l.row_y = list_value(values, 735, 1, l.row_y);
    l.row_step = list_value(values, 735, 2, l.row_step);
    l.cut_width = list_value(values, 735, 3, l.cut_width);
    l.help_x = list_value(values, 790, 0, l.help_x);
    l.help_y = list_value(values, 790, 1, l.help_y);
    l.preview_x = list_value(values, 730, 0, l.preview_x);
    l.preview_y = list_value(values, 730, 1, l.preview_y);
    l.preview_cols = bounded(values, 730, 2, l.preview_cols, 1, 15);
    l.preview_rows = bounded(values, 730, 3, l.preview_rows, 1, 11);
    // The hold values stay 64-bit and unchecked, passed straight to the menu pointer.
    if (values != nullptr) {
        l.hold_base = values->list_value(690, 0, l.hold_base);
        l.hold_spread = values->list_value(690, 1, l.hold_spread);
    }
    return l;
}

LevelSelectScreen::LevelSelectScreen(const LevelSelectArgs& args)
    : context(args.context),
      state(args.map),
      link(args.link),
      chat(args.chat),
      layout(read_level_select_layout(args.context.values)) {
    static const ValueTable no_values;
    // state.app_seed is dereferenced unchecked, here and in draw_seed, so it must be set.
    std::uint32_t& seed = (*state.app_seed)[0];
    backdrop = glue_backdrop_name(seed, context.values != nullptr ? *context.values : no_values);
    level_count = context.assets != nullptr ? static_cast<int>(context.assets->stages.size()) : 0;
    level = state.level != nullptr ? *state.level : -1;
    wins = state.wins_needed != nullptr ? *state.wins_needed : 1;
    accept_after = app_ticks_ms() + kAcceptLockMs;
    // Sized once from the layout; build_preview and draw_preview rely on these dimensions.
    preview.assign(static_cast<std::size_t>(layout.preview_rows),
                   std::vector<std::int32_t>(static_cast<std::size_t>(layout.preview_cols), -1));
    networked = link.exchange != nullptr;
    // Offline means no exchange; only a networked non-host is a guest.
    guest = networked && !link.is_host;
}

std::uint32_t LevelSelectScreen::draw_seed() {
    std::uint32_t& seed = (*state.app_seed)[0];
    // A linear congruential step wrapping at 32 bits; the high 16 bits are returned because the
    // low bits of such a generator cycle with short periods.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
}

std::string LevelSelectScreen::text(int id, const std::string& fallback) const {
    return context.assets != nullptr ? context.assets->text(id, fallback) : fallback;
}

void LevelSelectScreen::play(int group) const {
    if (context.sound != nullptr) context.sound->play(group);
}

std::string LevelSelectScreen::level_name() const {
    // Level -1 stands for a random stage each game.
    if (level < 0) return text(149, "Random Each Game");
    std::string fallback = "LEVEL";
    if (context.assets != nullptr && level < static_cast<int>(context.assets->stages.size()))
        fallback = context.assets->stages[static_cast<std::size_t>(level)].name;
    return text(150 + level, fallback);
}

// Cycles over -1 and 0..level_count-1: with 3 stages, right from 2 gives -1 and left from -1 gives
// 2; with no stages it stays at -1.
void LevelSelectScreen::step_level(int delta) {
    level += delta;
    if (level < -1) level = level_count - 1;
    if (level >= level_count) level = -1;
    dirty = true;
    accept_after = app_ticks_ms() + kAcceptLockMs;
}

void LevelSelectScreen::step_wins(int delta) {
    // Wins stay in 1..100, so PageUp from 98 stops at 100.
    wins = std::clamp(wins + delta, 1, 100);
    dirty = true;
    accept_after = app_ticks_ms() + kAcceptLockMs;
}

// Cells are taken in row-major order: a pillar cell (odd row and column) is always filled
// without a draw, the player's open corner stays empty without a draw, every other cell
// takes a fill draw, and a filled cell of a random level takes its stage draw at once.
void LevelSelectScreen::build_preview() {
    // At least 1, so the modulo never divides by zero when there are no stages.
    const auto n = static_cast<std::uint32_t>(std::max(1, level_count));
    preview_level = level;
    for (std::size_t r = 0; r < preview.size(); ++r) {
        for (std::size_t c = 0; c < preview[r].size(); ++c) {
            bool filled = false;
            if (r % 2 == 1 && c % 2 == 1) {
                filled = true;
            } else if (r > 1 || c > 1) {
                // Four draws in five fill the cell.
                filled = draw_seed() % 5 != 0;
            }
            std::int32_t cell = -1;
            if (filled) cell = level >= 0 ? level : static_cast<std::int32_t>(draw_seed() % n);
            preview[r][c] = cell;
        }
    }
    // The stage whose field picture sits behind the cells; for a random level it is drawn
    // separately from the cells' stages.
    shown_stage = level >= 0 ? level : static_cast<std::int32_t>(draw_seed() % n);
}

LevelSelectResult LevelSelectScreen::key(SDL_Keycode k) {
    // Every key clicks first, even one then refused; Escape leaves with outcome 1 for hosts,
    // guests and offline alike.
    play(kClick);
    if (k == SDLK_ESCAPE) {
        if (state.last_winner != nullptr) *state.last_winner = -1;
        return {1, true};
    }
    if (guest) {
        play(kRefused);
        return {};
    }
    switch (k) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_KP_ENTER:
        // Accepting only writes the choice back and sets accepted; run_level_select returns after
        // one more update and frame.
        if (app_ticks_ms() >= accept_after) {
            play(kAccept);
            if (state.level != nullptr) *state.level = level;
            if (state.wins_needed != nullptr) *state.wins_needed = wins;
            accepted = true;
        }
        break;
    case SDLK_F1:
        if (run_help_over_level_select(*this) == kOutcomeWindowClosed)
            return {kOutcomeWindowClosed, true};
        break;
    case SDLK_UP:
    // Up and Down both just toggle between the two rows.
    case SDLK_DOWN: row = 1 - row; break;
    case SDLK_LEFT:
    case SDLK_RIGHT: {
        const int d = k == SDLK_LEFT ? -1 : 1;
        if (row == 0) {
            step_level(d);
        } else {
            step_wins(d);
        }
        break;
    }
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        // Page keys change only the wins, in steps of 5.
        if (row == 1) step_wins(k == SDLK_PAGEUP ? 5 : -5);
        break;
    default: break;
    }
    return {};
}

LevelSelectResult LevelSelectScreen::update() {
    // A host sends when the choice changed, and also on every update while the link is not in its
    // map-select state.
    if (networked && !guest && (dirty || !link.in_map_select())) {
        const std::string name = level_name();
        link.send_map_choice(MapChoice{level, &name, wins});
        dirty = false;
    }
    link.pump();
    if (chat != nullptr) chat->tick();
    if (!guest) return {};
    // The guest's level and wins are replaced by the host's each update.
    link.read_map_choice(level_count, MapChoiceTargets{&level, &wins, &remote_level_name});
    // Once settled the host's choice is written back like an offline accept; a lost link counts as
    // going back.
    if (link.settled()) {
        if (state.level != nullptr) *state.level = level;
        if (state.wins_needed != nullptr) *state.wins_needed = wins;
        return {0, true};
    }
    if (link.lost()) return {1, true};
    return {};
}

ScreenOutcome run_level_select(LevelSelectArgs& args) {
    LevelSelectScreen screen(args);
    const ScreenContext& context = screen.context;
    app_report("screen LevelSelect");
    for (;;) {
        SDL_Event event;
        // Once the choice is taken, later events stay queued for the next screen.
        while (!screen.accepted && SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            // The chat overlay sees each event first and swallows those it handles, so typing in
            // chat does not move the selection.
            if (screen.chat != nullptr && screen.chat->handle_event(event, context)) continue;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            const LevelSelectResult r = screen.key(event.key.key);
            if (r.valid) return r.outcome;
        }
        const LevelSelectResult r = screen.update();
        if (r.valid) return r.outcome;
        pump_music(context.sound);
        if (context.renderer != nullptr) {
            screen.draw();
            if (screen.chat != nullptr) screen.chat->draw(context);
            app_present(context.renderer);
        }
        app_delay_ms(2);
        // Returning only after the draw lets the accepted choice show for one frame.
        if (screen.accepted) return 0;
    }
}

}  // namespace zephon::game
