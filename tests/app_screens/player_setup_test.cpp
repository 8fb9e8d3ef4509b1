// The player setup screen on the sample installation: its pure rules on a screen record, and
// whole visits driven by key events pushed once per presented frame on the virtual clock,
// with gamepads attached as SDL virtual joysticks and the network rules over a scripted link.
#include "app/screens/player_setup.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "tests/app_screens/fake_setup_link.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

using test::key_down;

// A gamepad as SDL's virtual joystick; detached when the test ends.
class VirtualPad {
public:
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = name;
        id_ = SDL_AttachVirtualJoystick(&desc);
    }
    ~VirtualPad() {
        if (id_ != 0) SDL_DetachVirtualJoystick(id_);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool attached() const { return id_ != 0; }

private:
    SDL_JoystickID id_ = 0;
};

class PlayerSetup : public testing::ScreenTest {
protected:
    PlayerSetupArgs args(NetSetupLink link = {}) {
        return {context(), app->setup_state(), app->campaign_state(), app->match_backdrop(), link,
                nullptr};
    }
    // One visit. With `skip_lock` the clock jumps past the first second after frame 1, so
    // that start keys from frame 2 on count without 500 frames of waiting.
    ScreenOutcome visit(const testing::FrameEvents& events, NetSetupLink link = {},
                        bool skip_lock = false) {
        PlayerSetupArgs a = args(link);
        return run(
            events, [&a] { return run_player_setup(a); },
            [skip_lock](std::uint64_t frame) {
                if (skip_lock && frame == 1) app_delay_ms(1000);
            });
    }
    void seats(const SeatInts& kinds, const SeatInts& devices = {}) {
        app->seat_kind = kinds;
        app->seat_device = devices;
    }
};

// The labels a seat passes through on Right from OFF until it is OFF again.
std::vector<std::string> cycle_labels(PlayerSetupScreen& screen) {
    std::vector<std::string> labels{screen.seat_label(0)};
    for (int i = 0; i < 10; ++i) {
        screen.cycle_controller();
        labels.push_back(screen.seat_label(0));
        if (labels.back() == "OFF") break;
    }
    return labels;
}

TEST_F(PlayerSetup, ControllerCycleFollowsTheOpenGamepads) {
    seats({0, 0});
    PlayerSetupArgs a = args();
    PlayerSetupScreen screen(a);
    EXPECT_EQ(cycle_labels(screen),
              (std::vector<std::string>{"OFF", "COMPUTER", "KEYBOARD 0", "KEYBOARD 1", "OFF"}));

    VirtualPad one("Pad One"), two("Pad Two");
    ASSERT_TRUE(one.attached() && two.attached());
    refresh_gamepads(*a.context.gamepads);
    ASSERT_EQ(a.context.gamepads->pads.size(), 2u);
    EXPECT_EQ(cycle_labels(screen),
              (std::vector<std::string>{"OFF", "COMPUTER", "KEYBOARD 0", "KEYBOARD 1", "GAMEPAD 0",
                                        "GAMEPAD 1", "OFF"}));
    EXPECT_FALSE(screen.dirty);  // local play publishes nothing
}

TEST_F(PlayerSetup, StartChecks) {
    struct Case {
        SeatInts kinds, devices, teams;
        bool team_play;
        int refusal;
    };
    const Case cases[] = {
        {{2, 2}, {0, 0}, {}, false, 45},        // two on KEYBOARD 0
        {{3, 1, 3}, {0, 0, 0}, {}, false, 45},  // two on JOYSTICK 0
        {{2, 3}, {0, 0}, {}, false, 0},         // KEYBOARD 0 with JOYSTICK 0
        {{2}, {0}, {}, false, 46},              // one player
        {{0, 1, 0, 0, 0, 0, 0, 0, 0, 2}, {}, {}, false, 0},
        {{2, 1}, {0, 0}, {0, 0}, true, 48},          // one team
        {{2, 1, 1}, {0, 0, 0}, {0, 0, 1}, true, 0},  // a team of computers is enough
        {{2, 0}, {0, 0}, {0, 1}, true, 48},          // an off seat counts in no team
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.team_play);
        seats(c.kinds, c.devices);
        app->team_of = c.teams;
        app->team_play = c.team_play;
        PlayerSetupArgs a = args();
        PlayerSetupScreen screen(a);
        EXPECT_EQ(screen.start_refusal(), c.refusal);
    }
}

