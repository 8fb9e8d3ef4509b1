// What the generated files say: sound groups as the sound list reads them, every message
// and value the program looks up, colours that the snap and the player-colour rules treat
// as intended, and boards whose starts and extras make sense.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/decoders/ani_file.h"
#include "data/decoders/palette.h"
#include "data/decoders/pcx.h"
#include "data/platform/whole_file.h"
#include "data/texts/board_extras.h"
#include "data/texts/campaign.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/messages.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "data/texts/text_fields.h"
#include "sim/board.h"
#include "tests/tools_makedata/generated_install.h"
#include "tools/makedata/font_glyphs.h"
#include "tools/makedata/palette.h"

namespace zephon::tools::testing {
namespace {

namespace fs = std::filesystem;

// The folder of the generated .RES files, under the root that generated_install() gives.
fs::path res() { return generated_install().root / "DATA" / "RES"; }

// Counts consecutive ids from first and stops at the first gap: with ids 200 to 203 and 205
// present, run_length(t, 200) is 4.
int run_length(const game::TextTable& t, int first) {
    int n = 0;
    while (t.entries.count(first + n)) ++n;
    return n;
}

TEST(GeneratedSounds, GroupsAreClosedRunsWithEnoughVariantsAndEverySampleExists) {
    game::TextTable list = game::read_sound_list(res() / "SOUNDLST.RES");
    // {first id, fewest members}: thinned groups need more variants than the list keeps.
    struct Group {
        int first, min_members;
    };
    std::vector<Group> groups = {{10, 1},   {20, 1},   {40, 1},   {100, 1},  {120, 1},  {130, 1},
                                 {135, 1},  {150, 1},  {160, 1},  {170, 1},  {200, 4},  {300, 1},
                                 {350, 1},  {400, 8},  {550, 1},  {700, 8},  {1200, 3}, {1300, 1},
                                 {1310, 1}, {1320, 1}, {1330, 1}, {1400, 8}, {1700, 1}, {2000, 1},
                                 {2300, 9}, {2600, 1}, {2700, 6}, {2800, 1}};
    // Adds nine groups at 3000, 3050, … 3400, each of which needs at least five variants.
    for (int k = 0; k <= 8; ++k) groups.push_back({3000 + 50 * k, 5});
    for (const Group& g : groups) {
        int n = run_length(list, g.first);
        EXPECT_GE(n, g.min_members) << "group " << g.first;
        // A run that reached the next group would merge the two.
        for (const Group& other : groups) {
            // Group 350 lies inside the death voices 341 to 364, which must all exist, so it is
            // never used as a bound. Only the other group starts limit a run.
            if (other.first > g.first && other.first != 350) {
                // g.first + n is the first missing id and must not pass other.first. The run 10 to
                // 12 gives 13, under 21, and passes; a run from 10 that reached 20 would give at
                // least 21 and fail.
                EXPECT_LT(g.first + n, other.first + 1) << g.first;
            }
        }
    }
    // Every one of the 24 ids from 341 to 364 must be listed, not only the start of the run.
    for (int id = 341; id <= 364; ++id) EXPECT_TRUE(list.entries.count(id)) << "death voice " << id;
    for (int id : {140, 141, 142, 1000, 1010, 1020, 1040, 1120, 1130})
        EXPECT_TRUE(list.entries.count(id)) << id;
    for (int s = 0; s <= 10; ++s) EXPECT_TRUE(list.entries.count(1100 + s)) << "stage music " << s;
    // Names are upper-cased before the lookup, so a sample is found under DATA/SOUND with a .RSS
    // name whatever case the list uses.
    for (const auto& [id, name] : list.entries) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(fs::exists(generated_install().root / "DATA" / "SOUND" / (upper + ".RSS")))
            << id << " " << name;
    }
}

// The first printf conversion of a template ("%s", "%u", "%02u" -> 'u'), or 0.
char first_conversion(const std::string& s) {
    // After each '%', flag, width and precision characters are skipped, and the first letter
    // reached is the answer. A '%' with no letter after those characters is passed over, and the
    // scan resumes at the next '%'.
    for (std::size_t i = s.find('%'); i != std::string::npos && i + 1 < s.size();
         i = s.find('%', i + 1)) {
        std::size_t j = i + 1;
        while (j < s.size() &&
               std::string_view("-+ #0123456789.").find(s[j]) != std::string_view::npos)
            ++j;
        if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) return s[j];
    }
    return 0;
}

