// Picking items up (caps, exclusions, the random item), dying on a flame with the
// scattering of what was collected, and bombs landing on heads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/rules/phases.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seat 0 stands on column 2, row 5, and seat 1 on column 12, row 5. The item tests all work on
// seat 0's cell (2, 5).
MatchConfig two_apart() {
    return board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..0.........1..",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
    });
}

// Draws the generator would make from this state, without touching the world.
std::uint32_t after_draws(std::uint32_t rng, int draws) {
    // A scratch world replays the draws from a saved state. Comparing the result with the real
    // world's generator gives the exact number of draws a rule made.
    World scratch;
    scratch.rng = rng;
    for (int i = 0; i < draws; ++i) scratch.draw();
    return scratch.rng;
}

// Counts every cell holding an item of any kind. The tests use it to tell how much was put back on
// the board.
int visible_items(const World& w) {
    int n = 0;
    for (std::uint8_t item : w.items) n += item != kNoItem ? 1 : 0;
    return n;
}

// Stands seat 0 on a fresh item of the kind and runs its tile check.
void pick(World& w, PowerupKind kind) {
    // The item goes under seat 0's current tile, so the tile check both finds the item and sees
    // any flame on that cell.
    const PlayerState& p = w.players[0];
    put_item(w, column_of(p.x), row_of(p.y), kind);
    // The tile check returns true only when the player dies there, so a pick-up must return false.
    EXPECT_FALSE(check_player_tile(w, 0));
}

