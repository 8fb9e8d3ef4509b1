// Whole rounds through MatchRunner::run on the sample installation, in process: the window
// and renderer of the start-up (offscreen, software), the virtual clock, and key events
// pushed once per presented frame as a player would press them.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_clock.h"
#include "app/app_keyboard.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/round_outcome.h"
#include "tests/app_support/app_fixture.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

// The held keys as the runner reads them, driven by the key events pushed into SDL.
class PushedKeyboard {
public:
    // The watch sees each pushed key event and keeps the array up to date, and use_keyboard_state
    // has the runner read that array as the held keys. The destructor undoes both in reverse
    // order; copying is deleted because the watch holds this object's address.
    PushedKeyboard() {
        SDL_AddEventWatch(&PushedKeyboard::watch, this);
        use_keyboard_state(keys_.data(), SDL_SCANCODE_COUNT);
    }
    ~PushedKeyboard() {
        use_keyboard_state(nullptr, 0);
        SDL_RemoveEventWatch(&PushedKeyboard::watch, this);
    }
    PushedKeyboard(const PushedKeyboard&) = delete;
    PushedKeyboard& operator=(const PushedKeyboard&) = delete;

    static void press(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.scancode = key;
        // The key code is taken from the scan code with no modifiers.
        event.key.key = SDL_GetKeyFromScancode(key, SDL_KMOD_NONE, false);
        event.key.down = down;
        SDL_PushEvent(&event);
    }

private:
    static bool SDLCALL watch(void* self, SDL_Event* event) {
        if (event->type == SDL_EVENT_KEY_DOWN || event->type == SDL_EVENT_KEY_UP) {
            auto& keys = static_cast<PushedKeyboard*>(self)->keys_;
            // Ignores scan codes outside the array.
            if (event->key.scancode < SDL_SCANCODE_COUNT)
                keys[event->key.scancode] = event->key.down;
        }
        return true;
    }
    std::array<bool, SDL_SCANCODE_COUNT> keys_{};
};

// What the runner saw after each presented frame.
struct FrameRecord {
    sim::InputFrame input;  // the input sampled for that frame
    std::uint64_t tick = 0;
    std::uint64_t clock_ns = 0;
};

class MatchPlay : public ::testing::Test {
protected:
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        // The logical screen's own size: a quarter of the pixels to draw per frame.
        test::resize_window(*app, 640, 480);
        app->game_seconds = 10;  // short rounds
    }
    void TearDown() override {
        set_frame_hook(nullptr);
        if (app) app->settings_dirty = false;
    }
    // Builds a new runner from the app's state for each round, so results and state from earlier
    // rounds carry over only through the app.
    ScreenOutcome play_round() {
        MatchRunner runner{app->screen_context(), app->match_runner_state()};
        return runner.run();
    }
    // Keyboard seats come first (kind 2), then computers (kind 1), and the rest stay empty; every
    // seat uses device 0. seats(2, 1) makes seat 0 a keyboard and seats 1 and 2 computers.
    void seats(int computers, int keyboards = 0) {
        app->seat_kind.fill(0);
        for (int seat = 0; seat < keyboards + computers; ++seat)
            app->seat_kind[static_cast<std::size_t>(seat)] = seat < keyboards ? 2 : 1;
        app->seat_device.fill(0);
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
};

// Walks a square and drops a bomb now and then, changing keys on presented frames.
void script_keys(const KeyBindings& bindings, std::uint64_t frame) {
    const PlayerKeys& keys = bindings.keys[0];
    const int directions[4] = {kKeyRight, kKeyDown, kKeyLeft, kKeyUp};
    // Every 37 frames the walk turns: the previous direction is released and the next pressed, in
    // the order right, down, left, up. At frame 74, leg 2 releases Down and presses Left.
    if (frame % 37 == 0) {
        const int leg = static_cast<int>(frame / 37);
        PushedKeyboard::press(static_cast<SDL_Scancode>(keys[directions[(leg + 3) % 4]]), false);
        PushedKeyboard::press(static_cast<SDL_Scancode>(keys[directions[leg % 4]]), true);
    }
    // The bomb button goes down at frames 10, 63, 116 and so on, and up one frame later.
    if (frame % 53 == 10) PushedKeyboard::press(static_cast<SDL_Scancode>(keys[kKeyButton1]), true);
    if (frame % 53 == 11)
        PushedKeyboard::press(static_cast<SDL_Scancode>(keys[kKeyButton1]), false);
}

class Determinism : public MatchPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(Determinism, RunnerWorldEqualsAHeadlessReplay) {
    const bool native = GetParam();
    app->native_cadence = native;
    app->uncapped = false;
    seats(2, 1);
    PushedKeyboard keyboard;
    const KeyBindings& bindings = app->input.key_bindings;
    std::vector<FrameRecord> frames;
    // After each presented frame, records the sampled input, the world's tick and the clock, then
    // pushes the keys for the next frame.
    set_frame_hook([&](std::uint64_t) {
        frames.push_back(
            {app_keyboard_buttons(bindings), app->simulation.world.tick_count, app_ticks_ns()});
        script_keys(bindings, frames.size());
    });
    const std::uint32_t seed = app->app_seed[3];
    // The replay starts from the round's configuration, built from the same seed the round uses.
    const sim::MatchConfig config =
        MatchRunner{app->screen_context(), app->match_runner_state()}.build_round_config(seed);
    const std::uint64_t start_ns = app_ticks_ns();
    ASSERT_EQ(play_round(), 2);
    set_frame_hook(nullptr);
    // One more record after the round gives the final tick and time.
    frames.push_back(
        {app_keyboard_buttons(bindings), app->simulation.world.tick_count, app_ticks_ns()});
    ASSERT_GT(frames.size(), 100u);

