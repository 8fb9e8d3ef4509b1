// The loading step over generated installations: the progress it reports, which damaged
// file ends it and which only logs a line, and what it keeps afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "presentation/asset_store.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/software_target.h"
#include "tools/makedata/ani_writer.h"
#include "tools/makedata/art_sets.h"

namespace zephon::game {
namespace {

using test::InstallCopy;
using test::LogCapture;
using test::SoftwareTarget;
namespace fs = std::filesystem;

// True while any frame still holds RGBA pixels, which shows whether a set kept its source images
// after upload.
bool has_pixels(const AnimationSet& set) {
    return std::any_of(set.file().frames.begin(), set.file().frames.end(),
                       [](const AnimFrame& f) { return !f.image.rgba.empty(); });
}

// Sequence names in file order, used to compare which file ended up in which XPLODE slot.
std::vector<std::string> sequence_names(const AnimationSet& set) {
    std::vector<std::string> names;
    for (const AnimSequence& s : set.file().sequences) names.push_back(s.name);
    return names;
}

// The generator's HD "BOMBS.ANI" without its last frame (and the steps that showed it).
std::vector<std::uint8_t> hd_bombs_one_frame_short() {
    // Returns empty bytes if no recipe has the stem "BOMBS".
    for (const tools::AniRecipe& recipe : tools::animation_recipes()) {
        if (recipe.stem != "BOMBS") continue;
        tools::AniArt art = recipe.draw(2);
        // The last frame's index is taken before popping it, so the steps that point at it can be
        // dropped and every remaining step stays in range.
        const int last = static_cast<int>(art.frames.size()) - 1;
        art.frames.pop_back();
        for (tools::AniSequenceArt& sequence : art.sequences) {
            std::erase_if(sequence.steps,
                          [&](const tools::AniStepArt& s) { return s.frame == last; });
        }
        return tools::encode_ani(art, true);
    }
    return {};
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncating mode makes the new bytes replace the whole file rather than overwrite only its
    // start.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct LoadRun {
    bool result = false;
    std::vector<float> progress;
};

LoadRun load(AssetStore& store, SDL_Renderer* renderer, const fs::path& folder) {
    LoadRun run;
    // Records every reported fraction in order, so the test can check the exact sequence and not
    // just the final value.
    const std::function<void(float)> progress = [&](float f) { run.progress.push_back(f); };
    run.result = store.load_all(renderer, folder, progress);
    return run;
}

TEST(AssetLoading, SampleInstallationLoadsWithExactProgress) {
    for (const bool hd : {false, true}) {
        SCOPED_TRACE(hd ? "with DATA_HD" : "classic");
        SoftwareTarget target;
        LogCapture log;
        AssetStore store;
        const LoadRun run = load(store, target.renderer(), test::pristine_install(hd));
        EXPECT_TRUE(run.result);
        EXPECT_EQ(log.lines(), std::vector<std::string>{});

        // HD has 121 steps, which is the classic 87 plus the 34 HD steps. Step i reports i/total,
        // so classic begins at 1/87 and reaches exactly 1.0 at step 87.
        const int total = hd ? 121 : 87;
        std::vector<float> expected;
        for (int i = 1; i <= total; ++i)
            expected.push_back(static_cast<float>(i) / static_cast<float>(total));
        // Without the HD folder the 34 HD steps still count, at the full bar.
        if (!hd) expected.insert(expected.end(), 34, 1.0f);
        // A final 1.0 follows the steps. Each run therefore reports 122 values: 87 + 34 + 1 for
        // classic and 121 + 1 for HD.
        expected.push_back(1.0f);
        EXPECT_EQ(run.progress, expected);

        EXPECT_EQ(store.game_dir, test::pristine_install(hd));
        EXPECT_TRUE(store.palette.valid);
        EXPECT_EQ(store.xplode.size(), 4u);
        EXPECT_FALSE(store.deaths.empty());
        EXPECT_EQ(store.bombs.hd_texture_count() > 0, hd);
        EXPECT_EQ(store.icons[12].hd_texture != nullptr, hd);
        EXPECT_TRUE(std::all_of(store.icons.begin(), store.icons.end(), [](const Picture& p) {
            return p.texture != nullptr && p.width > 0;
        }));
        // Sets without colour copies drop their pixels; the colour sources keep theirs.
        for (const AnimationSet* set :
             {&store.kfont, &store.hurry, &store.shadow, &store.powers, &store.conveyor,
              &store.extras, &store.aliens1, &store.misc, &store.edit, &store.ring_set}) {
            EXPECT_FALSE(set->empty());
            EXPECT_FALSE(has_pixels(*set));
            EXPECT_TRUE(set->hd_images().empty());
        }
        EXPECT_TRUE(has_pixels(store.walk));
        EXPECT_TRUE(has_pixels(store.xplode[0]));
        EXPECT_EQ(!store.walk.hd_images().empty(), hd);
    }
}

// A null check skips the extra assertions. A true result means the load must succeed despite the
// damage.
struct DamageCase {
    const char* name;
    bool hd;
    std::function<void(const InstallCopy&)> damage;
    bool result;
    std::vector<std::string> log_starts;  // the lines logged, each by its beginning
    std::function<void(const AssetStore&, const LoadRun&)> check;
};

TEST(AssetLoading, DamagedInstallations) {
    const std::vector<DamageCase> cases = {
        {"without a core set",
         false,
         [](const InstallCopy& i) { i.remove("DATA/ANI/KFONT.ANI"); },
         false,
         {"asset load failed: cannot open file: "},
         nullptr},
        {"without an icon",
         false,
         [](const InstallCopy& i) { i.remove("DATA/RES/POWRAND.PCX"); },
         false,
         {"asset load failed: cannot open file: "},
         nullptr},
        {"with a malformed icon",
         false,
         [](const InstallCopy& i) { i.truncate("DATA/RES/POWBOMB.PCX"); },
         false,
         {"asset load failed: "},
         nullptr},
        {"without an optional set",
         false,
         [](const InstallCopy& i) { i.remove("DATA/ANI/POWERS.ANI"); },
         true,
         {},
         [](const AssetStore& s, const LoadRun&) { EXPECT_TRUE(s.powers.empty()); }},
        {"with a malformed optional set",
         false,
         [](const InstallCopy& i) { i.truncate("DATA/ANI/CONVEYOR.ANI"); },
         true,
         {"CONVEYOR.ANI load failed: "},
         [](const AssetStore& s, const LoadRun&) { EXPECT_TRUE(s.conveyor.empty()); }},
        {"with XPLODE 1, 2 and 7 only",
         false,
         [](const InstallCopy& i) {
             // Leaves XPLODE1, XPLODE2 and XPLODE7 (a copy of XPLODE3), so the store should keep
             // the three found files in three slots in order.
             fs::rename(i / "DATA/ANI/XPLODE3.ANI", i / "DATA/ANI/XPLODE7.ANI");
             i.remove("DATA/ANI/XPLODE4.ANI");
         },
         true,
         {},
         [](const AssetStore& s, const LoadRun& run) {
             AssetStore full;
             SoftwareTarget target;
             // A second, undamaged load gives the reference for the sequence names and the death
             // lists.
             ASSERT_TRUE(full.load_all(target.renderer(), test::pristine_install(false), {}));
             ASSERT_EQ(s.xplode.size(), 3u);
             std::vector<FrameList> deaths;
             for (std::size_t i = 0; i < 3; ++i) {
                 EXPECT_EQ(sequence_names(s.xplode[i]), sequence_names(full.xplode[i]));
                 // The reference death list is built from the first three full sets in slot order,
                 // the same way the damaged store must build its own.
                 full.xplode[i].die_sequences(deaths);
             }
             ASSERT_EQ(s.deaths.size(), deaths.size());
             for (std::size_t i = 0; i < deaths.size(); ++i) {
                 EXPECT_EQ(s.deaths[i].size(), deaths[i].size());
             }
             EXPECT_EQ(run.progress.size(), 87u + 34u + 1u);  // all 32 XPLODE steps counted
         }},
        {"with a malformed XPLODE file",
         false,
         [](const InstallCopy& i) { i.truncate("DATA/ANI/XPLODE2.ANI"); },
         false,
         {"asset load failed: "},
         nullptr},
        {"with an HD set one frame short",
         true,
         [](const InstallCopy& i) {
             // The HD file decodes but has one frame fewer than the classic set. It must be
             // dropped silently for BOMBS alone, while DUDS still gets its HD textures.
             write_bytes(i / "DATA_HD/ANI/BOMBS.ANI", hd_bombs_one_frame_short());
         },
         true,
         {},
         [](const AssetStore& s, const LoadRun&) {
             EXPECT_EQ(s.bombs.hd_texture_count(), 0u);
             EXPECT_GT(s.duds.hd_texture_count(), 0u);
         }},
        {"with a malformed HD set",
         true,
         [](const InstallCopy& i) { i.truncate("DATA_HD/ANI/WALK.ANI"); },
         true,
         {"HD ANI 'WALK.ANI' skipped: "},
         [](const AssetStore& s, const LoadRun&) { EXPECT_EQ(s.walk.hd_texture_count(), 0u); }},
        {"with a malformed HD icon",
         true,
         [](const InstallCopy& i) { i.truncate("DATA_HD/RES/POWKICK.PCX"); },
         true,
         {"HD powerup icon 'POWKICK' skipped: "},
         [](const AssetStore& s, const LoadRun&) {
             // Index 3 is the POWKICK icon here. Its classic texture survives the skipped HD copy.
             EXPECT_EQ(s.icons[3].hd_texture, nullptr);
             EXPECT_NE(s.icons[3].texture, nullptr);
         }},
        {"with a malformed HD XPLODE file",
         true,
         [](const InstallCopy& i) { i.truncate("DATA_HD/ANI/XPLODE1.ANI"); },
         true,
         {"HD XPLODE1 skipped: "},
         [](const AssetStore& s, const LoadRun&) {
             EXPECT_EQ(s.xplode[0].hd_texture_count(), 0u);
         }},
        {"without COLOR.PAL",
         false,
         [](const InstallCopy& i) { i.remove("COLOR.PAL"); },
         true,
         {"COLOR.PAL unavailable (cannot open file: "},
         [](const AssetStore& s, const LoadRun&) { EXPECT_FALSE(s.palette.valid); }},
        {"with the ring in MISC.ANI",
         false,
         [](const InstallCopy& i) {
             // Were the later candidates read, their damage would be logged.
             i.truncate("DATA/ANI/ROULETTE.ANI");
             i.truncate("DATA/ANI/CURSOR.ANI");
         },
         true,
         {},
         [](const AssetStore& s, const LoadRun&) {
             // The ring comes from MISC.ANI. The truncated later candidates log nothing, which
             // shows the search stopped at the first set that has the ring.
             const FrameList ring = s.ring_set.sequence("ring");
             ASSERT_FALSE(ring.empty());
             EXPECT_EQ(ring.size(), s.misc.sequence("ring").size());
             EXPECT_NE(ring[0].texture, s.misc.sequence("ring")[0].texture);  // a second copy
         }},
        {"with a broken ring candidate",
         false,
         [](const InstallCopy& i) { i.truncate("DATA/ANI/MISC.ANI"); },
         true,
         {"MISC.ANI load failed: ", "MISC.ANI load failed (ring probe): "},
         [](const AssetStore& s, const LoadRun&) {
             // MISC.ANI is logged twice, once as an optional set and once by the ring probe, yet a
             // later candidate still supplies the ring.
             EXPECT_FALSE(s.ring_set.sequence("ring").empty());
         }},
        {"with the ring nowhere",
         false,
         [](const InstallCopy& i) {
             // With neither file present the ring set stays empty and nothing is logged, so absent
             // candidates are silent.
             i.remove("DATA/ANI/MISC.ANI");
             i.remove("DATA/ANI/ROULETTE.ANI");
         },
         true,
         {},
         [](const AssetStore& s, const LoadRun&) { EXPECT_TRUE(s.ring_set.empty()); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh copy, so damage from one case never reaches the next.
        InstallCopy install(c.hd);
        c.damage(install);
        SoftwareTarget target;
        AssetStore store;
        LogCapture log;
        const LoadRun run = load(store, target.renderer(), install.path());
        EXPECT_EQ(run.result, c.result);
        ASSERT_EQ(log.lines().size(), c.log_starts.size()) << ::testing::PrintToString(log.lines());
        for (std::size_t i = 0; i < c.log_starts.size(); ++i) {
            // rfind with position 0 matches only at the start, so this checks that the line begins
            // with the expected prefix.
            EXPECT_EQ(log.lines()[i].rfind(c.log_starts[i], 0), 0u) << log.lines()[i];
        }
        // A failed load neither reports the end of the bar nor takes the folder.
        EXPECT_EQ(!run.progress.empty() && run.progress.back() == 1.0f, c.result);
        EXPECT_EQ(store.game_dir.empty(), !c.result);
        if (c.check) c.check(store, run);
    }
}

TEST(AssetLoading, HdReplacementOfAStageSet) {
    SoftwareTarget target;
    AssetStore store;
    // load_hd_replacement is called here without load_all, so the test fills in the renderer and
    // the folder it works from by hand.
    store.renderer = target.renderer();
    store.game_dir = test::pristine_install(true);
    AnimationSet tiles;
    tiles.load(target.renderer(), store.game_dir / "DATA/ANI/TILES4.ANI", nullptr);
    LogCapture log;
    store.load_hd_replacement(tiles, "TILES4");
    // After a replacement every frame has an HD texture, and both the classic pixels and the HD
    // images are released.
    EXPECT_EQ(tiles.hd_texture_count(), tiles.frame_count());
    EXPECT_FALSE(has_pixels(tiles));
    EXPECT_TRUE(tiles.hd_images().empty());

    AnimationSet other;
    other.load(target.renderer(), store.game_dir / "DATA/ANI/TILES4.ANI", nullptr);
    store.load_hd_replacement(other, "NOSUCH");  // absent: silent
    EXPECT_EQ(other.hd_texture_count(), 0u);
    // No pixels are left in either case, whether or not an HD file was found.
    EXPECT_FALSE(has_pixels(other));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zephon::game
