// The board view's per-tick state, without drawing: snapshots and interpolation, pose
// counters, footsteps, the cornered animation, the hurry sign, sparkles and death effects.
#include <gtest/gtest.h>

#include <set>

#include "presentation/asset_store.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

using sim::SimEventKind;

// A bank and a store whose lists hold frames without textures: only their counts matter to
// the per-tick updates.
class BoardState : public ::testing::Test {
protected:
    AssetStore store;
    SpriteBank bank;
    ValueTable values;
    BoardView view{nullptr, &store, &bank, &values};
    sim::World world;

    BoardState() {
        view.reset(false);
        for (int p = 0; p < 2; ++p) {
            world.players[p].present = 1;
            world.players[p].alive = 1;
            place(p, 2 + 4 * p, 3);
        }
    }

    void slot(int s, int frames) { bank.slots[s] = FrameList(static_cast<std::size_t>(frames)); }
    void place(int p, int col, int row) {
        world.players[p].x = sim::centre_x(col);
        world.players[p].y = sim::centre_y(row);
    }
    void event(SimEventKind kind, int player, int data = 0) {
        world.events.push_back(
            {kind, static_cast<std::uint8_t>(player), 0, 0, static_cast<std::uint8_t>(data)});
    }
    // One tick as the runners drive it: the World's tick advances, then the three updates.
    void tick() {
        ++world.tick_count;
        view.apply_events(world, true);
        view.sync(world);
        view.update_players(world);
        world.events.clear();
    }
};

TEST_F(BoardState, TheFirstSyncAfterResetDoesNotInterpolate) {
    world.tick_count = 40;
    view.sync(world);
    EXPECT_FALSE(view.has_previous);
    world.tick_count = 41;
    view.sync(world);
    EXPECT_TRUE(view.has_previous);

    // A new round: the same World tick again is a first snapshot.
    view.reset(false);
    view.sync(world);
    EXPECT_FALSE(view.has_previous);
    EXPECT_EQ(view.synced_tick, 41);
    // The same tick again changes nothing.
    world.players[0].x += 500;
    view.sync(world);
    EXPECT_EQ(view.tick_x[0], world.players[0].x - 500);
}

TEST_F(BoardState, PlayersAreDrawnAlongTheMovementSamples) {
    // The previous tick at x 10000; the samples step 100 units each, except sample 6 which
    // is a warp far away.
    world.tick_count = 1;
    world.players[0].x = 10000;
    world.players[0].y = 5000;
    view.sync(world);
    for (int s = 0; s < sim::kSubSteps; ++s) {
        const std::int32_t x = s == 6 ? 50000 : 10000 + 100 * (s + 1);
        world.samples[0][s] = {x, 5000, static_cast<std::uint8_t>(s == 6 ? 0 : 3)};
    }
    world.players[0].x = 10900;
    world.players[0].facing = 3;
    world.tick_count = 2;
    view.sync(world);

    struct Case {
        float alpha;
        float x;  // pixels
        int facing;
    };
    const Case cases[] = {
        {0.5f, 104.5f, 3},    // g 4, m 0.5: between samples[3] (104) and samples[4] (105)
        {0.05f, 100.45f, 3},  // g 0, m 0.45: between the previous tick (100) and samples[0]
        {0.7f, 500.0f, 0},    // g 6: the warp's sample itself, not a slide
        {0.8f, 108.0f, 3},    // g 7: the jump back from the warp is not slid either
        {1.0f, 109.0f, 3},    // no interpolation: the World's position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        view.alpha = c.alpha;
        const BoardPosition at = view.player_position(world, 0);
        EXPECT_NEAR(at.x, c.x, 1e-3);
        EXPECT_FLOAT_EQ(at.y, 50.0f);
        EXPECT_EQ(at.facing, c.facing);
    }
}

