// The ten player-colour copies over the generated installation: remap against tint, pixel
// by pixel, in classic and HD; optional sources; the death lists; the one-time HD pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/decoders/ani_file.h"
#include "data/decoders/palette.h"
#include "presentation/asset_store.h"
#include "presentation/image_recolour.h"
#include "sim/tuning.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game {
namespace {

using test::InstallCopy;
using test::SoftwareTarget;
namespace fs = std::filesystem;

// The default tuning's player tints serve both as the fallback table and as the expected tint for
// each colour.
const AssetStore::FallbackTints kTable = sim::Tuning{}.player_tint;

// Every colour-copy kind with the file its source comes from.
std::vector<std::pair<int, std::string>> kinds_and_files() {
    // There are 27 kinds. The CORNER files take kinds 7 to 14, BWALK 15 to 18, PUNBOMB 19 to 22
    // and PUP 23 to 26. A copy is stored at kind * 10 + colour, so CORNER5 is kind 12 and occupies
    // slots 120 to 129.
    std::vector<std::pair<int, std::string>> out = {{0, "WALK"}, {1, "STAND"},  {2, "BOMBS"},
                                                    {3, "DUDS"}, {4, "MFLAME"}, {5, "TRIGANIM"},
                                                    {6, "KICK"}};
    for (int i = 0; i < 8; ++i) out.push_back({7 + i, "CORNER" + std::to_string(i)});
    for (int i = 0; i < 4; ++i) out.push_back({15 + i, "BWALK" + std::to_string(i + 1)});
    for (int i = 0; i < 4; ++i) out.push_back({19 + i, "PUNBOMB" + std::to_string(i + 1)});
    for (int i = 0; i < 4; ++i) out.push_back({23 + i, "PUP" + std::to_string(i + 1)});
    return out;
}

std::uint32_t rgb_at(const RgbaImage& image, int x, int y) {
    // Four bytes per pixel, row by row. The result packs red, green and blue as 0xRRGGBB.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return (std::uint32_t{image.rgba[at]} << 16) | (std::uint32_t{image.rgba[at + 1]} << 8) |
           image.rgba[at + 2];
}

bool green_strongest(const RgbaImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    const auto* p = &image.rgba[at];
    // The pixel must be fully opaque, and green must be strictly greater than both red and blue.
    return p[3] == 255 && p[0] < p[1] && p[2] < p[1];
}

// The texture's pixel at (x, y), read back after drawing it at its own size.
std::uint32_t texture_rgb(SoftwareTarget& target, SDL_Texture* texture, int x, int y) {
    // Clearing first keeps an earlier draw from showing through transparent pixels.
    target.clear();
    float w = 0, h = 0;
    SDL_GetTextureSize(texture, &w, &h);
    const SDL_FRect where{0, 0, w, h};
    SDL_RenderTexture(target.renderer(), texture, nullptr, &where);
    // Shifting out the low byte leaves 0xRRGGBB, matching rgb_at.
    return target.pixel(x, y) >> 8;
}

// One recoloured pixel of frame 0: the first opaque pixel where green is the strongest
// channel (the only pixels a tint changes) and, for remapped copies, where remap and
// tint disagree, so that the comparison tells them apart.
struct Probe {
    // x stays -1 when no pixel qualifies, which the tests reject with ASSERT_GE.
    int x = -1, y = -1;
    std::uint32_t expected = 0;
};

Probe classic_probe(const RgbaImage& source, const ClassicPalette& palette,
                    const ColourRemap* remap, const TintPercentages& tints) {
    // Both variants are computed and each is quantised to the palette as classic copies are, so
    // the expected value can come from the path the copy should use.
    RgbaImage remapped = source, tinted = source;
    tint_image(tinted, tints);
    quantise_to_palette(palette, tinted);
    if (remap != nullptr) {
        // The remap file's own tint triple is the one its remap applies.
        const TintPercentages file_tints = {remap->tint[0], remap->tint[1], remap->tint[2]};
        remap_image(remapped, remap->map, file_tints, &palette);
        quantise_to_palette(palette, remapped);
    }
    const RgbaImage& result = remap != nullptr ? remapped : tinted;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            if (!green_strongest(source, x, y)) continue;
            // Pixels where remap and tint agree are skipped, because a copy built the wrong way
            // would still match there.
            if (remap != nullptr && rgb_at(remapped, x, y) == rgb_at(tinted, x, y)) continue;
            return {x, y, rgb_at(result, x, y)};
        }
    }
    return {};
}