    sim::Simulation replay(config);
    int presses = 0;
    if (native) {
        std::uint64_t previous = start_ns;
        for (const FrameRecord& frame : frames) {
            // Native cadence advances by the milliseconds between frames, kept between 1 and 200.
            const auto ms =
                std::clamp<std::uint64_t>((frame.clock_ns - previous) / 1'000'000, 1, 200);
            presses += frame.input[0].button1 ? 1 : 0;
            replay.advance(frame.input, static_cast<int>(ms));
            previous = frame.clock_ns;
        }
    } else {
        // A button seen in a frame without a tick is kept for the next tick.
        std::array<bool, 2> latch{};
        for (const FrameRecord& frame : frames) {
            latch[0] = latch[0] || frame.input[0].button1;
            latch[1] = latch[1] || frame.input[0].button2;
            while (replay.world.tick_count < frame.tick) {
                sim::InputFrame input = frame.input;
                input[0].button1 = latch[0];
                input[0].button2 = latch[1];
                presses += input[0].button1 ? 1 : 0;
                replay.world.fixed_tick(input);
                latch = {};
            }
        }
    }
    // At least one bomb press must reach the simulation, or the equal hashes would say little.
    EXPECT_GT(presses, 0);
    EXPECT_EQ(replay.world.tick_count, app->simulation.world.tick_count);
    // The same tick count and world hash show the round and the headless replay ended in the same
    // state.
    EXPECT_EQ(replay.world.hash(), app->simulation.world.hash());
}

INSTANTIATE_TEST_SUITE_P(Cadence, Determinism, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Native" : "Fixed"; });

struct MatchCase {
    const char* name;
    int computers;
    bool team_play;
    SeatInts teams;
    std::int32_t level;
    std::int32_t wins_needed;
};

class WholeMatch : public MatchPlay, public ::testing::WithParamInterface<MatchCase> {};

// Rounds back to back until a seat, or a team in team play, has the wins needed.
TEST_P(WholeMatch, RoundsUntilSomeoneHasTheWins) {
    const MatchCase& c = GetParam();
    seats(c.computers);
    app->team_play = c.team_play;
    app->team_of = c.teams;
    app->level = c.level;
    std::map<int, int> wins;
    int deaths = 0;
    int rounds = 0;
    bool decided = false;
    // Eight rounds at most, so a run of draws cannot loop forever.
    while (!decided && rounds < 8) {
        ASSERT_EQ(play_round(), 2);
        ++rounds;
        const sim::World& world = app->simulation.world;
        if (c.level >= 0) {
            EXPECT_EQ(world.tuning.stage, c.level);
        }
        // A death is a seat that took part and is not alive when the round ends.
        for (const sim::PlayerState& player : world.players)
            deaths += player.present != 0 && player.alive == 0 ? 1 : 0;
        const int winner = world.winner();
        // A negative winner is a draw and adds no win.
        if (winner < 0) continue;
        const bool teams = teams_in_play(c.team_play, world, app->team_of);
        // In team play a win counts for the winner's team, otherwise for the seat.
        const int side = teams ? app->team_of[static_cast<std::size_t>(winner)] : winner;
        decided = ++wins[side] >= c.wins_needed;
    }
    int kills = 0;
    for (const std::int32_t k : app->kills) kills += k;
    EXPECT_LE(kills, deaths);  // a death gives at most one kill
    EXPECT_GE(rounds, c.wins_needed);
    RecordProperty("rounds", rounds);
}

std::vector<MatchCase> match_cases() {
    // Random-level matches need two wins; each stage case below uses three computers, a fixed
    // stage and one win.
    std::vector<MatchCase> cases{
        {"TwoPlayers", 2, false, {}, -1, 2},
        {"FourPlayers", 4, false, {}, -1, 2},
        {"TenPlayers", 10, false, {}, -1, 2},
        {"SharedTeams", 6, true, {0, 0, 1, 1, 2, 2, 0, 0, 0, 0}, -1, 2},
    };
    // Static storage, because each case keeps only a pointer to its name.
    static const char* const stage_names[] = {"Stage0", "Stage1", "Stage2", "Stage3",
                                              "Stage4", "Stage5", "Stage6", "Stage7",
                                              "Stage8", "Stage9", "Stage10"};
    for (int stage = 0; stage <= 10; ++stage)
        cases.push_back({stage_names[stage], 3, false, {}, stage, 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Matches, WholeMatch, ::testing::ValuesIn(match_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zephon::game