TEST(GeneratedTexts, MessagesCoverEveryLookupWithMatchingTemplates) {
    game::TextTable t = game::read_messages(generated_install().root / "MESSAGES.TXT");
    // Texts filled with one value: the first conversion must take that kind of value.
    struct Template {
        int id;
        char conversion;
    };
    const Template templates[] = {{30, 's'},  {31, 'u'},   {35, 's'},   {36, 'u'},  {37, 'd'},
                                  {38, 'u'},  {41, 'u'},   {51, 'u'},   {120, 'u'}, {121, 'u'},
                                  {210, 's'}, {211, 'u'},  {222, 'u'},  {223, 'u'}, {250, 's'},
                                  {252, 's'}, {259, 's'},  {264, 'u'},  {281, 'u'}, {405, 'u'},
                                  {415, 'u'}, {1105, 's'}, {1110, 'u'}, {1140, 's'}};
    for (const Template& tp : templates) {
        // ASSERT stops at the first missing template, so the conversion check is never made
        // against an absent text.
        ASSERT_TRUE(t.entries.count(tp.id)) << tp.id;
        EXPECT_EQ(first_conversion(t.entries[tp.id]), tp.conversion)
            << tp.id << ": " << t.entries[tp.id];
    }
    // The team line appends the wins itself, so its text takes the team number only.
    EXPECT_EQ(std::count(t.entries[38].begin(), t.entries[38].end(), '%'), 1);
    // The button labels are compared whole, padding spaces included.
    EXPECT_EQ(t.entries[25], " No ");
    EXPECT_EQ(t.entries[26], " Yes ");
    EXPECT_EQ(t.entries[27], " Ok ");
    std::vector<int> plain = {4,    5,    10,   40,   42,   45,   46,   48,  50,  95,   96,
                              97,   149,  200,  208,  209,  220,  221,  224, 230, 280,  330,
                              400,  401,  600,  720,  721,  727,  728,  729, 735, 736,  739,
                              740,  754,  760,  762,  764,  766,  768,  790, 791, 1100, 1130,
                              1131, 1210, 1220, 1225, 1230, 1240, 1245, 1250};
    for (int id = 150; id <= 160; ++id) plain.push_back(id);
    for (int id = 251; id <= 267; ++id) plain.push_back(id);
    for (int id : {295, 296, 297, 315, 316, 317, 318, 410, 411, 420}) plain.push_back(id);
    for (int id = 800; id <= 813; ++id) plain.push_back(id);
    for (int id = 850; id <= 862; ++id) plain.push_back(id);
    for (int id = 1120; id <= 1125; ++id) plain.push_back(id);
    // operator[] inserts an empty text for a missing id, so an absent message fails the same check
    // as an empty one.
    for (int id : plain) EXPECT_FALSE(t.entries[id].empty()) << "message " << id;

    game::ValueTable v = game::read_value_table(res() / "VALUELST.RES");
    // Value 47 gives how many node names must follow from id 500: with 4, ids 500 to 503 must be
    // non-empty. at() throws when the value is missing, which fails the test.
    const std::int64_t names = v.values.at(47);
    for (int i = 0; i < names; ++i)
        EXPECT_FALSE(t.entries[500 + i].empty()) << "node name " << 500 + i;
}

