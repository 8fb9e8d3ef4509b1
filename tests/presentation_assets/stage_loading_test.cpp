// Stage loading and previews over generated installations, and the helpers of the bulk
// load: optional sets, the colour sources and the fallback tints.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/decoders/palette.h"
#include "data/decoders/pcx.h"
#include "presentation/asset_store.h"
#include "presentation/assets/asset_load_context.h"
#include "presentation/assets/stage_files.h"
#include "presentation/sprites/sprite_bank.h"
#include "presentation/texture.h"
#include "tests/foundation/file_system.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game {
namespace {

using test::InstallCopy;
using test::LogCapture;
using test::SoftwareTarget;
namespace fs = std::filesystem;

// A store ready for stage work without the whole loading step: renderer, folder, palette.
struct StageStore {
    // Sets only what load_stage and picture use here (renderer, folder, palette from COLOR.PAL),
    // skipping the full load_all.
    SoftwareTarget target;
    AssetStore store;
    explicit StageStore(const fs::path& folder) {
        store.renderer = target.renderer();
        store.game_dir = folder;
        store.palette = read_classic_palette(folder / "COLOR.PAL");
    }
};

// A set counts as having a name when its sequence for that name is non-empty.
bool has_sequence(const AnimationSet& set, const std::string& name) {
    return !set.sequence(name).empty();
}

// stage_stems takes the stems from a catalogue entry with the asked number and otherwise builds
// them from the number, e.g. 10 gives FIELD10, TILES10, XBRICK10.
TEST(StageLoading, FileNamesOfAStage) {
    const StageCatalogue catalogue = make_stage_catalogue();
    StageCatalogue renamed = {StageInfo{3, "THREE", "F", "T", "B", true}};
    struct Case {
        const StageCatalogue* stages;
        int stage;
        StageStems stems;
    } cases[] = {
        {&catalogue, 3, {"FIELD3", "TILES3", "XBRICK3"}},
        {&catalogue, 10, {"FIELD10", "TILES10", "XBRICK10"}},
        {&renamed, 3, {"F", "T", "B"}},                      // an entry numbered 3
        {&renamed, 10, {"FIELD10", "TILES10", "XBRICK10"}},  // none numbered 10
        {&catalogue, 12, {"FIELD12", "TILES12", "XBRICK12"}},
    };
    for (const Case& c : cases) {
        const StageStems stems = stage_stems(*c.stages, c.stage);
        EXPECT_EQ(stems.field, c.stems.field);
        EXPECT_EQ(stems.tiles, c.stems.tiles);
        EXPECT_EQ(stems.bricks, c.stems.bricks);
    }

    // An installation without the HD folder: the stage must load with no HD field and no log line.
    StageStore s(test::pristine_install(false));
    LogCapture log;
    // Stage 10 is loaded after the log capture starts, so any warning would show in log.lines().
    ASSERT_TRUE(s.store.load_stage(10));
    EXPECT_TRUE(has_sequence(s.store.stage_tiles, "tile 10 brick"));
    EXPECT_TRUE(has_sequence(s.store.stage_bricks, "flame brick 10"));
    EXPECT_NE(s.store.field_texture, nullptr);
    EXPECT_EQ(s.store.field_texture_hd, nullptr);  // no HD folder: silently none
    EXPECT_TRUE(log.lines().empty());
    // Stage sets keep no pixels.
    for (const AnimFrame& f : s.store.stage_tiles.file().frames) EXPECT_TRUE(f.image.rgba.empty());
}

// Stage 4 loads with an HD field and an HD texture for every tile frame, keeping no HD images;
// then a broken HD field for stage 3 must cost only that field.
TEST(StageLoading, HdFieldAndHdSets) {
    InstallCopy install(true);
    // Only stage 3's HD field is cut, so stage 4 loads cleanly first.
    install.truncate("DATA_HD/RES/FIELD3.PCX");
    StageStore s(install.path());
    LogCapture log;
    ASSERT_TRUE(s.store.load_stage(4));
    EXPECT_NE(s.store.field_texture_hd, nullptr);
    EXPECT_EQ(s.store.stage_tiles.hd_texture_count(), s.store.stage_tiles.frame_count());
    EXPECT_TRUE(s.store.stage_tiles.hd_images().empty());
    EXPECT_TRUE(log.lines().empty());

    // A corrupt HD field costs only the HD field.
    EXPECT_TRUE(s.store.load_stage(3));
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind(prefix, 0) == 0 is true only when the line starts with the prefix.
    EXPECT_EQ(log.lines()[0].rfind("HD field 'FIELD3' load failed: ", 0), 0u) << log.lines()[0];
    EXPECT_EQ(s.store.field_texture_hd, nullptr);
    EXPECT_NE(s.store.field_texture, nullptr);
    EXPECT_TRUE(has_sequence(s.store.stage_tiles, "tile 3 solid"));
}

// An HD folder that cannot be looked at (a link loop) is reported once when the artwork
// loads; after that no file in it is probed, so neither the start-up, a stage nor a picture
// fails over it: everything is the classic artwork.
TEST(StageLoading, AnUnreadableHdFolderLeavesEveryStageClassic) {
    // Some systems cannot create symbolic links, so the test is skipped there.
    if (!test::kTestsCanMakeLinks) GTEST_SKIP() << "no link loop can be made here";
    InstallCopy install(true);
    fs::remove_all(install / "DATA_HD");
    // A directory link pointing at itself makes any look into DATA_HD fail.
    fs::create_directory_symlink(install / "DATA_HD", install / "DATA_HD");
    SoftwareTarget target;
    AssetStore store;
    LogCapture log;
    ASSERT_TRUE(store.load_all(target.renderer(), install.path(), {}));
    // The one log line is the report that DATA_HD is unavailable.
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines()[0].rfind("DATA_HD unavailable (", 0), 0u) << log.lines()[0];
    EXPECT_EQ(store.walk.hd_texture_count(), 0u);
    EXPECT_EQ(store.icons[0].hd_texture, nullptr);
    // HD mode is switched on to show that even then every stage and picture comes out classic.
    store.hd_mode = true;
    for (const StageInfo& stage : make_stage_catalogue()) {
        SCOPED_TRACE(stage.number);
        ASSERT_TRUE(store.load_stage(stage.number));
        EXPECT_NE(store.field_texture, nullptr);
        EXPECT_EQ(store.field_texture_hd, nullptr);
        EXPECT_EQ(store.stage_tiles.hd_texture_count(), 0u);
    }
    EXPECT_NE(store.picture("TITLE").texture, nullptr);
    // Still the single line from start-up: no stage or picture probed the folder again.
    EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
}