TEST(Pickup, CountedKindsStopAtTheirCapsAndFlagsStaySet) {
    struct Case {
        PowerupKind kind;
        int pickups;
        std::function<std::int32_t(const PlayerState&)> field;
        std::int32_t expected;
    };
    // Each case gives the number of pick-ups, the field to read and the value expected after them.
    // Bombs go up to 8 and flames to 8. Skates go up to 4, and each skate adds 150 to a base speed
    // of 923. Kicker and goldflame stay at 1. A trigger resets remote_used.
    const Case cases[] = {
        {PowerupKind::Bomb, 9, [](const PlayerState& p) { return p.bombs_max; }, 8},
        {PowerupKind::Flame, 7, [](const PlayerState& p) { return p.flame; }, 8},
        {PowerupKind::Skate, 5, [](const PlayerState& p) { return p.skates; }, 4},
        {PowerupKind::Skate, 5, [](const PlayerState& p) { return p.speed; }, 923 + 4 * 150},
        {PowerupKind::Kicker, 2, [](const PlayerState& p) { return p.kicker; }, 1},
        {PowerupKind::Goldflame, 1, [](const PlayerState& p) { return p.goldflame; }, 1},
        {PowerupKind::Trigger, 1, [](const PlayerState& p) { return p.remote_used; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        World w = world_from(two_apart());
        // remote_used starts at 3 so the trigger case can show the pick-up reset it to 0.
        w.players[0].remote_used = 3;
        for (int i = 0; i < c.pickups; ++i) {
            pick(w, c.kind);
            // A pick-up beyond the cap still reports PowerupPicked, and the item on the tile is
            // still used up.
            EXPECT_THAT(w.events,
                        ::testing::Contains(EventExactly(SimEventKind::PowerupPicked, 0, 2, 5,
                                                         static_cast<int>(c.kind))));
            // Events are cleared after each check so every pick-up is checked alone.
            w.events.clear();
        }
        EXPECT_EQ(c.field(w.players[0]), c.expected);
        EXPECT_EQ(w.items[cell_index(2, 5)], kNoItem);
        EXPECT_EQ(visible_items(w), 0);  // no exclusions here: nothing goes back on the board
    }
}

TEST(Pickup, ExclusiveAbilitiesPushTheOtherBackOntoTheBoard) {
    struct Case {
        std::string name;
        std::function<void(World&)> before;
        PowerupKind picked;
        std::function<bool(const PlayerState&)> holds;
        std::vector<PowerupKind> scattered;
    };
    // Each case sets up what seat 0 holds, picks one item and checks which abilities remain. It
    // also lists exactly the kinds that are put back on the board, one of each.
    const Case cases[] = {
        {"punch drops a picked-up trigger",
         [](World& w) { w.players[0].trigger = 1; },
         PowerupKind::Punch,
         [](const PlayerState& p) { return p.punch && !p.trigger; },
         {PowerupKind::Trigger}},
        {"punch keeps a start trigger",
         [](World& w) {
             // A trigger counted in the start amounts is not dropped, so punch and trigger are
             // held together.
             w.tuning.start_amount[static_cast<int>(PowerupKind::Trigger)] = 1;
             w.players[0].trigger = 1;
         },
         PowerupKind::Punch,
         [](const PlayerState& p) { return p.punch && p.trigger; },
         {}},
        {"grab drops spooge",
         [](World& w) { w.players[0].spooge = 1; },
         PowerupKind::Grab,
         [](const PlayerState& p) { return p.grab && !p.spooge; },
         {PowerupKind::Spooge}},
        {"spooge drops grab",
         [](World& w) { w.players[0].grab = 1; },
         PowerupKind::Spooge,
         [](const PlayerState& p) { return p.spooge && !p.grab; },
         {PowerupKind::Grab}},
        {"trigger drops punch and jelly",
         [](World& w) {
             w.players[0].punch = 1;
             w.players[0].jelly = 1;
         },
         PowerupKind::Trigger,
         [](const PlayerState& p) { return p.trigger && !p.punch && !p.jelly; },
         {PowerupKind::Punch, PowerupKind::Jelly}},
        {"jelly drops trigger",
         [](World& w) { w.players[0].trigger = 1; },
         PowerupKind::Jelly,
         [](const PlayerState& p) { return p.jelly && !p.trigger; },
         {PowerupKind::Trigger}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = world_from(two_apart());
        c.before(w);
        pick(w, c.picked);
        EXPECT_TRUE(c.holds(w.players[0]));
        // Only the displaced kinds appear on the board, and nothing else.
        EXPECT_EQ(visible_items(w), static_cast<int>(c.scattered.size()));
        for (PowerupKind k : c.scattered) EXPECT_EQ(item_count(w, k), 1);
    }
}

TEST(Pickup, LosingTheTriggerTurnsRemoteBombsIntoTimedOnes) {
    World w = world_from(two_apart());
    w.players[0].trigger = 1;
    Bomb& remote =
        put_bomb(w, {.column = 5, .row = 5, .owner = 0, .countdown = -1, .counted = true});
    remote.remote = 1;
    // When the trigger is lost, this fuse of 37 becomes the bomb's countdown.
    remote.fuse = 37;
    Bomb& other =
        put_bomb(w, {.column = 6, .row = 5, .owner = 1, .countdown = -1, .counted = true});
    other.remote = 1;
    // A remote bomb that another seat is carrying also loses its remote flag when its owner loses
    // the trigger.
    w.players[1].holding = 1;  // carrying a remote bomb of seat 0
    w.players[1].held_owner = 0;
    w.players[1].held_remote = 1;

    pick(w, PowerupKind::Punch);
    EXPECT_EQ(w.bombs[0].remote, 0);
    EXPECT_EQ(w.bombs[0].countdown, 37);
    EXPECT_EQ(w.bombs[1].remote, 1);  // another owner's bomb stays remote
    EXPECT_EQ(w.players[1].held_remote, 0);
}

TEST(Pickup, RandomItemBecomesAPermittedKindOrNothing) {
    World w = world_from(two_apart());
    // Every kind is forbidden except Random itself, so no draw can ever land on a permitted kind.
    w.forbidden.fill(true);
    w.forbidden[static_cast<int>(PowerupKind::Random)] = false;
    const std::uint32_t rng = w.rng;
    const PlayerState before = w.players[0];
    pick(w, PowerupKind::Random);
    // Two hundred refused draws, then nothing: the item is gone all the same.
    EXPECT_EQ(w.rng, after_draws(rng, 200));
    EXPECT_EQ(w.players[0], before);
    EXPECT_EQ(w.items[cell_index(2, 5)], kNoItem);
    EXPECT_THAT(w.events, IsEmpty());

    // The forbidden list from the first half still holds, so flame is now the only permitted
    // outcome. Seat 0's flame rises from 2 to 3.
    w.forbidden[static_cast<int>(PowerupKind::Flame)] = false;
    pick(w, PowerupKind::Random);
    EXPECT_EQ(w.players[0].flame, 3);
    EXPECT_THAT(w.events, ElementsAre(EventExactly(SimEventKind::PowerupPicked, 0, 2, 5, 1)));
}

TEST(Pickup, TripleDiseaseReportsOnlyTheFirstInfection) {
    World w = world_from(two_apart());
    // With seat 1 gone, a Swap among the three diseases has no partner and makes no extra draw.
    w.players[1].present = 0;  // no one to swap places with
    // The copy's first draw predicts the first of the three diseases without disturbing the real
    // world.
    World probe = w;
    const int first = static_cast<int>(probe.draw() % kDiseaseKinds);
    pick(w, PowerupKind::Disease3);
    EXPECT_THAT(w.events,
                ElementsAre(EventExactly(SimEventKind::Infected, 0, kNoCell, kNoCell, first)));
    // One draw is predicted and two more follow, for three in total: one per disease. Yet only the
    // first infection is reported.
    EXPECT_EQ(w.rng, after_draws(probe.rng, 2));
}

TEST(Pickup, AJumpingPlayerDoesNotBurnButPicksUp) {
    World w = world_from(two_apart());
    const int cell = cell_index(2, 5);
    // The flame on seat 0's cell stays lit for 5 more ticks.
    w.flame_timer[cell] = 5;
    // A player in the middle of a trampoline jump is neither burnt nor kept from collecting.
    // bombs_max goes from 1 to 2.
    w.players[0].trampoline = 10;
    pick(w, PowerupKind::Bomb);
    EXPECT_TRUE(w.players[0].alive);
    EXPECT_EQ(w.players[0].bombs_max, 2);

    w.players[0].trampoline = 0;
    // A warping player is not burnt either. The item is already gone, so these two checks test
    // only the flame.
    w.players[0].warp = 4;
    EXPECT_FALSE(check_player_tile(w, 0));
    w.players[0].warp = 0;
    EXPECT_TRUE(check_player_tile(w, 0));
}

TEST(Pickup, LowerSeatTakesAnItemBothReachInTheSameTick) {
    // Seat 1 needs one pixel less than seat 0 to enter the item's cell, but seat 0 moves
    // first in the tick.
    const MatchConfig config = board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "......1.0......",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
    });
    InputFrame walk{};
    walk[0].left = true;
    walk[1].right = true;
    // The world is taken by value, so each call replays the same start from scratch.
    auto tick_of_entry = [&](World w, int seat) {
        for (int t = 0; t < 10; ++t) {
            w.fixed_tick(walk);
            if (column_of(w.players[seat].x) == 7) return t;
        }
        return -1;
    };
    const World plain = world_from(config);
    // Both seats reach column 7 on the same tick. That makes the test below a race settled purely
    // by seat order.
    ASSERT_EQ(tick_of_entry(plain, 0), tick_of_entry(plain, 1));
    ASSERT_GE(tick_of_entry(plain, 0), 0);

    World w = world_from(config);
    put_item(w, 7, 5, PowerupKind::Bomb);
    std::vector<SimEvent> picked;
    for (int t = 0; t < 5; ++t) {
        w.fixed_tick(walk);
        for (const SimEvent& e : w.events) {
            if (e.kind == SimEventKind::PowerupPicked) picked.push_back(e);
        }
    }
    // Only seat 0 reports a pick-up. The last value is the Bomb kind that was placed.
    EXPECT_THAT(picked, ElementsAre(EventExactly(SimEventKind::PowerupPicked, 0, 7, 5, 0)));
    EXPECT_EQ(w.players[0].bombs_max, 2);
    EXPECT_EQ(w.players[1].bombs_max, 1);
}

TEST(Death, AFlameKillsAndScattersEverythingBeyondTheStartAmounts) {
    World w = world_from(two_apart());
    // Beyond the start amounts, seat 0 holds 4 extra bombs, 2 extra flames and a spooge. It is
    // also carrying a bomb that belongs to seat 1.
    PlayerState& p = w.players[0];
    p.bombs_max = 5;
    p.flame = 4;
    p.spooge = 1;
    p.holding = 1;
    p.held_owner = 1;
    w.players[1].bombs_out = 1;
    w.flame_timer[cell_index(2, 5)] = 3;
    w.flame_owner[cell_index(2, 5)] = 1;

    EXPECT_TRUE(check_player_tile(w, 0));
    EXPECT_FALSE(p.alive);
    EXPECT_EQ(p.holding, 0);
    // Dropping the carried bomb also clears the bomb its owner, seat 1, had counted as out.
    EXPECT_EQ(w.players[1].bombs_out, 0);
    EXPECT_EQ(item_count(w, PowerupKind::Bomb), 4);
    EXPECT_EQ(item_count(w, PowerupKind::Flame), 2);
    EXPECT_EQ(item_count(w, PowerupKind::Spooge), 1);
    EXPECT_EQ(p.bombs_max, 1);
    EXPECT_EQ(p.flame, 2);
    EXPECT_EQ(p.spooge, 0);
    // The death event carries the cell and the flame's owner, seat 1.
    EXPECT_THAT(w.events, ElementsAre(EventExactly(SimEventKind::PlayerDied, 0, 2, 5, 1)));
    EXPECT_FALSE(check_player_tile(w, 0));  // the dead are not checked again
}

TEST(Death, ItemsThatFindNoFreeTileAreLost) {
    MatchConfig config = board_config({
        "###############",
        "###############",
        "###############",
        "###############",
        "###############",
        "##0############",
        "###############",
        "###############",
        "###############",
        "###############",
        "##############1",
    });
    // No empty tile anywhere: both players stand inside walls.
    config.tiles[cell_index(2, 5)] = kTileSolid;
    config.tiles[cell_index(14, 10)] = kTileSolid;
    World w = world_from(config);
    // Two bombs beyond the start amount of 1 must be scattered, and both are lost.
    w.players[0].bombs_max = 3;
    w.flame_timer[cell_index(2, 5)] = 1;
    const std::uint32_t rng = w.rng;
    EXPECT_TRUE(check_player_tile(w, 0));
    EXPECT_EQ(visible_items(w), 0);
    // Each lost item spends one attempt of a hundred two-draw tile picks.
    EXPECT_EQ(w.rng, after_draws(rng, 2 * 2 * 100));
}

TEST(HeadHit, StunsAndKnocksLooseOnlyWhatWasCollected) {
    struct Case {
        std::int32_t items_min;
        std::int32_t items_range;
    };
    // Each case gives a minimum and a random range for how many items are knocked loose. The trace
    // number is min times 10 plus range, for example 13.
    for (const Case c : {Case{1, 3}, Case{2, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.items_min * 10 + c.items_range);
        World w = world_from(two_apart());
        w.tuning.head_hit_items_min = c.items_min;
        w.tuning.head_hit_items_range = c.items_range;
        PlayerState& p = w.players[0];
        p.bombs_max = 4;
        p.flame = 5;
        p.kicker = 1;
        p.lock = 3;
        p.trampoline = 7;
        World probe = w;
        // The copy predicts the random count without using up the real world's draw.
        const int lost = c.items_min + static_cast<int>(probe.random_mod(c.items_range));

        head_hit(w, 0, 2, 5);
        // A head hit stuns for 16 ticks and clears lock, trampoline and warp.
        EXPECT_EQ(p.stun, 16);
        EXPECT_EQ(p.lock, 0);
        EXPECT_EQ(p.trampoline, 0);
        EXPECT_EQ(p.warp, 0);
        EXPECT_EQ(visible_items(w), lost);
        // Only amounts above the start amounts are lost: 3 extra bombs, 3 extra flames and the
        // kicker. The total lost equals the number of items on the board.
        EXPECT_EQ((4 - p.bombs_max) + (5 - p.flame) + (1 - p.kicker), lost);
        EXPECT_EQ(w.events.back(), (SimEvent{SimEventKind::HeadHit, 0, 2, 5, 0}));
    }
}

// Kept as the rules have it: a trigger knocked loose by a head hit, unlike one given
// back for a punch, leaves the player's remote bombs remote.
TEST(HeadHit, ATriggerKnockedLooseLeavesRemoteBombsRemote) {
    World w = world_from(two_apart());
    w.tuning.head_hit_items_min = 1;
    w.tuning.head_hit_items_range = 1;
    w.players[0].trigger = 1;  // the only thing held beyond the start amounts
    // The bomb is left waiting on its remote, with a countdown of -1.
    put_bomb(w, {.column = 5, .row = 5, .owner = 0, .countdown = -1, .counted = true}).remote = 1;
    head_hit(w, 0, 2, 5);
    EXPECT_EQ(w.players[0].trigger, 0);
    EXPECT_EQ(item_count(w, PowerupKind::Trigger), 1);
    // This is the opposite of losing the trigger to a punch pick-up above, where the bomb turned
    // into a timed one.
    EXPECT_EQ(w.bombs[0].remote, 1);
    EXPECT_EQ(w.bombs[0].countdown, -1);
}

TEST(HeadHit, APlayerWithOnlyTheStartAmountsLosesNothing) {
    World w = world_from(two_apart());
    w.tuning.head_hit_items_range = 1;
    const PlayerState before = w.players[0];
    const std::uint32_t rng = w.rng;
    head_hit(w, 0, 2, 5);
    // Nothing above the start amounts is held, so no amount changes and nothing lands on the
    // board.
    EXPECT_EQ(w.players[0].bombs_max, before.bombs_max);
    EXPECT_EQ(w.players[0].flame, before.flame);
    EXPECT_EQ(visible_items(w), 0);
    EXPECT_EQ(w.rng, after_draws(rng, 1 + 200));  // the count, then one fruitless search
}

}  // namespace
}  // namespace zephon::sim::test
