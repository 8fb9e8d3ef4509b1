// Tick order and counters, both advance cadences, the random generator, the win queries
// and whole-World copies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/directions.h"
#include "sim/simulation.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim {
namespace {

using test::count_events;
using test::EventIs;
using ::testing::Contains;
using ::testing::IsEmpty;

// Two-seat open board with the start freeze turned on. Init then gives freeze 20 and clock 3000,
// as EmptyRoundCountsFreezeAndClockDownToOneTimeUp checks.
MatchConfig two_seats_with_freeze() {
    test::PictureOptions options;
    options.start_freeze = true;
    return test::open_two_seat_config(options);
}

TEST(WorldTick, ComputerSeatsIgnoreTheirFrameEntriesEvenWhileLocked) {
    // A locked player only remembers its buttons; for a computer seat that memory must not
    // come from the frame.
    MatchConfig config = test::open_two_seat_config();
    config.computer[0] = true;
    World quiet;
    quiet.init(config);
    // Seat 0 is locked for three ticks. The loop runs four, so the tick after the lock ends is
    // compared too.
    quiet.players[0].lock = 3;
    World pressed = quiet;
    InputFrame frame{};
    frame[0] = SeatInput{true, false, false, true, true, true};
    for (int t = 0; t < 4; ++t) {
        quiet.fixed_tick(InputFrame{});
        pressed.fixed_tick(frame);
        // Identical hashes mean the pressed frame left no trace in seat 0's state, including what
        // the lock remembers.
        EXPECT_EQ(quiet.hash(), pressed.hash()) << "tick " << t + 1;
    }
}

TEST(WorldTick, EmptyRoundCountsFreezeAndClockDownToOneTimeUp) {
    World w;
    w.init(two_seats_with_freeze());
    ASSERT_EQ(w.freeze, 20);
    ASSERT_EQ(w.clock, 3000);
    const InputFrame idle{};
    std::size_t time_ups = 0;
    for (int t = 1; t <= 3000; ++t) {
        w.fixed_tick(idle);
        // Freeze drops by one a tick from 20 to zero and stays there. The clock drops by one every
        // tick, including during the freeze.
        ASSERT_EQ(w.freeze, std::max(0, 20 - t)) << "tick " << t;
        ASSERT_EQ(w.clock, 3000 - t) << "tick " << t;
        const std::size_t here = count_events(w.events, SimEventKind::TimeUp);
        // TimeUp must appear only on the tick the clock reaches zero, with no player and no cell.
        if (here) {
            EXPECT_EQ(t, 3000);
            EXPECT_THAT(w.events, Contains(test::EventExactly(SimEventKind::TimeUp, kNoPlayer,
                                                              kNoCell, kNoCell, 0)));
        }
        time_ups += here;
    }
    EXPECT_EQ(time_ups, 1u);
    EXPECT_EQ(w.tick_count, 3000u);
    // One more tick leaves the clock at zero. The event list holds only the current tick's events,
    // so the earlier TimeUp is gone and no new one is raised.
    w.fixed_tick(idle);
    EXPECT_EQ(w.clock, 0);
    EXPECT_EQ(count_events(w.events, SimEventKind::TimeUp), 0u);
}

TEST(WorldTick, FixedCadenceRunsTwentyTicksPerSecond) {
    Simulation sim(test::open_two_seat_config());
    // Twenty fixed ticks are one second at 20 ticks per second. The clock counts ticks, so it
    // falls by 20.
    for (int t = 0; t < 20; ++t) sim.world.fixed_tick(InputFrame{});
    EXPECT_EQ(sim.world.tick_count, 20u);
    EXPECT_EQ(sim.world.clock, 3000 - 20);
}

TEST(SimulationAdvance, NativeCadenceCatchesUpInWholeTicksAtMostFourPerCall) {
    struct Step {
        int ms;
        std::uint64_t ticks_after;
        std::int32_t backlog_after;
    };
    // Traced: the backlog gains the frame time, whole 50 ms ticks run up to four per call, and the
    // rest stays. 1000 ms runs four and drops the rest; 30 + 30 = 60 runs one and keeps 10; 0 ms
    // counts as 1 ms, giving 11; 11 + 39 = 50 runs one; 49 waits; 49 + 151 = 200 runs four; -7
    // counts as 1 ms; INT_MAX runs four and clears the backlog.
    const Step steps[] = {
        {1000, 4, 0},  // a long frame is not caught up beyond four ticks
        {30, 4, 30},
        {30, 5, 10},
        {0, 5, 11},  // 0 ms still moves players by 1 ms
        {39, 6, 0},
        {49, 6, 49},
        {151, 10, 0},
        {-7, 10, 1},
        {std::numeric_limits<int>::max(), 14, 0},
    };
    Simulation sim(test::open_two_seat_config());
    ASSERT_EQ(sim.accumulator_ms, 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        sim.advance(InputFrame{}, s.ms);
        EXPECT_EQ(sim.world.tick_count, s.ticks_after);
        EXPECT_EQ(sim.accumulator_ms, s.backlog_after);
        // The clock falls by exactly one for each world tick run.
        EXPECT_EQ(sim.world.clock, 3000 - static_cast<std::int32_t>(s.ticks_after));
    }
}

TEST(SimulationAdvance, PlayersMoveByTheFrameTimeAndWorldTicksDoNotMoveThem) {
    struct Case {
        int ms;
        std::int32_t pixels;  // speed 923 units per 50 ms, one pixel per started 100 units
    };
    // Frame movement is 923 units per 50 ms, scaled by the frame time and rounded up to whole
    // pixels. 50 ms gives 923 units, 10 pixels; 200 ms gives 3692, 37 pixels; 1000 ms gives 18460,
    // 185 pixels; 0 ms moves like 1 ms, 18.46 units, one pixel. The longer calls also run world
    // ticks, yet x changes only by this amount.
    for (const Case& k : {Case{0, 1}, Case{1, 1}, Case{50, 10}, Case{200, 37}, Case{1000, 185}}) {
        SCOPED_TRACE(k.ms);
        Simulation sim(test::open_two_seat_config());
        const std::int32_t x0 = sim.world.players[0].x;
        InputFrame walk{};
        walk[0].right = true;
        sim.advance(walk, k.ms);
        EXPECT_EQ(sim.world.players[0].x - x0, k.pixels * kPixel);
        // Walking right leaves y on the centre of row 0.
        EXPECT_EQ(sim.world.players[0].y, centre_y(0));
    }
}

TEST(SimulationAdvance, KeepsTheEventsOfEveryWorldTickOfOneCall) {
    MatchConfig c = test::open_two_seat_config();
    // One second gives a clock of 20 ticks. Seventeen 50 ms calls run one tick each and leave 3.
    c.tuning.round_seconds = 1;
    Simulation sim(c);
    for (int i = 0; i < 17; ++i) sim.advance(InputFrame{}, 50);
    ASSERT_EQ(sim.world.clock, 3);
    sim.advance(InputFrame{}, 200);  // TimeUp in the third of four world ticks
    EXPECT_EQ(sim.world.tick_count, 21u);
    EXPECT_THAT(sim.world.events, Contains(EventIs(SimEventKind::TimeUp)));
    sim.advance(InputFrame{}, 1);  // the players' step starts a new list
    EXPECT_THAT(sim.world.events, IsEmpty());
}

// Once a round is decided (one side left and no rovers) only things already in motion
// finish: no fuse counts, no queued bomb goes off, no wall closes, no brick regrows.
TEST(WorldTick, ADecidedRoundOnlyFinishesWhatIsMoving) {
    // full_update is what the tick must do. A round with two sides, or with one side plus rovers,
    // is not decided and runs every rule.
    struct Case {
        const char* name;
        bool second_side;
        bool rovers;
        bool full_update;
    };
    const Case cases[] = {
        {"OneSideLeft", false, false, false},
        {"TwoSides", true, false, true},
        {"OneSideWithRovers", false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MatchConfig c = test::open_two_seat_config();
        // With player_count 1 only seat 0 takes part, so one side is left from the first tick.
        c.player_count = k.second_side ? 2 : 1;
        c.tuning.stage = 7;  // a stage where bricks regrow
        if (k.rovers) {
            c.rover1_count = 1;
            c.rover1_param = 0;
        }
        World w;
        w.init(c);
        w.clock = 1000;  // below the Hurry time

        // A timed bomb at (5, 5) with five ticks of fuse and a detonation queued by its id. The
        // copy at (2, 3) differs only by id, position and sliding right.
        Bomb timed;
        timed.active = 1;
        timed.id = w.next_bomb_id++;
        timed.owner = timed.colour = 0;
        timed.x = centre_x(5);
        timed.y = centre_y(5);
        timed.countdown = timed.fuse = 5;
        timed.flame = 1;
        Bomb kicked = timed;
        kicked.id = w.next_bomb_id++;
        kicked.x = centre_x(2);
        kicked.y = centre_y(3);
        kicked.sliding = 1;
        kicked.facing = facing_of_direction(1);  // right
        w.bombs = {timed, kicked};
        // Seat 0 owns both bombs, so its bombs_out matches the two placed here.
        w.players[0].bombs_out = 2;
        w.detonations.push_back(DetonationRequest{timed.id, kNoDirection});
        // A flame timer of 5 on (10, 8) checks that flames decay in either mode.
        w.flame_timer[cell_index(10, 8)] = 5;

        w.fixed_tick(InputFrame{});

        EXPECT_GT(w.bombs.back().x, centre_x(2)) << "a sliding bomb keeps sliding";
        EXPECT_EQ(w.flame_timer[cell_index(10, 8)], 4) << "flames keep decaying";
        EXPECT_EQ(count_events(w.events, SimEventKind::Explosion), k.full_update ? 1u : 0u);
        // In a full update the queued request is consumed and produces the one Explosion; in a
        // decided round it stays queued.
        EXPECT_EQ(w.detonations.empty(), k.full_update);
        EXPECT_EQ(count_events(w.events, SimEventKind::Hurry), k.full_update ? 1u : 0u);
        EXPECT_EQ(w.hurry, k.full_update);
        EXPECT_EQ(count_events(w.events, SimEventKind::TileRegrew), k.full_update ? 1u : 0u);
        if (!k.full_update) {
            ASSERT_EQ(w.bombs.size(), 2u);
            EXPECT_EQ(w.bombs[0].countdown, 5) << "no fuse counts down";
        }
    }
}

TEST(Random, XorshiftStepsAndModulo) {
    World w;
    // A default World starts from this fixed generator state.
    ASSERT_EQ(w.rng, 0x12345678u);
    EXPECT_EQ(w.random(0), 0u);
    EXPECT_EQ(w.rng, 0x12345678u) << "random(0) must not step";
    // draw steps once from the default state. random(1000) from that same state, below, returns
    // this value modulo 1000.
    EXPECT_EQ(w.draw(), 0x87985aa5u);
    EXPECT_EQ(w.random(1), 0u);
    EXPECT_EQ(w.rng, 0x155b24a3u) << "random(1) must step";
    // random_mod with n below 1 uses a divisor of 1, so it returns 0 but still steps.
    EXPECT_EQ(w.random_mod(-5), 0u);
    EXPECT_EQ(w.rng, 0x4820f4c4u) << "rand % max(1, n) steps even for n <= 1";
    w.rng = 0x12345678u;
    EXPECT_EQ(w.random(1000), 0x87985aa5u % 1000);
}

struct WinCase {
    const char* name;
    std::array<int, kSeats> team;    // -1: absent seat
    std::array<bool, kSeats> alive;  // for present seats
    // Counts teams with at least one living member; each living team-0 player counts as a side
    // alone.
    int sides;
    // The lowest living seat of the only living side, or -1 unless exactly one side lives.
    int winner;
    int living;
};

class WinQueries : public ::testing::TestWithParam<WinCase> {};

TEST_P(WinQueries, CountSidesAndPickTheWinner) {
    const WinCase& c = GetParam();
    World w;
    for (int s = 0; s < kSeats; ++s) {
        PlayerState& p = w.players[s];
        // present and team come from the team array and alive from the alive array. An absent seat
        // still gets its alive flag, which the queries must ignore.
        p.present = c.team[s] >= 0 ? 1 : 0;
        p.alive = c.alive[s] ? 1 : 0;
        p.team = static_cast<std::uint8_t>(c.team[s] >= 0 ? c.team[s] : 0);
    }
    EXPECT_EQ(w.sides_alive(), c.sides);
    EXPECT_EQ(w.winner(), c.winner);
    EXPECT_EQ(w.living_players(), c.living);
}

constexpr int X = -1;  // absent seat
constexpr bool A = true;
constexpr bool D = false;

// Example: in TeamsTwoNoneTwoNone, seats 0 and 2 share team 2 while seats 1 and 3 are team 0 and
// count as one side each, so there are three sides and no winner.
INSTANTIATE_TEST_SUITE_P(
    Table, WinQueries,
    ::testing::Values(
        WinCase{"TeamsTwoNoneTwoNone",
                {2, 0, 2, 0, X, X, X, X, X, X},
                {A, A, A, A, D, D, D, D, D, D},
                3,
                -1,
                4},
        WinCase{"OneTeamLowerSeatWins",
                {X, 1, X, 1, X, X, X, X, X, X},
                {D, A, D, A, D, D, D, D, D, D},
                1,
                1,
                2},
        WinCase{"TeamZeroIsNoTeam",
                {0, 0, X, X, X, X, X, X, X, X},
                {A, A, D, D, D, D, D, D, D, D},
                2,
                -1,
                2},
        WinCase{"SingleSurvivorOfTeamZero",
                {0, 0, 0, X, X, X, X, X, X, X},
                {D, D, A, D, D, D, D, D, D, D},
                1,
                2,
                1},
        WinCase{"Nobody", {0, 1, X, X, X, X, X, X, X, X}, {D, D, D, D, D, D, D, D, D, D}, 0, -1, 0},
        WinCase{"DeadTeammateDoesNotMatter",
                {1, 2, 1, X, X, X, X, X, X, X},
                {A, D, A, D, D, D, D, D, D, D},
                1,
                0,
                2},
        WinCase{"TwoTeamsAlive",
                {1, 2, 1, 2, X, X, X, X, X, X},
                {A, A, A, D, D, D, D, D, D, D},
                2,
                -1,
                3},
        WinCase{"TeammateAndLoner",
                {X, X, X, X, 3, 3, 0, X, X, X},
                {D, D, D, D, A, A, A, D, D, D},
                2,
                -1,
                3},
        WinCase{"AbsentSeatsNeverCount",
                {X, X, X, X, X, X, X, X, X, 4},
                {A, A, A, A, A, A, A, A, A, A},
                1,
                9,
                1}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return info.param.name; });

// Copying a World must duplicate the bomb and event vectors, so changes to the copy leave the
// source untouched.
TEST(WorldCopy, AssignmentIsAFullIndependentSnapshot) {
    World big;
    big.init(test::open_two_seat_config());
    for (int i = 0; i < 50; ++i) {
        Bomb b;
        b.active = 1;
        b.id = i + 1;
        big.bombs.push_back(b);
    }
    big.events.push_back(SimEvent{SimEventKind::Hurry, kNoPlayer, kNoCell, kNoCell, 0});

    World snapshot = big;
    EXPECT_EQ(snapshot, big);
    snapshot.bombs[0].x = 12300;
    snapshot.events.clear();
    EXPECT_EQ(big.bombs[0].x, 0);
    EXPECT_EQ(big.events.size(), 1u);

    // Assigning a World to itself through a reference must leave it equal to the copy taken
    // before.
    World& alias = big;
    const World before = big;
    big = alias;  // self-assignment
    EXPECT_EQ(big, before);

    // Assigning a default World must clear the bombs and compare equal to a default World.
    big = World{};
    EXPECT_THAT(big.bombs, IsEmpty());
    EXPECT_EQ(big, World{});
}

}  // namespace
}  // namespace zephon::sim
