// The sprite bank's 590 slots: on the sample installation every slot against a lookup table
// written from the slot table, and the fallback rules on tiny sets.
#include "presentation/sprites/sprite_bank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/asset_store.h"
#include "sim/tuning.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_assets/small_sets.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game {
namespace {

using test::same_frames;
using test::small_set;
using test::SoftwareTarget;

// ---- The slot table, written out on its own --------------------------------------------

const char* const kFacing[4] = {"north", "south", "west", "east"};     // up, down, left, right
// Facing order used for the conveyor, arrow, ghost and rover runs of four (north, east, south,
// west), indexed by the slot minus the first slot of its run, e.g. slot 574 gives kDirection[2],
// "south".
const char* const kDirection[4] = {"north", "east", "south", "west"};  // up, right, down, left

// Describes, independently of SpriteBank, where one slot's frames come from; look_up resolves it
// in field order.
struct Lookup {
    // Each pointer must stay valid for as long as the Lookup is used, since the sets live in the
    // AssetStore.
    std::vector<const AnimationSet*> sets;  // tried in order, first non-empty result wins
    std::string name;
    const AnimationSet* fallback = nullptr;  // looked up again when all sets lack the name
};

// Colour copies are stored flat at kind * 10 + colour, e.g. kind 2 in colour 3 is colour_sets[23];
// a copy with no frames at all hands back the plain set, so an absent colour never leaves a slot
// empty.
const AnimationSet& in_colour(const AssetStore& s, const AnimationSet& plain, int kind, int c) {
    const AnimationSet& copy = s.colour_sets[kind * 10 + c];
    return copy.frame_count() > 0 ? copy : plain;
}

// Maps a slot to its sets and sequence name by consecutive ranges, e.g. slot 50 is powers[7],
// "power spooge", and slot 100 is colour (100 - 57) / 9 = 4, piece 43 % 9 = 7, "flame tipwest
// green" from colour_sets[44]; only slots 0 to 2 use the stage number.
Lookup lookup_for(const AssetStore& s, int slot, int stage) {
    const std::string n = std::to_string(stage);
    if (slot == 0) return {{&s.stage_tiles}, "tile " + n + " brick"};
    if (slot == 1) return {{&s.stage_tiles}, "tile " + n + " solid"};
    if (slot == 2) return {{&s.stage_bricks}, "flame brick " + n};
    // Regular bombs (slots 3 to 12) and jelly bombs (33 to 42) name the plain bombs set as
    // fallback, for a colour copy that has frames but lacks the name; duds and trigger bombs get
    // no fallback and stay empty in that case.
    if (slot < 13) return {{&in_colour(s, s.bombs, 2, slot - 3)}, "bomb regular green", &s.bombs};
    if (slot < 23) return {{&in_colour(s, s.duds, 3, slot - 13)}, "bomb regular green dud"};
    if (slot < 33) return {{&in_colour(s, s.triganim, 5, slot - 23)}, "bomb trigger green"};
    if (slot < 43) return {{&in_colour(s, s.bombs, 2, slot - 33)}, "bomb jelly green", &s.bombs};
    const char* powers[14] = {"power bomb",      "power flame",   "power disease", "power kicker",
                              "power skate",     "power punch",   "power grab",    "power spooge",
                              "power goldflame", "power trigger", "power jelly",   "power disease3",
                              "power random",    "power clog"};
    // Slots 43 to 56 are the fourteen power-ups, uncoloured.
    if (slot < 57) return {{&s.powers}, powers[slot - 43]};
    if (slot < 147) {
        const int c = (slot - 57) / 9, piece = (slot - 57) % 9;
        const char* pieces[9] = {
            "flame center green",   "flame midwest green",  "flame mideast green",
            "flame midnorth green", "flame midsouth green", "flame tipnorth green",
            "flame tipsouth green", "flame tipwest green",  "flame tipeast green"};
        // Only the center piece falls back to the plain flame set; the other eight pieces of a
        // colour stay empty if its copy lacks them.
        return {{&in_colour(s, s.mflame, 4, c)}, pieces[piece], piece == 0 ? &s.mflame : nullptr};
    }
    // Splits a run of four slots per colour into colour and facing, e.g. first 147 and slot 150
    // give colour 0, facing 3 ("east").
    auto facing_slot = [](int first, int slot) {
        return std::pair((slot - first) / 4, (slot - first) % 4);
    };
    if (slot < 187) {
        auto [c, f] = facing_slot(147, slot);
        return {{&in_colour(s, s.stand, 1, c)}, std::string("stand ") + kFacing[f]};
    }
    if (slot < 227) {
        auto [c, f] = facing_slot(187, slot);
        return {{&in_colour(s, s.walk, 0, c)}, std::string("walk ") + kFacing[f]};
    }
    // Slots 227 to 236 take one spin per colour from the walk copies.
    if (slot < 237) return {{&in_colour(s, s.walk, 0, slot - 227)}, "spin"};
    if (slot < 277) {
        auto [c, f] = facing_slot(237, slot);
        return {{&in_colour(s, s.kick, 6, c)}, std::string("kick ") + kFacing[f]};
    }
    // For arrays of pose sets, element i uses colour kind first_kind + i, so punbomb[1] in colour
    // 5 is colour_sets[(19 + 1) * 10 + 5] = 205; the returned order is the array order, which is
    // the order look_up tries.
    auto numbered = [&](const auto& sets, int first_kind, int c) {
        std::vector<const AnimationSet*> out;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            out.push_back(&in_colour(s, sets[i], first_kind + static_cast<int>(i), c));
        }
        return out;
    };
    if (slot < 317) {
        auto [c, f] = facing_slot(277, slot);
        return {numbered(s.punbomb, 19, c), std::string("punch ") + kFacing[f]};
    }
    if (slot < 357) {
        auto [c, f] = facing_slot(317, slot);
        return {numbered(s.bwalk, 15, c), std::string("walkbomb ") + kFacing[f]};
    }
    if (slot < 397) {
        auto [c, f] = facing_slot(357, slot);
        // The standing-with-bomb poses are read from the same bwalk sets as the walking ones.
        return {numbered(s.bwalk, 15, c), std::string("standbomb ") + kFacing[f]};
    }
    if (slot < 437) {
        auto [c, f] = facing_slot(397, slot);
        return {numbered(s.pup, 23, c), std::string("pickup ") + kFacing[f]};
    }
    if (slot < 567) {
        // Thirteen corner heads per colour fill slots 437 to 566, 10 * 13 = 130 slots; k is the
        // head number 0 to 12.
        const int c = (slot - 437) / 13, k = (slot - 437) % 13;
        return {numbered(s.corner, 7, c), "cornerhead " + std::to_string(k)};
    }
    // Lone slots go first so that 580 and 581 are taken before the range checks below, which would
    // otherwise read them as arrows and ghosts.
    switch (slot) {
    case 567: return {{&s.shadow}, "shadow"};
    case 568: return {{&s.kfont}, "numeric font"};
    case 569: return {{&s.kfont}, "infinity"};
    case 570: return {{&s.hurry}, "hurry"};
    case 571: return {{&s.misc}, "xxx"};
    case 580: return {{&s.extras}, "extra warp 1"};
    case 581: return {{&s.extras}, "extra trampoline"};
    default: break;
    }
    if (slot < 576) return {{&s.conveyor}, std::string("extra conveyor ") + kDirection[slot - 572]};
    if (slot < 580) return {{&s.extras}, std::string("extra arrow ") + kDirection[slot - 576]};
    if (slot < 586) return {{&s.aliens1}, std::string("ghost ") + kDirection[slot - 582]};
    // Slots 586 up to the last slot 589 are the four rovers.
    return {{&s.aliens1}, std::string("rover ") + kDirection[slot - 586]};
}

