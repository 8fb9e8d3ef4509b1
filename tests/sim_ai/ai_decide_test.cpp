// The decision chain: which rule acts, what it presses, and exactly how many numbers each
// path draws from the World's generator (one draw too many desynchronises every later
// tick of a networked round).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/ai/ai_maps.h"
#include "sim/rules/phases.h"
#include "tests/sim_ai/ai_fixture.h"

namespace zephon::sim::test {
namespace {

// Every case starts here. The AiWorld constructor makes each enabled seat of the open two-seat
// board a computer player, and seat 0 is moved to the centre of tile (7, 5), the tile each row's
// offsets are measured from.
AiWorld board_with_seat_placed() {
    AiWorld a(open_two_seat_config());
    a.place(0, 7, 5);
    return a;
}

// Offsets by d: 0 gives (0, -1), 1 gives (+1, 0), 2 gives (0, +1) and 3 gives (-1, 0), the same
// up, right, down, left order that steered reports. So wall_in(w, 7, 5) bricks (7, 4), (8, 5), (7,
// 6) and (6, 5) and leaves (7, 5) itself as it was.
void wall_in(World& w, int column, int row) {
    for (int d = 0; d < 4; ++d)
        cell(w.tiles, column + (d == 1) - (d == 3), row + (d == 2) - (d == 0)) = kTileBrick;
}

// Adds a present, living player on a tile (seats beyond the picture's).
void add_player(AiWorld& a, int seat, int column, int row, bool computer, int team = 0) {
    // Copying seat 1's whole state first is what makes the new seat present and living. Only the
    // computer flag, team and position are then replaced, so anything else seat 1 carries comes
    // along too.
    PlayerState& p = a.player(seat);
    p = a.player(1);
    p.computer = computer ? 1 : 0;
    p.team = static_cast<std::uint8_t>(team);
    a.place(seat, column, row);
}

// Parity tests on the raw draw, for the branches the rows call odd or even draws.
DrawCondition odd() { return mod_is(2, 1); }
DrawCondition even() { return mod_is(2, 0); }

// Every input a decision starts from has all six flags set: a computer seat must ignore
// what the input frame says for it.
SeatInput everything_pressed() { return SeatInput{true, true, true, true, true, true}; }

// One scenario for the table below. setup edits the board and draws pins each random number the
// decision takes. The remaining fields say what seat 0's input, draw count and memory must be
// afterwards.
struct DecisionCase {
    const char* name;
    std::function<void(AiWorld&)> setup;
    std::vector<DrawCondition> draws;  // one condition per draw, the seed is chosen to meet them
    // Compared with draws_between over the generator state. In every row below it equals the
    // length of draws, so each draw the decision takes has a listed condition, even if only any.
    int expected_draws;
    int steer;  // -1 stands still
    bool button1;
    bool button2;
    std::function<void(AiWorld&)> check = [](AiWorld&) {};
};

// Each row runs one decision of seat 0 on its own fresh board and checks the number of draws, the
// single direction pressed (or none), both buttons and the row's memory check together. Every row
// leaves its first draw as any, so rows differ only from the second draw on.
TEST(AiDecide, EachPathDrawsExactlyAsOftenAsItMust) {
    // no50 and no25 are draws that refuse the 1-in-50 and 1-in-25 chances that other rows take
    // with mod_is(50, 0) and mod_is(25, 0). Listing them lets a row pass those rules without
    // acting on them.
    const auto any = any_draw();
    const auto no50 = mod_is_not(50, 0);
    const auto no25 = mod_is_not(25, 0);
    const DecisionCase cases[] = {
        {"all neighbours unsafe: stand still, later rules not reached",
         [](AiWorld& a) {
             wall_in(a.w, 7, 5);
             // Even with this tuning changed, the walled-in row expects button 1 up and only two
             // draws, which is how it shows that the brick rule is not reached.
             a.w.tuning.ai_brick_bomb_chance = 1;
         },
         {any, any},
         2,
         -1,
         false,
         false},
        {"trigger on safe ground: 1 in 10 sets off remote bombs",
         [](AiWorld& a) {
             wall_in(a.w, 7, 5);
             a.player(0).trigger = 1;
             // Starting with button2_was already 1 lets the check confirm that the decision leaves
             // it set while pressing button 2.
             a.player(0).button2_was = 1;
         },
         {any, mod_is(10, 0), any},
         3,
         -1,
         false,
         true,
         [](AiWorld& a) { EXPECT_EQ(a.player(0).button2_was, 1) << "holding is not a new press"; }},
        {"trigger on safe ground: 9 in 10 do not",
         [](AiWorld& a) {
             wall_in(a.w, 7, 5);
             a.player(0).trigger = 1;
         },
         {any, mod_is_not(10, 0), any},
         3,
         -1,
         false,
         false},
        {"punch declines 3 in 4",
         [](AiWorld& a) {
             wall_in(a.w, 7, 5);
             a.player(0).punch = 1;
             // With punch and trigger both set, a refusing second draw leaves button 2 up and the
             // row still ends after three draws, so no separate trigger draw follows the refused
             // punch.
             a.player(0).trigger = 1;
         },
         {any, mod_is_not(4, 0), any},
         3,
         -1,
         false,
         false},
        {"punch: 1 in 4 punches the bomb next to the player",
         [](AiWorld& a) {
             a.player(0).punch = 1;
             // The bomb sits on (7, 4), directly above the player, which is why the punching row
             // expects steer 0 (up) together with button 2.
             put_bomb(a.w, {.column = 7, .row = 4, .owner = 1, .flame = 1, .countdown = 40});
         },
         {any, mod_is(4, 0), any},
         3,
         0,
         false,
         true},
        {"punch: a draw with r & 3 of 2 declines too, even with a bomb in reach",
         [](AiWorld& a) {
             a.player(0).punch = 1;
             // r % 4 == 2 is the same test as r & 3 == 2. This row expects not only no punch but
             // also a fourth draw and a step right, so a refused punch with a bomb in reach hands
             // over to the later rules.
             put_bomb(a.w, {.column = 7, .row = 4, .owner = 1, .flame = 1, .countdown = 40});
         },
         {any, mod_is(4, 2), any, any},
         4,
         1,
         false,
         false},
        {"grab: carrying a bomb lets go of button 1",
         [](AiWorld& a) {
             a.player(0).grab = 1;
             a.player(0).holding = 1;
             a.player(0).held_flame = 2;
             // button1_was starts at 1 so the check can show that the release clears it. This path
             // costs only two draws.
             a.player(0).button1_was = 1;
         },
         {any, any},
         2,
         -1,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.player(0).button1_was, 0); }},
        {"grab: own bomb underfoot, an odd draw picks it up",
         [](AiWorld& a) {
             a.player(0).grab = 1;
             // Owner 0 is seat 0 itself. With the second draw pinned odd, the row expects button 1
             // pressed after three draws.
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 0, .flame = 2, .countdown = 40});
         },
         {any, odd(), any},
         3,
         -1,
         true,
         false},
        {"grab: an even draw leaves it and the escape follows",
         [](AiWorld& a) {
             a.player(0).grab = 1;
             // Same board as the odd row. The even draw costs one more draw, and the row expects a
             // step up instead of a pickup.
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 0, .flame = 2, .countdown = 40});
         },
         {any, even(), any, any},
         4,
         0,
         false,
         false},
        {"grab: someone else's bomb underfoot is left alone without a draw",
         [](AiWorld& a) {
             a.player(0).grab = 1;
             // With owner 1 the second draw is no grab chance. The row takes three draws and still
             // ends in the same step up as the even row.
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 1, .flame = 2, .countdown = 40});
         },
         {any, any, any},
         3,
         0,
         false,
         false},
        {"escape: one search leads off the blast",
         [](AiWorld& a) {
             // A flame-2 bomb lies under the player. The check expects a target on row 4 with a
             // held danger of 0, and steer 0 shows the first step is up.
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 1, .flame = 2, .countdown = 40});
         },
         {any, any, any},
         3,
         0,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).escape_active);
             EXPECT_EQ(a.memory(0).escape_row, 4);
             EXPECT_EQ(a.memory(0).escape_danger, 0);
         }},
        {"escape: a held target is followed with one path search",
         [](AiWorld& a) {
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 1, .flame = 1, .countdown = 40});
             a.memory(0).escape_active = true;
             a.memory(0).escape_col = 9;
             // A flame-1 bomb at (7, 5) marks (8, 5) but not (9, 5), as the map tests show, so the
             // held target is kept and the expected step is right.
             a.memory(0).escape_row = 5;
         },
         {any, any, any},
         3,
         1,
         false,
         false},
        {"escape: a held safe target that has come under a blast is dropped for a new search",
         [](AiWorld& a) {
             put_bomb(a.w, {.column = 7,
                            .row = 5,
                            .owner = 1,
                            .flame = 2,
                            .countdown = 40});  // (9, 5) is in the blast now
             // Flame 2 reaches (9, 5), so the old target must go. With the second draw pinned odd,
             // the expected new target is (8, 4), entered first by stepping up.
             a.memory(0).escape_active = true;
             a.memory(0).escape_col = 9;
             a.memory(0).escape_row = 5;
         },
         {any, odd(), any},
         3,
         0,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).escape_active);
             EXPECT_EQ(a.memory(0).escape_col, 8);
             EXPECT_EQ(a.memory(0).escape_row, 4);
         }},
        {"escape: nothing reachable is safer, so the player holds its own tile",
         [](AiWorld& a) {
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 1, .flame = 2, .countdown = 40});
             // Only (8, 5) is open, and it is as dangerous as the player's tile.
             for (const auto& [c, r] : {std::pair{7, 4}, {7, 6}, {6, 5}, {8, 4}, {8, 6}, {9, 5}}) {
                 cell(a.w.tiles, c, r) = kTileBrick;
             }
             // After the bricks, (8, 5) is the only open neighbour, a dead end inside the flame-2
             // blast. The preset 77 lets the check prove that the own-tile target keeps the
             // earlier danger instead of writing a new one.
             a.memory(0).escape_danger = 77;
         },
         {any, any, any},
         3,
         -1,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).escape_active);
             EXPECT_EQ(a.memory(0).escape_col, 7);
             EXPECT_EQ(a.memory(0).escape_row, 5);
             EXPECT_EQ(a.memory(0).escape_danger, 77) << "the held danger is left as it was";
         }},
        {"escape: fire on the first step holds the player back, nothing else moves it",
         [](AiWorld& a) {
             put_bomb(a.w, {.column = 7, .row = 5, .owner = 1, .flame = 2, .countdown = 40});
             cell(a.w.flame_timer, 7, 4) = 3;
             // Fire on (7, 4), the first step up, keeps the player still. The mark preset to 9
             // lets the check show that the refusal clears it, as ai_avoid_flame does in the map
             // tests. The decision then takes seven draws, the later ones pinned to refuse the
             // 1-in-50 and 1-in-25 chances.
             a.memory(0).brick_bomb_mark = 9;
         },
         {any, any, no50, no50, no25, any, any},
         7,
         -1,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).brick_bomb_mark, 0); }},
        {"brick: the 1-in-5 chance drops a bomb",
         [](AiWorld& a) { cell(a.w.tiles, 7, 4) = kTileBrick; },
         {any, mod_is(5, 0), any},
         3,
         -1,
         true,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).brick_bomb_mark, 9); }},
        {"brick: the no-bombs disease leaves bricks alone without a draw",
         [](AiWorld& a) {
             cell(a.w.tiles, 7, 4) = kTileBrick;
             // With the disease set, the second draw is already a no50 refusal rather than a
             // 1-in-5 bomb chance, so the brick next to the player costs no draw.
             a.player(0).diseases[static_cast<int>(DiseaseKind::NoBombs)] = 1;
         },
         {any, no50, no50, no25, any, any},
         6,
         -1,
         false,
         false},
        {"brick: with no brick next to the player its mark is cleared",
         [](AiWorld& a) { a.memory(0).brick_bomb_mark = 9; },
         {any, no50, no50, no25, any},
         5,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).brick_bomb_mark, 0); }},
        {"every rule declining leaves the directions clear",
         [](AiWorld& a) { cell(a.w.tiles, 7, 4) = kTileBrick; },
         {any, mod_is_not(5, 0), no50, no50, no25, any, any},
         7,
         -1,
         false,
         false},
        {"opponent next to the player: 1 in 5 drops a bomb",
         [](AiWorld& a) { a.place(1, 8, 5); },
         {any, mod_is(5, 0), any},
         3,
         -1,
         true,
         false},
        {"opponent on the player's own tile: 1 in 5 drops a bomb",
         [](AiWorld& a) { a.place(1, 7, 5); },
         {any, mod_is(5, 0), any},
         3,
         -1,
         true,
         false},
        {"opponent next to the player: 4 in 5 do not",
         [](AiWorld& a) { a.place(1, 8, 5); },
         {any, mod_is_not(5, 0), no50, no50, no25, any},
         6,
         0,
         false,
         false},
        {"near its start tile a player bombs nobody, without a draw",
         [](AiWorld& a) {
             a.place(0, 1, 1);
             // Seat 1 is adjacent at (2, 1). Yet the second draw is pinned as a 1-in-50 refusal
             // rather than a 1-in-5 bomb chance, and no bomb is expected.
             a.place(1, 2, 1);
         },
         {any, no50, no50, no25, any},
         5,
         0,
         false,
         false},
        {"a teammate first in the offset order stops the opponent rule",
         [](AiWorld& a) {
             a.player(0).team = 1;
             a.player(1).team = 1;
             a.place(1, 6, 5);
             // Seat 1 on (6, 5) shares team 1 with seat 0 and is looked at first. Seat 2 on (8, 5)
             // is a team-2 opponent, yet the row expects no bomb and no 1-in-5 draw.
             add_player(a, 2, 8, 5, true, 2);
         },
         {any, no50, no50, no25, any},
         5,
         0,
         false,
         false},
        {"item: an idle search starts a pursuit",
         [](AiWorld& a) { cell(a.w.items, 7, 3) = 0; },
         {any, mod_is(50, 0), any, any, even(), any},
         6,
         0,
         false,
         false,
         [](AiWorld& a) {
             // The expected timer is 6, one sub-step of the 6 ms passed to ai_decide, so the
             // pursuit's clock already counts this decision.
             EXPECT_TRUE(a.memory(0).item_active);
             EXPECT_EQ(a.memory(0).item_timer_ms, 6);
             EXPECT_EQ(a.memory(0).item_row, 3);
         }},
        {"item: an odd draw next to the item ends the pursuit after this step",
         [](AiWorld& a) { cell(a.w.items, 7, 3) = 0; },
         {any, mod_is(50, 0), any, any, odd(), any},
         6,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).item_active); }},
        {"item: a held item is followed up to n + 3 steps away",
         [](AiWorld& a) {
             cell(a.w.items, 14, 5) = 0;  // 7 steps with the default n of 4
             a.memory(0).item_active = true;
             a.memory(0).item_col = 14;
             // Seven steps right along row 5. The row expects direction 1 (right) and the pursuit
             // still active.
             a.memory(0).item_row = 5;
         },
         {any, any, any},
         3,
         1,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).item_active);
             EXPECT_EQ(a.memory(0).item_dir, 1);
         }},
        {"item: one step further the path search fails and the pursuit ends",
         [](AiWorld& a) {
             // One step beyond the reach the previous row accepts. The row expects the pursuit to
             // end and a step up instead.
             cell(a.w.items, 14, 6) = 0;  // 8 steps
             a.memory(0).item_active = true;
             a.memory(0).item_col = 14;
             a.memory(0).item_row = 6;
         },
         {any, any, no50, no25, any},
         5,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).item_active); }},
        {"item: an item gone from its tile ends the pursuit without a search",
         [](AiWorld& a) {
             a.memory(0).item_active = true;
             a.memory(0).item_col = 7;
             // No item is put on (7, 1), so memory points at an empty tile. The row expects four
             // draws with no search among them.
             a.memory(0).item_row = 1;
         },
         {any, no50, no25, any},
         4,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).item_active); }},
        {"item: a first step into a blast waits on the safe tile",
         [](AiWorld& a) {
             put_bomb(a.w, {.column = 5,
                            .row = 4,
                            .owner = 1,
                            .flame = 2,
                            .countdown = 40});  // its blast covers (7, 4) but not (7, 5)
             cell(a.w.items, 7, 2) = 0;
             a.memory(0).item_active = true;
             a.memory(0).item_col = 7;
             // The bomb's blast covers (7, 4) but not (7, 5), so the first step up toward (7, 2)
             // is refused. The player stands still while item_active and item_dir 0 are kept.
             a.memory(0).item_row = 2;
         },
         {any, any, any},
         3,
         -1,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).item_active);
             EXPECT_EQ(a.memory(0).item_dir, 0);
         }},
        {"item: the pursuit ends after 500 ms",
         [](AiWorld& a) {
             cell(a.w.items, 7, 1) = 0;
             a.memory(0).item_active = true;
             a.memory(0).item_timer_ms = 494;  // reaches 500 in this decision
             a.memory(0).item_col = 7;
             a.memory(0).item_row = 1;
         },
         {any, no50, no25, any},
         4,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).item_active); }},
        {"chase past 500 ms goes on unless 1 in 50",
         [](AiWorld& a) {
             a.place(1, 7, 9);
             a.memory(0).chase_active = true;
             a.memory(0).chase_target = 1;
             // Seat 1 is four tiles below at (7, 9) and 494 + 6 reaches 500. With the third draw
             // pinned to refuse 1 in 50, the chase goes on downward (steer 2).
             a.memory(0).chase_timer_ms = 494;  // reaches 500 in this decision
         },
         {any, no50, no50, any, any},
         5,
         2,
         false,
         false,
         [](AiWorld& a) { EXPECT_TRUE(a.memory(0).chase_active); }},
        {"chase past 500 ms: a 1-in-50 draw ends it",
         [](AiWorld& a) {
             a.place(1, 7, 9);
             a.memory(0).chase_active = true;
             a.memory(0).chase_target = 1;
             // Same start as the row above, but the third draw takes the 1-in-50 chance, so the
             // chase ends and the row expects a step up instead.
             a.memory(0).chase_timer_ms = 494;  // reaches 500 in this decision
         },
         {any, no50, mod_is(50, 0), no25, any},
         5,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).chase_active); }},
        {"chase: next to the target an odd draw ends the chase after this step",
         [](AiWorld& a) {
             a.place(1, 7, 3);
             a.memory(0).chase_active = true;
             // The target is two tiles above. The fourth draw is pinned odd: the player still
             // steps up this decision, and the check then finds the chase cleared.
             a.memory(0).chase_target = 1;
         },
         {any, no50, any, odd(), any},
         5,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).chase_active); }},
        {"chase: a dead target ends it without a draw",
         [](AiWorld& a) {
             a.player(1).alive = 0;
             a.memory(0).chase_active = true;
             a.memory(0).chase_target = 1;
         },
         {any, no50, no25, any},
         4,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_FALSE(a.memory(0).chase_active); }},
        {"chase: an idle start prefers people",
         [](AiWorld& a) { add_player(a, 2, 7, 9, false); },
         {any, no50, mod_is(50, 0), mod_is(10, 1), any, any},
         6,
         2,
         false,
         false,
         [](AiWorld& a) {
             EXPECT_TRUE(a.memory(0).chase_active);
             // Seat 1 is a computer player and seat 2 is not. Although the fourth draw is pinned
             // to 1 modulo 10, the target is seat 2, so the computer seat is passed over in favour
             // of the person.
             EXPECT_EQ(a.memory(0).chase_target, 2);
         }},
        {"chase: the drawn seat starts the round, teammates are passed over",
         [](AiWorld& a) {
             a.player(0).team = 1;
             add_player(a, 2, 7, 9, false, 2);
             add_player(a, 3, 3, 5, false, 1);
             // Seat 0 is team 1, seats 2 and 4 are team 2, and seat 3 is a teammate. With the
             // fourth draw 3 modulo 10, the expected target is seat 4 on (7, 1) rather than seat
             // 2, and steer 0 heads up toward it.
             add_player(a, 4, 7, 1, false, 2);
         },
         {any, no50, mod_is(50, 0), mod_is(10, 3), any, any},
         6,
         0,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).chase_target, 4); }},
        {"chase: with no person about, a second pass takes computer players",
         [](AiWorld& a) { a.place(1, 7, 9); },
         {any, no50, mod_is(50, 0), any, any, any, any},
         7,
         2,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).chase_target, 1); }},
        {"wander: 1 in 25 turns, left on an even draw",
         [](AiWorld&) {},
         {any, no50, no50, mod_is(25, 0), even(), any},
         6,
         3,
         false,
         false,
         [](AiWorld& a) { EXPECT_EQ(a.memory(0).wander_dir, 3); }},
        {"wander: keeps its way while the tile ahead is safe",
         [](AiWorld& a) { a.memory(0).wander_dir = 1; },
         {any, no50, no50, no25, any},
         5,
         1,
         false,
         false},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld a = board_with_seat_placed();
        c.setup(a);
        // The seed is written after setup, so it is the exact state ai_decide starts from, and
        // before keeps that state for counting draws afterwards.
        a.w.rng = seed_where(c.draws);
        const std::uint32_t before = a.w.rng;
        SeatInput input = everything_pressed();
        // 6 is the sub-step in milliseconds, the same argument that
        // ItemPursuitEndsAfter500MsOfSubSteps varies.
        ai_decide(a.fresh_context(), 0, input, 6);
        // draws_between gives -1 when more than 64 steps separate the states, and that fails this
        // equality too.
        EXPECT_EQ(draws_between(before, a.w.rng), c.expected_draws);
        EXPECT_EQ(steered(input), c.steer);
        EXPECT_EQ(input.button1, c.button1);
        EXPECT_EQ(input.button2, c.button2);
        c.check(a);
    }
}

