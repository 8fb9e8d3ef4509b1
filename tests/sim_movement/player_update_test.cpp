// The per-tick player update: footsteps, the start freeze, stun, dying mid-step, warps
// and trampoline jumps, and the movement samples.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sim/directions.h"
#include "sim/simulation.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

// Every test here starts from this world, and their expectations place seat 0 at tile (7, 5): the
// wall and flame tiles they set at (8, 5) are its right-hand neighbour.
World centred_world() { return world_from(centred_seat_config()); }

// One footstep case: an optional world change, a key script, and the loudness that the single
// Footstep event must carry.
struct FootstepCase {
    const char* name;
    // Null leaves the world as built; the case lambdas change seat 0's speed or disease, or a
    // tile, before play.
    void (*setup)(World& w);
    const char* keys;
    // Besides the speed cases, AgainstAWall expects the same loudness as DefaultSpeed, so a walk
    // blocked by the tile ahead still gives a full footstep.
    int loudness;  // 0: no footstep
};

class Footsteps : public ::testing::TestWithParam<FootstepCase> {};

// Plays the script and gathers Footstep events from every tick; the expected event's tile comes
// from where seat 0 ends, not where it started.
TEST_P(Footsteps, LoudnessFollowsTheDistanceWalked) {
    World w = centred_world();
    if (GetParam().setup) GetParam().setup(w);
    const Played p = play(w, InputScript().seat(0, GetParam().keys));
    const std::vector<SimEvent> steps = p.all_of(SimEventKind::Footstep);
    if (GetParam().loudness == 0) {
        EXPECT_TRUE(steps.empty());
    } else {
        // ASSERT rather than EXPECT, so steps[0] is never read from an empty list.
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0], (SimEvent{SimEventKind::Footstep, 0,
                                      static_cast<std::uint8_t>(column_of(w.players[0].x)),
                                      static_cast<std::uint8_t>(row_of(w.players[0].y)),
                                      static_cast<std::uint8_t>(GetParam().loudness)}));
    }
}

// Loudness scales with speed: 923 gives 9, and two skates at 150 each give 923 + 300 = 1223 and
// 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, Footsteps,
    ::testing::Values(
        FootstepCase{"DefaultSpeed", nullptr, "R", 9},
        FootstepCase{"TwoSkates", [](World& w) { w.players[0].speed = 923 + 2 * 150; }, "R", 12},
        FootstepCase{"AgainstAWall", [](World& w) { w.tiles[cell_index(8, 5)] = kTileSolid; }, "R",
                     9},
        FootstepCase{
            "Slow",
            [](World& w) { w.players[0].diseases[static_cast<int>(DiseaseKind::Slow)] = 1; }, "R",
            3},
        FootstepCase{"StandingStill", nullptr, ".", 0}),
    [](const ::testing::TestParamInfo<FootstepCase>& info) {
        // The case name becomes the test name, so names must stay unique and made of letters and
        // digits.
        return std::string(info.param.name);
    });

// Facing values as these cases use them: 0 up, 1 down, 2 left, 3 right.
struct PriorityCase {
    const char* keys;
    bool reverse;
    std::uint8_t facing;  // after one tick
};

class PressedDirections : public ::testing::TestWithParam<PriorityCase> {};

// With several open directions pressed, left beats down beats right beats up; the
// Reverse disease turns a person's direction around.
TEST_P(PressedDirections, PickOneDirection) {
    World w = centred_world();
    w.players[0].diseases[static_cast<int>(DiseaseKind::Reverse)] = GetParam().reverse ? 1 : 0;
    play(w, InputScript().seat(0, GetParam().keys));
    EXPECT_EQ(w.players[0].facing, GetParam().facing);
}

// Traces with left > down > right > up: U+R picks right (3), R+D picks down (1), U+D+L picks left
// (2). Under Reverse, R becomes left (2), and U+R becomes D+L, where left wins (2).
INSTANTIATE_TEST_SUITE_P(Cases, PressedDirections,
                         ::testing::Values(PriorityCase{"U+R", false, 3},
                                           PriorityCase{"R+D", false, 1},
                                           PriorityCase{"U+D+L", false, 2},
                                           PriorityCase{"U", false, 0}, PriorityCase{"R", true, 2},
                                           PriorityCase{"U+R", true, 2}));

// Drives the Simulation with explicit step lengths instead of the World's fixed ticks, so the
// footstep is scaled by the step length.
TEST(PlayerUpdate, VariableStepFootstepIsScaledForOneSubStep) {
    MatchConfig config = centred_seat_config();
    Simulation sim(config);
    InputFrame input{};
    input[0].right = true;
    sim.advance(input, 6);
    // 6 * 923 / 50 = 110, divided by 6 for a list that is not the nine sub-steps.
    EXPECT_THAT(sim.world.events,
                ::testing::Contains(EventExactly(SimEventKind::Footstep, 0, 7, 5, 18)));
    // 50 ms gives 50 * 923 / 50 = 923, and 923 / 6 = 153, above the event's limit of 127, so the
    // loudness is clamped to 127.
    sim.advance(input, 50);
    EXPECT_THAT(sim.world.events,
                ::testing::Contains(EventExactly(SimEventKind::Footstep, 0, 7, 5, 127)))
        << "clamped";
}