TEST_F(BoardState, BombsAndRoversUseTheNativeAlphaInTheNativeCadence) {
    world.bombs.push_back({});
    world.bombs[0].active = 1;
    world.bombs[0].x = 4000;
    world.bombs[0].y = 3600;
    world.tick_count = 1;
    view.sync(world);
    world.bombs[0].x = 5000;
    world.tick_count = 2;
    view.sync(world);

    view.alpha = 0.5f;
    EXPECT_FLOAT_EQ(view.interpolated(view.prev_bombs, 0, 5000, 3600).x, 45.0f);
    view.native = true;
    view.native_alpha = 0.25f;
    EXPECT_FLOAT_EQ(view.interpolated(view.prev_bombs, 0, 5000, 3600).x, 42.5f);
    // A jump of more than 32 pixels is not slid, and an entry unset before is not either.
    EXPECT_FLOAT_EQ(view.interpolated(view.prev_bombs, 0, 8000, 3600).x, 80.0f);
    view.prev_bombs[0].set = 0;
    EXPECT_FLOAT_EQ(view.interpolated(view.prev_bombs, 0, 5000, 3600).x, 50.0f);
    EXPECT_FLOAT_EQ(view.interpolated(view.prev_bombs, 3, 5000, 3600).x, 50.0f);
}

TEST_F(BoardState, KickPunchAndPickUpCountersAreSetLoweredAndCleared) {
    world.players[0].facing = 2;  // left
    slot(SpriteBank::kKick + 2, 6);
    slot(SpriteBank::kPunch + 2, 4);
    slot(SpriteBank::kPickup + 2, 5);
    event(SimEventKind::BombKicked, 0);
    event(SimEventKind::BombKicked, 9);  // another seat: its own counter
    tick();
    EXPECT_EQ(view.kick_left[0], 6);
    EXPECT_EQ(view.kick_left[9], 0);  // colour 9's kick slot is empty
    tick();
    EXPECT_EQ(view.kick_left[0], 5);

    event(SimEventKind::BombPunched, 0);
    tick();
    EXPECT_EQ(view.kick_left[0], 0);
    EXPECT_EQ(view.punch_left[0], 4);
    event(SimEventKind::BombGrabbed, 0);
    tick();
    EXPECT_EQ(view.punch_left[0], 0);
    EXPECT_EQ(view.pickup_left[0], 5);
    for (int i = 0; i < 8; ++i) tick();
    EXPECT_EQ(view.pickup_left[0], 0);

    // Without a new tick nothing counts down; an event for no seat is ignored.
    event(SimEventKind::BombGrabbed, 0);
    event(SimEventKind::BombKicked, 255);
    view.apply_events(world, false);
    view.apply_events(world, false);
    EXPECT_EQ(view.pickup_left[0], 5);
}

TEST_F(BoardState, TwoFootstepsInOneTickCountOnce) {
    event(SimEventKind::Footstep, 0, 30);
    event(SimEventKind::Footstep, 0, 50);
    event(SimEventKind::Footstep, 1, 7);
    tick();
    EXPECT_EQ(view.walk_phase[0], 50);
    EXPECT_EQ(view.walk_phase[1], 7);
    EXPECT_TRUE(view.walking[0]);
    EXPECT_EQ(view.anim_clock[0], 50);
    // A tick without steps: standing, and the clock goes on by 9.
    tick();
    EXPECT_FALSE(view.walking[0]);
    EXPECT_EQ(view.walk_phase[0], 50);
    EXPECT_EQ(view.anim_clock[0], 59);
    // Drawing the same tick again adds nothing in the fixed cadence ...
    event(SimEventKind::Footstep, 0, 20);
    view.update_players(world);
    EXPECT_EQ(view.walk_phase[0], 50);
    // ... and adds the step on every call in the native cadence.
    view.native = true;
    view.update_players(world);
    view.update_players(world);
    EXPECT_EQ(view.walk_phase[0], 90);
}

