/*
 * Checks the match configuration codec against a fixed byte layout and its refusal rules. A blob
 * holds a two-byte version (2), five 165-byte cell layers from byte 2, a one-byte start count at
 * 827 and eight bytes per start from 828. After the starts come 921 bytes of fixed fields at P =
 * 828 + 8n, so the size is 1749 + 8n. The tests pin offsets in that layout, round-trip random and
 * builder-made configurations, cap the starts at ten and read any non-zero flag byte as true. Each
 * refused blob must give its reason and leave the output as it was.
 */
#include "net/match_config_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "data/texts/stage_catalogue.h"
#include "tests/net_core/match_configs.h"
#include "tests/net_core/wire_bytes.h"
#include "tests/support/sample_install.h"
#include "tests/tools_makedata/generated_install.h"

namespace zephon::net {
namespace {

using sim::MatchConfig;
using testing::Bytes;

// Offsets of the fields after the start list, P = 828 + 8n.
constexpr std::size_t kStartCountAt = 827;
// Each start entry is two 4-byte integers, so the second entry's first integer is at 836.
constexpr std::size_t kAfterStarts = 828;
constexpr std::size_t kRulesAt = 38;  // from P

// With two starts the fixed fields begin at 828 + 16 = 844.
std::size_t fields_at(std::size_t starts) { return kAfterStarts + 8 * starts; }

// Reads a little-endian signed 32-bit value. The top byte is widened to uint32 before the shift by
// 24, so the shift does not overflow a signed int.
std::int32_t i32_at(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// A fixed seed and exactly two starts make the blob 1765 bytes long with P at 844.
MatchConfig filled_config() {
    std::mt19937 rng(1997);
    MatchConfig c = testing::random_valid_config(rng);
    c.starts = {{1, 2}, {3, 4}};
    return c;
}

// Stores distinctive values, then reads each one back at its offset in the encoded blob.
TEST(MatchConfigCodec, LayoutIsFixedByteForByte) {
    MatchConfig c = filled_config();
    c.player_count = 0x01020304;
    c.seed = 0xA1B2C3D4;
    c.tuning.start_freeze_ticks = -2;
    c.tuning.setting_1320 = 0x55;
    c.rover2_param = -7;
    const Bytes b = encode_match_config(c);
    // Two starts add 16 bytes to the fixed 1749.
    ASSERT_EQ(b.size(), 1749u + 16u);
    // The version is 16-bit, low byte first.
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2 + 17], c.tiles[17]);
    EXPECT_EQ(b[167 + 5], c.specials[5]);
    EXPECT_EQ(b[662 + 164], c.warp_rows[164]);
    EXPECT_EQ(b[kStartCountAt], 2);
    EXPECT_EQ(i32_at(b, kAfterStarts + 8), 3);
    const std::size_t p = fields_at(2);
    EXPECT_EQ(i32_at(b, p), 0x01020304);
    EXPECT_EQ(b[p + 4 + 9], c.computer[9] ? 1 : 0);
    EXPECT_EQ(b[p + 24 + 3], c.team[3]);
    // The seed's top bit is set, so it is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(i32_at(b, p + 34)), 0xA1B2C3D4u);
    EXPECT_EQ(i32_at(b, p + kRulesAt), -2);
    // The four rules flags sit after the first 153 integers, the last four integers after them.
    EXPECT_EQ(b[p + kRulesAt + 153 * 4], c.tuning.flag_121 ? 1 : 0);
    EXPECT_EQ(b[p + kRulesAt + 153 * 4 + 3], c.tuning.diseases_destroyable ? 1 : 0);
    // The rules record is 632 bytes: 153 integers, 4 flag bytes and 4 integers. Its last integer,
    // at P + 38 + 628, holds setting_1320.
    EXPECT_EQ(i32_at(b, p + kRulesAt + 632 - 4), 0x55);
    // The board power-ups follow the rules record at P + 670 = P + 38 + 632.
    EXPECT_EQ(i32_at(b, p + 670), c.board_powerups[0]);
    // Start power-ups are 13 flag bytes per seat, so item 5 of seat 2 is at P + 735 + 26 + 5.
    EXPECT_EQ(b[p + 735 + 13 * 2 + 5], c.start_powerups[2][5] ? 1 : 0);
    EXPECT_EQ(i32_at(b, p + 865 + 4 * 9), c.handicap[9]);
    // rover2_param fills the last four bytes, P + 917 to P + 920.
    EXPECT_EQ(i32_at(b, p + 917), -7);
}

// 200 random valid configurations from a fixed seed must each decode to an equal configuration and
// encode again to the same bytes.
TEST(MatchConfigCodec, RoundTripsRandomValidConfigurations) {
    std::mt19937 rng(20240601);
    for (int i = 0; i < 200; ++i) {
        const MatchConfig c = testing::random_valid_config(rng);
        const Bytes blob = encode_match_config(c);
        ASSERT_EQ(blob.size(), 1749 + 8 * c.starts.size());
        MatchConfig back;
        ASSERT_TRUE(decode_match_config(blob.data(), blob.size(), &back));
        EXPECT_EQ(back, c);
        EXPECT_EQ(encode_match_config(back), blob);
    }
}

// The configurations the host really sends: every scheme of the sample installation, with
// its value table, for a few player counts, seeds and stages with their board extras.
TEST(MatchConfigCodec, RoundTripsBuilderConfigurationsOfEverySampleScheme) {
    // Builds configurations from the sample installation the way the host does. The seed depends
    // on the player count, and only the five-player build gets true for the last builder argument.
    const std::filesystem::path& install = test::sample_install(true);
    const auto values = game::read_value_table(install / "DATA" / "RES" / "VALUELST.RES");
    const auto schemes = tools::testing::files_with(install / "DATA" / "SCHEMES", ".SCH");
    ASSERT_FALSE(schemes.empty());
    const auto stages = game::make_stage_catalogue();
    for (const auto& path : schemes) {
        SCOPED_TRACE(path.filename().string());
        const game::Scheme scheme = game::read_scheme(path);
        for (std::int32_t players : {2, 5, 10}) {
            const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(players);
            MatchConfig c =
                game::build_match_config(scheme, players, seed, &values.values, true, players == 5);
            // The stage is picked from the seed and its board extras are applied, so the layers
            // hold the values a real round carries.
            c.tuning.stage = game::pick_stage(c.tuning, seed, stages);
            game::apply_board_extras(c, game::read_board_extras(install, c.tuning.stage, 15, 11),
                                     seed);
            const Bytes blob = encode_match_config(c);
            MatchConfig back;
            ASSERT_TRUE(decode_match_config(blob.data(), blob.size(), &back));
            EXPECT_EQ(encode_match_config(back), blob);
            EXPECT_EQ(back, c);
        }
    }
}

// Twelve starts are given, but the writer keeps only the first ten: 80 start bytes and a count of
// 10.
TEST(MatchConfigCodec, WritesAtMostTenStarts) {
    MatchConfig c;
    for (int i = 0; i < 12; ++i) c.starts.push_back({i, -i});
    const Bytes blob = encode_match_config(c);
    EXPECT_EQ(blob.size(), 1749u + 80u);
    EXPECT_EQ(blob[kStartCountAt], 10);
    MatchConfig back;
    ASSERT_TRUE(decode_match_config(blob.data(), blob.size(), &back));
    EXPECT_EQ(back.starts, std::vector<sim::StartTile>(c.starts.begin(), c.starts.begin() + 10));
}

// With no starts, P is 828. Byte values the encoder never writes are put straight into the blob to
// check how the reader maps them.
TEST(MatchConfigCodec, FlagBytesAreSetByAnyNonZeroValueAndTeamsKeepTheirs) {
    MatchConfig c;
    c.starts.clear();
    Bytes b = encode_match_config(c);
    const std::size_t p = fields_at(0);
    b[p + 4 + 1] = 7;                   // computer flag of seat 1
    b[p + 14 + 2] = 0;                  // enabled flag of seat 2
    b[p + 24 + 3] = 200;                // team byte of seat 3
    b[p + kRulesAt + 153 * 4 + 1] = 0;  // second rules flag
    b[p + kRulesAt + 153 * 4 + 2] = 7;  // third rules flag, already set
    b[p + 722 + 4] = 7;                 // forbidden flag of power-up 4
    b[p + 735 + 13 * 9 + 12] = 0x80;    // start power-up 12 of seat 9
    MatchConfig back;
    ASSERT_TRUE(decode_match_config(b.data(), b.size(), &back));
    EXPECT_TRUE(back.computer[1]);
    EXPECT_FALSE(back.enabled[2]);
    EXPECT_EQ(back.team[3], 200);
    // The second rules flag is stored as 0 and reads false; the third, stored as 7, reads true.
    EXPECT_FALSE(back.tuning.contagion_keeps);
    EXPECT_TRUE(back.tuning.cure_on_pickup);
    EXPECT_TRUE(back.forbidden[4]);
    EXPECT_TRUE(back.start_powerups[9][12]);
    // Written back, every flag is 0 or 1 again.
    const Bytes again = encode_match_config(back);
    // Flag bytes of 7 come back as 1.
    EXPECT_EQ(again[p + 4 + 1], 1);
    EXPECT_EQ(again[p + 722 + 4], 1);
}

// i % 3 and i % 5 make every accepted tile value 0 to 2 and every special 0 to 3 and 255 appear in
// the layers.
TEST(MatchConfigCodec, AcceptsEveryValidLayerValue) {
    MatchConfig c;
    c.starts.clear();
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        c.tiles[i] = static_cast<std::uint8_t>(i % 3);
        c.specials[i] = i % 5 == 4 ? 255 : static_cast<std::uint8_t>(i % 5);
    }
    const Bytes b = encode_match_config(c);
    MatchConfig back;
    ASSERT_TRUE(decode_match_config(b.data(), b.size(), &back));
    EXPECT_EQ(back, c);
    EXPECT_TRUE(back.starts.empty());
}