// One tick of walking right keeps a sample per sub-step; x must rise at every one, and the last
// sample must match the final state.
TEST(PlayerUpdate, SamplesFollowEachSubStep) {
    World w = centred_world();
    const std::int32_t x0 = w.players[0].x;
    play(w, InputScript().seat(0, "R"));
    for (int i = 1; i < kSubSteps; ++i)
        EXPECT_GT(w.samples[0][i].x, w.samples[0][i - 1].x) << "sub-step " << i;
    EXPECT_GT(w.samples[0][0].x, x0);
    EXPECT_EQ(w.samples[0][8].x, w.players[0].x);
    EXPECT_EQ(w.samples[0][8].facing, 3);
}

// Two frozen ticks in which both seats press movement and bomb; the computer seat is held as well,
// so the freeze covers both kinds of player.
TEST(PlayerUpdate, StartFreezeHoldsEveryoneAndTheirButtons) {
    World w = centred_world();
    w.freeze = 2;
    w.players[1].computer = 1;
    const PlayerState human = w.players[0];
    const PlayerState computer = w.players[1];
    // Seat 0 and seat 1 each get exactly two frames, one per frozen tick.
    Played p = play(w, InputScript().seat(0, "R+B R+B").seat(1, "U+B*2"));
    EXPECT_EQ(w.players[0].x, human.x);
    EXPECT_EQ(w.players[1].x, computer.x);
    EXPECT_EQ(w.players[1].y, computer.y);
    EXPECT_TRUE(w.bombs.empty());
    // Once the freeze is over the same input acts.
    p = play(w, InputScript().seat(0, "R+B"));
    EXPECT_GT(w.players[0].x, human.x);
    EXPECT_EQ(p.all_of(SimEventKind::BombPlaced).size(), 1u);
}

// Stun 16 counts sub-steps: the first tick's nine leave 7, and the second tick walks only in its
// last two.
TEST(PlayerUpdate, StunHoldsMovementForItsSubStepsButNotAutoDrop) {
    World w = centred_world();
    w.players[0].stun = 16;
    w.players[0].diseases[static_cast<int>(DiseaseKind::AutoDrop)] = 1;
    const std::int32_t x0 = w.players[0].x;
    Played p = play(w, InputScript().seat(0, "R"));
    EXPECT_EQ(w.players[0].x, x0) << "stunned for all nine sub-steps";
    // AutoDrop still places a bomb at (7, 5) during the stunned tick; stun does not stop it.
    EXPECT_THAT(p.all_of(SimEventKind::BombPlaced),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombPlaced, 0, 7, 5, 1)));
    p = play(w, InputScript().seat(0, "R"));
    // Seven more stunned sub-steps, then two of walking.
    EXPECT_EQ(w.samples[0][6].x, x0);
    EXPECT_GT(w.samples[0][7].x, x0);
    EXPECT_EQ(w.players[0].stun, 0);
}

// A held bomb (fuse 40, flame 2) with seat 0 facing right under stun: the first tick must throw it
// at once and leave one flying bomb bound for column 10, three tiles right of column 7.
TEST(PlayerUpdate, StunnedPlayerThrowsTheCarriedBombAtOnce) {
    World w = centred_world();
    PlayerState& p0 = w.players[0];
    p0.holding = 1;
    p0.held_owner = 0;
    p0.held_colour = 0;
    p0.held_fuse = 40;
    p0.held_flame = 2;
    p0.bombs_out = 1;
    p0.facing = facing_of_direction(1);
    p0.stun = 16;
    const Played p = play(w, InputScript().seat(0, "B"));
    EXPECT_THAT(p.events[0],
                ::testing::Contains(EventExactly(SimEventKind::BombThrown, 0, 7, 5, 0)));
    ASSERT_EQ(w.bombs.size(), 1u);
    EXPECT_TRUE(w.bombs[0].flying);
    EXPECT_EQ(w.bombs[0].to_x, centre_x(10));
}

TEST(PlayerUpdate, WalkingIntoAFlameEndsTheUpdateWithoutAFootstep) {
    World w = centred_world();
    w.flame_timer[cell_index(8, 5)] = 5;
    w.flame_owner[cell_index(8, 5)] = 1;
    Played p = play(w, InputScript().seat(0, "R*4"));
    const int died = p.first_tick_with(SimEventKind::PlayerDied);
    // ASSERT keeps the index below from being -1 when no death happened.
    ASSERT_GE(died, 0);
    EXPECT_EQ(count_events(p.events[static_cast<std::size_t>(died)], SimEventKind::Footstep), 0u);
    EXPECT_EQ(w.players[0].alive, 0);
    // Death happens on entering the flame tile at column 8, not before it.
    EXPECT_EQ(column_of(w.players[0].x), 8);
}