TEST_F(BoardState, ABoxedInPlayerPlaysTheCorneredAnimationUntilMoving) {
    // Player 0 at (2, 3): bricks up and down, a burning cell left, a bomb right.
    auto cell = [](int c, int r) { return sim::cell_index(c, r); };
    world.tiles[cell(2, 2)] = sim::kTileBrick;
    world.tiles[cell(2, 4)] = sim::kTileSolid;
    world.burn_timer[cell(1, 3)] = 5;
    sim::Bomb bomb;
    bomb.active = 1;
    bomb.x = sim::centre_x(3);
    bomb.y = sim::centre_y(3);
    world.bombs.push_back(bomb);
    for (int k = 0; k < 13; ++k) slot(SpriteBank::kCornered + k, 3);

    tick();
    EXPECT_TRUE(view.cornered[0]);
    EXPECT_EQ(view.cornered_frame[0], 0);
    EXPECT_FALSE(view.cornered[1]);
    const int choice = view.cornered_choice[0];
    tick();
    tick();
    EXPECT_EQ(view.cornered_frame[0], 2);
    EXPECT_EQ(view.cornered_choice[0], choice);
    tick();  // the animation has played: a new choice from frame 0
    EXPECT_EQ(view.cornered_frame[0], 0);

    // A flying bomb does not block; the player steps into the gap and the animation stops.
    world.bombs[0].flying = 1;
    tick();
    EXPECT_FALSE(view.cornered[0]);
    world.bombs[0].flying = 0;
    tick();
    EXPECT_TRUE(view.cornered[0]);
    world.players[0].y -= 100;
    tick();
    EXPECT_FALSE(view.cornered[0]);
    EXPECT_EQ(view.cornered_frame[0], 0);
}

TEST_F(BoardState, PoseColoursFollowTeamsAfterTheDelayAndFlickerWhenSick) {
    struct Case {
        const char* name;
        int team;
        std::uint64_t tick;
        int colour;
    };
    const Case cases[] = {
        {"no team", 0, 500, 1},
        {"team 2 before the delay", 2, 39, 1},
        {"team 2 after it", 2, 40, 2},
        {"team 3 after it", 3, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.players[1].team = static_cast<std::uint8_t>(c.team);
        world.tick_count = c.tick;
        EXPECT_EQ(view.pose_request(world, 1, 1).colour, c.colour);
    }
    values.lists[32] = {100};  // the delay from the value table
    world.tick_count = 99;
    EXPECT_EQ(view.pose_request(world, 1, 1).colour, 1);

    // Sick (bit 3 of the disease ticks): a new random colour on every call.
    world.players[1].disease_ticks = 8;
    const std::uint32_t seed = view.flicker_seed;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) seen.insert(view.pose_request(world, 1, 1).colour);
    EXPECT_GT(seen.size(), 5u);
    EXPECT_LE(*seen.rbegin(), 9);
    EXPECT_NE(view.flicker_seed, seed);
}

TEST_F(BoardState, AStunnedPlayerSpinsOnTheSpot) {
    world.tuning.head_hit_stun_ticks = 16;
    const int expected[5] = {0, 3, 1, 2, 0};  // up, right, down, left, up
    for (int i = 0; i < 5; ++i) {
        world.players[0].stun = 16 - i;
        const PoseChoice pose = view.select_pose(world, view.pose_request(world, 0, 2));
        EXPECT_EQ(pose.slot, SpriteBank::kStand + expected[i]) << i;
    }
    world.players[0].stun = 0;
    EXPECT_EQ(view.select_pose(world, view.pose_request(world, 0, 2)).slot, SpriteBank::kStand + 2);
}

TEST_F(BoardState, TheHurrySignLastsEightyTicks) {
    world.tick_count = 299;
    event(SimEventKind::Hurry, 255);  // the Hurry event names no player
    tick();
    EXPECT_EQ(view.hurry_until, 380);
    view.reset(false);
    EXPECT_EQ(view.hurry_until, 0);
}

