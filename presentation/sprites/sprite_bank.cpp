/*
 * Fills the bank's slots with frame lists from the store's animation sets. Uncoloured slots come
 * straight from one set. Per-colour slots take the colour's copy of a set when that copy has
 * frames, else the uncoloured set. bind_stage overwrites only the three stage slots. The lists do
 * not own their textures, so both calls must run again after the store's sets are rebuilt.
 */
#include "presentation/sprites/sprite_bank.h"

#include <string>

#include "presentation/asset_store.h"
#include "presentation/assets/colour_kinds.h"

namespace zephon::game {
namespace {

// The art names facings and directions with the same words in two different
// orders.
const char* const kFacingWords[4] = {"north", "south", "west", "east"};
// Same words as kFacingWords in a different order: index 1 is east here but south there, so an
// index from one table cannot be used with the other.
const char* const kDirectionWords[4] = {"north", "east", "south", "west"};

// Index k fills slot kPowerup + k.
const char* const kPowerupNames[13] = {
    "power bomb",  "power flame",    "power disease", "power kicker",    "power skate",
    "power punch", "power grab",     "power spooge",  "power goldflame", "power trigger",
    "power jelly", "power disease3", "power random"};

// Flame pieces 1 to 8; piece 0 is the centre, which has a fallback of its own.
const char* const kFlamePieces[8] = {
    "flame midwest green",  "flame mideast green",  "flame midnorth green", "flame midsouth green",
    "flame tipnorth green", "flame tipsouth green", "flame tipwest green",  "flame tipeast green"};

using Frames = FrameList;

// The set X for colour c: the colour's copy when it has frames, else the
// uncoloured set, so that every colour shows the uncoloured artwork until the
// copies exist.
const AnimationSet& for_colour(const AssetStore& store, const AnimationSet& uncoloured, int kind,
                               int colour) {
    // colour_sets is kind-major: all colours of one kind are adjacent, at kind * kPlayerColours +
    // colour. A copy with no frames counts as absent.
    const AnimationSet& copy =
        store.colour_sets[static_cast<std::size_t>(kind * kPlayerColours + colour)];
    return copy.frame_count() > 0 ? copy : uncoloured;
}

// The coloured lookup that falls back to the uncoloured set when the colour's
// copy lacks the sequence (bombs, jelly bombs, flame centres: a board without
// them is unplayable).
Frames coloured_or_plain(const AssetStore& store, const AnimationSet& uncoloured, int kind,
                         int colour, const std::string& name) {
    // Two levels of fallback: a copy that exists but lacks this sequence still yields the
    // uncoloured set's frames.
    Frames frames = for_colour(store, uncoloured, kind, colour).sequence(name);
    if (frames.empty()) frames = uncoloured.sequence(name);
    return frames;
}

// The pose files are numbered; the first of them (for colour c) that has the
// sequence wins.
template <std::size_t N>
Frames first_with(const AssetStore& store, const std::array<AnimationSet, N>& sets, int first_kind,
                  int colour, const std::string& name) {
    // Numbered set i uses colour kind first_kind + i, so those kinds must be consecutive; if no
    // set has the name, the slot is left empty.
    for (std::size_t i = 0; i < N; ++i) {
        Frames frames =
            for_colour(store, sets[i], first_kind + static_cast<int>(i), colour).sequence(name);
        if (!frames.empty()) return frames;
    }
    return {};
}

// e.g. ("walk", "east") gives "walk east".
std::string with_word(const char* base, const char* word) { return std::string(base) + " " + word; }

}  // namespace

void SpriteBank::bind(const AssetStore& store) {
    auto& s = slots;
    s[kClockDigits] = store.kfont.sequence("numeric font");
    s[kInfinity] = store.kfont.sequence("infinity");
    s[kHurry] = store.hurry.sequence("hurry");
    s[kDeadCross] = store.misc.sequence("xxx");
    s[kShadow] = store.shadow.sequence("shadow");

    namespace ck = colour_kind;
    for (int c = 0; c < kPlayerColours; ++c) {
        s[kBomb + c] = coloured_or_plain(store, store.bombs, ck::kBombs, c, "bomb regular green");
        // Dud and trigger bombs have no uncoloured fallback per sequence: a colour copy with
        // frames but without the name leaves the slot empty.
        s[kDudBomb + c] =
            for_colour(store, store.duds, ck::kDuds, c).sequence("bomb regular green dud");
        s[kTriggerBomb + c] =
            for_colour(store, store.triganim, ck::kTriggerBombs, c).sequence("bomb trigger green");
        s[kJellyBomb + c] =
            coloured_or_plain(store, store.bombs, ck::kBombs, c, "bomb jelly green");

        // Nine slots per colour: the centre, then the eight pieces; colour 2 uses kFlame + 18 for
        // its centre and kFlame + 19 to 26 for its pieces.
        const int flame = kFlame + 9 * c;
        s[flame] = coloured_or_plain(store, store.mflame, ck::kFlames, c, "flame center green");
        const AnimationSet& flames = for_colour(store, store.mflame, ck::kFlames, c);
        // The pieces come from whichever set for_colour chose, with no per-piece fallback.
        for (int piece = 0; piece < 8; ++piece)
            s[flame + 1 + piece] = flames.sequence(kFlamePieces[piece]);

        const AnimationSet& walk = for_colour(store, store.walk, ck::kWalk, c);
        const AnimationSet& stand = for_colour(store, store.stand, ck::kStand, c);
        const AnimationSet& kick = for_colour(store, store.kick, ck::kKick, c);
        s[kSpin + c] = walk.sequence("spin");
        for (int f = 0; f < 4; ++f) {
            // Four slots per colour in kFacingWords order; colour 2 facing west (f = 2) is pose
            // 10.
            const int pose = 4 * c + f;
            const char* word = kFacingWords[f];
            s[kStand + pose] = stand.sequence(with_word("stand", word));
            s[kWalk + pose] = walk.sequence(with_word("walk", word));
            s[kKick + pose] = kick.sequence(with_word("kick", word));
            s[kWalkBomb + pose] =
                first_with(store, store.bwalk, ck::kBombWalk, c, with_word("walkbomb", word));
            s[kStandBomb + pose] =
                first_with(store, store.bwalk, ck::kBombWalk, c, with_word("standbomb", word));
            s[kPunch + pose] =
                first_with(store, store.punbomb, ck::kPunch, c, with_word("punch", word));
            s[kPickup + pose] =
                first_with(store, store.pup, ck::kPickup, c, with_word("pickup", word));
        }
        for (int k = 0; k < 13; ++k) {
            // Thirteen slots per colour; colour 1's "cornerhead 5" lands at kCornered + 18.
            s[kCornered + 13 * c + k] =
                first_with(store, store.corner, ck::kCorner, c, "cornerhead " + std::to_string(k));
        }
    }

    // Power-ups and the clog have one uncoloured set for all players.
    for (int k = 0; k < 13; ++k) s[kPowerup + k] = store.powers.sequence(kPowerupNames[k]);
    s[kClog] = store.powers.sequence("power clog");

    // Directional extras and aliens follow kDirectionWords order: north, east, south, west.
    for (int d = 0; d < 4; ++d) {
        const char* word = kDirectionWords[d];
        s[kConveyor + d] = store.conveyor.sequence(with_word("extra conveyor", word));
        s[kArrow + d] = store.extras.sequence(with_word("extra arrow", word));
        s[kGhost + d] = store.aliens1.sequence(with_word("ghost", word));
        s[kRover + d] = store.aliens1.sequence(with_word("rover", word));
    }
    s[kWarp] = store.extras.sequence("extra warp 1");
    s[kTrampoline] = store.extras.sequence("extra trampoline");
}

// Stage 3 reads "tile 3 brick", "tile 3 solid" and "flame brick 3"; a missing name leaves that
// slot empty.
void SpriteBank::bind_stage(const AssetStore& store, int stage) {
    const std::string n = std::to_string(stage);
    slots[kStageBrick] = store.stage_tiles.sequence("tile " + n + " brick");
    slots[kStageSolid] = store.stage_tiles.sequence("tile " + n + " solid");
    slots[kBurningBrick] = store.stage_bricks.sequence("flame brick " + n);
}

}  // namespace zephon::game
