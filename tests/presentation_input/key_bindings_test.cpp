/*
 * Checks the default key layouts and how read_keyboard_buttons turns a keyboard state array into
 * one frame of seat inputs. The state is indexed by SDL scancode. Only seats 0 and 1 take keys,
 * and each seat reads its own layout independently of the other. Codes outside the array count as
 * released.
 */
#include "presentation/input/key_bindings.h"

#include <gtest/gtest.h>

#include <vector>

namespace zephon::game {
namespace {

// Builds a 512-entry state array indexed by scancode, with only the listed codes held.
std::vector<bool> keyboard(const std::vector<int>& held) {
    std::vector<bool> state(512, false);
    for (int k : held) state[static_cast<std::size_t>(k)] = true;
    return state;
}

// std::vector<bool> is bit-packed and gives no bool pointer, so the state is copied into a plain
// array of the same length.
sim::InputFrame read(const KeyBindings& b, const std::vector<bool>& held) {
    std::unique_ptr<bool[]> raw(new bool[held.size()]);
    for (std::size_t i = 0; i < held.size(); ++i) raw[i] = held[i];
    return read_keyboard_buttons(b, raw.get(), static_cast<int>(held.size()));
}

sim::SeatInput seat(bool up, bool down, bool left, bool right, bool b1, bool b2) {
    return sim::SeatInput{up, down, left, right, b1, b2};
}

TEST(KeyBindings, DefaultsOfBothLayouts) {
    KeyBindings b;
    default_key_bindings(b);
    // Key slots run up, right, down, left, button1, button2, unlike the seat's up, down, left,
    // right. For example, 79 in slot 1 reads as right.
    EXPECT_EQ(b.keys[0], (PlayerKeys{82, 79, 81, 80, 44, 40}));
    EXPECT_EQ(b.keys[1], (PlayerKeys{21, 10, 9, 7, 22, 4}));
    EXPECT_EQ(default_player_keys(0), b.keys[0]);
    // Any index other than 0, including 3 and -1, gives the second layout.
    EXPECT_EQ(default_player_keys(3), b.keys[1]);
    EXPECT_EQ(default_player_keys(-1), b.keys[1]);
}

TEST(KeyBindings, KeysMapOntoTheSeatInputOrder) {
    KeyBindings b;
    default_key_bindings(b);
    struct Case {
        std::vector<int> held;
        sim::SeatInput first, second;
    };
    const std::vector<Case> cases{
        {{}, {}, {}},
        {{82}, seat(true, false, false, false, false, false), {}},
        {{79, 44}, seat(false, false, false, true, true, false), {}},
        {{81, 80, 40}, seat(false, true, true, false, false, true), {}},
        {{21, 9}, {}, seat(true, true, false, false, false, false)},
        {{10, 7, 22, 4}, {}, seat(false, false, true, true, true, true)},
        {{82, 7},
         seat(true, false, false, false, false, false),
         seat(false, false, true, false, false, false)},
    };
    for (const Case& c : cases) {
        sim::InputFrame frame = read(b, keyboard(c.held));
        EXPECT_EQ(frame[0], c.first);
        EXPECT_EQ(frame[1], c.second);
        // Seats from 2 upward never receive keyboard input.
        for (int s = 2; s < sim::kSeats; ++s) EXPECT_EQ(frame[s], sim::SeatInput{});
    }
}

TEST(KeyBindings, OneKeyBoundInBothLayoutsPressesBoth) {
    KeyBindings b;
    default_key_bindings(b);
    b.keys[1][kKeyButton1] = 44;  // Space in both
    sim::InputFrame frame = read(b, keyboard({44}));
    EXPECT_TRUE(frame[0].button1);
    EXPECT_TRUE(frame[1].button1);

    // A code of 900 is past the 512-entry array and -1 is negative; both read as released instead
    // of indexing the array.
    b.keys[0][kKeyUp] = 900;  // beyond the state array: released, never read
    b.keys[0][kKeyDown] = -1;
    frame = read(b, keyboard({44}));
    EXPECT_FALSE(frame[0].up);
    EXPECT_FALSE(frame[0].down);
}

}  // namespace
}  // namespace zephon::game
