#pragma once
// The power-up rules page of a scheme editing session: one row per rule, each edited in
// four small steps (born-with amount, forbidden, override or not, override value). It
// writes straight into the document's rules; there is no undo.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/texts/scheme.h"

namespace zephon::game {

class AssetStore;
class BitmapFont;

class PowerupRulesPanel {
public:
    // Which dialog is open over the rows.
    enum Step : std::uint8_t {
        ChoosingRow = 0,
        BornWith = 1,
        ForbiddenQuestion = 2,
        OverrideQuestion = 3,
        OverrideValue = 4,
    };

    // Starts over on `list`: the first row, no dialog, nothing typed.
    void open(std::vector<SchemePowerup>* list);
    void on_key(SDL_Keycode key);
    void next_step();
    void draw(SDL_Renderer* renderer) const;
    void draw_row(SDL_Renderer* renderer, int i) const;
    void draw_dialog(SDL_Renderer* renderer) const;
    // The message text of the rule's own index, or "POWERUP " and the index.
    std::string powerup_name(int i) const;

    AssetStore* store = nullptr;
    const BitmapFont* font = nullptr;
    std::vector<SchemePowerup>* rules = nullptr;
    std::int32_t row = 0;
    std::uint8_t step = ChoosingRow;
    std::string input;
    bool finished = false;

private:
    bool has_rules() const { return rules != nullptr && !rules->empty(); }
    SchemePowerup& selected() { return (*rules)[static_cast<std::size_t>(row)]; }
    std::string text(int id, const std::string& fallback) const;
    void number_key(SDL_Keycode key);
    void question_key(SDL_Keycode key);
    void row_key(SDL_Keycode key);
};

// A typed number: digits appended to `input`, a lone "0" replaced by the first digit.
void append_digit(std::string& input, SDL_Keycode key);
// The typed number saturated to the 32-bit range; 0 for no digits (a lone "-" too).
std::int32_t typed_number(const std::string& input);

}  // namespace zephon::game
