// The ten player-colour copies of the green player, bomb and flame artwork, and
// the per-colour death animations. Classic copies go through the colour's remap
// file when it has one; HD copies are always tinted. The HD textures are made
// either in the same pass or the first time HD artwork is switched on.
#include "presentation/asset_store.h"
#include "presentation/assets/colour_kinds.h"

namespace zephon::game {
namespace {

namespace ck = colour_kind;

std::size_t copy_index(int kind, int colour) {
    return static_cast<std::size_t>(kind * kPlayerColours + colour);
}

// A colour with a remap file goes through it; the others are tinted with the
// table's fallback tints.
ColourRecipe recipe_for(const AssetStore& store, int colour, const AssetStore::FallbackTints& table,
                        ColourRemap& remap) {
    const auto c = static_cast<std::size_t>(colour);
    ColourRecipe recipe;
    recipe.fallback_tints = table[c];
    if (store.has_remap[c]) {
        remap.map = store.remaps[c];
        remap.tint = store.tints[c];
        recipe.remap = &remap;
    }
    return recipe;
}

}  // namespace

void AssetStore::build_player_colours(const FallbackTints& table,
                                      const std::function<void(float)>& progress) {
    // At start-up HD artwork is not shown yet; its copies then come from
    // enable_hd_colours on the first switch.
    const bool with_hd = hd_mode;
    for (int c = 0; c < kPlayerColours; ++c) {
        if (progress) progress(static_cast<float>(c) / 10.0f);
        build_colour(c, table, with_hd);
    }
    hd_colours_built = with_hd;
    for (AnimationSet* source : colour_source_sets()) source->release_pixels();
    if (with_hd) release_colour_hd_images();
    if (progress) progress(1.0f);
}

void AssetStore::build_colour(int c, const FallbackTints& table, bool with_hd) {
    ColourRemap remap;
    const ColourRecipe recipe = recipe_for(*this, c, table, remap);
    auto copy_into = [&](const AnimationSet& source, AnimationSet& target) {
        make_colour_copy(renderer, source, recipe, &palette, with_hd, target);
    };
    auto copy = [&](int kind, const AnimationSet& source) {
        copy_into(source, colour_sets[copy_index(kind, c)]);
    };
    // Optional sources leave an empty copy, which the sprite bank skips for the
    // uncoloured set.
    auto copy_if_present = [&](int kind, const AnimationSet& source) {
        if (source.frame_count() > 0) copy(kind, source);
    };

    copy(ck::kWalk, walk);
    copy(ck::kStand, stand);
    copy(ck::kKick, kick);
    for (int i = 0; i < 8; ++i)
        copy_if_present(ck::kCorner + i, corner[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) {
        copy_if_present(ck::kBombWalk + i, bwalk[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        copy_if_present(ck::kPunch + i, punbomb[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) copy_if_present(ck::kPickup + i, pup[static_cast<std::size_t>(i)]);
    copy(ck::kBombs, bombs);
    copy(ck::kDuds, duds);
    copy_if_present(ck::kTriggerBombs, triganim);
    copy(ck::kFlames, mflame);

    auto& deaths_of_colour = colour_deaths[static_cast<std::size_t>(c)];
    auto& xplode_of_colour = colour_xplode[static_cast<std::size_t>(c)];
    deaths_of_colour.clear();
    xplode_of_colour.clear();
    for (const AnimationSet& source : xplode) {
        AnimationSet coloured;
        copy_into(source, coloured);
        coloured.die_sequences(deaths_of_colour);
        xplode_of_colour.push_back(std::move(coloured));
    }
}

bool AssetStore::enable_hd_colours() {
    if (hd_colours_built) return false;
    hd_colours_built = true;
    for (int c = 0; c < kPlayerColours; ++c) retint_colour_hd(c);
    release_colour_hd_images();
    return true;
}

void AssetStore::retint_colour_hd(int c) {
    const auto colour = static_cast<std::size_t>(c);
    // HD copies are always tinted, also for colours with a remap file: the remap
    // indexes the classic palette, which HD images do not use.
    const TintPercentages t = {tints[colour][0], tints[colour][1], tints[colour][2]};

    auto retint = [&](int kind, const AnimationSet& source) {
        AnimationSet& copy = colour_sets[copy_index(kind, c)];
        if (source.frame_count() > 0 && copy.frame_count() > 0) {
            copy.retint_hd_from(renderer, source, t);
        }
    };
    retint(ck::kWalk, walk);
    retint(ck::kStand, stand);
    retint(ck::kKick, kick);
    for (int i = 0; i < 8; ++i) retint(ck::kCorner + i, corner[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) retint(ck::kBombWalk + i, bwalk[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) retint(ck::kPunch + i, punbomb[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) retint(ck::kPickup + i, pup[static_cast<std::size_t>(i)]);
    retint(ck::kBombs, bombs);
    retint(ck::kDuds, duds);
    retint(ck::kTriggerBombs, triganim);
    retint(ck::kFlames, mflame);

    // The death lists carry the HD texture pointers, so they are built again.
    auto& deaths_of_colour = colour_deaths[colour];
    auto& xplode_of_colour = colour_xplode[colour];
    deaths_of_colour.clear();
    for (std::size_t i = 0; i < xplode_of_colour.size(); ++i) {
        if (i < xplode.size()) xplode_of_colour[i].retint_hd_from(renderer, xplode[i], t);
        xplode_of_colour[i].die_sequences(deaths_of_colour);
    }
}

void AssetStore::release_colour_hd_images() {
    for (AnimationSet* source : colour_source_sets()) source->release_hd_images();
}

}  // namespace zephon::game
