// The asset store's state after construction, its simple lookups and the file probe.
#include "presentation/asset_store.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <memory>

#include "presentation/file_probe.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

// Right after construction the stage list already holds its 11 entries, while every other
// container is empty and every texture handle is null. This is checked through a heap-allocated
// store built before any SDL setup.
TEST(AssetStoreState, ConstructedEmptyWithTheStageListAndNoSdl) {
    // No renderer exists here: the constructor must not need one.
    const auto store = std::make_unique<AssetStore>();
    EXPECT_EQ(store->renderer, nullptr);
    EXPECT_TRUE(store->game_dir.empty());
    EXPECT_EQ(store->stages.size(), 11u);
    EXPECT_FALSE(store->palette.valid);
    EXPECT_FALSE(store->hd_mode);
    EXPECT_FALSE(store->hd_colours_built);
    EXPECT_FALSE(store->photo_tried);
    EXPECT_TRUE(store->walk.empty());
    EXPECT_TRUE(store->stage_tiles.empty());
    for (const AnimationSet& s : store->colour_sets) EXPECT_TRUE(s.empty());
    EXPECT_TRUE(store->xplode.empty());
    EXPECT_TRUE(store->deaths.empty());
    EXPECT_EQ(store->icons[0].texture, nullptr);
    EXPECT_TRUE(store->font.glyphs.empty());
    EXPECT_TRUE(store->messages.entries.empty());
    for (bool has : store->has_remap) EXPECT_FALSE(has);
    EXPECT_TRUE(store->pictures.empty());
    EXPECT_EQ(store->picture_textures.size(), 0u);
}

// text() returns the stored entry for any id that is present, even an empty string. The fallback
// is used only for an id that has no entry, here 7.
TEST(AssetStoreLookups, TextPrefersAPresentIdEvenWhenEmpty) {
    AssetStore store;
    store.messages.entries = {{5, "FIVE"}, {6, ""}};
    EXPECT_EQ(store.text(5, "fallback"), "FIVE");
    EXPECT_EQ(store.text(6, "fallback"), "");
    EXPECT_EQ(store.text(7, "fallback"), "fallback");
}

// death_animations(c) gives the coloured list only when colour c has a non-empty one. Otherwise it
// gives the uncoloured list: 4 (empty), -1 and 10 all fall back.
TEST(AssetStoreLookups, DeathAnimationsFallBackToTheUncolouredList) {
    AssetStore store;
    store.deaths = {FrameList(1), FrameList(2)};
    store.colour_deaths[3] = {FrameList(3)};
    // Addresses are compared, so the call must return a reference to the stored list rather than a
    // copy.
    EXPECT_EQ(&store.death_animations(3), &store.colour_deaths[3]);
    EXPECT_EQ(&store.death_animations(4), &store.deaths);  // coloured list still empty
    EXPECT_EQ(&store.death_animations(-1), &store.deaths);
    EXPECT_EQ(&store.death_animations(10), &store.deaths);
}

TEST(AssetStoreLookups, DestroyingTheStoreReleasesEveryTextureBeforeTheRenderer) {
    // The target is declared outside the inner block, so its renderer outlives the store and every
    // texture the store holds is destroyed while the renderer still exists.
    test::SoftwareTarget target;
    const std::size_t before = texture_registry().size();
    {
        AssetStore store;
        store.renderer = target.renderer();
        AniFile file;
        AnimFrame frame;
        frame.image = test::solid_image(2, 2, 1, 2, 3, 255);
        file.frames = {frame};
        store.walk.load_from(target.renderer(), file, nullptr);
        store.colour_sets[5].load_from(target.renderer(), file, nullptr);
        store.picture_textures.push(make_texture(target.renderer(), frame.image, false, nullptr));
        store.field_texture.reset(make_texture(target.renderer(), frame.image, false, nullptr));
        store.photo_texture.reset(make_texture(target.renderer(), frame.image, true, nullptr));
        EXPECT_EQ(texture_registry().size(), before + 4);
    }
    // Leaving the block must return the global texture registry to its starting count. No texture
    // of the store may survive its destruction.
    EXPECT_EQ(texture_registry().size(), before);
}

// probe_exists returns false, without logging, for a missing path, for a path that runs through a
// regular file and for an over-long name. Name lookup ignores letter case.
TEST(FileProbe, AbsenceIsSilentOtherFailuresRaiseExists) {
    TempFolder folder;
    test::LogCapture log;
    folder.write("DATA_HD/RES/Glue3.pcx", "x");
    EXPECT_FALSE(probe_exists(folder.path() / "NOWHERE" / "FILE.PCX"));
    EXPECT_FALSE(probe_exists(folder.path() / "DATA_HD" / "RES" / "Glue3.pcx" / "INSIDE"));
    // Both the file name and the folder name differ in case from what was written, yet both are
    // found.
    EXPECT_TRUE(probe_exists(folder.path() / "DATA_HD" / "RES" / "GLUE3.PCX"));
    EXPECT_TRUE(probe_exists(folder.path() / "data_hd"));
    EXPECT_FALSE(probe_exists(folder.path() / std::string(300, 'N')));  // name too long
    EXPECT_TRUE(log.lines().empty());

#ifndef _WIN32
    // A loop of links fails for root too, unlike a refused permission. (Windows lets only
    // privileged users make links.)
    const auto loop = folder.path() / "LOOP";
    // A link that points at itself makes every lookup through it loop. The probe must throw
    // instead of returning false.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    try {
        probe_exists(loop);
        ADD_FAILURE() << "a link loop must raise";
    } catch (const std::filesystem::filesystem_error& e) {
        // The thrown error names the failing operation and carries the probed path as path1.
        EXPECT_NE(std::string(e.what()).find("exists"), std::string::npos) << e.what();
        EXPECT_EQ(e.path1(), loop);
    }
#endif
}

}  // namespace
}  // namespace zephon::game