// Released pictures are read again on their next request, HD ones too; a name that failed
// stays failed without a second log line.
TEST(StageLoading, ReleasedPicturesAreReadAgainAndFailuresStayLoggedOnce) {
    // GLUE3 is removed from both the classic and the HD folder, while GLUE1 stays in both.
    InstallCopy install(true);
    StageStore s(install.path());
    LogCapture log;
    install.remove("DATA/RES/GLUE3.PCX");
    install.remove("DATA_HD/RES/GLUE3.PCX");
    // The log capture spans both passes, so the count of one below also covers HD mode and the
    // releases.
    for (const bool hd : {false, true}) {
        SCOPED_TRACE(hd);
        s.store.hd_mode = hd;
        EXPECT_NE(s.store.picture("GLUE1").texture, nullptr);
        EXPECT_EQ(s.store.picture("GLUE3").texture, nullptr);
        // The one line is GLUE3's failure; the HD pass adds none.
        ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        // Releasing must empty both the classic and the HD texture caches.
        s.store.release_pictures();
        EXPECT_EQ(s.store.picture_textures.size(), 0u);
        EXPECT_EQ(s.store.picture_textures_hd.size(), 0u);
        const Picture again = s.store.picture("GLUE1");
        ASSERT_NE(again.texture, nullptr);
        EXPECT_EQ(again.width, 640);
        EXPECT_EQ(s.store.picture("GLUE3").texture, nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        if (hd) {
            // In HD mode only GLUE1 is cached in HD; GLUE3's failure adds no entry.
            EXPECT_EQ(s.store.picture_textures_hd.size(), 1u);
        }
        // Released so the next pass starts with empty caches.
        s.store.release_pictures();
    }
}

// What the board shows of the stage slots: slots 0 to 2 drawn side by side, read back.
std::vector<std::uint8_t> draw_stage_slots(SoftwareTarget& target, const SpriteBank& bank) {
    // Frame 0 of slots 0 to 2 is drawn at its own size at x 20, 80 and 140, y 40; at(0) throws if
    // a slot is empty.
    target.clear(10, 20, 30);
    for (int slot = 0; slot < 3; ++slot) {
        const SpriteFrame& f = bank.slots[slot].at(0);
        const SDL_FRect where{60.0f * slot + 20, 40, static_cast<float>(f.width),
                              static_cast<float>(f.height)};
        SDL_RenderTexture(target.renderer(), f.texture, nullptr, &where);
    }
    SDL_Surface* shot = SDL_RenderReadPixels(target.renderer(), nullptr);
    std::vector<std::uint8_t> bytes;
    if (shot != nullptr) {
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels);
        // pitch * height bytes, so row padding is compared too.
        bytes.assign(p, p + static_cast<std::size_t>(shot->pitch) * shot->h);
        SDL_DestroySurface(shot);
    }
    return bytes;
}