TEST(GeneratedTexts, ValueListHasEverySettingExceptTheWinsNeeded) {
    game::ValueTable v = game::read_value_table(res() / "VALUELST.RES");
    EXPECT_EQ(v.values.count(310), 0u) << "310 must stay out so that the wins option counts";
    // Value 8 must lie between 1 and 31.
    EXPECT_GT(v.values.at(8), 0);
    EXPECT_LT(v.values.at(8), 32);
    for (int id : {15, 16, 32, 35, 40, 46, 47, 92, 100, 1010})
        EXPECT_TRUE(v.values.count(id)) << id;
    // Lists read by position: {id, elements needed}.
    const std::pair<int, std::size_t> lists[] = {
        {110, 1}, {111, 1}, {112, 1},  {113, 1},  {114, 1},  {115, 1}, {119, 1},
        {500, 2}, {502, 2}, {504, 2},  {506, 2},  {690, 2},  {700, 3}, {705, 4},
        {710, 4}, {715, 4}, {720, 4},  {730, 4},  {735, 4},  {780, 2}, {785, 3},
        {790, 4}, {800, 2}, {1000, 2}, {1002, 2}, {1004, 1}, {1006, 2}};
    // Each list needs at least the elements that are read by position; longer lists pass.
    for (const auto& [id, n] : lists) {
        ASSERT_TRUE(v.lists.count(id)) << id;
        EXPECT_GE(v.lists.at(id).size(), n) << id;
    }
    for (int id = 600; id <= 619; ++id) EXPECT_TRUE(v.values.count(id)) << id;
    // Every rules id of the tuning record.
    std::vector<int> rules = {10,  20,  27,  30,  41,  42,  46,  90,   91,   95,   100, 101,
                              102, 120, 121, 123, 124, 125, 129, 189,  190,  191,  192, 300,
                              301, 320, 321, 322, 323, 650, 651, 660,  661,  665,  667, 670,
                              671, 680, 695, 900, 910, 915, 920, 1200, 1300, 1310, 1320};
    // Adds three blocks of 13 ids (50–62, 400–412, 550–562) and then three of 11 (340–350,
    // 450–460, 1150–1160).
    for (int base : {50, 400, 550})
        for (int k = 0; k < 13; ++k) rules.push_back(base + k);
    for (int base : {340, 450, 1150})
        for (int k = 0; k <= 10; ++k) rules.push_back(base + k);
    for (int k = 0; k < 9; ++k) rules.push_back(130 + k);
    // Three ids for each c from 0 to 9: 200–202, then 205–207, and so on up to 245–247.
    for (int c = 0; c < 10; ++c)
        for (int k = 0; k < 3; ++k) rules.push_back(200 + 5 * c + k);
    for (int id : rules) EXPECT_TRUE(v.values.count(id)) << "rules id " << id;
}

// Green must be strictly above both red and blue, so a tie such as (0, 200, 200) is not green.
bool green_dominant(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r < g && b < g; }

TEST(GeneratedColours, SnapKeepsTheArtAndOnlyTheGreenRampTakesThePlayerColour) {
    const fs::path root = generated_install().root;
    game::ClassicPalette pal = game::read_classic_palette(root / "COLOR.PAL");
    // Snapping (which the program applies to menus, backdrops and most sprites) changes
    // nothing in a picture drawn in the palette.
    for (const char* name : {"MAINMENU", "GLUE3", "FIELD5"}) {
        // A copy is snapped and the whole RGBA buffers are compared, so any pixel whose colour is
        // not exactly in COLOR.PAL shows as a difference.
        game::RgbaImage img = game::read_pcx(res() / (std::string(name) + ".PCX"));
        game::RgbaImage snapped = img;
        game::quantise_to_palette(pal, snapped);
        EXPECT_EQ(snapped.rgba, img.rgba) << name;
    }
    // In player artwork the pixels the remap moves (its non-zero entries) are exactly the
    // ones the tint rule recolours (green strongest), so HD and classic copies agree.
    game::ColourRemap red = game::read_remap(root / "2.RMP");
    for (const char* set : {"STAND", "WALK", "BOMBS", "MFLAME", "XPLODE1"}) {
        game::AniFile ani = game::read_ani(root / "DATA" / "ANI" / (std::string(set) + ".ANI"));
        for (const auto& f : ani.frames) {
            const auto& img = f.image;
            ASSERT_EQ(img.indices.size(), static_cast<std::size_t>(img.width * img.height)) << set;
            for (std::size_t i = 0; i < img.indices.size(); ++i) {
                // Transparent pixels are skipped, whatever their index.
                if (img.rgba[i * 4 + 3] == 0) continue;
                std::uint8_t k = img.indices[i];
                // An entry counts as remapped only when it sends k to another index; an identity
                // entry keeps the colour.
                bool remapped = red.map[k] != k;
                bool tinted = green_dominant(img.palette[k * 4], img.palette[k * 4 + 1],
                                             img.palette[k * 4 + 2]);
                ASSERT_EQ(remapped, tinted) << set << " frame " << f.name << " index " << int(k);
            }
        }
    }
    // 4.RMP must map each of the 256 indices to itself.
    game::ColourRemap green = game::read_remap(root / "4.RMP");
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(green.map[i], i) << "the green player keeps the artwork's colours";
}