// Returns the first set's non-empty sequence; only when every set comes up empty is the fallback
// asked, and with no fallback the result is empty.
FrameList look_up(const Lookup& l) {
    for (const AnimationSet* set : l.sets) {
        FrameList frames = set->sequence(l.name);
        if (!frames.empty()) return frames;
    }
    return l.fallback != nullptr ? l.fallback->sequence(l.name) : FrameList{};
}

// ---- The sample installation -------------------------------------------------------------

TEST(SpriteBank, EverySlotOfTheSampleInstallationMatchesTheSlotTable) {
    SoftwareTarget target;
    AssetStore store;
    // The bank can only be checked against loaded artwork, so loading, colour building, HD colours
    // and the stage must all succeed before binding.
    ASSERT_TRUE(store.load_all(target.renderer(), test::pristine_install(true), {}));
    const sim::Tuning tuning;
    store.set_fallback_tints(tuning.player_tint);
    store.build_player_colours(tuning.player_tint, {});
    ASSERT_TRUE(store.enable_hd_colours());
    ASSERT_TRUE(store.load_stage(3));

    SpriteBank bank;
    // bind fills every slot except 0 to 2; bind_stage fills those from stage 3, the same number
    // passed to lookup_for below.
    bank.bind(store);
    bank.bind_stage(store, 3);
    for (int slot = 0; slot < SpriteBank::kSlotCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const FrameList& frames = bank.slots[slot];
        // Asserted rather than expected, so frames[0] below is never read from an empty list.
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(same_frames(frames, look_up(lookup_for(store, slot, 3))));
        EXPECT_NE(frames[0].texture, nullptr);
        // "MISC.ANI" has no HD variant.
        EXPECT_EQ(frames[0].hd_texture != nullptr, slot != SpriteBank::kDeadCross);
    }
    // The coloured slots show the copies, not the uncoloured sets.
    EXPECT_FALSE(
        same_frames(bank.slots[SpriteBank::kWalk + 4 * 2], store.walk.sequence("walk north")));
}