// Each broken copy lacks or damages one stage 3 file; a failed load must log once and leave stage
// 0's field, sets and drawn slots untouched.
TEST(StageLoading, AFailedLoadKeepsThePreviousStageWhole) {
    InstallCopy without_tiles(false, "DATA/ANI/TILES3.ANI", "");
    InstallCopy cut_bricks(false, "", "DATA/ANI/XBRICK3.ANI");
    InstallCopy without_field(false);
    without_field.remove("DATA/RES/FIELD3.PCX");

    StageStore s(test::pristine_install(false));
    SpriteBank bank;
    ASSERT_TRUE(s.store.load_stage(0));
    bank.bind_stage(s.store, 0);
    const std::vector<std::uint8_t> stage0 = draw_stage_slots(s.target, bank);
    ASSERT_FALSE(stage0.empty());
    // The raw pointer shows whether the field texture object is replaced, not just equal in
    // content.
    SDL_Texture* field0 = s.store.field_texture.get();

    struct Case {
        const InstallCopy* install;
        const char* log_start;
    } cases[] = {
        {&without_tiles, "stage 3 load failed: cannot open file: "},
        {&cut_bricks, "stage 3 load failed: "},
        {&without_field, "stage 3 load failed: cannot open file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log_start);
        // Only the folder changes, so load_stage reads stage 3 from the broken copy.
        s.store.game_dir = c.install->path();
        LogCapture log;
        // Every broken copy makes the load return false.
        EXPECT_FALSE(s.store.load_stage(3));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind(c.log_start, 0), 0u) << log.lines()[0];
        // The bank is not bound again; its slots still show stage 0 from live textures.
        EXPECT_EQ(draw_stage_slots(s.target, bank), stage0);
        // The field texture is the same object as before the failed load.
        EXPECT_EQ(s.store.field_texture.get(), field0);
        // The tile set is still stage 0's.
        EXPECT_TRUE(has_sequence(s.store.stage_tiles, "tile 0 brick"));
    }

    // Back on the intact installation, stage 3 loads and rebinding changes what slots 0 to 2 draw.
    s.store.game_dir = test::pristine_install(false);
    ASSERT_TRUE(s.store.load_stage(3));
    bank.bind_stage(s.store, 3);
    EXPECT_NE(draw_stage_slots(s.target, bank), stage0);
}