TEST_F(PlayerSetup, SeatEditingKeys) {
    seats({2, 1});
    app->team_play = false;
    PlayerSetupArgs a = args();
    PlayerSetupScreen screen(a);
    screen.edit_seat(SDLK_UP);
    EXPECT_EQ(screen.cursor_row, 9);
    screen.edit_seat(SDLK_DOWN);
    EXPECT_EQ(screen.cursor_row, 0);

    screen.edit_seat(SDLK_T);  // team play off: the stored team still changes
    EXPECT_EQ(app->team_of[0], 1);
    screen.cursor_row = 2;
    sink.calls.clear();
    screen.edit_seat(SDLK_T);  // an off seat has no team to change
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"play 40"}));
    EXPECT_EQ(app->team_of[2], 0);

    for (SDL_Keycode off : {SDLK_LEFT, SDLK_0, SDLK_O}) {
        app->seat_kind[1] = 2;
        app->seat_device[1] = 1;
        screen.cursor_row = 1;
        screen.edit_seat(off);
        EXPECT_EQ(app->seat_kind[1], 0);
        EXPECT_EQ(app->seat_device[1], 0);
    }
}

TEST_F(PlayerSetup, TeamsAreResetOnEveryEntryFromTheScheme) {
    app->team_of.fill(1);
    app->scheme.starts = {
        {3, 0, 0, 0, true}, {4, 0, 0, 1, true}, {5, 0, 0, 0, false}, {12, 0, 0, 1, true}};
    const SetupState setup = app->setup_state();
    reset_teams(setup);
    EXPECT_EQ(app->team_of, (SeatInts{0, 1, 0, 0, 1, 1, 0, 1, 0, 1}));
}

TEST_F(PlayerSetup, StartIsLockedForTheFirstSecond) {
    seats({2, 1});
    const ScreenOutcome outcome =
        visit({{1, key_down(SDLK_RETURN)}, {600, key_down(SDLK_KP_ENTER)}});
    EXPECT_EQ(outcome, 0);
    EXPECT_GE(frames, 500u);  // 2 ms a frame: the first Return only clicked
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"play 20", "play 20", "play 10"}));
}

TEST_F(PlayerSetup, ErrorPagesHoldTheScreenAndAClosePassesThrough) {
    struct Case {
        SeatInts kinds, devices;
        bool team_play;
    };
    // Teams are reset on entry: seats 1 and 3 play in one team.
    const Case cases[] = {{{2, 2}, {0, 0}, false}, {{2}, {0}, false}, {{2, 0, 1}, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kinds[0] << c.kinds[1] << c.team_play);
        seats(c.kinds, c.devices);
        app->team_play = c.team_play;
        app->scheme.starts.clear();
        // Return opens the page, Space closes it, Escape then leaves the screen: the table
        // was never accepted.
        sink.calls.clear();
        EXPECT_EQ(visit({{2, key_down(SDLK_RETURN)},
                         {10, key_down(SDLK_SPACE)},
                         {20, key_down(SDLK_ESCAPE)}},
                        {}, true),
                  1);
        EXPECT_EQ(frames, 20u);
        EXPECT_EQ(sink.calls,
                  (std::vector<std::string>{"play 20", "play 20", "play 20", "play 10"}));
        // A close while the page shows ends the screen with 12.
        EXPECT_EQ(visit({{2, key_down(SDLK_RETURN)}, {10, test::quit_event()}}, {}, true), 12);
    }
    EXPECT_EQ(visit({{3, test::quit_event()}}), 12);
    // The help over the screen: Escape leaves the browser only; a close inside it passes on.
    EXPECT_EQ(
        visit({{2, key_down(SDLK_F1)}, {4, key_down(SDLK_ESCAPE)}, {6, key_down(SDLK_ESCAPE)}}), 1);
    EXPECT_EQ(visit({{2, key_down(SDLK_F1)}, {5, test::quit_event()}}), 12);
}

