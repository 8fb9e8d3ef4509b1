// Starting an editing session and its event loop.
#include "app/editor/scheme_editor_session.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/editor/text_input_scope.h"
#include "app/game_app.h"
#include "app/screens/scheme_editor.h"
#include "app/screens/scheme_file_picker.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme_search.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {
namespace {

// A missing id gives 0. A stored value outside the 32-bit range is clamped to its nearest end
// instead of wrapping, so 5000000000 becomes 2147483647.
std::int32_t first_value(const ValueTable& values, std::int32_t id) {
    const auto it = values.values.find(id);
    if (it == values.values.end()) return 0;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(it->second, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Player 0 reads ids 600 and 601, and player 9 reads 618 and 619. A player whose ids are absent
// gets the cell (0, 0).
SchemeStartTable read_start_table(const ValueTable& values) {
    SchemeStartTable table{};
    for (int i = 0; i < 10; ++i) {
        table[static_cast<std::size_t>(i)] =
            StartCell{first_value(values, 600 + 2 * i), first_value(values, 601 + 2 * i)};
    }
    return table;
}

// Choice 2 proceeds at once with no scheme and no file, which means a new scheme. Choice 1 runs
// the file picker. Any other value returns an all-false result, so nothing starts.
SchemeChoice SchemeEditor::choose_scheme(const SchemeEditorArgs& args, int choice) {
    SchemeChoice result;
    if (choice == 2) {
        result.proceed = true;
        return result;
    }
    if (choice != 1) return result;
    // When the context carries no values, this empty static table is read instead, so the
    // reference stays valid for as long as the picker runs.
    static const ValueTable no_values;
    const ValueTable& values = args.context.values != nullptr ? *args.context.values : no_values;
    const std::string backdrop = glue_backdrop_name(*args.seed, values);
    const SchemePickResult picked =
        run_scheme_picker(args.context, scheme_folder(args.app->options.install_path), backdrop);
    // A window close in the picker is passed up before any file is read.
    if (picked.quit) {
        result.quit = true;
        return result;
    }
    if (!picked.chosen) return result;
    // A file that fails to read is handled like no choice at all: the exception is dropped here
    // without logging, and proceed stays false.
    try {
        result.scheme = read_scheme(picked.path);
    } catch (const std::exception&) {
        return result;  // back to the menu, as if nothing had been chosen
    }
    result.proceed = true;
    result.file_stem = picked.path.stem().string();
    result.file = picked.path;
    return result;
}

// Resets every per-session field, so the same editor object can serve one session after another.
// start_table must be set before open_document, because a new scheme is laid out from that table.
void SchemeEditor::begin(const std::optional<Scheme>& scheme, std::string backdrop_name,
                         const SchemeStartTable* table) {
    backdrop = std::move(backdrop_name);
    start_table = table;
    open_document(scheme);
    brush = 0;
    start = 0;
    tileset = 0;
    modified = false;
    prompt = NoPrompt;
    input.clear();
    panel_open = false;
    done = false;
    save = false;
    swallow_text = false;
    // Must follow the reset of tileset to 0, because the sprite names are built from it.
    load_tile_sprites();
    ring_off.clear();
    ring_on.clear();
    // Without an asset store the ring lists stay empty, since they were cleared above.
    if (store != nullptr) {
        ring_off = store->misc.sequence("teamring0");
        ring_on = store->misc.sequence("teamring1");
    }
}

// A given scheme is loaded as it is. Otherwise a blank 15 by 11 board is laid out from the start
// table and named with text 729, falling back to "UNNAMED". Without a store, the name is whatever
// reset left.
void SchemeEditor::open_document(const std::optional<Scheme>& scheme) {
    if (scheme) {
        doc.load(*scheme);
        return;
    }
    doc.reset(15, 11, start_table);
    if (store != nullptr) doc.name = store->text(729, "UNNAMED");
}

// Each list is looked up first among the stage tiles, then in the editor's own sprites when that
// yields no frames. For tileset 2 the names are "tile 2 blank", "tile 2 solid" and "tile 2 brick".
// Clearing first means a missing store or sprite leaves a list empty rather than holding the
// previous tileset's frames.
void SchemeEditor::load_tile_sprites() {
    blank_tile.clear();
    solid_tile.clear();
    brick_tile.clear();
    if (store == nullptr) return;
    const std::string prefix = "tile " + std::to_string(tileset);
    const std::pair<FrameList*, const char*> lists[] = {
        {&blank_tile, " blank"}, {&solid_tile, " solid"}, {&brick_tile, " brick"}};
    for (const auto& [list, suffix] : lists) {
        *list = store->stage_tiles.sequence(prefix + suffix);
        if (list->empty()) *list = store->edit.sequence(prefix + suffix);
    }
}

// Each pass drains every queued event, keeps the music going, redraws, presents and then sleeps 2
// ms. A quit event returns false in the middle of the queue. Otherwise the loop returns true once
// a handler sets done. The scope object turns text input off on either path.
bool SchemeEditor::run(const ScreenContext& context) {
    const TextInputScope text_input(context.window);
    while (!done) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
            // While the rules panel is open it receives every key press, and all other events are
            // dropped. The panel closes as soon as it reports finished.
            if (panel_open) {
                if (event.type == SDL_EVENT_KEY_DOWN) {
                    panel.on_key(event.key.key);
                    if (panel.finished) panel_open = false;
                }
                continue;
            }
            float x = 0, y = 0;
            switch (event.type) {
            case SDL_EVENT_TEXT_INPUT: on_text(event.text.text); break;
            case SDL_EVENT_MOUSE_BUTTON_DOWN:
                event_to_logical(context.renderer, event, &x, &y);
                on_click(event.button.button, board_column(x), board_row(y));
                break;
            case SDL_EVENT_MOUSE_MOTION:
                // The position is only updated when the conversion succeeds, so the last known
                // position is kept otherwise.
                if (event_to_logical(context.renderer, event, &x, &y)) {
                    mouse_x = x;
                    mouse_y = y;
                }
                break;
            case SDL_EVENT_KEY_DOWN: {
                // A text event belongs to the key press just before it.
                swallow_text = false;
                const SDL_Keycode key = event.key.key;
                const bool ctrl = (event.key.mod & SDL_KMOD_CTRL) != 0;
                // B and F without Ctrl never reach on_key; with Ctrl held, they do.
                if ((key == SDLK_B || key == SDLK_F) && !ctrl) break;
                on_key(key);
                break;
            }
            default: break;
            }
        }
        pump_music(context.sound);
        // With no renderer, events are still handled and the loop still paces itself, but nothing
        // is drawn.
        if (SDL_Renderer* renderer = context.renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            draw(renderer);
            app_present(renderer);
        }
        app_delay_ms(2);
    }
    return true;
}

}  // namespace zephon::game
