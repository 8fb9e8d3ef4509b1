/*
 * Edits a caller-owned list of SchemePowerup entries through the pointer given to open. Keys drive
 * a step machine. In ChoosingRow the arrows move the row and E or Right opens the row. An open row
 * runs BornWith, ForbiddenQuestion, OverrideQuestion, then OverrideValue (only after a yes), and
 * back to ChoosingRow, each move made by next_step. Number steps edit the string input and write
 * it to the rule on Enter; Escape moves on without writing. draw repaints the whole screen on each
 * call, with a dialog for any step other than ChoosingRow.
 */
#include "app/editor/powerup_rules_panel.h"

#include <cstdio>

#include "data/texts/text_fields.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

bool is_enter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

}  // namespace

void append_digit(std::string& input, SDL_Keycode key) {
    // Only the digit keys add to the input; every other key is ignored.
    if (key < SDLK_0 || key > SDLK_9) return;
    const char digit = static_cast<char>('0' + (key - SDLK_0));
    // A lone "0" is replaced, so "0" then 5 gives "5", not "05".
    if (input == "0") {
        input = std::string(1, digit);
    } else {
        input.push_back(digit);
    }
}

std::int32_t typed_number(const std::string& input) { return parse_i32_saturating(input); }

// Also clears finished and returns to row 0, so the same panel can be opened again on another
// list.
void PowerupRulesPanel::open(std::vector<SchemePowerup>* list) {
    rules = list;
    row = 0;
    step = ChoosingRow;
    input.clear();
    finished = false;
}

std::string PowerupRulesPanel::text(int id, const std::string& fallback) const {
    return store != nullptr ? store->text(id, fallback) : fallback;
}

std::string PowerupRulesPanel::powerup_name(int i) const {
    const int index = (*rules)[static_cast<std::size_t>(i)].index;
    // Names come from text ids 850 plus the powerup's index; an empty result falls back to a
    // numbered label.
    std::string name = text(850 + index, "");
    return name.empty() ? "POWERUP " + std::to_string(index) : name;
}

void PowerupRulesPanel::on_key(SDL_Keycode key) {
    if (!has_rules()) {
        // Without rules, only Escape and the main Return key close the panel; keypad Enter does
        // not.
        if (key == SDLK_ESCAPE || key == SDLK_RETURN) finished = true;
        return;
    }
    switch (step) {
    case BornWith:
    case OverrideValue: number_key(key); break;
    case ForbiddenQuestion:
    case OverrideQuestion: question_key(key); break;
    default: row_key(key); break;
    }
}

void PowerupRulesPanel::number_key(SDL_Keycode key) {
    if (key == SDLK_BACKSPACE) {
        if (!input.empty()) input.pop_back();
    } else if (is_enter(key)) {
        const std::int32_t value = typed_number(input);
        (step == BornWith ? selected().born_with : selected().override_value) = value;
        next_step();
    } else if (key == SDLK_ESCAPE) {
        next_step();
    } else {
        append_digit(input, key);
    }
}

void PowerupRulesPanel::question_key(SDL_Keycode key) {
    if (key == SDLK_Y || key == SDLK_N) {
        (step == ForbiddenQuestion ? selected().forbidden : selected().has_override) =
            key == SDLK_Y ? 1 : 0;
        next_step();
    } else if (key == SDLK_ESCAPE) {
        next_step();
    }
}

void PowerupRulesPanel::row_key(SDL_Keycode key) {
    const int count = static_cast<int>(rules->size());
    if (is_enter(key) || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_P ||
        key == SDLK_Q) {
        finished = true;
    } else if (key == SDLK_E || key == SDLK_RIGHT) {
        step = BornWith;
        // The input starts with the current value, so Enter alone keeps it.
        input = std::to_string(selected().born_with);
    } else if (key == SDLK_S || key == SDLK_DOWN) {
        // Both directions wrap: with 5 rows, Down on row 4 gives (4+1)%5 = 0, and Up on row 0
        // gives (0+4)%5 = 4.
        row = (row + 1) % count;
    } else if (key == SDLK_W || key == SDLK_UP) {
        row = (row + count - 1) % count;
    }
}

void PowerupRulesPanel::next_step() {
    switch (step) {
    case BornWith: step = ForbiddenQuestion; break;
    case ForbiddenQuestion: step = OverrideQuestion; break;
    case OverrideQuestion:
        // Without an override the stored value means nothing; keep it from lingering.
        if (selected().has_override != 0) {
            step = OverrideValue;
            input = std::to_string(selected().override_value);
        } else {
            selected().override_value = 0;
            step = ChoosingRow;
        }
        break;
    default: step = ChoosingRow; break;
    }
}

void PowerupRulesPanel::draw(SDL_Renderer* renderer) const {
    // The background is cleared before the font check, so without glyphs the panel draws a blank
    // screen.
    SDL_SetRenderDrawColor(renderer, 15, 15, 25, 255);
    SDL_RenderClear(renderer);
    if (font == nullptr || font->glyphs.empty()) return;
    font->draw(renderer, text(754, "POWERUP RULES"), 300, 30, TextStyle{96, 252, 252, 1.0f});
    if (rules == nullptr) return;
    for (int i = 0; i < static_cast<int>(rules->size()); ++i) draw_row(renderer, i);
    draw_dialog(renderer);
    font->draw(renderer, "UP/DOWN ROW   E/RIGHT EDIT ROW   ENTER/ESC/SPACE/Q DONE", 40, 460,
               TextStyle{160, 160, 160, 1.0f});
}

void PowerupRulesPanel::draw_row(SDL_Renderer* renderer, int i) const {
    const SchemePowerup& rule = (*rules)[static_cast<std::size_t>(i)];
    // Rows sit 24 pixels apart from y 60: row 3 is drawn at 132.
    const float y = 60.0f + 24.0f * static_cast<float>(i);
    const bool current = i == row;
    font->draw(renderer, (current ? "> " : "  ") + powerup_name(i), 10, y,
               current ? TextStyle{255, 220, 80, 1.0f} : TextStyle{252, 248, 88, 1.0f});
    char born[64];
    std::snprintf(born, sizeof born, "BORN-WITH:%d%s", rule.born_with,
                  rule.forbidden != 0 ? "  FORBIDDEN" : "");
    font->draw(renderer, born, 210, y, TextStyle{});
    const std::string override_text =
        rule.has_override != 0 ? "OVERRIDE " + std::to_string(rule.override_value) : "(default)";
    font->draw(renderer, override_text, 450, y, TextStyle{});
}

void PowerupRulesPanel::draw_dialog(SDL_Renderer* renderer) const {
    if (step == ChoosingRow || !has_rules()) return;
    const UiContext ui{renderer, font};
    const std::string name = powerup_name(row);
    static const std::string done = "Done", cancel = "Cancel";
    switch (step) {
    case BornWith:
    case OverrideValue: {
        const std::string prompt =
            (step == BornWith ? text(762, "Born with:") : text(768, "Override value:")) + " " +
            name;
        // DialogText holds pointers to the prompt, the input and the labels, which all outlive
        // this call.
        draw_text_input_box(ui, 400, DialogText{&prompt, &input, &done, &cancel});
        break;
    }
    default: {
        const std::string prompt =
            (step == ForbiddenQuestion ? text(764, "Forbidden?") : text(766, "Override amount?")) +
            " " + name;
        draw_confirm_box(ui, prompt, "Yes", "No");
        break;
    }
    }
}

}  // namespace zephon::game