// ---- Fallbacks on tiny sets ----------------------------------------------------------------

class SpriteBankFallbacks : public ::testing::Test {
protected:
    // Each test starts from an empty store and fills only the sets it needs, so every other slot
    // stays empty.
    SoftwareTarget target;
    AssetStore store;
    SpriteBank bank;

    // Builds a tiny set holding exactly the given sequence names.
    AnimationSet make(const std::vector<std::string>& names) {
        return small_set(target.renderer(), names);
    }
};

// Covers three paths of in_colour and look_up: an empty colour copy, a copy lacking the name with
// a fallback, and a copy lacking the name without one.
TEST_F(SpriteBankFallbacks, BombsFallBackToTheUncolouredSetAndDudsDoNot) {
    store.bombs = make({"bomb regular green", "bomb jelly green"});
    store.duds = make({"bomb regular green dud"});
    // Index 22 is kind 2, colour 2.
    store.colour_sets[2 * 10 + 2] = make({"bomb regular green"});  // colour 2 lacks jelly
    store.colour_sets[3 * 10 + 2] = make({"something else"});      // and its dud
    bank.bind(store);

    // Slot 10 is colour 7, whose copy is empty, so in_colour hands back the plain bombs set.
    EXPECT_TRUE(same_frames(bank.slots[3 + 7], store.bombs.sequence("bomb regular green")));
    EXPECT_TRUE(
        same_frames(bank.slots[3 + 2], store.colour_sets[22].sequence("bomb regular green")));
    // The coloured copy's frames really differ from the plain set's, so the check above is not
    // passing by accident.
    EXPECT_FALSE(same_frames(bank.slots[3 + 2], bank.slots[3 + 7]));
    // Slot 35 is jelly in colour 2: the copy has frames but no jelly, so the fallback supplies it.
    EXPECT_TRUE(same_frames(bank.slots[33 + 2], store.bombs.sequence("bomb jelly green")));
    // Slot 15 is the colour 2 dud, whose copy has frames but no dud and which has no fallback.
    EXPECT_TRUE(bank.slots[13 + 2].empty());
    EXPECT_TRUE(same_frames(bank.slots[13 + 1], store.duds.sequence("bomb regular green dud")));
}

