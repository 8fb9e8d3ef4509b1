// The editing session's keys, typed text and clicks.
#include "app/app_clock.h"
#include "app/editor/powerup_rules_panel.h"
#include "app/editor/scheme_editor_session.h"
#include "presentation/asset_store.h"

namespace zephon::game {
namespace {

bool is_enter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// Brush values 0-2 are cast straight to CellKind (Empty, Solid, Brick) for painting and filling,
// so their order must match that enum.
constexpr int kBrushes = 3;

}  // namespace

std::string SchemeEditor::text(int id, const std::string& fallback) const {
    return store != nullptr ? store->text(id, fallback) : fallback;
}

void SchemeEditor::on_key(SDL_Keycode key) {
    // This method does nothing while the power-up panel is open.
    if (panel_open) return;
    if (prompt != NoPrompt) {
        on_prompt_key(key);
    } else {
        on_edit_key(key);
    }
}

void SchemeEditor::on_edit_key(SDL_Keycode key) {
    switch (key) {
    case SDLK_TAB:
    case SDLK_RETURN:
    case SDLK_SPACE:
    // Steps the brush 0 → 1 → 2 → 0.
    case SDLK_KP_ENTER: brush = (brush + 1) % kBrushes; break;
    case SDLK_1: brush = 0; break;
    case SDLK_2: brush = 1; break;
    case SDLK_3: brush = 2; break;
    case SDLK_MINUS:
    // Adding 9 instead of subtracting 1 steps back without going negative: start 0 becomes 9.
    case SDLK_KP_MINUS: start = (start + 9) % 10; break;
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: start = (start + 1) % 10; break;
    case SDLK_0:
        // The tileset counts upward and drops to -1 once it would pass 0, so from -1 it goes 0,
        // then -1 again.
        tileset = tileset + 1 > 0 ? -1 : tileset + 1;
        load_tile_sprites();
        break;
    case SDLK_B:  // only with Ctrl: the loop drops it otherwise
        // An edited board asks before being reset; an unedited one is reset at once. Either way it
        // counts as modified afterwards.
        if (modified) {
            prompt = ResetQuestion;
        } else {
            doc.reset(15, 11, start_table);
        }
        modified = true;
        break;
    case SDLK_D:
        prompt = DensityPrompt;
        // The prompt starts out holding the current density; append_digit replaces a lone "0" with
        // the first digit typed.
        input = std::to_string(doc.density);
        app_report("scheme density prompt");
        break;
    case SDLK_F: prompt = FillQuestion; break;
    case SDLK_N:
        prompt = NamePrompt;
        input = doc.name;
        // Drops the text event for the 'n' that opened the prompt, so it does not become the first
        // letter of the name.
        swallow_text = true;
        break;
    case SDLK_P:
        panel.store = store;
        panel.font = font;
        panel.open(&doc.powerups);
        panel_open = true;
        // The panel writes straight into doc.powerups, so opening it marks the scheme as modified.
        modified = true;
        app_report("power-up rules panel");
        break;
    case SDLK_T:
        doc.toggle_team(start);
        modified = true;
        break;
    case SDLK_ESCAPE:
    case SDLK_Q:
        // With nothing changed, Esc or Q leaves without asking and without saving.
        if (modified) {
            prompt = SaveQuestion;
        } else {
            done = true;
            save = false;
        }
        break;
    default: break;
    }
}

void SchemeEditor::answer(bool yes) {
    switch (prompt) {
    case SaveQuestion:
        done = true;
        save = yes;
        break;
    case FillQuestion:
        if (yes) {
            doc.fill(static_cast<CellKind>(brush));
            modified = true;
        }
        break;
    case ResetQuestion:
        // No modified flag is set here because it was already set when the reset question was
        // asked.
        if (yes) doc.reset(15, 11, start_table);
        break;
    default: break;
    }
    // Any answer, yes or no, closes the question.
    prompt = NoPrompt;
}

void SchemeEditor::on_prompt_key(SDL_Keycode key) {
    switch (prompt) {
    case DensityPrompt:
        if (key == SDLK_BACKSPACE) {
            if (!input.empty()) input.pop_back();
        } else if (is_enter(key)) {
            // typed_number saturates and set_density then clamps, so "250" stores 100.
            doc.set_density(typed_number(input));
            modified = true;
            prompt = NoPrompt;
        } else if (key == SDLK_ESCAPE) {
            prompt = NoPrompt;
        } else {
            append_digit(input, key);
        }
        break;
    case NamePrompt:
        if (key == SDLK_BACKSPACE) {
            if (!input.empty()) input.pop_back();
        } else if (is_enter(key)) {
            doc.name = input;
            modified = true;
            prompt = NoPrompt;
        } else if (key == SDLK_ESCAPE) {
            prompt = NoPrompt;
        }
        break;
    case SaveQuestion:
    case FillQuestion:
    case ResetQuestion:
        // Enter or Y answers yes, Esc or N answers no, and any other key leaves the question open.
        if (is_enter(key) || key == SDLK_Y) {
            answer(true);
        } else if (key == SDLK_ESCAPE || key == SDLK_N) {
            answer(false);
        }
        break;
    default: break;
    }
}

void SchemeEditor::on_text(const std::string& typed) {
    if (swallow_text) {
        swallow_text = false;
        return;
    }
    if (prompt == NamePrompt) input += typed;
}

void SchemeEditor::on_click(int button, int column, int row) {
    // Clicks are ignored while a prompt or the panel is open. Off-grid columns are dropped by
    // set_cell and clamped by set_start.
    if (prompt != NoPrompt || panel_open) return;
    if (button == SDL_BUTTON_LEFT) {
        doc.set_cell(column, row, static_cast<CellKind>(brush));
        modified = true;
    } else if (button == SDL_BUTTON_RIGHT) {
        doc.set_start(start, column, row);
        modified = true;
    }
}

// The inverse of the drawing layout: x = 100 gives (100 - 20) / 40 = column 2.
int board_column(float x) { return (static_cast<int>(x) - 20) / 40; }
int board_row(float y) { return (static_cast<int>(y) - 68) / 36; }

}  // namespace zephon::game
