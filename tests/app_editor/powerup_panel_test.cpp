// The power-up rules panel and the typed file name, driven by keycodes and texts alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/editor/powerup_rules_panel.h"
#include "app/editor/scheme_file_name.h"

namespace zephon::game {
namespace {

// Thirteen default rules whose index matches their position, so rows can be told apart by index
// alone.
std::vector<SchemePowerup> thirteen() {
    std::vector<SchemePowerup> rules(13);
    for (int i = 0; i < 13; ++i) rules[i].index = i;
    return rules;
}

// A single rule with index 4; the arguments follow the aggregate's field order after the index,
// and the text stays empty.
std::vector<SchemePowerup> one(int born, int has_override, int value, int forbidden) {
    return {SchemePowerup{4, born, has_override, value, forbidden, ""}};
}

// One key script: the rules the panel opens on, the keys sent in order, and the rules, row, step,
// finished flag and input text expected after the last key.
struct PanelCase {
    const char* what;
    std::vector<SchemePowerup> rules;
    std::vector<SDL_Keycode> keys;
    std::vector<SchemePowerup> want;
    int row;
    int step;
    bool finished;
    std::string input;
};

TEST(PowerupRulesPanel, KeyScripts) {
    // Expected result of the first script: Down selects row 1, E opens the first number, 3 and
    // Return store it, Y and Y set both flags, and 5 with keypad Enter stores the override value
    // and returns to step 0.
    std::vector<SchemePowerup> chained = thirteen();
    chained[1] = {1, 3, 1, 5, 1, ""};
    const std::vector<SDL_Keycode> nines(12, SDLK_9);
    // E opens the number step, twelve nines overflow int, and Return must store INT_MAX while the
    // typed text stays as entered.
    std::vector<SDL_Keycode> overflow{SDLK_E};
    overflow.insert(overflow.end(), nines.begin(), nines.end());
    overflow.push_back(SDLK_RETURN);
    // Steps seen here: 0 browses rows, 1 edits the first number, 2 and 3 are yes/no answers with
    // the override second, and 4 edits the override value, opening with its sign. Only digits are
    // typed. Esc leaves a step without storing it; an override answered no, or left off and
    // skipped with Esc, ends at step 0 with its value cleared. With no rules, only Esc and Return
    // close.
    const PanelCase cases[] = {
        {"every step in turn",
         thirteen(),
         {SDLK_DOWN, SDLK_E, SDLK_3, SDLK_RETURN, SDLK_Y, SDLK_Y, SDLK_5, SDLK_KP_ENTER},
         chained,
         1,
         0,
         false,
         "5"},
        {"Esc skips each step",
         one(2, 1, 9, 1),
         {SDLK_E, SDLK_7, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE},
         one(2, 1, 9, 1),
         0,
         0,
         false,
         "9"},
        {"Esc on an override that is off clears its value",
         one(0, 0, 6, 0),
         {SDLK_E, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE},
         one(0, 0, 0, 0),
         0,
         0,
         false,
         "0"},
        {"n turns the override off and clears it",
         one(0, 1, 6, 1),
         {SDLK_E, SDLK_RETURN, SDLK_N, SDLK_N},
         one(0, 0, 0, 0),
         0,
         0,
         false,
         "0"},
        {"Up on the first row wraps", thirteen(), {SDLK_W}, thirteen(), 12, 0, false, ""},
        {"Down on the last row wraps", thirteen(), {SDLK_UP, SDLK_S}, thirteen(), 0, 0, false, ""},
        {"0 then 7 gives 7",
         one(0, 0, 0, 0),
         {SDLK_E, SDLK_0, SDLK_7, SDLK_RETURN},
         one(7, 0, 0, 0),
         0,
         2,
         false,
         "7"},
        {"an empty input gives 0",
         one(5, 0, 0, 0),
         {SDLK_RIGHT, SDLK_BACKSPACE, SDLK_RETURN},
         one(0, 0, 0, 0),
         0,
         2,
         false,
         ""},
        {"a negative override opens with its sign",
         one(0, 1, -3, 0),
         {SDLK_E, SDLK_RETURN, SDLK_N, SDLK_Y},
         one(0, 1, -3, 0),
         0,
         4,
         false,
         "-3"},
        {"digits are appended after the sign",
         one(0, 1, -3, 0),
         {SDLK_E, SDLK_RETURN, SDLK_N, SDLK_Y, SDLK_4, SDLK_RETURN},
         one(0, 1, -34, 0),
         0,
         0,
         false,
         "-34"},
        {"no sign can be typed and other keys do nothing",
         one(0, 0, 0, 0),
         {SDLK_E, SDLK_MINUS, SDLK_X, SDLK_2},
         one(0, 0, 0, 0),
         0,
         1,
         false,
         "2"},
        {"a long number saturates", one(0, 0, 0, 0), overflow, one(INT_MAX, 0, 0, 0), 0, 2, false,
         "999999999999"},
        {"Return closes", thirteen(), {SDLK_RETURN}, thirteen(), 0, 0, true, ""},
        {"Esc closes", thirteen(), {SDLK_ESCAPE}, thirteen(), 0, 0, true, ""},
        {"Space closes", thirteen(), {SDLK_SPACE}, thirteen(), 0, 0, true, ""},
        {"p closes", thirteen(), {SDLK_P}, thirteen(), 0, 0, true, ""},
        {"q closes", thirteen(), {SDLK_Q}, thirteen(), 0, 0, true, ""},
        {"keypad Enter closes", thirteen(), {SDLK_KP_ENTER}, thirteen(), 0, 0, true, ""},
        {"no rules: only Esc or Return", {}, {SDLK_E, SDLK_SPACE, SDLK_DOWN}, {}, 0, 0, false, ""},
        {"no rules: Return closes", {}, {SDLK_RETURN}, {}, 0, 0, true, ""},
    };
    // Each case edits a fresh copy, because the panel writes through the pointer given to open,
    // and the expectation is read from that copy.
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SchemePowerup> rules = c.rules;
        PowerupRulesPanel panel;
        panel.open(&rules);
        for (const SDL_Keycode key : c.keys) panel.on_key(key);
        EXPECT_EQ(rules, c.want);
        EXPECT_EQ(panel.row, c.row);
        EXPECT_EQ(panel.step, c.step);
        EXPECT_EQ(panel.finished, c.finished);
        EXPECT_EQ(panel.input, c.input);
    }
}

// The name comes from the rule's index 7, not from row 0 where it sits.
TEST(PowerupRulesPanel, NamesComeFromTheRulesOwnIndex) {
    std::vector<SchemePowerup> rules = {SchemePowerup{7, 0, 0, 0, 0, ""}};
    PowerupRulesPanel panel;
    panel.open(&rules);
    EXPECT_EQ(panel.powerup_name(0), "POWERUP 7");  // no message table: the fallback
}

// Spaces, punctuation, control bytes and multi-byte characters each become one _; con, LPT9 and
// Nul get a trailing _ whatever their case, COM10 and CONSOLE do not, and the result is cut to 30.
TEST(SchemeFileName, Cleaning) {
    const struct {
        std::string typed, want;
    } cases[] = {
        {"a b!", "a_b_"},
        {"../x", "___x"},
        {"", "EDITED"},
        {"con", "con_"},
        {"LPT9", "LPT9_"},
        {"Nul", "Nul_"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
        {"\xC3\xA9t\xE2\x82\xAC", "_t_"},  // one "_" per character, not per byte
        {"a\tb\x01", "a_b_"},
        {std::string(100, 'x'), std::string(30, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(clean_scheme_file_name(c.typed), c.want);
    }
}

// Appending 40 bytes to 2 stops at 30, a further byte is refused, and a two-byte character that
// would not fit whole after 29 bytes is dropped rather than split.
TEST(SchemeFileName, TypedTextStopsAtThirtyBytesOnACharacterBoundary) {
    std::string buffer = "ab";
    append_limited(buffer, std::string(40, 'c'));
    EXPECT_EQ(buffer, "ab" + std::string(28, 'c'));
    append_limited(buffer, "d");
    EXPECT_EQ(buffer.size(), 30u);
    buffer = std::string(29, 'x');
    append_limited(buffer, "\xC3\xA9");
    EXPECT_EQ(buffer, std::string(29, 'x'));
}

}  // namespace
}  // namespace zephon::game
