// SDL's virtual gamepads stand in for real pads.
#include "presentation/input/gamepads.h"
#include "presentation/input/xinput_hold.h"

#include <gtest/gtest.h>

namespace zephon::game {
namespace {

// Each test starts SDL's gamepad subsystem afresh and undoes every pad it attached, so cases
// cannot see each other's devices.
class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hold_xinput_library();
        ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    }
    // Releases things in reverse order. The pad list closes first, then the joystick handles the
    // test opened, then the virtual devices are detached, and SDL shuts down last.
    void TearDown() override {
        close_gamepads(pads);
        for (SDL_Joystick* j : joysticks) SDL_CloseJoystick(j);
        for (SDL_JoystickID id : ids) SDL_DetachVirtualJoystick(id);
        SDL_Quit();
    }

    // Attaches a virtual pad and opens it as a joystick so the test can move it.
    SDL_Joystick* attach(const char* name) {
        SDL_VirtualJoystickDesc desc;
        // SDL_INIT_INTERFACE zeroes the descriptor and stamps its version field, so fields not set
        // below keep their defaults.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        // With one axis and one button per SDL gamepad enum value, set() can pass SDL_GamepadAxis
        // and SDL_GamepadButton values straight through as virtual indices.
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = name;
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(id, 0u) << SDL_GetError();
        ids.push_back(id);
        SDL_Joystick* j = SDL_OpenJoystick(id);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        joysticks.push_back(j);
        return j;
    }

    // Puts the pad into exactly one state: the left stick at (x, y) and only the listed buttons
    // down.
    static void set(SDL_Joystick* j, int x, int y, const std::vector<SDL_GamepadButton>& held) {
        SDL_SetJoystickVirtualAxis(j, SDL_GAMEPAD_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_SetJoystickVirtualAxis(j, SDL_GAMEPAD_AXIS_LEFTY, static_cast<Sint16>(y));
        // Every button is released first, so a button held in an earlier case does not leak into
        // this one.
        for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b)
            SDL_SetJoystickVirtualButton(j, b, false);
        for (SDL_GamepadButton b : held) SDL_SetJoystickVirtualButton(j, b, true);
        // The virtual state only reaches readers after this update, so each read sees the case
        // just set.
        SDL_UpdateJoysticks();
    }

    // Filled by refresh_gamepads and emptied by close_gamepads, in TearDown at the latest.
    GamepadList pads;
    std::vector<SDL_JoystickID> ids;
    std::vector<SDL_Joystick*> joysticks;
};

// Argument order follows SeatInput: up, down, left, right, button1, button2.
sim::SeatInput pad_seat(bool up, bool down, bool left, bool right, bool b1, bool b2) {
    return sim::SeatInput{up, down, left, right, b1, b2};
}

TEST_F(GamepadsTest, RefreshOpensAttachedPadsWithTheirNames) {
    // An index with no open pad names itself "unknown", even before any refresh.
    EXPECT_STREQ(gamepad_name(pads, 0), "unknown");
    attach("Test Pad One");
    attach("Test Pad Two");
    refresh_gamepads(pads);
    ASSERT_EQ(pads.pads.size(), 2u);
    EXPECT_STREQ(gamepad_name(pads, 0), "Test Pad One");
    EXPECT_STREQ(gamepad_name(pads, 1), "Test Pad Two");
    EXPECT_STREQ(gamepad_name(pads, 2), "unknown");
    EXPECT_STREQ(gamepad_name(pads, -1), "unknown");

    // A second refresh does not add the same pads twice.
    refresh_gamepads(pads);  // closes and reopens: still the same two
    EXPECT_EQ(pads.pads.size(), 2u);
}

TEST_F(GamepadsTest, StickAndPadReadIntoASeat) {
    SDL_Joystick* j = attach("Stick Pad");
    refresh_gamepads(pads);
    ASSERT_EQ(pads.pads.size(), 1u);

    struct Case {
        int x, y;
        std::vector<SDL_GamepadButton> held;
        sim::SeatInput want;
    };
    // Stick values up to ±12000 count as centred, and 12001 presses the direction, on either axis.
    // The d-pad adds to the stick, so stick right with d-pad left gives both left and right. South
    // gives button1, and east with north gives button2 alone.
    const std::vector<Case> cases{
        {0, 0, {}, {}},
        {0, -12000, {}, {}},  // the dead zone's edge is still inside it
        {0, -12001, {}, pad_seat(true, false, false, false, false, false)},
        {0, 12001, {}, pad_seat(false, true, false, false, false, false)},
        {12000, 12000, {}, {}},
        {-12001, 0, {}, pad_seat(false, false, true, false, false, false)},
        {12001, 0, {}, pad_seat(false, false, false, true, false, false)},
        {20000,
         0,
         {SDL_GAMEPAD_BUTTON_DPAD_LEFT},
         pad_seat(false, false, true, true, false, false)},
        {0,
         0,
         {SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_GAMEPAD_BUTTON_DPAD_DOWN},
         pad_seat(true, true, false, false, false, false)},
        {0, 0, {SDL_GAMEPAD_BUTTON_SOUTH}, pad_seat(false, false, false, false, true, false)},
        {0,
         0,
         {SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_NORTH},
         pad_seat(false, false, false, false, false, true)},
    };
    for (const Case& c : cases) {
        set(j, c.x, c.y, c.held);
        EXPECT_EQ(read_gamepad_buttons(pads, 0), c.want) << "x " << c.x << " y " << c.y;
    }

    set(j, 0, -30000, {SDL_GAMEPAD_BUTTON_SOUTH});
    // Indices past the list or below zero read as an empty seat, even while the pad is held.
    EXPECT_EQ(read_gamepad_buttons(pads, 1), sim::SeatInput{}) << "index out of range";
    EXPECT_EQ(read_gamepad_buttons(pads, -1), sim::SeatInput{});
    // After closing, the list is empty and index 0 reads as nothing pressed.
    close_gamepads(pads);
    EXPECT_TRUE(pads.pads.empty());
    EXPECT_EQ(read_gamepad_buttons(pads, 0), sim::SeatInput{});
}

}  // namespace
}  // namespace zephon::game