// HD copies are tinted without palette quantisation, so only the tint is modelled. Pixels the tint
// leaves unchanged are skipped.
Probe hd_probe(const RgbaImage& source, const TintPercentages& tints) {
    RgbaImage tinted = source;
    tint_image(tinted, tints);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            if (green_strongest(source, x, y) && rgb_at(source, x, y) != rgb_at(tinted, x, y)) {
                return {x, y, rgb_at(tinted, x, y)};
            }
        }
    }
    return {};
}

struct Loaded {
    SoftwareTarget target;
    AssetStore store;
    // The fallback tints are set after loading, and hd_mode only records whether HD is shown. It
    // defaults to not shown, so HD copies wait for the separate pass.
    explicit Loaded(const fs::path& folder, bool hd_shown = false) {
        EXPECT_TRUE(store.load_all(target.renderer(), folder, {}));
        store.set_fallback_tints(kTable);
        store.hd_mode = hd_shown;
    }
};

TEST(PlayerColours, RemapFileAgainstTintInClassicAndHd) {
    // Colour 3 has its remap file; colour 4 has none and is tinted from the table.
    InstallCopy install(true, "4.RMP", "");
    Loaded loaded(install.path());
    AssetStore& store = loaded.store;
    ASSERT_TRUE(store.has_remap[3]);
    ASSERT_FALSE(store.has_remap[4]);
    store.build_player_colours(kTable, {});
    ASSERT_TRUE(store.enable_hd_colours());

    const ColourRemap remap3 = read_remap(install / "3.RMP");
    // In HD, colour 3 uses the tint from its remap file rather than the table, and colour 4 uses
    // the table.
    const TintPercentages hd_tints[2] = {{remap3.tint[0], remap3.tint[1], remap3.tint[2]},
                                         kTable[4]};
    for (const auto& [kind, file] : kinds_and_files()) {
        const AniFile classic = read_ani(install / ("DATA/ANI/" + file + ".ANI"));
        const AniFile hd = read_ani(install / ("DATA_HD/ANI/" + file + ".ANI"));
        for (int i = 0; i < 2; ++i) {
            const int colour = 3 + i;
            SCOPED_TRACE(file + " in colour " + std::to_string(colour));
            const AnimationSet& copy = store.colour_sets[kind * 10 + colour];
            ASSERT_EQ(copy.frame_count(), classic.frames.size());

            const Probe p = classic_probe(classic.frames[0].image, store.palette,
                                          colour == 3 ? &remap3 : nullptr, kTable[colour]);
            ASSERT_GE(p.x, 0);
            EXPECT_EQ(texture_rgb(loaded.target, copy.texture(0), p.x, p.y), p.expected);

            const Probe q = hd_probe(hd.frames[0].image, hd_tints[i]);
            ASSERT_GE(q.x, 0);
            // enable_hd_colours above must have given every frame an HD texture.
            ASSERT_EQ(copy.hd_texture_count(), copy.frame_count());
            EXPECT_EQ(texture_rgb(loaded.target, copy.hd_texture(0), q.x, q.y), q.expected);
        }
    }
}