TEST_F(PlayerSetup, ErrorPageGolden) {
    seats({2, 2}, {0, 0});
    app->team_play = false;
    bool matched = false;
    const testing::FrameEvents events{
        {2, key_down(SDLK_RETURN)}, {10, key_down(SDLK_SPACE)}, {12, key_down(SDLK_ESCAPE)}};
    PlayerSetupArgs a = args();
    // The software renderer keeps the presented frame in its target, so it can be read back
    // while the page is up.
    EXPECT_EQ(run(
                  events, [&a] { return run_player_setup(a); },
                  [&](std::uint64_t frame) {
                      if (frame == 1) app_delay_ms(1000);
                      if (frame == 8)
                          matched = test::matches_golden(
                              app->renderer.get(),
                              "tests/app_screens/golden/player_setup_error_page.png", 2);
                  }),
              1);
    EXPECT_TRUE(matched);
}

TEST_F(PlayerSetup, EscapeForgetsTheWinnerAndTheRoundList) {
    app->last_winner = 3;
    app->round_list_active = true;
    app->round_list.resize(2);
    app->round_index = 1;
    EXPECT_EQ(visit({{2, key_down(SDLK_ESCAPE)}}), 1);
    EXPECT_EQ(app->last_winner, -1);
    EXPECT_FALSE(app->round_list_active);
    EXPECT_TRUE(app->round_list.empty());
    EXPECT_EQ(app->round_index, 0);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"play 20", "play 10"}));
}

TEST_F(PlayerSetup, FiveCampaignKeysOverTwoVisitsOpenThePickerOnce) {
    const SDL_Event c = key_down(SDLK_C);
    EXPECT_EQ(visit({{2, c}, {3, c}, {4, c}, {5, key_down(SDLK_ESCAPE)}}), 1);
    EXPECT_EQ(app->campaign_key_count, 3);
    // The fifth press opens the picker, whose loop takes the next Escape; the count starts
    // again, so the press after it counts one.
    EXPECT_EQ(
        visit({{2, c}, {3, c}, {5, key_down(SDLK_ESCAPE)}, {7, c}, {8, key_down(SDLK_ESCAPE)}}), 1);
    EXPECT_EQ(app->campaign_key_count, 1);

    // In network play the key only clicks.
    testing::FakeExchange exchange;
    app->campaign_key_count = 4;
    EXPECT_EQ(visit({{2, c}, {3, key_down(SDLK_ESCAPE)}}, {&exchange, 1, 2, true}), 1);
    EXPECT_EQ(app->campaign_key_count, 4);
}

TEST_F(PlayerSetup, GamepadPluggedInWhileOpenIsListedAndCycled) {
    seats({0, 0});
    std::unique_ptr<VirtualPad> pad;
    // OFF, COMPUTER, KEYBOARD 0, KEYBOARD 1 (repeats), GAMEPAD 0.
    const testing::FrameEvents keys{{5, key_down(SDLK_RIGHT)},
                                    {6, key_down(SDLK_RIGHT, SDL_KMOD_NONE, true)},
                                    {7, key_down(SDLK_RIGHT, SDL_KMOD_NONE, true)},
                                    {8, key_down(SDLK_RIGHT, SDL_KMOD_NONE, true)},
                                    {12, key_down(SDLK_ESCAPE)}};
    PlayerSetupArgs a = args();
    EXPECT_EQ(run(
                  keys, [&a] { return run_player_setup(a); },
                  [&pad](std::uint64_t frame) {
                      if (frame == 2) pad = std::make_unique<VirtualPad>("Hot Pad");
                  }),
              1);
    ASSERT_TRUE(pad && pad->attached());
    EXPECT_EQ(a.context.gamepads->pads.size(), 1u);
    EXPECT_EQ(app->seat_kind[0], 3);
    EXPECT_EQ(app->seat_device[0], 0);
}