TEST_F(BoardState, SparklesStartForTheHighlightedPlayersEarlyInTheRound) {
    world.players[0].team = 3;
    world.players[1].team = 1;
    struct Case {
        const char* name;
        int highlight;
        bool teams;
        std::uint64_t first_tick;
        bool spawns;
        float x_low, x_high;  // where the sparkles may appear
    };
    // Player 0 stands at (2, 3): anchor (120, 211); player 1 at (6, 3): anchor (280, 211).
    const Case cases[] = {
        {"no highlight", -1, false, 0, false, 0, 0},
        {"seat 1", 1, false, 0, true, 260, 300},
        {"team 3 with teams in play", 2, true, 0, true, 100, 140},
        {"from tick 100 none start", 1, false, 100, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardView fresh(nullptr, &store, &bank, &values);
        fresh.reset(false);
        fresh.highlight = c.highlight;
        fresh.teams_in_play = c.teams;
        sim::World w = world;
        for (std::uint64_t t = c.first_tick; t < c.first_tick + 20; ++t) {
            w.tick_count = t;
            fresh.update_players(w);
        }
        int active = 0;
        for (const BoardView::Sparkle& s : fresh.sparkles) {
            if (!s.active) continue;
            ++active;
            EXPECT_GE(s.x, c.x_low);
            EXPECT_LT(s.x, c.x_high);
            EXPECT_GE(s.y, 211 - 48);
            EXPECT_LT(s.y, 211 + 2);
        }
        if (c.spawns) {
            EXPECT_GT(active, 10);  // five draws in six spawn
            EXPECT_LE(active, 20);  // at most one per player and tick
        } else {
            EXPECT_EQ(active, 0);
        }
    }
    // A duration of 0 in the value table lets sparkles start at any time.
    values.lists[1010] = {0};
    BoardView late(nullptr, &store, &bank, &values);
    late.highlight = 0;
    world.tick_count = 5000;
    late.update_players(world);
    world.tick_count = 5001;
    late.update_players(world);
    int active = 0;
    for (const BoardView::Sparkle& s : late.sparkles) active += s.active ? 1 : 0;
    EXPECT_GT(active, 0);
}

TEST_F(BoardState, DeathEffectsPlayTheirFramesThenEnd) {
    // No death animations at all: a death adds nothing.
    event(SimEventKind::PlayerDied, 0);
    tick();
    EXPECT_TRUE(view.death_effects.empty());
    EXPECT_FALSE(view.death_effects_running(world));

    // Uncoloured animations of 3 and 5 frames; colour 1 has its own, of 4 frames.
    store.deaths = {FrameList(3), FrameList(5)};
    store.colour_deaths[1] = {FrameList(4)};
    world.tick_count = 9;
    event(SimEventKind::PlayerDied, 0);  // ((10 + 0) mod 24) mod 2 = 0: 3 frames
    tick();
    ASSERT_EQ(view.death_effects.size(), 1u);
    const DeathEffect& effect = view.death_effects[0];
    EXPECT_EQ(effect.animation, 0u);
    EXPECT_EQ(effect.colour, 0);
    EXPECT_EQ(effect.start_tick, 10u);
    EXPECT_FLOAT_EQ(effect.x, 120.0f);
    EXPECT_FLOAT_EQ(effect.y, 211.0f);

    event(SimEventKind::PlayerDied, 1);  // colour 1's own list, 4 frames, from tick 11
    tick();
    ASSERT_EQ(view.death_effects.size(), 2u);
    EXPECT_EQ(view.death_effects[1].colour, 1);
    for (std::uint64_t t = 11; t < 15; ++t) {
        world.tick_count = t;
        EXPECT_TRUE(view.death_effects_running(world)) << t;
    }
    world.tick_count = 15;
    EXPECT_FALSE(view.death_effects_running(world));
}

}  // namespace
}  // namespace zephon::game