// punbomb[1] is the first set with "punch west", so it wins over punbomb[3]; "punch north" is
// found in punbomb[0] before punbomb[1] is tried.
TEST_F(SpriteBankFallbacks, FirstNumberedPoseSetThatHasTheSequenceWins) {
    store.punbomb[0] = make({"punch north", "punch south", "punch east"});
    store.punbomb[1] = make({"punch west", "punch north"});
    store.punbomb[3] = make({"punch west"});
    // (19 + 1) * 10 + 5 = 205, read back below as store.colour_sets[205].
    store.colour_sets[(19 + 1) * 10 + 5] = make({"punch west"});  // PUNBOMB2 in colour 5
    bank.bind(store);

    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE("colour " + std::to_string(c));
        const AnimationSet& second = c == 5 ? store.colour_sets[205] : store.punbomb[1];
        // Slot 277 + 4c + 2 is colour c facing west, kFacing index 2.
        EXPECT_TRUE(same_frames(bank.slots[277 + 4 * c + 2], second.sequence("punch west")));
        EXPECT_TRUE(
            same_frames(bank.slots[277 + 4 * c + 0], store.punbomb[0].sequence("punch north")));
        // No bwalk set was given, so every walk-with-bomb north slot stays empty.
        EXPECT_TRUE(bank.slots[317 + 4 * c].empty());
    }
}

// bind replaces slots 3 onward from the current colour sets but leaves the stage slots 0 to 2
// filled by bind_stage.
TEST_F(SpriteBankFallbacks, BindingAgainReplacesColouredSlotsAndLeavesTheStageSlots) {
    store.bombs = make({"bomb regular green"});
    store.stage_tiles = make({"tile 4 brick", "tile 4 solid"});
    store.stage_bricks = make({"flame brick 4"});
    bank.bind(store);
    bank.bind_stage(store, 4);
    // Copies taken before rebinding, to compare against afterwards.
    const FrameList stage_slots[3] = {bank.slots[0], bank.slots[1], bank.slots[2]};

    // After this every bomb colour copy has the name, so slots 3 to 12 switch from the plain set
    // to these copies.
    for (int c = 0; c < 10; ++c) store.colour_sets[2 * 10 + c] = make({"x", "bomb regular green"});
    bank.bind(store);
    for (int c = 0; c < 10; ++c) {
        EXPECT_TRUE(same_frames(bank.slots[3 + c],
                                store.colour_sets[20 + c].sequence("bomb regular green")));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(stage_slots[i].empty());
        EXPECT_TRUE(same_frames(bank.slots[i], stage_slots[i]));
    }
}

TEST_F(SpriteBankFallbacks, StageSlotsUseTheStageNumberInTheNames) {
    // Only the exact names with the number 10 may match: "tile 1 brick" and the name with two
    // spaces are there to be refused.
    store.stage_tiles = make({"tile 1 brick", "tile 10 solid", "tile 10 brick", "tile 10  brick"});
    store.stage_bricks = make({"flame brick 1", "flame brick 10"});
    bank.bind_stage(store, 10);
    EXPECT_TRUE(same_frames(bank.slots[0], store.stage_tiles.sequence("tile 10 brick")));
    // The hotspot values single out which of the listed sequences each slot took.
    EXPECT_EQ(bank.slots[0][0].hotspot_x, 2);
    EXPECT_TRUE(same_frames(bank.slots[1], store.stage_tiles.sequence("tile 10 solid")));
    EXPECT_TRUE(same_frames(bank.slots[2], store.stage_bricks.sequence("flame brick 10")));
    EXPECT_EQ(bank.slots[2][0].hotspot_x, 1);
    // Sequence offsets come with the frames.
    EXPECT_EQ(bank.slots[0][0].dx, 1);
    EXPECT_EQ(bank.slots[0][0].dy, 2);
}

}  // namespace
}  // namespace zephon::game