TEST(PlayerUpdate, WarpMovesThePlayerAtTheEndOfTheNinthTick) {
    World w = world_from({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...0.W.........",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    });
    w.warp_cols[cell_index(5, 5)] = 11;
    w.warp_rows[cell_index(5, 5)] = 2;
    // A copy taken before play, so the same 30 frames can be replayed tick by tick and positions
    // checked at chosen ticks.
    World again = w;
    const Played p = play(w, InputScript().seat(0, "R*30"));
    const int entry = p.first_tick_with(SimEventKind::WarpUsed);
    ASSERT_GE(entry, 0);
    EXPECT_THAT(p.all_of(SimEventKind::WarpUsed),
                ::testing::ElementsAre(EventExactly(SimEventKind::WarpUsed, 0, 11, 2, 0)));

    // Replay up to the interesting ticks to look at the positions.
    const std::vector<InputFrame> frames = InputScript().seat(0, "R*30").frames();
    // Replays through the entry tick, the first one with a WarpUsed event.
    for (int t = 0; t <= entry; ++t) step(again, frames[static_cast<std::size_t>(t)]);
    // The warp starts one pixel before the centre; the player goes on to the centre.
    EXPECT_EQ(again.players[0].x, centre_x(5));
    for (int t = entry + 1; t <= entry + 7; ++t) step(again, frames[static_cast<std::size_t>(t)]);
    EXPECT_EQ(again.players[0].x, centre_x(5)) << "still on the warp after eight ticks";
    // The ninth tick counted from entry moves seat 0 to the warp target (11, 2); the hash pins the
    // whole 30-tick run and prints in hex when it differs.
    step(again, frames[static_cast<std::size_t>(entry + 8)]);
    EXPECT_EQ(again.players[0].x, centre_x(11));
    EXPECT_EQ(again.players[0].y, centre_y(2));
    EXPECT_EQ(again.players[0].warp, 9);
    EXPECT_EQ(w.hash(), 0x4aad4c07d54596c7ull) << std::hex << w.hash();
}

TEST(PlayerUpdate, TrampolineJumpLandsMidwayAndLastsTwentyNineTicks) {
    World w = world_from({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...0.T.........",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    });
    // Sixty frames leave room, since entry is below 10 and the last index used is entry + 29.
    const std::vector<InputFrame> frames = InputScript().seat(0, "R*60").frames();
    int entry = -1;
    for (int t = 0; t < 10 && entry < 0; ++t) {
        step(w, frames[static_cast<std::size_t>(t)]);
        if (count_events(w.events, SimEventKind::TrampolineBounce) > 0) {
            entry = t;
            EXPECT_THAT(w.events, ::testing::Contains(
                                      EventExactly(SimEventKind::TrampolineBounce, 0, 5, 5, 0)));
        }
    }
    ASSERT_GE(entry, 0);
    EXPECT_EQ(w.players[0].trampoline, 29);
    for (int t = entry + 1; t < entry + 14; ++t) step(w, frames[static_cast<std::size_t>(t)]);
    EXPECT_EQ(column_of(w.players[0].x), 5) << "still on the trampoline";
    // The landing tile must be one or two tiles off on both axes; the hash below pins the exact
    // outcome.
    step(w, frames[static_cast<std::size_t>(entry + 14)]);  // the fifteenth tick: landing chosen
    const int dc = column_of(w.players[0].x) - 5;
    const int dr = row_of(w.players[0].y) - 5;
    EXPECT_TRUE(std::abs(dc) == 1 || std::abs(dc) == 2) << dc;
    EXPECT_TRUE(std::abs(dr) == 1 || std::abs(dr) == 2) << dr;
    EXPECT_EQ(w.players[0].trampoline, 14);
    const PlayerState landed = w.players[0];
    // R is still held, yet x stays fixed while seat 0 is in the air.
    for (int t = entry + 15; t <= entry + 28; ++t) {
        step(w, frames[static_cast<std::size_t>(t)]);
        EXPECT_EQ(w.players[0].x, landed.x) << "still in the air at tick " << t;
    }
    EXPECT_EQ(w.players[0].trampoline, 0);
    step(w, frames[static_cast<std::size_t>(entry + 29)]);
    EXPECT_GT(w.players[0].x, landed.x) << "walking again";
    EXPECT_EQ(w.hash(), 0x1161253ec3897e48ull) << std::hex << w.hash();
}

}  // namespace
}  // namespace zephon::sim::test