// Runs `decisions` decisions of seat 0 from successive seeds; true when any pressed bomb.
bool ever_presses_bomb(const std::function<void(AiWorld&)>& setup, int decisions = 300) {
    for (int i = 0; i < decisions; ++i) {
        AiWorld a = board_with_seat_placed();
        setup(a);
        // The seed changes with i, so each of the runs walks a different stream of draws over the
        // same board, starting from a default-constructed input.
        a.w.rng = 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
        SeatInput input;
        ai_decide(a.fresh_context(), 0, input, 6);
        if (input.button1) return true;
    }
    return false;
}

TEST(AiDecide, OutOfBombsNeverBombs) {
    struct Case {
        const char* name;
        void (*setup)(AiWorld&);
    };
    const Case cases[] = {
        {"brick next to the player", [](AiWorld& a) { cell(a.w.tiles, 7, 4) = kTileBrick; }},
        {"opponent next to the player", [](AiWorld& a) { a.place(1, 6, 5); }},
        {"both",
         [](AiWorld& a) {
             cell(a.w.tiles, 7, 6) = kTileBrick;
             a.place(1, 7, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The positive control comes first. Without it, a setup that never reaches a bomb rule
        // would let the out-of-bombs check below pass for the wrong reason.
        EXPECT_TRUE(ever_presses_bomb(c.setup)) << "with a bomb in hand the player does bomb";
        EXPECT_FALSE(ever_presses_bomb([&](AiWorld& a) {
            c.setup(a);
            // Making bombs_out equal to bombs_max is the only change from the control, so it alone
            // must keep button 1 up in all 300 runs.
            a.player(0).bombs_out = a.player(0).bombs_max;
        }));
    }
}

TEST(AiDecide, TeammatesAreNotBombed) {
    struct Case {
        const char* name;
        int left_team;   // player on (6, 5), the first offset looked at
        int right_team;  // player on (8, 5), the last
        bool bombs;
    };
    const Case cases[] = {
        {"teammate first, opponent later: the teammate stops the rule", 1, 2, false},
        {"opponent first, teammate later", 2, 1, true},
        {"team 0 is nobody's team", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ever_presses_bomb([&](AiWorld& a) {
                      // Seat 0 joins team 1 except in the team-0 row, where seats 0, 1 and 2 all
                      // keep team 0 and the rule is expected to bomb.
                      a.player(0).team = static_cast<std::uint8_t>(c.left_team == 0 ? 0 : 1);
                      a.player(1).team = static_cast<std::uint8_t>(c.left_team);
                      a.place(1, 6, 5);
                      add_player(a, 2, 8, 5, true, c.right_team);
                  }),
                  c.bombs);
    }
}

TEST(AiDecide, ItemPursuitEndsAfter500MsOfSubSteps) {
    struct Case {
        std::int32_t substep_ms;
        int pursuing_decisions;  // decisions that still steer towards the item
    };
    // With 50 ms sub-steps the timer reads 50, 100 … 450 after nine decisions and reaches 500 on
    // the tenth, which ends the pursuit, so nine count. With 6 ms, 83 × 6 = 498 and then 504. With
    // 5 ms, 99 × 5 = 495 and then exactly 500.
    const Case cases[] = {{50, 9}, {6, 83}, {5, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.substep_ms << " ms sub-steps");
        AiWorld a = board_with_seat_placed();
        cell(a.w.items, 7, 0) = 1;  // five steps up: never close enough for the out-depth draw
        AiMemory& m = a.memory(0);
        m.item_active = true;
        m.item_col = 7;
        m.item_row = 0;
        int pursuing = 0;
        // The cap of 1000 stops the loop if the pursuit never ends, so the count check reports the
        // failure instead of the test hanging.
        while (m.item_active && pursuing < 1000) {
            SeatInput input;
            ai_decide(a.fresh_context(), 0, input, c.substep_ms);
            if (m.item_active) {
                ++pursuing;
                EXPECT_EQ(steered(input), 0);
            }
        }
        EXPECT_EQ(pursuing, c.pursuing_decisions);

        // The next pursuit starts its timer from 0.
        a.w.rng = seed_where({any_draw(), mod_is(50, 0)});
        SeatInput input;
        ai_decide(a.fresh_context(), 0, input, c.substep_ms);
        EXPECT_TRUE(m.item_active);
        EXPECT_EQ(m.item_timer_ms, c.substep_ms);
    }
}

}  // namespace
}  // namespace zephon::sim::test
