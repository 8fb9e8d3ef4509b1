// The generated installation read back with the program's own readers: every file decodes
// without an error or a warning, and everything the program asks for by name is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/decoders/ani_file.h"
#include "data/decoders/font_file.h"
#include "data/decoders/icon_file.h"
#include "data/decoders/palette.h"
#include "data/decoders/pcx.h"
#include "data/platform/whole_file.h"
#include "data/texts/board_extras.h"
#include "data/texts/campaign.h"
#include "data/texts/messages.h"
#include "data/texts/res_table.h"
#include "data/texts/rich_text.h"
#include "data/texts/scheme.h"
#include "tests/tools_makedata/generated_install.h"

namespace zephon::tools::testing {
namespace {

namespace fs = std::filesystem;
using game::AniFile;

// Returns the first file, in vector order, holding a sequence with exactly this name, and stores
// that sequence through out; out is left untouched when nothing matches. Both pointers point into
// files, so they last only as long as that vector.
const AniFile* find_sequence(const std::vector<AniFile>& files, const std::string& name,
                             const game::AnimSequence** out) {
    for (const AniFile& f : files) {
        for (const auto& s : f.sequences) {
            if (s.name == name) {
                *out = &s;
                return &f;
            }
        }
    }
    return nullptr;
}

std::map<std::string, AniFile> read_all_animations(const fs::path& dir) {
    std::map<std::string, AniFile> out;
    // Keyed by stem, so DATA/ANI/KFONT.ANI is stored as "KFONT"; the lookups below use these
    // upper-case stems.
    for (const fs::path& p : files_with(dir, ".ANI")) out[p.stem().string()] = game::read_ani(p);
    return out;
}

// Counts only schemes, campaigns, rich-text pages, animations, pictures and sounds; the tables,
// palette, remaps, font and icon are checked but not counted toward the final total.
TEST(GeneratedInstall, EveryFileReadsWithoutErrorOrWarning) {
    const fs::path root = generated_install().root;
    const fs::path data = root / "DATA";
    int files = 0;

    for (const fs::path& p : files_with(data / "SCHEMES", ".SCH")) {
        EXPECT_NO_THROW(game::read_scheme(p)) << p;
        ++files;
    }
    game::ValueTable values = game::read_value_table(data / "RES" / "VALUELST.RES");
    // Google Test builds the streamed message only when the check fails, so front() is called only
    // on a non-empty list.
    EXPECT_TRUE(values.warnings.empty()) << values.warnings.front();
    game::TextTable sounds = game::read_sound_list(data / "RES" / "SOUNDLST.RES");
    EXPECT_TRUE(sounds.warnings.empty()) << sounds.warnings.front();
    game::TextTable messages = game::read_messages(root / "MESSAGES.TXT");
    EXPECT_TRUE(messages.warnings.empty()) << messages.warnings.front();
    // Stages 0 to 10 give eleven files; a missing one stops the test at once instead of reporting
    // a read error.
    for (int stage = 0; stage <= 10; ++stage) {
        fs::path p = data / "RES" / ("EXTRA" + std::to_string(stage) + ".RES");
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_NO_THROW(game::read_board_extras_file(p, 15, 11));
    }
    for (const fs::path& p : files_with(root, ".CAM")) {
        game::Campaign c = game::read_campaign(p);
        EXPECT_TRUE(c.warnings.empty()) << p;
        EXPECT_GE(c.entries.size(), 2u) << p;
        // Every scheme a campaign names must exist as DATA/SCHEMES/<scheme>.SCH.
        for (const auto& e : c.entries)
            EXPECT_TRUE(fs::exists(data / "SCHEMES" / (e.scheme + ".SCH"))) << e.scheme;
        ++files;
    }
    for (const fs::path& p : files_with(root, ".QF")) {
        game::RichText page = game::read_rich_text_file(p);
        EXPECT_GT(page.lines.size(), 3u) << p;
        for (const auto& line : page.lines) {
            for (const auto& run : line) {
                // An image run's text is a picture stem in DATA/RES, so each picture a page shows
                // must decode.
                if (run.is_image) {
                    EXPECT_NO_THROW(game::read_pcx(data / "RES" / (run.text + ".PCX"))) << run.text;
                }
            }
        }
        ++files;
    }
    // The classic and HD folders get the same checks: no warnings, at least one frame, and
    // pictures that decode.
    for (const char* folder : {"DATA", "DATA_HD"}) {
        for (const fs::path& p : files_with(root / folder / "ANI", ".ANI")) {
            AniFile ani = game::read_ani(p);
            EXPECT_TRUE(ani.warnings.empty()) << p;
            EXPECT_FALSE(ani.frames.empty()) << p;
            ++files;
        }
        for (const fs::path& p : files_with(root / folder / "RES", ".PCX")) {
            EXPECT_NO_THROW(game::read_pcx(p)) << p;
            ++files;
        }
    }
    game::ClassicPalette pal = game::read_classic_palette(root / "COLOR.PAL");
    EXPECT_TRUE(pal.valid);
    // Remap files are 0.RMP to 9.RMP at the root.
    for (int c = 0; c < 10; ++c)
        EXPECT_NO_THROW(game::read_remap(root / (std::to_string(c) + ".RMP")));
    game::FontFile font = game::read_fon(root / "FONT6.FON");
    // One glyph per byte value; the next test indexes glyphs directly by byte.
    ASSERT_EQ(font.glyphs.size(), 256u);
    std::optional<game::RgbaImage> icon = game::read_icon_image(root / "QF95.ICO");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 32);  // the 32-pixel image is the preferred one
    for (const fs::path& p : files_with(data / "SOUND", ".RSS")) {
        std::vector<std::int16_t> samples = game::read_rss(p);
        EXPECT_FALSE(samples.empty()) << p;
        // Samples come as interleaved left and right pairs, so an odd count means a half frame.
        EXPECT_EQ(samples.size() % 2, 0u) << p << " is not whole stereo frames";
        ++files;
    }
    EXPECT_GT(files, 400);
}

TEST(GeneratedInstall, FontCoversPrintableAsciiAndArrows) {
    game::FontFile font = game::read_fon(generated_install().root / "FONT6.FON");
    // Every printable byte from 0x21 to 0x7E needs a width and at least one non-zero coverage
    // value.
    for (int c = 0x21; c <= 0x7E; ++c) {
        ASSERT_GT(font.glyphs[c].width, 0) << "byte " << c;
        int ink = 0;
        for (std::uint8_t v : font.glyphs[c].coverage) ink += v != 0;
        EXPECT_GT(ink, 0) << "byte " << c << " draws nothing";
    }
    // These three need only a width, so 0x20 (space) passes with no ink.
    for (int c : {0x18, 0x19, 0x20}) EXPECT_GT(font.glyphs[c].width, 0) << "byte " << c;
}

// Sequence names the program binds, with the fewest frames each must have.
struct RequiredSequence {
    std::string file;  // a file stem, or the stem of a numbered family (see family())
    std::string name;
    std::size_t min_frames;
};

// The fixed entries plus the loops give 147 requirements; most frame minimums are 1.
std::vector<RequiredSequence> required_sequences() {
    std::vector<RequiredSequence> r = {
        {"BOMBS", "bomb regular green", 1},
        {"BOMBS", "bomb jelly green", 1},
        {"DUDS", "bomb regular green dud", 1},
        {"TRIGANIM", "bomb trigger green", 1},
        {"MFLAME", "flame center green", 1},
        {"SHADOW", "shadow", 1},
        {"KFONT", "numeric font", 11},
        {"KFONT", "infinity", 1},
        {"HURRY", "hurry", 1},
        {"MISC", "xxx", 1},
        {"MISC", "goldfire", 1},
        {"MISC", "cursor1", 1},
        {"MISC", "teamring0", 1},
        {"MISC", "teamring1", 1},
        {"MISC", "ring", 1},
        {"WALK", "spin", 1},
        {"EXTRAS", "extra warp 1", 1},
        {"EXTRAS", "extra trampoline", 1},
    };
    for (const char* d : {"west", "east", "north", "south"}) {
        // No space is inserted after "flame mid", so the names read "flame midwest green" and
        // "flame tipwest green".
        r.push_back({"MFLAME", std::string("flame mid") + d + " green", 1});
        r.push_back({"MFLAME", std::string("flame tip") + d + " green", 1});
    }
    const char* facings[4] = {"north", "south", "west", "east"};
    for (const char* f : facings) {
        r.push_back({"STAND", std::string("stand ") + f, 1});
        r.push_back({"WALK", std::string("walk ") + f, 2});
        r.push_back({"KICK", std::string("kick ") + f, 1});
        r.push_back({"PUNBOMB", std::string("punch ") + f, 1});
        r.push_back({"BWALK", std::string("walkbomb ") + f, 1});
        r.push_back({"BWALK", std::string("standbomb ") + f, 1});
        r.push_back({"PUP", std::string("pickup ") + f, 1});
        r.push_back({"CONVEYOR", std::string("extra conveyor ") + f, 1});
        r.push_back({"EXTRAS", std::string("extra arrow ") + f, 1});
        r.push_back({"ALIENS1", std::string("rover ") + f, 1});
        r.push_back({"ALIENS1", std::string("ghost ") + f, 1});
    }
    for (const char* p : {"bomb", "flame", "disease", "kicker", "skate", "punch", "grab", "spooge",
                          "goldflame", "trigger", "jelly", "disease3", "random", "clog"}) {
        r.push_back({"POWERS", std::string("power ") + p, 1});
    }
    // Corner heads 0 to 12 are searched across CORNER0 to CORNER7 through family().
    for (int k = 0; k <= 12; ++k) r.push_back({"CORNER", "cornerhead " + std::to_string(k), 1});
    for (int s = 0; s <= 10; ++s) {
        std::string n = std::to_string(s);
        for (const char* kind : {"brick", "solid", "blank"}) {
            r.push_back({"TILES" + n, "tile " + n + " " + kind, 1});
        }
        // Each stage's flame-brick sequence must show at least 10 frames.
        r.push_back({"XBRICK" + n, "flame brick " + n, 10});
    }
    for (const char* kind : {"blank", "solid", "brick"}) {
        r.push_back({"EDIT", std::string("tile 0 ") + kind, 1});
        r.push_back({"EDIT", std::string("tile -1 ") + kind, 1});
    }
    return r;
}

// The numbered families are searched in number order; the first that has a name wins.
std::vector<std::string> family(const std::string& stem) {
    // A family never includes the bare stem, so a file named CORNER.ANI is not searched; any stem
    // not named here stands for itself.
    if (stem == "CORNER")
        return {"CORNER0", "CORNER1", "CORNER2", "CORNER3",
                "CORNER4", "CORNER5", "CORNER6", "CORNER7"};
    if (stem == "BWALK" || stem == "PUNBOMB" || stem == "PUP") {
        return {stem + "1", stem + "2", stem + "3", stem + "4"};
    }
    return {stem};
}

TEST(GeneratedInstall, EveryRequiredSequenceIsThereWithEnoughFrames) {
    const auto anis = read_all_animations(generated_install().root / "DATA" / "ANI");
    for (const RequiredSequence& req : required_sequences()) {
        std::vector<AniFile> candidates;
        // Candidates keep family order, so for "PUP" a name found in both PUP1 and PUP3 is taken
        // from PUP1; stems missing from the folder are skipped.
        for (const std::string& stem : family(req.file)) {
            auto it = anis.find(stem);
            if (it != anis.end()) candidates.push_back(it->second);
        }
        ASSERT_FALSE(candidates.empty()) << req.file << ".ANI is missing";
        const game::AnimSequence* seq = nullptr;
        // The assertion guarantees seq was set before it is dereferenced below.
        ASSERT_NE(find_sequence(candidates, req.name, &seq), nullptr)
            << "'" << req.name << "' in " << req.file;
        std::size_t frames = 0;
        // Only steps with a frame index of zero or more count toward the minimum.
        for (const auto& step : seq->steps) frames += step.frame >= 0;
        EXPECT_GE(frames, req.min_frames) << "'" << req.name << "' in " << req.file;
    }
    int deaths = 0;
    // XPLODE1 to XPLODE32 are all optional; sequences whose names start with "die" are counted
    // across whichever files exist.
    for (int n = 1; n <= 32; ++n) {
        auto it = anis.find("XPLODE" + std::to_string(n));
        if (it == anis.end()) continue;
        // rfind with position 0 matches only at the start, so this is a prefix test.
        for (const auto& s : it->second.sequences) deaths += s.name.rfind("die", 0) == 0;
    }
    EXPECT_GE(deaths, 2) << "death animations";
}

TEST(GeneratedInstall, RequiredPicturesExistAtTheirSizes) {
    const fs::path res = generated_install().root / "DATA" / "RES";
    struct Size {
        std::vector<std::string> names;
        int w, h;
    };
    // Thirteen power icons must be 40 by 36; the second group of full screens must be 640 by 480.
    std::vector<Size> table = {
        {{"POWBOMB", "POWFLAME", "POWDISEA", "POWKICK", "POWSKATE", "POWPUNCH", "POWGRAB",
          "POWSPOOG", "POWGOLD", "POWTRIG", "POWJELLY", "POWEBOLA", "POWRAND"},
         40,
         36},
        {{"MAINMENU", "TITLE", "VTLOGO", "RZLOGO", "DRAW", "RESULTS", "ROULETTE"}, 640, 480},
    };
    // table[1] is the full-screen group, which grows by FIELD0 to FIELD10, VICTORY0 to VICTORY9,
    // TEAM0 to TEAM9 and GLUE0 to GLUE6.
    for (int n = 0; n <= 10; ++n) table[1].names.push_back("FIELD" + std::to_string(n));
    for (int n = 0; n <= 9; ++n) {
        table[1].names.push_back("VICTORY" + std::to_string(n));
        table[1].names.push_back("TEAM" + std::to_string(n));
    }
    for (int n = 0; n <= 6; ++n) table[1].names.push_back("GLUE" + std::to_string(n));
    for (const Size& s : table) {
        for (const std::string& name : s.names) {
            // A missing picture makes read_pcx throw, which fails the test.
            game::RgbaImage img = game::read_pcx(res / (name + ".PCX"));
            EXPECT_EQ(img.width, s.w) << name;
            EXPECT_EQ(img.height, s.h) << name;
        }
    }
    // WINZ is only required to exist; its size is not checked.
    EXPECT_TRUE(fs::exists(res / "WINZ.PCX"));
}

TEST(GeneratedInstall, BoardTilesAreFortyByThirtySixAnchoredAtTheBottomCentre) {
    const auto anis = read_all_animations(generated_install().root / "DATA" / "ANI");
    for (int s = 0; s <= 10; ++s) {
        for (const char* set : {"TILES", "XBRICK"}) {
            // at() throws when a stage's TILES or XBRICK file is missing, which fails the test.
            const AniFile& ani = anis.at(set + std::to_string(s));
            for (const auto& f : ani.frames) {
                EXPECT_EQ(f.image.width, 40) << set << s;
                EXPECT_EQ(f.image.height, 36) << set << s;
                // Column 20 is the centre of a 40-pixel-wide frame; in a 36-pixel-high frame the
                // last row is 35, so hotspot_y 35 or more anchors the frame at its bottom.
                EXPECT_EQ(f.hotspot_x, 20) << set << s;
                EXPECT_GE(f.hotspot_y, 35) << set << s;
            }
        }
    }
}

// The setup screens draw the pointer's hot spot 16 rows below the top of the row it selects
// and 15 to 20 columns left of that row's text. The tip (the rightmost ink) must land on the
// middle of the sample font's line and stay clear of the text.
TEST(GeneratedInstall, TheMenuPointerTipsTheMiddleOfItsRow) {
    const auto anis = read_all_animations(generated_install().root / "DATA" / "ANI");
    const AniFile& misc = anis.at("MISC");
    const auto cursor = std::find_if(misc.sequences.begin(), misc.sequences.end(),
                                     [](const auto& s) { return s.name == "cursor1"; });
    ASSERT_NE(cursor, misc.sequences.end());
    for (const game::AnimStep& step : cursor->steps) {
        // at() checks that the step's frame index lies inside the file's frame list.
        const game::AnimFrame& f = misc.frames.at(static_cast<std::size_t>(step.frame));
        int tip_x = -1, top = 0, bottom = 0;
        for (int x = 0; x < f.image.width; ++x) {
            for (int y = 0; y < f.image.height; ++y) {
                // The fourth byte of each RGBA pixel is alpha; fully transparent pixels are not
                // ink.
                if (f.image.rgba[4 * static_cast<std::size_t>(y * f.image.width + x) + 3] == 0) {
                    continue;
                }
                // Columns are scanned left to right and rows top to bottom, so top is the first
                // inked row of the rightmost inked column, and bottom is its last.
                if (x > tip_x) {
                    tip_x = x;
                    top = y;
                }
                if (x == tip_x) bottom = y;
            }
        }
        ASSERT_GE(tip_x, 0) << f.name;
        // Between the middle of the capitals (rows 1 to 7) and the middle of the line.
        const double tip_y = 16 - f.hotspot_y + (top + bottom) / 2.0;
        EXPECT_GE(tip_y, 4.0) << f.name;
        EXPECT_LE(tip_y, 5.5) << f.name;
        // The text starts 15 to 20 columns right of the hot spot, so a tip at most 13 columns
        // right of it leaves at least two columns clear.
        EXPECT_LE(tip_x - f.hotspot_x, 13) << f.name;
    }
}

TEST(GeneratedInstall, HighDefinitionTwinsKeepTheFrameCountsAndAreLarger) {
    const fs::path root = generated_install().root;
    const auto classic = read_all_animations(root / "DATA" / "ANI");
    const auto hd = read_all_animations(root / "DATA_HD" / "ANI");
    // Both folders must hold the same stems; each twin keeps the classic frame count and every
    // frame is strictly wider.
    ASSERT_EQ(classic.size(), hd.size());
    for (const auto& [stem, ani] : classic) {
        ASSERT_TRUE(hd.count(stem)) << stem;
        const AniFile& twin = hd.at(stem);
        ASSERT_EQ(twin.frames.size(), ani.frames.size()) << stem;
        for (std::size_t i = 0; i < ani.frames.size(); ++i) {
            EXPECT_GT(twin.frames[i].image.width, ani.frames[i].image.width)
                << stem << " frame " << i;
        }
    }
    for (const fs::path& p : files_with(root / "DATA" / "RES", ".PCX")) {
        game::RgbaImage a = game::read_pcx(p);
        game::RgbaImage b = game::read_pcx(root / "DATA_HD" / "RES" / p.filename());
        // Each HD picture must be exactly double in both directions, so a 640 by 480 screen
        // becomes 1280 by 960; a missing twin makes read_pcx throw.
        EXPECT_EQ(b.width, a.width * 2) << p.filename();
        EXPECT_EQ(b.height, a.height * 2) << p.filename();
    }
}

}  // namespace
}  // namespace zephon::tools::testing