TEST(StageLoading, PreviewsAreBuiltOnceAndCachedFailuresIncluded) {
    InstallCopy install(true);
    StageStore s(install.path());
    s.store.hd_mode = true;  // previews never use HD artwork
    LogCapture log;
    // The asked part of the field is 220 by 198 starting at y 48, which is the size the preview
    // field texture must have.
    const SDL_Rect area{0, 48, 220, 198};

    const StagePreview* five = s.store.stage_preview(5, area);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->solid.empty());
    EXPECT_FALSE(five->brick.empty());
    ASSERT_NE(five->field, nullptr);
    float w = 0, h = 0;
    SDL_GetTextureSize(five->field, &w, &h);
    EXPECT_EQ(w, 220.0f);
    EXPECT_EQ(h, 198.0f);
    EXPECT_EQ(five->solid[0].hd_texture, nullptr);

    // Files removed after the first preview: a second request returns the same cached pointer
    // without reading anything, so nothing is logged.
    install.remove("DATA/ANI/TILES5.ANI");
    install.remove("DATA/RES/FIELD5.PCX");
    EXPECT_EQ(s.store.stage_preview(5, area), five);
    EXPECT_NE(five->field, nullptr);
    EXPECT_TRUE(log.lines().empty());

    // Stage 6 files removed before its first request: the preview comes back non-null but empty,
    // with one log line each for tiles and field.
    install.remove("DATA/ANI/TILES6.ANI");
    install.remove("DATA/RES/FIELD6.PCX");
    const StagePreview* six = s.store.stage_preview(6, area);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind("stage 6 preview tiles load failed: cannot open file: ", 0), 0u);
    EXPECT_EQ(log.lines()[1].rfind("stage 6 preview field load failed: cannot open file: ", 0), 0u);
    EXPECT_TRUE(six->solid.empty());
    EXPECT_TRUE(six->brick.empty());
    EXPECT_EQ(six->field, nullptr);
    // The failed preview is cached too, so asking again logs nothing new.
    EXPECT_EQ(s.store.stage_preview(6, area), six);
    EXPECT_EQ(log.lines().size(), 2u);
}

// The preview keeps only the part of the field the level select shows, with the pixels of
// that part of the picture, cut where the part leaves the picture.
TEST(StageLoading, PreviewFieldHoldsOnlyTheAskedPartOfThePicture) {
    InstallCopy install(true);
    StageStore s(install.path());
    // The whole picture, read directly, is the reference for the preview's pixels.
    const RgbaImage whole = read_pcx(install / "DATA/RES/FIELD4.PCX");
    const OwnedTexture whole_texture(
        make_texture(s.target.renderer(), whole, false, &s.store.palette));
    struct Case {
        SDL_Rect asked;
        SDL_Rect held;
    };
    // The asked rectangle is clipped to the picture, e.g. x from -10 to 20 keeps x 0 to 20, width
    // 20; one wholly outside keeps nothing.
    const Case cases[] = {
        {{0, 48, 220, 198}, {0, 48, 220, 198}},
        {{600, 440, 100, 100}, {600, 440, whole.width - 600, whole.height - 440}},
        {{-10, 0, 30, 20}, {0, 0, 20, 20}},
        {{whole.width, 0, 10, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x << "," << c.asked.y);
        const StagePreview* preview = s.store.stage_preview(4, c.asked);
        EXPECT_EQ(preview->field_area.x, c.held.x);
        EXPECT_EQ(preview->field_area.y, c.held.y);
        EXPECT_EQ(preview->field_area.w, c.held.w);
        EXPECT_EQ(preview->field_area.h, c.held.h);
        // With nothing held there is no field texture to compare.
        if (c.held.w == 0) {
            EXPECT_EQ(preview->field, nullptr);
            continue;
        }
        ASSERT_NE(preview->field, nullptr);
        float w = 0, h = 0;
        SDL_GetTextureSize(preview->field, &w, &h);
        EXPECT_EQ(w, float(c.held.w));
        EXPECT_EQ(h, float(c.held.h));
        // Its corners show the same pixels as the same part of the whole picture.
        const SDL_FRect part{float(c.held.x), float(c.held.y), w, h};
        const SDL_FRect at{0, 0, w, h};
        s.target.clear();
        // The same part of the whole picture is drawn to the top left corner, and its corner
        // pixels are kept for the preview to match.
        SDL_RenderTexture(s.target.renderer(), whole_texture.get(), &part, &at);
        const Uint32 whole_corners[2] = {s.target.pixel(0, 0),
                                         s.target.pixel(c.held.w - 1, c.held.h - 1)};
        s.target.clear();
        SDL_RenderTexture(s.target.renderer(), preview->field, nullptr, &at);
        EXPECT_EQ(s.target.pixel(0, 0), whole_corners[0]);
        EXPECT_EQ(s.target.pixel(c.held.w - 1, c.held.h - 1), whole_corners[1]);
    }
}

// Colour 2 has its own remap, so its tint stays {1, 2, 3}; only the first ten of twelve rows are
// used.
TEST(StageLoading, FallbackTintsSkipColoursWithARemapAndBeyondTen) {
    AssetStore store;
    store.has_remap[2] = true;
    store.tints[2] = {1, 2, 3};
    std::vector<TintPercentages> table;
    for (int c = 0; c < 12; ++c) table.push_back({c, 100 + c, 300 + c});
    store.set_fallback_tints(table);
    for (int c = 0; c < 10; ++c) {
        // The expected bytes wrap as uint8, e.g. colour 3 gives {3, 103, 303 - 256 = 47}.
        const std::array<std::uint8_t, 3> expected =
            c == 2 ? std::array<std::uint8_t, 3>{1, 2, 3}
                   : std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(c),
                                                 static_cast<std::uint8_t>(100 + c),
                                                 static_cast<std::uint8_t>(300 + c)};
        EXPECT_EQ(store.tints[c], expected) << "colour " << c;
    }
}