// One refusal case: a label for the trace, a change made to a valid blob, and the exact reason the
// decoder must give.
struct Refusal {
    const char* what;
    std::function<void(Bytes&)> spoil;
    std::string reason;
};

TEST(MatchConfigCodec, RefusesBadBlobsWithTheirReasonAndLeavesTheOutputAlone) {
    MatchConfig valid;
    valid.starts = {{0, 0}, {14, 10}};
    const std::size_t p = fields_at(2);
    // Every case spoils the same blob with two starts, so P is 844. A start count of 3 with only
    // two entries shifts the fixed fields by 8 bytes, so the blob ends inside the rovers, its last
    // field. A blob past 8192 bytes is refused for its size alone.
    const std::vector<Refusal> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, "ends inside the version"},
        {"one byte", [](Bytes& b) { b.resize(1); }, "ends inside the version"},
        {"8193 bytes", [](Bytes& b) { b.resize(8193); }, "8193 bytes, more than 8192"},
        {"version 512", [](Bytes& b) { b[0] = 0, b[1] = 2; }, "version 512, expected 2"},
        {"version 1", [](Bytes& b) { b[0] = 1; }, "version 1, expected 2"},
        {"version 3", [](Bytes& b) { b[0] = 3; }, "version 3, expected 2"},
        {"tile 3", [](Bytes& b) { b[2 + 17] = 3; }, "tile layer: byte 3 at cell 17"},
        {"last tile 255", [](Bytes& b) { b[2 + 164] = 255; }, "tile layer: byte 255 at cell 164"},
        {"special 4", [](Bytes& b) { b[167] = 4; }, "special layer: byte 4 at cell 0"},
        {"special 254", [](Bytes& b) { b[167 + 99] = 254; }, "special layer: byte 254 at cell 99"},
        {"start count 11", [](Bytes& b) { b[kStartCountAt] = 11; }, "start count 11"},
        {"start count 255", [](Bytes& b) { b[kStartCountAt] = 255; }, "start count 255"},
        {"start count 3 with 2 entries", [](Bytes& b) { b[kStartCountAt] = 3; },
         "ends inside the rovers"},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, "ends inside the rovers"},
        {"one byte over", [](Bytes& b) { b.push_back(0); }, "1 byte left over"},
        {"three bytes over", [](Bytes& b) { b.insert(b.end(), 3, 0); }, "3 bytes left over"},
        {"cut in the rules", [p](Bytes& b) { b.resize(p + kRulesAt + 100); },
         "ends inside the rules record"},
        {"cut in the layers", [](Bytes& b) { b.resize(400); }, "ends inside the direction layer"},
        {"cut before the start count", [](Bytes& b) { b.resize(kStartCountAt); },
         "ends inside the start count"},
        {"cut in a start entry", [](Bytes& b) { b.resize(kAfterStarts + 5); },
         "ends inside the start entries"},
    };
    std::mt19937 rng(5);
    // The output starts as a different random configuration, so any write by a refusing decoder
    // shows.
    const MatchConfig before = testing::random_valid_config(rng);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = encode_match_config(valid);
        c.spoil(b);
        MatchConfig out = before;
        std::string reason;
        const std::uint8_t none = 0;
        // An empty vector's data() may be null, and null data is refused as "no data". A local
        // byte keeps the empty cases on the length checks.
        const std::uint8_t* data = b.empty() ? &none : b.data();
        EXPECT_FALSE(decode_match_config(data, b.size(), &out, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(out, before);
        // The same blob must also be refused when no reason string is passed.
        EXPECT_FALSE(decode_match_config(data, b.size(), &out));  // no reason asked for
    }

    const Bytes b = encode_match_config(valid);
    std::string reason;
    // Null data with a non-zero size and a null output each have their own reason.
    EXPECT_FALSE(decode_match_config(nullptr, b.size(), &valid, &reason));
    EXPECT_EQ(reason, "no data");
    EXPECT_FALSE(decode_match_config(b.data(), b.size(), nullptr, &reason));
    EXPECT_EQ(reason, "no configuration to fill");
}

// The encoder writes an out-of-range tile value unchanged, and the decoder refuses that blob.
TEST(MatchConfigCodec, OutOfRangeLayersAreWrittenAndRefused) {
    MatchConfig c;
    c.tiles[3] = 9;
    const Bytes blob = encode_match_config(c);
    EXPECT_EQ(blob[2 + 3], 9);
    MatchConfig out;
    EXPECT_FALSE(decode_match_config(blob.data(), blob.size(), &out));
}

}  // namespace
}  // namespace zephon::net
