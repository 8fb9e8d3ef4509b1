// The match runner's rules on the virtual clock, with pushed events and no window: tick
// budget, button latches, keys that end a round, the round-end and round-list rules, the
// native cadence, pacing deadlines, kills, and the networked branch over a scripted session.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/app_keyboard.h"
#include "app/frame_pacing.h"
#include "app/game_app.h"
#include "app/match_hud.h"
#include "app/match_runner.h"
#include "app/match_session.h"
#include "app/round_outcome.h"
#include "net/net_diagnostics.h"
#include "tests/app_support/app_fixture.h"

namespace zephon::game {
namespace {

// Times on the virtual clock are in nanoseconds. A fixed tick is 50 ms: 20 ms plus 10 ms runs no
// tick, and 25 ms more (55 ms in all) runs one.
constexpr std::uint64_t kMs = 1'000'000;
constexpr std::uint64_t kTick = 50 * kMs;

// A networked session that plays the World itself and is scripted by the test.
class FakeSession : public MatchSession {
public:
    explicit FakeSession(sim::World* world) : world_(world) {}
    // Each pump plays one real tick of the shared World with the local input. So tick_count, tick
    // and pumps move together, one per pump, and the time argument is ignored.
    void pump(const sim::InputFrame& local, std::int64_t) override {
        world_->fixed_tick(local);
        ++tick;
        ++pumps;
    }
    // Hands over the scripted confirmed deaths and empties the list, so each event reaches the
    // runner once however often it asks.
    void take_confirmed_events(std::vector<sim::SimEvent>& out) override {
        out.insert(out.end(), confirmed.begin(), confirmed.end());
        confirmed.clear();
    }
    // The events still held by the session; the kill test shows these are counted as well when the
    // round ends.
    void take_events(std::vector<sim::SimEvent>& out) override {
        out.insert(out.end(), remaining.begin(), remaining.end());
        remaining.clear();
    }
    // Only counts the requests, so a test can see whether an Esc asked for the end or left at
    // once.
    void request_end() override { ++end_requests; }
    std::uint32_t current_tick() const override { return tick; }
    std::int32_t end_tick() const override { return end; }
    bool decided_end_confirmed() const override { return decided; }
    const net::NetDiagnostics& diagnostics() const override { return diagnostics_; }

    std::uint32_t tick = 0;
    // An end of -1 means no end tick is set. The tests set it to 3 to end after three pumps, or to
    // 10 to have an end tick still ahead of tick 0.
    std::int32_t end = -1;
    bool decided = false;
    int pumps = 0;
    int end_requests = 0;
    std::vector<sim::SimEvent> confirmed, remaining;

private:
    sim::World* world_;
    net::NetDiagnostics diagnostics_;
};

class FakeFailover : public MatchFailover {
public:
    // Counts steps; the networked test expects one step per pump.
    void step(std::int64_t) override { ++steps; }
    int steps = 0;
};

// The victim goes in the second field and the killer in the last; 255 is used as a killer that is
// no seat.
sim::SimEvent died(int victim, int killer) {
    return sim::SimEvent{sim::SimEventKind::PlayerDied, static_cast<std::uint8_t>(victim), 1, 1,
                         static_cast<std::uint8_t>(killer)};
}

// A poll that returned early leaves SDL's end-of-poll marker queued; each case starts from
// an empty queue.
void push(SDL_Event event) {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    ASSERT_TRUE(SDL_PushEvent(&event));
}

// An event that carries only its type, for cases where the runner needs nothing more.
SDL_Event typed(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// A runner over an application that was never started: a plain round of two seats, no
// board view unless a test makes one, the virtual clock, and SDL's event queue.
class Runner : public ::testing::Test {
protected:
    // SDL is started once for the suite with video only; the pushed-event queue used by every case
    // needs it.
    static void SetUpTestSuite() { ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)); }
    static void TearDownTestSuite() { SDL_Quit(); }