// Each optional set counts one step of 87 whether or not its file exists, and an absent file is
// not logged.
TEST(StageLoading, OptionalSetAdvancesTheProgressEvenWhenAbsent) {
    SoftwareTarget target;
    AssetStore store;
    store.renderer = target.renderer();
    std::vector<float> seen;
    const std::function<void(float)> progress = [&](float f) { seen.push_back(f); };
    AssetLoadContext context;
    context.renderer = target.renderer();
    context.ani_dir = test::pristine_install(false) / "DATA" / "ANI";
    context.progress = &progress;
    LogCapture log;

    store.load_optional_set(context, store.powers, "NOSUCH.ANI", true);
    EXPECT_TRUE(store.powers.empty());
    store.load_optional_set(context, store.powers, "POWERS.ANI", false);
    EXPECT_FALSE(store.powers.empty());
    // With 90 steps already counted the next step reports 1.0 rather than 91/87.
    context.steps_done = 90;
    store.load_optional_set(context, store.edit, "NOSUCH.ANI", false);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(seen, (std::vector<float>{1.0f / 87.0f, 2.0f / 87.0f, 1.0f}));
}

// The colour sources are seven single sets, eight corner sets, four each of bwalk, punbomb and
// pup, then every xplode entry.
TEST(StageLoading, ColourSourcesInCopyOrder) {
    AssetStore store;
    store.xplode.resize(2);
    const std::vector<AnimationSet*> sets = store.colour_source_sets();
    // xplode was resized to 2, so its two entries close the list at indices 27 and 28.
    ASSERT_EQ(sets.size(), 7u + 8u + 12u + 2u);
    const std::vector<AnimationSet*> first = {&store.walk,    &store.stand, &store.kick,
                                              &store.bombs,   &store.duds,  &store.mflame,
                                              &store.triganim};
    EXPECT_EQ(std::vector<AnimationSet*>(sets.begin(), sets.begin() + 7), first);
    EXPECT_EQ(sets[7], &store.corner[0]);
    EXPECT_EQ(sets[15], &store.bwalk[0]);
    EXPECT_EQ(sets[19], &store.punbomb[0]);
    EXPECT_EQ(sets[23], &store.pup[0]);
    EXPECT_EQ(sets[27], &store.xplode[0]);
    EXPECT_EQ(sets[28], &store.xplode[1]);
}

}  // namespace
}  // namespace zephon::game