TEST_F(PlayerSetup, HostEditsFreeSeatsOnlyAndPublishesEveryChange) {
    seats({2, 4, 0});
    testing::FakeExchange exchange;
    const NetSetupLink link{&exchange, 0b01, 0b10, true};
    EXPECT_EQ(visit({{2, key_down(SDLK_DOWN)},
                     {3, key_down(SDLK_RIGHT)},  // the guest's seat: refused
                     {4, key_down(SDLK_LEFT)},   // refused too
                     {5, key_down(SDLK_DOWN)},
                     {6, key_down(SDLK_RIGHT)},  // a free seat: COMPUTER
                     {8, key_down(SDLK_T)},      // a team change is published
                     {10, key_down(SDLK_ESCAPE)}},
                    link),
              1);
    EXPECT_EQ(count("play 40"), 2);
    EXPECT_EQ(app->seat_kind, (SeatInts{2, 4, 1}));
    EXPECT_EQ(exchange.sends, 3);  // the first frame, the seat, the team
    EXPECT_EQ(exchange.sent_kinds, app->seat_kind);
    EXPECT_EQ(exchange.sent_teams, app->team_of);
    EXPECT_GE(exchange.pumps, 10);  // once a frame
}

TEST_F(PlayerSetup, GuestFollowsTheHostAndCannotEdit) {
    seats({2, 1});
    testing::FakeExchange exchange;
    const NetSetupLink link{&exchange, 0b0100, 0b0011, false};
    exchange.header = true;
    exchange.host_kinds = {4, 4, 2};
    exchange.host_teams = {0, 1, 1};
    exchange.host_team_play = true;
    exchange.map_select_after_pumps = 60;
    testing::FrameEvents events;
    std::uint64_t frame = 2;
    for (SDL_Keycode key : {SDLK_RIGHT, SDLK_LEFT, SDLK_0, SDLK_O, SDLK_T, SDLK_RETURN}) {
        events.push_back({frame++, key_down(key)});
        events.push_back({frame++, key_down(SDLK_DOWN)});  // the cursor still moves
    }
    EXPECT_EQ(visit(events, link), 0);
    EXPECT_EQ(count("play 40"), 6);
    EXPECT_EQ(app->seat_kind, exchange.host_kinds);
    EXPECT_EQ(app->team_of, exchange.host_teams);
    EXPECT_TRUE(app->team_play);
    EXPECT_EQ(exchange.sends, 0);

    // A lost exchange sends the guest back.
    exchange.pumps = 0;
    exchange.map_select_after_pumps = -1;
    exchange.is_in_map_select = false;
    exchange.lost_after_pumps = 5;
    EXPECT_EQ(visit({}, link), 1);
}

TEST_F(PlayerSetup, DrawnWithTeamPlay) {
    seats({2, 1, 3, 4, 0, 1, 2}, {0, 0, 0, 0, 0, 0, 1});
    app->team_play = true;
    app->team_of = {0, 1, 1, 0, 0, 1, 1, 0, 1, 0};
    PlayerSetupArgs a = args();
    PlayerSetupScreen screen(a);
    screen.cursor_row = 3;
    screen.draw();
    EXPECT_TRUE(test::matches_golden(app->renderer.get(),
                                     "tests/app_screens/golden/player_setup_teams.png", 2));
}

}  // namespace
}  // namespace zephon::game