// A help page covers the main menu picture from (20, 20) to (620, 460): what stays in view is
// the sky above it and the hint line below it, which must show no cut-off lettering and no
// star on the hint's text.
TEST(GeneratedPictures, TheMainMenuAroundTheHelpFrameShowsOnlySkyAndTheHint) {
    const game::RgbaImage img = game::read_pcx(res() / "MAINMENU.PCX");
    ASSERT_EQ(img.width, 640);
    // Row-major indices into the 640-wide picture: (3, 2) is index 1283.
    const auto at = [&](int x, int y) {
        return img.indices[static_cast<std::size_t>(y * 640 + x)];
    };
    // Sky is any of the 16 navy shades; a star is grey shade 10 to 15.
    const auto sky = [](std::uint8_t k) { return k >= shade(Navy, 0) && k <= shade(Navy, 15); };
    const auto star = [](std::uint8_t k) { return k >= shade(Grey, 10) && k <= shade(Grey, 15); };
    // The 20 rows above the frame's top edge at y = 20.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 640; ++x) ASSERT_TRUE(sky(at(x, y)) || star(at(x, y))) << x << "," << y;
    }
    // The hint "F1 HELP   F10 VIDEO" at (24, 460) in shade 10 of the grey ramp; round it
    // only sky.
    const int right = 24 + text_width("F1 HELP   F10 VIDEO");
    for (int y = 456; y < 460 + kGlyphHeight + 4; ++y) {
        for (int x = 20; x < right + 4; ++x) {
            // Inside the glyph box a pixel may be sky or exactly grey shade 10; outside it, only
            // sky.
            const bool on_text = x >= 24 && x < right && y >= 460 && y < 460 + kGlyphHeight;
            EXPECT_TRUE(sky(at(x, y)) || (on_text && at(x, y) == shade(Grey, 10))) << x << "," << y;
        }
    }
}

