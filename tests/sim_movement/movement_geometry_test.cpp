// Movement geometry: the pixel loop's corridor nudges, corner slides and blocked
// centres, the choice among several pressed directions, conveyors and the control delay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/directions.h"
#include "sim/rules/movement.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

constexpr int kC = 7;  // the tile the geometry cases start on
constexpr int kR = 5;

World open_world() { return world_from(open_two_seat_config()); }

// Puts seat 0 at a pixel offset from the centre of (kC, kR).
void put_player(World& w, int ox, int oy) {
    w.players[0].x = centre_x(kC) + ox * kPixel;
    w.players[0].y = centre_y(kR) + oy * kPixel;
}

// Walks seat 0 exactly `pixels` pixel steps in one sub-step.
void walk(World& w, int direction, int pixels) {
    w.players[0].speed = pixels * kPixel;
    w.players[0].move_budget = 0;
    move_player(w, 0, direction, true, 50, nullptr);
}

struct GeometryCase {
    const char* name;
    std::vector<std::pair<int, int>> solids;  // offsets from (kC, kR)
    int start_ox, start_oy;                   // pixels from the centre
    int direction;
    int pixels;
    int end_ox, end_oy;  // pixels from the centre of (kC, kR)
};

class MoveGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(MoveGeometry, EndsWhereTheRulesPutIt) {
    const GeometryCase& c = GetParam();
    World w = open_world();
    for (auto [dc, dr] : c.solids) w.tiles[cell_index(kC + dc, kR + dr)] = kTileSolid;
    put_player(w, c.start_ox, c.start_oy);
    walk(w, c.direction, c.pixels);
    EXPECT_EQ(w.players[0].x, centre_x(kC) + c.end_ox * kPixel);
    EXPECT_EQ(w.players[0].y, centre_y(kR) + c.end_oy * kPixel);
    EXPECT_EQ(w.players[0].facing, facing_of_direction(c.direction));
    EXPECT_LE(w.players[0].move_budget, 0);
    EXPECT_GT(w.players[0].move_budget, -kPixel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveGeometry,
    ::testing::Values(
        // At the centre facing a wall: no movement, the budget still drains.
        GeometryCase{"BlockedCentre", {{1, 0}}, 0, 0, 1, 7, 0, 0},
        // Pushed past the centre against a wall: back onto the centre in one step.
        GeometryCase{"SnapBackToCentre", {{1, 0}}, 4, 0, 1, 1, 0, 0},
        // 5 px below the centre line, wall ahead, open below and below-right: slide down a
        // pixel per step until inside the lower row (13 steps) ...
        GeometryCase{"CornerSlideEntersLowerRow", {{1, 0}}, 0, 5, 1, 13, 0, 18},
        // ... then go on right, nudged toward the lower row's centre line.
        GeometryCase{"CornerSlideContinuesAlongLowerRow", {{1, 0}}, 0, 5, 1, 15, 2, 20},
        // Without the diagonal tile there is no way round: no movement.
        GeometryCase{"CornerSlideWithoutDiagonal", {{1, 0}, {1, 1}}, 0, 5, 1, 6, 0, 5},
        // The same corner moving up, 3 px left of the centre line: slides left.
        GeometryCase{"CornerSlideUpToTheLeft", {{0, -1}}, -3, 0, 0, 4, -7, 0},
        // In an open corridor 3 px off the centre line: back on it after 3 steps, while
        // advancing a pixel every step.
        GeometryCase{"CorridorNudge", {}, 0, 3, 1, 5, 5, 0},
        GeometryCase{"CorridorNudgeAfterThree", {}, 0, -3, 1, 3, 3, 0}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) {
        return std::string(info.param.name);
    });

struct CentreCase {
    const char* name;
    std::uint8_t special;
    std::int32_t warp, trampoline;  // already running
    std::size_t warps, jumps;       // WarpUsed and TrampolineBounce events
};

class CentreEffects : public ::testing::TestWithParam<CentreCase> {};

// Walking right from 3 px before the centre of (kC, kR): the effect of its special starts
// one pixel before the centre, unless one is already running.
TEST_P(CentreEffects, StartOnePixelBeforeTheCentre) {
    const CentreCase& c = GetParam();
    World w = open_world();
    w.specials[cell_index(kC, kR)] = c.special;
    w.warp_cols[cell_index(kC, kR)] = 2;
    w.warp_rows[cell_index(kC, kR)] = 9;
    w.players[0].warp = c.warp;
    w.players[0].trampoline = c.trampoline;
    put_player(w, -3, 0);
    walk(w, 1, 1);
    EXPECT_TRUE(w.events.empty()) << "two pixels before the centre";
    walk(w, 1, 2);
    EXPECT_EQ(count_events(w.events, SimEventKind::WarpUsed), c.warps);
    EXPECT_EQ(count_events(w.events, SimEventKind::TrampolineBounce), c.jumps);
    if (c.warps > 0) {
        EXPECT_THAT(w.events,
                    ::testing::ElementsAre(EventExactly(SimEventKind::WarpUsed, 0, 2, 9, 0)));
        EXPECT_EQ(w.players[0].warp, 18);
    }
    if (c.jumps > 0) {
        EXPECT_EQ(w.players[0].trampoline, 30);
    }
    EXPECT_EQ(w.players[0].x, centre_x(kC)) << "the step goes on onto the centre";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentreEffects,
    ::testing::Values(CentreCase{"Warp", kSpecialWarp, 0, 0, 1, 0},
                      CentreCase{"WarpWhileWarping", kSpecialWarp, 5, 0, 0, 0},
                      CentreCase{"Trampoline", kSpecialTrampoline, 0, 0, 0, 1},
                      CentreCase{"TrampolineWhileJumping", kSpecialTrampoline, 0, 4, 0, 0},
                      CentreCase{"Arrow", kSpecialArrow, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

struct PressCase {
    const char* name;
    std::vector<std::pair<int, int>> solids;
    SeatInput pressed;  // up, down, left, right
    SeatInput kept;
};

class SeveralDirections : public ::testing::TestWithParam<PressCase> {};

TEST_P(SeveralDirections, ReleasesOnlyTheBlockedOnes) {
    const PressCase& c = GetParam();
    World w = open_world();
    for (auto [dc, dr] : c.solids) w.tiles[cell_index(kC + dc, kR + dr)] = kTileSolid;
    put_player(w, 0, 0);
    SeatInput in = c.pressed;
    resolve_directions(w, 0, in.up, in.right, in.down, in.left);
    EXPECT_EQ(in, c.kept);
}

SeatInput keys(const char* k) { return parse_keys(k); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SeveralDirections,
    ::testing::Values(PressCase{"OneOpenOneBlocked", {{1, 0}}, keys("U+R"), keys("U")},
                      PressCase{"OppositeWithOneBlocked", {{1, 0}}, keys("L+R"), keys("L")},
                      PressCase{"SingleBlockedPressStays", {{1, 0}}, keys("R"), keys("R")},
                      PressCase{"AllPressedBlocked", {{1, 0}, {0, -1}}, keys("U+R"), keys("U+R")},
                      PressCase{"BothOpen", {}, keys("U+D"), keys("U+D")},
                      PressCase{"ThreeWithTwoBlocked", {{1, 0}, {0, 1}}, keys("R+D+L"), keys("L")}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A row of right-running conveyors; seat 0 stands in the middle of it.
World conveyor_world() {
    World w = open_world();
    for (int c = 1; c < 14; ++c) {
        w.specials[cell_index(c, kR)] = kSpecialConveyor;
        w.directions[cell_index(c, kR)] = 1;
    }
    put_player(w, 0, 0);
    return w;
}

struct ConveyorCase {
    const char* keys;
    int pixels_in_ten_ticks;  // along x
    std::uint8_t facing;
};

class ConveyorCarry : public ::testing::TestWithParam<ConveyorCase> {};

// Default rules: conveyor speed 350 units per 50 ms, player speed 923. Per tick the nine
// sub-steps give 350 standing, 5 x (110 - 42) + 4 x (92 - 35) = 568 walking against it
// and 5 x (110 + 42) + 4 x (92 + 35) = 1268 walking with it.
TEST_P(ConveyorCarry, MovesBySpeedAndPush) {
    World w = conveyor_world();
    const std::int32_t x0 = w.players[0].x;
    std::string script = std::string(GetParam().keys) + "*10";
    play(w, InputScript().seat(0, script));
    EXPECT_EQ((w.players[0].x - x0) / kPixel, GetParam().pixels_in_ten_ticks);
    EXPECT_EQ(w.players[0].y, centre_y(kR));
    EXPECT_EQ(w.players[0].facing, GetParam().facing);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConveyorCarry,
                         ::testing::Values(ConveyorCase{".", 35,
                                                        1},  // carried; still facing down as built
                                           ConveyorCase{"L", -57, 2}, ConveyorCase{"R", 127, 3}));

struct DelayCase {
    std::int32_t delay_ms;
    int lag;  // sub-steps until an entered direction comes out
};

class ControlDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(ControlDelay, ReturnsTheDirectionEnteredThatManySubStepsAgo) {
    World w = open_world();
    w.tuning.control_delay[0] = GetParam().delay_ms;
    std::vector<int> out;
    out.push_back(control_delay(w, 0, 2));
    for (int i = 0; i < 35; ++i) out.push_back(control_delay(w, 0, -1));
    std::vector<int> expected(out.size(), -1);
    expected[static_cast<std::size_t>(GetParam().lag)] = 2;
    EXPECT_EQ(out, expected);
    if (GetParam().delay_ms < 1) {
        for (std::int8_t h : w.players[0].dir_history)
            EXPECT_EQ(h, -1) << "no delay: history untouched";
    }
    // Computer players are never delayed.
    w.players[0].computer = 1;
    EXPECT_EQ(control_delay(w, 0, 3), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlDelay,
                         ::testing::Values(DelayCase{0, 0}, DelayCase{-5, 0}, DelayCase{1, 1},
                                           DelayCase{50, 9}, DelayCase{100, 18}, DelayCase{161, 29},
                                           DelayCase{250, 29}, DelayCase{100000, 29}));

TEST(ControlDelayStage, ReadsTheDelayOfTheRoundsStage) {
    World w = open_world();
    w.tuning.stage = 2;  // the default rules delay stage 2 by 250 ms: cut to 29 sub-steps
    int lag = -1;
    for (int i = 0; i < 40 && lag < 0; ++i) {
        if (control_delay(w, 0, i == 0 ? 1 : -1) == 1) lag = i;
    }
    EXPECT_EQ(lag, 29);
}

}  // namespace
}  // namespace zephon::sim::test