    Runner() {
        app = std::make_unique<GameApp>(LaunchOptions{});
        // Seat 0 is kind 2 and seat 1 kind 1; every other seat is off.
        app->seat_kind = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        fresh_round();
        // Starts each case from an empty queue, whatever an earlier case left in it.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    // Seats 0 (keyboard) and 1 (computer), no start freeze.
    void fresh_round() {
        sim::MatchConfig config;
        config.enabled.fill(false);
        config.enabled[0] = config.enabled[1] = true;
        // No start freeze, so the first 50 ms of play already moves the World.
        config.tuning.start_freeze_ticks = 0;
        config.starts = {sim::StartTile{1, 1}, sim::StartTile{13, 9}};
        app->simulation = sim::Simulation(config);
    }
    // The short-press test points the keyboard state at a local array, so it is cleared before
    // that array is gone.
    ~Runner() override { use_keyboard_state(nullptr, 0); }

    MatchRunner runner() {
        ScreenContext context;
        context.assets = &app->assets;
        context.values = &app->values;
        context.key_bindings = &app->input.key_bindings;
        context.gamepads = &app->input.gamepads;
        MatchRunnerState state = app->match_runner_state();
        // Only a networked case gets a session, a failover and somewhere to write the exit reason.
        // A local round's runner keeps exit_reason null, which the key cases check.
        if (session) {
            state.session = &*session;
            state.failover = &failover;
            state.exit_reason = &exit_reason;
            state.is_host = true;
        }
        return MatchRunner{context, state};
    }
    // The loop starts at the current virtual time, with a display period of 16,666,666 ns (60 Hz).
    RunnerLoopState loop() { return RunnerLoopState::start(app_ticks_ns(), 16'666'666); }
    // The fake plays the application's own World, so tick_count and clock read the same state the
    // session advanced.
    void networked() { session.emplace(&app->simulation.world); }
    // A board view whose death effects last `frames` ticks from `start`.
    void death_running(std::uint64_t start, int frames) {
        // The effect lasts as many ticks as there are frames. With 3 frames from the current tick,
        // the lone-side round ends on its third tick.
        app->assets.colour_deaths[0] = {FrameList(static_cast<std::size_t>(frames))};
        app->board_view.emplace(nullptr, &app->assets, &app->sprites, &app->values);
        app->board_view->death_effects.push_back(DeathEffect{0, 0, 0, 0, start});
    }
    void kill(int seat) { app->simulation.world.players[static_cast<std::size_t>(seat)].alive = 0; }
    sim::World& world() { return app->simulation.world; }

    // Declared before app, so the virtual clock exists before the application is built and
    // outlives it.
    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
    std::optional<FakeSession> session;
    FakeFailover failover;
    std::uint8_t exit_reason = 0;
};

// 1000 ms is twenty ticks of time, but one step plays only four. The rest is dropped, leaving less
// than one tick of backlog instead of a burst of catch-up ticks.
TEST_F(Runner, AStallRunsFourTicksAndDropsTheRest) {
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    app_delay_ns(1000 * kMs);
    match.gather_input(state);
    EXPECT_FALSE(match.step_fixed(state).has_value());
    EXPECT_EQ(world().tick_count, 4u);
    EXPECT_LT(state.backlog_ns, kTick);
}

// The bomb key is held for 20 ms and let go before the first tick at 50 ms. The live input no
// longer shows it, but the latched frame still does. The tick at 55 ms plays the press and clears
// the latch.
TEST_F(Runner, AShortPressBetweenTicksReachesTheNextTick) {
    app->input.key_bindings = {};
    default_key_bindings(app->input.key_bindings);
    std::array<bool, SDL_SCANCODE_COUNT> keys{};
    use_keyboard_state(keys.data(), SDL_SCANCODE_COUNT);
    // The scancode bound to button 1 of the first key set.
    const auto bomb = static_cast<std::size_t>(app->input.key_bindings.keys[0][kKeyButton1]);

    MatchRunner match = runner();
    RunnerLoopState state = loop();
    keys[bomb] = true;
    app_delay_ns(20 * kMs);
    match.gather_input(state);
    EXPECT_FALSE(match.step_fixed(state).has_value());
    keys[bomb] = false;
    app_delay_ns(10 * kMs);
    match.gather_input(state);
    EXPECT_FALSE(match.step_fixed(state).has_value());
    EXPECT_EQ(world().tick_count, 0u);
    EXPECT_FALSE(state.current_input[0].button1);
    EXPECT_TRUE(match.build_input_frame(state)[0].button1);

    app_delay_ns(25 * kMs);
    match.gather_input(state);
    match.step_fixed(state);
    EXPECT_EQ(world().tick_count, 1u);
    EXPECT_FALSE(match.build_input_frame(state)[0].button1);  // the tick consumed it
}

TEST_F(Runner, KeysThatEndALocalRound) {
    struct KeyCase {
        const char* name;
        SDL_Event event;
        bool attract;
        std::optional<ScreenOutcome> result;
    };
    // A result of nullopt means the event leaves the round running. Attract mode ends on any key,
    // mouse button or pad button, and a pad hot-plug ends nothing.
    const KeyCase cases[] = {
        {"Esc ends at once", test::key_down(SDLK_ESCAPE), false, 2},
        {"Ctrl+Q", test::key_down(SDLK_Q, SDL_KMOD_LCTRL), false, 2},
        {"Q alone", test::key_down(SDLK_Q), false, std::nullopt},
        {"other key", test::key_down(SDLK_A), false, std::nullopt},
        {"window closed", test::quit_event(), false, 12},
        {"attract: any key", test::key_down(SDLK_A), true, 2},
        {"attract: mouse button", typed(SDL_EVENT_MOUSE_BUTTON_DOWN), true, 2},
        {"attract: pad button", typed(SDL_EVENT_GAMEPAD_BUTTON_DOWN), true, 2},
        {"mouse button outside attract", typed(SDL_EVENT_MOUSE_BUTTON_DOWN), false, std::nullopt},
        {"pad hot-plug", typed(SDL_EVENT_GAMEPAD_ADDED), false, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the runner is built for each case; each case gets a fresh runner and loop.
        app->attract_mode = c.attract;
        MatchRunner match = runner();
        RunnerLoopState state = loop();
        push(c.event);
        EXPECT_EQ(match.pump_events(state), c.result);
        EXPECT_EQ(match.state.exit_reason, nullptr);  // a local round has none to touch
    }
}

TEST_F(Runner, HelpTimeIsNotPlayed) {
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    app_delay_ns(30 * kMs);
    match.gather_input(state);
    match.step_fixed(state);
    // F1 opens the help and Esc closes it; the ten seconds before count as time in the help.
    SDL_Event f1 = test::key_down(SDLK_F1);
    push(f1);
    SDL_Event escape = test::key_down(SDLK_ESCAPE);
    // Pushed without flushing, so F1 and Esc arrive in the same pump in that order, and the Esc
    // closes the help rather than the round.
    ASSERT_TRUE(SDL_PushEvent(&escape));
    app_delay_ns(10'000 * kMs);
    EXPECT_FALSE(match.pump_events(state).has_value());
    app_delay_ns(16 * kMs);
    match.gather_input(state);
    match.step_fixed(state);
    EXPECT_EQ(world().tick_count, 0u);
    // Backlog is exactly the 16 ms after the help closed. Neither the ten seconds in the help nor
    // the 30 ms banked before it are played.
    EXPECT_EQ(state.backlog_ns, 16 * kMs);
}

TEST_F(Runner, LocalRoundEnds) {
    {
        SCOPED_TRACE("the clock reaches 0 while death animations run");
        // One clock unit left and a long death animation: one tick brings the clock to 0, and the
        // round ends there without waiting for the animation.
        world().clock = 1;
        death_running(0, 100);
        MatchRunner match = runner();
        RunnerLoopState state = loop();
        app_delay_ns(kTick);
        match.gather_input(state);
        EXPECT_EQ(world().clock, 1);
        const auto result = match.step_fixed(state);
        ASSERT_EQ(world().clock, 0);
        EXPECT_EQ(result, ScreenOutcome{2});
    }
    {
        SCOPED_TRACE("one side left: the first tick with no death animation");
        // The simulation is rebuilt, and death_running replaces the board view left by the first
        // block.
        fresh_round();
        kill(1);
        death_running(world().tick_count, 3);
        MatchRunner match = runner();
        RunnerLoopState state = loop();
        int ticks = 0;
        std::optional<ScreenOutcome> result;
        // Bounded at ten ticks, so a round that never ends fails the test instead of hanging it.
        while (!result && ticks < 10) {
            app_delay_ns(kTick);
            match.gather_input(state);
            result = match.step_fixed(state);
            ++ticks;
        }
        EXPECT_EQ(result, ScreenOutcome{2});
        EXPECT_EQ(ticks, 3);
    }
}

// Of 500 ms elapsed, one native step plays 4 ticks (200 ms). Both the simulation's accumulator and
// the loop's backlog are then 0, so the other 300 ms is dropped.
TEST_F(Runner, NativeCadenceAdvancesAtMost200Ms) {
    app->native_cadence = true;
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    app_delay_ns(500 * kMs);
    match.gather_input(state);
    EXPECT_FALSE(match.step_native(state).has_value());
    EXPECT_EQ(world().tick_count, 4u);
    EXPECT_EQ(app->simulation.accumulator_ms, 0);
    EXPECT_EQ(state.backlog_ns, 0u);
}

TEST_F(Runner, RoundListOutcomes) {
    struct ListCase {
        const char* name;
        bool rovers_cleared;
        bool humans_dead;
        std::int32_t clock;
        RoundListOutcome want;
    };
    // Every human seat dead ends with result 2 and a retry, and wins over rovers cleared. Rovers
    // cleared gives result 1 and wins over the clock. A clock of 39 ends with 2 and no retry,
    // while 40 ends nothing.
    const ListCase cases[] = {
        {"rovers gone for 40 ticks", true, false, 1000, {1, 0}},
        {"every human seat died", false, true, 1000, {2, 1}},
        {"39 ticks of play left", false, false, 39, {2, 0}},
        {"humans out beat rovers cleared", true, true, 1000, {2, 1}},
        {"rovers cleared beat the clock", true, false, 10, {1, 0}},
        {"nothing yet", false, false, 40, {0, 0}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_round();
        app->round_list_active = true;
        world().has_rovers = c.rovers_cleared;
        // 39 rover-free ticks is one short of the 40 that end the round.
        world().rover_free_ticks = c.rovers_cleared ? 40 : 39;
        world().clock = c.clock;
        // Seat 0 is the only human seat; seat 1 is a computer.
        if (c.humans_dead) kill(0);
        MatchRunner match = runner();
        RunnerLoopState state = loop();
        // The round is over exactly when a non-zero result was recorded.
        EXPECT_EQ(match.round_list_over(state), c.want.result != 0);
        EXPECT_EQ(app->round_list_outcome.result, c.want.result);
        EXPECT_EQ(app->round_list_outcome.retry, c.want.retry);
        // Cleared so the next case reads only its own outcome.
        app->round_list_outcome = {};
    }
}

TEST_F(Runner, NetworkedEscWindowAndEndTick) {
    // With a session, a first Esc asks for the end and opens a 3000 ms window instead of leaving.
    networked();
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    SDL_Event esc = test::key_down(SDLK_ESCAPE);
    push(esc);
    EXPECT_FALSE(match.pump_events(state).has_value());
    EXPECT_EQ(session->end_requests, 1);
    EXPECT_EQ(state.esc_deadline_ms, app_ticks_ms() + 3000);
    EXPECT_EQ(exit_reason, 0);
    {
        SCOPED_TRACE("a second Esc inside the window leaves");
        app_delay_ns(2999 * kMs);
        push(esc);
        // Within the window the second Esc leaves with exit reason 2.
        EXPECT_EQ(match.pump_events(state), ScreenOutcome{2});
        EXPECT_EQ(exit_reason, 2);
    }
    {
        SCOPED_TRACE("after the window the Esc asks again");
        exit_reason = 0;
        // This Esc comes 3001 ms after the first, outside the window, so it asks for the end a
        // second time.
        app_delay_ns(2 * kMs);
        push(esc);
        EXPECT_FALSE(match.pump_events(state).has_value());
        EXPECT_EQ(session->end_requests, 2);
    }
    {
        SCOPED_TRACE("any Esc while the end tick is ahead leaves");
        // With the window closed and an end tick of 10 still ahead of tick 0, an Esc leaves
        // without asking.
        state.esc_deadline_ms = 0;
        session->end = 10;
        push(esc);
        EXPECT_EQ(match.pump_events(state), ScreenOutcome{2});
        EXPECT_EQ(exit_reason, 2);
    }
    {
        SCOPED_TRACE("Ctrl+Q");
        // Right Ctrl counts like left; Ctrl+Q leaves with exit reason 1 where Esc gives 2.
        SDL_Event quit = test::key_down(SDLK_Q, SDL_KMOD_RCTRL);
        push(quit);
        EXPECT_EQ(match.pump_events(state), ScreenOutcome{2});
        EXPECT_EQ(exit_reason, 1);
    }
}

TEST_F(Runner, NetworkedTicksKillsAndEnd) {
    networked();
    session->end = 3;
    session->confirmed = {died(1, 0), died(0, 0), died(2, 255)};
    session->remaining = {died(0, 1), died(3, 1)};
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    // Four ticks of time, but only three are pumped because the round ends at end tick 3. Each
    // pump steps the failover once.
    app_delay_ns(4 * kTick);
    match.gather_input(state);
    EXPECT_EQ(match.step_fixed(state), ScreenOutcome{2});
    EXPECT_EQ(session->pumps, 3);
    EXPECT_EQ(failover.steps, 3);
    EXPECT_EQ(world().tick_count, 3u);
    // Seat 0 is credited only for its kill of seat 1. Seat 1 gets two, for seats 0 and 3, both
    // taken from the remaining events after the round ended.
    EXPECT_EQ(app->kills[0], 1);  // its own death counts nothing, nor a death by no one
    EXPECT_EQ(app->kills[1], 2);  // from the events still held when the round ended
}

TEST_F(Runner, NetworkedRoundEndsOnlyWhereTheSessionDecided) {
    networked();
    kill(1);
    // Seat 1 dead and no time left: a local round would end on its next tick.
    world().clock = 0;
    MatchRunner match = runner();
    RunnerLoopState state = loop();
    const auto step = [&] {
        app_delay_ns(kTick);
        match.gather_input(state);
        return match.step_fixed(state);
    };
    // One side left and no time left on this machine's World (perhaps only predicted):
    // the round goes on until the session has the end every machine decided.
    for (int tick = 0; tick < 100; ++tick) ASSERT_FALSE(step().has_value()) << tick;
    // Only once the session reports the decided end does the same state end the round.
    session->decided = true;
    EXPECT_EQ(step(), ScreenOutcome{2});
}

TEST(KillRule, OnlyKillsOfAnotherSeatCount) {
    SeatInts kills{};
    // A death counts for its killer only if the killer is a seat from 0 to 9 other than the
    // victim. So (1,0) and (4,9) count, while a self-kill, 255, 12 and a bomb event add nothing.
    count_kill_events({died(1, 0), died(0, 0), died(2, 255), died(3, 12), died(4, 9),
                       sim::SimEvent{sim::SimEventKind::BombPlaced, 0, 1, 1, 1}},
                      kills);
    EXPECT_EQ(kills, (SeatInts{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(FramePacing, DeadlineRules) {
    // The period is the truncated nanoseconds per refresh. 60/1 gives 16,666,666; 60000/1001 gives
    // 1e9·1001/60000 = 16,683,333.3, cut to 16,683,333. A zero on either side falls back to the
    // default.
    EXPECT_EQ(period_from_refresh(60, 1), 16'666'666u);
    EXPECT_EQ(period_from_refresh(60000, 1001), 16'683'333u);
    EXPECT_EQ(period_from_refresh(0, 1), kDefaultDisplayPeriodNs);
    EXPECT_EQ(period_from_refresh(144, 0), kDefaultDisplayPeriodNs);

    struct VsyncCase {
        std::uint64_t now, deadline, period, sleep, next;
    };
    // Before the deadline, the pace sleeps the gap and moves the deadline on by one period. At or
    // past it, there is no sleep and the next deadline is now plus one period.
    for (const VsyncCase& c : {VsyncCase{100, 160, 50, 60, 210},    // early: sleep, move on
                               VsyncCase{170, 160, 50, 0, 220},     // late: from now
                               VsyncCase{160, 160, 50, 0, 210},     // on time counts as late
                               VsyncCase{100, 160, 0, 60, 161}}) {  // period 0 counts as 1
        const VsyncPace pace = vsync_pace(c.now, c.deadline, c.period);
        EXPECT_EQ(pace.sleep_ns, c.sleep) << c.now << " " << c.deadline;
        EXPECT_EQ(pace.next_deadline, c.next) << c.now << " " << c.deadline;
    }
    struct GridCase {
        std::uint64_t now, base, period, next;
    };
    // The next point of base + k·period strictly after now: 1250 on a 1000/100 grid gives 1300. A
    // base at most one period ahead is used as it is, while one 4000 ahead gives now + period. A
    // period of 0 gives now + 1.
    for (const GridCase& c : {GridCase{1000, 1000, 100, 1100},  // on the origin
                              GridCase{1250, 1000, 100, 1300},  // in phase with the grid
                              GridCase{900, 1000, 100, 1000},   // base ahead: one period away
                              GridCase{1000, 5000, 100, 1100}, GridCase{1250, 1000, 0, 1251}}) {
        EXPECT_EQ(uncapped_deadline(c.now, c.base, c.period), c.next) << c.now << " " << c.base;
    }
}

TEST(FramePacing, UncappedPacingLandsOnTheGrid) {
    test::VirtualClock clock(1'000'000'000);
    // On the 900,000,000 + k·5,000,000 grid, the first point after 1,000,000,000 is 1,005,000,000,
    // and the virtual clock is advanced to it.
    EXPECT_EQ(pace_uncapped(900'000'000, 5'000'000), 1'005'000'000u);
    EXPECT_EQ(app_ticks_ns(), 1'005'000'000u);
    std::uint64_t deadline = 1'010'000'000;
    // Sleeps up to the deadline, then moves the deadline on by the 16 ms period.
    pace_vsync(deadline, 16'000'000);
    EXPECT_EQ(app_ticks_ns(), 1'010'000'000u);
    EXPECT_EQ(deadline, 1'026'000'000u);
}

TEST(MatchHud, PanelPositionsAndColours) {
    ValueTable values;
    for (int seat = 0; seat < 10; ++seat) {
        EXPECT_EQ(
            panel_position(&values, seat),
            (PanelPosition{static_cast<float>(seat / 2 * 100 + 10), seat % 2 == 0 ? 6.0f : 26.0f}));
    }
    values.lists[115] = {300};
    values.lists[114] = {40};
    // With one entry in lists 115 and 114, seats 0 and 1 take x 300 and seat 1 takes y 40. Seat 2
    // keeps its default, and a null table gives the defaults.
    EXPECT_EQ(panel_position(&values, 0), (PanelPosition{300, 6}));
    EXPECT_EQ(panel_position(&values, 1), (PanelPosition{300, 40}));
    EXPECT_EQ(panel_position(&values, 2), (PanelPosition{110, 6}));
    EXPECT_EQ(panel_position(nullptr, 9), (PanelPosition{410, 26}));

    EXPECT_EQ(tint_colour({100, 0, 50}), (PanelColour{255, 0, 132}));
    EXPECT_EQ(tint_colour({93, 96, 2}), (PanelColour{255, 255, 0}));
    // Tints above 100, such as 255, still give a full 255 channel.
    EXPECT_EQ(tint_colour({255, 3, 6}), (PanelColour{255, 8, 16}));
}

TEST(TeamsInPlay, TwoSeatsOfOneTeam) {
    const std::array<bool, 10> three{true,  true,  true,  false, false,
                                     false, false, false, false, false};
    // Seats 0 and 2 share team 0, so teams are in play only while team play is on.
    EXPECT_TRUE(teams_in_play(true, three, SeatInts{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(teams_in_play(false, three, SeatInts{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(teams_in_play(true, three, SeatInts{0, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
    // Seats 0 and 1 share id 10, yet teams are not in play.
    EXPECT_FALSE(teams_in_play(true, three, SeatInts{10, 10, -1, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zephon::game