// The record lines of a text file (trimmed, starting with '-') by their upper-case letter,
// in file order. The extras, scheme and campaign readers skip a line they cannot use
// without a word, so the generator's files are checked line for line against what they read.
std::string record_letters(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = game::read_file(file);
    std::string letters;
    for (std::string_view line : game::split_lines(
             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        line = game::trim_text(line);
        // Only the second character decides, upper-cased: a line "-warp 3 4" counts as 'W'. Lines
        // shorter than two characters are ignored.
        if (line.size() >= 2 && line[0] == '-') letters += static_cast<char>(std::toupper(line[1]));
    }
    return letters;
}

TEST(GeneratedTexts, EveryRecordLineComesBackAsARecord) {
    const fs::path root = generated_install().root;
    // e.type indexes this array, so type 0 gives 'A', 1 'W', 2 'C' and 3 'T'.
    const char kExtraLetters[] = {'A', 'W', 'C', 'T'};  // by BoardExtra::type
    for (int stage = 0; stage <= 10; ++stage) {
        const fs::path file = res() / ("EXTRA" + std::to_string(stage) + ".RES");
        std::string read;
        // 15 by 11, the same size that the boards test requires of every scheme.
        for (const game::BoardExtra& e : game::read_board_extras_file(file, 15, 11)) {
            read += kExtraLetters[e.type];
        }
        // Whole sequences are compared, not counts, so one dropped or reordered record fails even
        // when the totals agree.
        EXPECT_EQ(read, record_letters(file)) << file;
    }
    for (const fs::path& file : files_with(root / "DATA" / "SCHEMES", ".SCH")) {
        const game::Scheme s = game::read_scheme(file);
        const std::string letters = record_letters(file);
        EXPECT_EQ(std::count(letters.begin(), letters.end(), 'R'), static_cast<long>(s.rows.size()))
            << file;
        EXPECT_EQ(std::count(letters.begin(), letters.end(), 'S'),
                  static_cast<long>(s.starts.size()))
            << file;
        EXPECT_EQ(std::count(letters.begin(), letters.end(), 'P'),
                  static_cast<long>(s.powerups.size()))
            << file;
        // Besides the counted R, S and P lines, only V, N and B lines may appear; a line with any
        // other letter fails here.
        EXPECT_EQ(letters.find_first_not_of("VNBRSP"), std::string::npos) << file;
    }
    for (const fs::path& file : files_with(root, ".CAM")) {
        const std::string letters = record_letters(file);
        // Each 'C' line must come back as exactly one campaign entry.
        EXPECT_EQ(game::read_campaign(file).entries.size(),
                  static_cast<std::size_t>(std::count(letters.begin(), letters.end(), 'C')))
            << file;
    }
}

TEST(GeneratedTexts, TheStagesWithRandomTrampolinesGetThem) {
    const fs::path root = generated_install().root;
    // {stage, random trampolines}; a stage absent from the map must have none.
    const std::map<int, int> random_trampolines = {{5, 3}, {10, 1}};
    for (int stage = 0; stage <= 10; ++stage) {
        const auto extras = game::read_board_extras(root, stage, 15, 11);
        const auto wanted = random_trampolines.count(stage) ? random_trampolines.at(stage) : 0;
        EXPECT_EQ(std::count_if(extras.begin(), extras.end(),
                                [](const game::BoardExtra& e) { return e.random; }),
                  wanted)
            << "stage " << stage;
    }
    // Stage 5 holds nothing but them: every trampoline of its board is a random one.
    const game::Scheme basic = game::read_scheme(root / "DATA" / "SCHEMES" / "BASIC.SCH");
    const game::ValueTable values = game::read_value_table(res() / "VALUELST.RES");
    // Three seeds, so the count on stage 5 cannot hold for one placement only.
    for (std::uint32_t seed : {0u, 1u, 0x5EEDu}) {
        sim::MatchConfig config =
            game::build_match_config(basic, 2, seed, &values.values, false, false);
        config.tuning.stage = 5;
        game::apply_board_extras(config, game::read_board_extras(root, 5, 15, 11), seed);
        // The board must end with exactly 3 trampoline specials, as many as stage 5 has random
        // records.
        EXPECT_EQ(
            std::count(config.specials.begin(), config.specials.end(), sim::kSpecialTrampoline), 3)
            << "seed " << seed;
    }
}

TEST(GeneratedBoards, StartsStandOnFreeCellsAndExtrasOnOpenGround) {
    for (const fs::path& p : files_with(generated_install().root / "DATA" / "SCHEMES", ".SCH")) {
        game::Scheme s = game::read_scheme(p);
        // Sizes and counts are asserted first because the indexing below relies on 11 rows of 15
        // cells.
        ASSERT_EQ(s.rows.size(), 11u) << p;
        ASSERT_EQ(s.rows[0].size(), 15u) << p;
        ASSERT_EQ(s.starts.size(), 10u) << p;
        EXPECT_EQ(s.powerups.size(), 13u) << p;
        for (const auto& st : s.starts) {
            EXPECT_EQ(s.rows[st.y][st.x], '.') << p << " start of player " << st.player;
            int free = 0;
            // Counts the in-board neighbours that are '.'; a start at (0, 0) has only two
            // neighbours to count.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int x = st.x + dx, y = st.y + dy;
                free += x >= 0 && x < 15 && y >= 0 && y < 11 && s.rows[y][x] == '.';
            }
            EXPECT_GE(free, 1) << p << " player " << st.player << " is boxed in";
        }
    }
    game::Scheme basic =
        game::read_scheme(generated_install().root / "DATA" / "SCHEMES" / "BASIC.SCH");
    int extras = 0;
    for (int stage = 0; stage <= 10; ++stage) {
        auto list = game::read_board_extras(generated_install().root, stage, 15, 11);
        for (const auto& e : list) {
            ++extras;
            // A random extra has no fixed cell to check. A fixed one must not sit on a '#' of
            // BASIC.SCH, the board that every stage is checked against here.
            if (!e.random) {
                EXPECT_NE(basic.rows[e.y][e.x], '#')
                    << "stage " << stage << " extra on a solid tile";
            }
            // A type 1 extra needs another type 1 extra on a different cell whose id equals its
            // target; one that targets only itself fails.
            if (e.type == 1) {
                bool partner = false;
                for (const auto& o : list)
                    partner |= o.type == 1 && o.id == e.target && (o.x != e.x || o.y != e.y);
                EXPECT_TRUE(partner) << "stage " << stage << " warp " << e.id << " leads nowhere";
            }
        }
    }
    // More than 20 extras over the 11 stages, so the loops above cannot pass by finding none.
    EXPECT_GT(extras, 20);
}

}  // namespace
}  // namespace zephon::tools::testing