TEST(PlayerColours, MissingPoseFileLeavesItsKindEmptyInEveryColour) {
    InstallCopy install(false);
    install.remove("DATA/ANI/CORNER5.ANI");
    Loaded loaded(install.path());
    loaded.store.build_player_colours(kTable, {});
    for (int c = 0; c < 10; ++c) {
        for (int kind = 0; kind < 27; ++kind) {
            // Removing CORNER5 empties kind 12 in all ten colours and leaves every other kind
            // filled.
            EXPECT_EQ(loaded.store.colour_sets[kind * 10 + c].empty(), kind == 12)
                << "kind " << kind << " colour " << c;
        }
    }
}

TEST(PlayerColours, DeathListsFollowTheSetsAndCarryHdAfterTheHdPass) {
    Loaded loaded(test::pristine_install(true));
    AssetStore& store = loaded.store;
    std::vector<float> progress;
    store.build_player_colours(kTable, [&](float f) { progress.push_back(f); });
    // Eleven values, one at the start and then one per colour in tenths.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                                            0.9f, 1.0f}));
    // HD is not shown, so the colour copies get no HD textures yet.
    EXPECT_FALSE(store.hd_colours_built);
    // The sources are spent: only textures remain.
    for (AnimationSet* source : store.colour_source_sets()) {
        for (const AnimFrame& f : source->file().frames) EXPECT_TRUE(f.image.rgba.empty());
    }

    // The uncoloured list is in set order; every colour's list follows it entry by entry,
    // with frames of its own.
    ASSERT_GT(store.deaths.size(), store.xplode.size());  // one set has two "die" sequences
    for (int c = 0; c < 10; ++c) {
        const std::vector<FrameList>& coloured = store.death_animations(c);
        ASSERT_EQ(&coloured, &store.colour_deaths[c]);
        ASSERT_EQ(coloured.size(), store.deaths.size());
        ASSERT_EQ(store.colour_xplode[c].size(), store.xplode.size());
        for (std::size_t i = 0; i < coloured.size(); ++i) {
            ASSERT_EQ(coloured[i].size(), store.deaths[i].size());
            EXPECT_EQ(coloured[i][0].width, store.deaths[i][0].width);
            EXPECT_EQ(coloured[i][0].hotspot_y, store.deaths[i][0].hotspot_y);
            // Each coloured entry has the same sizes and hotspots as the uncoloured one but its
            // own texture, and no HD texture before the HD pass.
            EXPECT_NE(coloured[i][0].texture, store.deaths[i][0].texture);
            EXPECT_EQ(coloured[i][0].hd_texture, nullptr);
        }
    }

    // The first call builds the HD copies and returns true. The repeated calls below return false,
    // so the pass runs once.
    EXPECT_TRUE(store.enable_hd_colours());
    EXPECT_FALSE(store.hd_mode);  // the hotkey switches it, not this
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(store.colour_deaths[c].size(), store.deaths.size());
        for (const FrameList& frames : store.colour_deaths[c]) {
            for (const SpriteFrame& f : frames) EXPECT_NE(f.hd_texture, nullptr);
        }
    }
    for (AnimationSet* source : store.colour_source_sets())
        EXPECT_TRUE(source->hd_images().empty());
    EXPECT_FALSE(store.enable_hd_colours());
    EXPECT_FALSE(store.enable_hd_colours());
}

TEST(PlayerColours, CopiesBuiltWhileHdIsShownNeedNoSecondPass) {
    Loaded loaded(test::pristine_install(true), true);
    AssetStore& store = loaded.store;
    store.build_player_colours(kTable, {});
    // With HD shown during the build, the HD copies are made at once, so enable_hd_colours has
    // nothing left to do.
    EXPECT_TRUE(store.hd_colours_built);
    // Kind 0 is WALK, checked here in colour 7.
    EXPECT_GT(store.colour_sets[0 * 10 + 7].hd_texture_count(), 0u);
    EXPECT_NE(store.colour_deaths[7][0][0].hd_texture, nullptr);
    for (AnimationSet* source : store.colour_source_sets())
        EXPECT_TRUE(source->hd_images().empty());
    EXPECT_FALSE(store.enable_hd_colours());
}

}  // namespace
}  // namespace zephon::game
