// The rules record: its defaults and field order (the binary match configuration depends
// on both) and the setting ids that the value table and scheme overrides use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sim/rule_bounds.h"
#include "sim/tuning.h"

namespace zephon::sim {
namespace {

// Collects every int32 field in the order visit_tuning_fields visits them and ignores the flags.
// Positions in this vector are the field indices that kIdTable and the 200 to 249 formula use, so
// index 13 is the first value of the first group below.
std::vector<std::int32_t> ints_of(const Tuning& t) {
    std::vector<std::int32_t> v;
    visit_tuning_fields(
        t, [&](std::int32_t x) { v.push_back(x); }, [](bool) {});
    return v;
}

// Same walk as ints_of, but it keeps only the bool fields. The defaults give four, all true.
std::vector<bool> flags_of(const Tuning& t) {
    std::vector<bool> v;
    visit_tuning_fields(
        t, [](std::int32_t) {}, [&](bool b) { v.push_back(b); });
    return v;
}

TEST(Tuning, DefaultsInRecordOrder) {
    // The first 13 record values stand alone and the groups are appended after them. A group
    // therefore starts at 13 plus the sizes of the groups before it. For example, the 30-value
    // group starts at 52, which is the base used for ids 200 to 249.
    std::vector<std::int32_t> expected{20, 40, 923, 150, 150, 1000, 1300, 150, 5, 60, 40, 1, 1};
    const std::vector<std::vector<std::int32_t>> groups{
        {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // start amounts
        {8, 8, 0, 1, 4, 1, 1, 1, 1, 1, 1, 0, 0},        // caps
        {10, 10, 3, 4, 8, 2, 2, 1, -2, -4, 1, -4, -2},  // board counts
        {100, 100, 100, 20, 20,  20,  100, 0, 0,   0,   0,  100, 0,  100, 0,
         100, 100, 0,   0,  100, 100, 100, 0, 100, 100, 50, 0,   50, 0,   100},
        {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1},  // stage enables
        {0},                                // stage
        {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0},  // regrowth seconds
        {4},
        {0, 0, 250, 0, 0, 0, 0, 0, 0, 0, 0},  // control delays
        {2, 1, 3, 16, 65, 20, 4, 4, 3, 180, 180, 3, 120, 10, 10, 3},
        {250, 350, 450},
        {1, 30, 1, 15, 5, 4},
        {300, 300, 300, 300, 300, 300, 300, 300, 300},
        {10, 10},
        {3, 250, 15, 25},  // after the four flags
    };
    for (const auto& g : groups) expected.insert(expected.end(), g.begin(), g.end());
    // 13 leading values plus the group sizes give 157. A field added, dropped or moved in Tuning
    // changes the count or shifts every later value, and fails here.
    ASSERT_EQ(expected.size(), 157u);
    const Tuning t;
    EXPECT_EQ(ints_of(t), expected);
    EXPECT_EQ(flags_of(t), (std::vector<bool>{true, true, true, true}));
}

// Position of a setting's field in record order (the order of ints_of), or a flag.
struct IdRange {
    int first;
    int last;
    // For a range, id first maps to this field and id first+n maps to field+n. For example, id 55
    // in the 50 to 62 row sets field 13 + 5 = 18.
    int field;  // index into ints_of for `first`; -1 for a flag
    int flag;   // index into flags_of, when field is -1
};

// Each row is an inclusive id range and the place it lands. The ranges do not overlap, so the loop
// below matches at most one row per id.
const std::vector<IdRange> kIdTable{
    {10, 10, 130, 0},     {20, 20, 131, 0},     {27, 27, 11, 0},      {30, 30, 0, 0},
    {41, 41, 1, 0},       {42, 42, 2, 0},       {46, 46, 12, 0},      {50, 62, 13, 0},
    {90, 90, 3, 0},       {91, 91, 4, 0},       {95, 95, 8, 0},       {100, 100, 7, 0},
    {101, 101, 9, 0},     {102, 102, 10, 0},    {120, 120, -1, 3},    {121, 121, -1, 0},
    {123, 123, -1, 1},    {124, 124, -1, 2},    {125, 125, 152, 0},   {129, 129, 151, 0},
    {130, 138, 142, 0},   {189, 189, 132, 0},   {190, 192, 133, 0},   {300, 300, 5, 0},
    {301, 301, 6, 0},     {320, 320, 126, 0},   {321, 321, 127, 0},   {322, 322, 128, 0},
    {323, 323, 129, 0},   {340, 350, 94, 0},    {400, 412, 39, 0},    {450, 460, 106, 0},
    {550, 562, 26, 0},    {650, 650, 124, 0},   {651, 651, 123, 0},   {660, 660, 121, 0},
    {661, 661, 122, 0},   {665, 665, 117, 0},   {667, 667, 125, 0},   {670, 670, 118, 0},
    {671, 671, 119, 0},   {680, 680, 137, 0},   {695, 695, 105, 0},   {900, 900, 138, 0},
    {910, 910, 139, 0},   {915, 915, 140, 0},   {920, 920, 141, 0},   {1150, 1160, 82, 0},
    {1200, 1200, 153, 0}, {1300, 1300, 154, 0}, {1310, 1310, 155, 0}, {1320, 1320, 156, 0},
};

TEST(Tuning, EverySettingIdSetsExactlyItsField) {
    const Tuning defaults;
    const std::vector<std::int32_t> base_ints = ints_of(defaults);
    const std::vector<bool> base_flags = flags_of(defaults);
    constexpr int kValue = 424242;
    // Ids from -5 to 2100 cover negatives and ids beyond the largest listed one. Every id not
    // matched below must be rejected and must leave the record untouched.
    for (int id = -5; id <= 2100; ++id) {
        SCOPED_TRACE(id);
        Tuning t;
        const bool accepted = apply_tuning_setting(t, id, kValue);
        std::vector<std::int32_t> want_ints = base_ints;
        std::vector<bool> want_flags = base_flags;
        bool want_accepted = false;
        for (const IdRange& r : kIdTable) {
            if (id < r.first || id > r.last) continue;
            want_accepted = true;
            // kValue is non-zero and every default flag is already true. A flag row therefore only
            // proves that the id is accepted and that no int field changes;
            // FlagSettingsFollowNonZero covers clearing a flag.
            if (r.field >= 0)
                want_ints[static_cast<std::size_t>(r.field + id - r.first)] = kValue;
            else
                want_flags[static_cast<std::size_t>(r.flag)] = true;
        }
        // Ids 200 to 249 form ten groups of five, and only the first three of each group store a
        // value, at 52 + 3g + k. Example: id 207 gives g 1, k 2 and field 57; id 213 gives k 3, so
        // it is accepted but stored nowhere.
        if (id >= 200 && id <= 249) {
            want_accepted = true;  // k 3 and 4 of each group are accepted and store nothing
            const int g = (id - 200) / 5;
            const int k = (id - 200) % 5;
            if (k < 3) want_ints[static_cast<std::size_t>(52 + g * 3 + k)] = kValue;
        }
        EXPECT_EQ(accepted, want_accepted);
        EXPECT_EQ(ints_of(t), want_ints);
        EXPECT_EQ(flags_of(t), want_flags);
    }
}

// Flag ids store value != 0: 0 clears flag_121, 5 sets it, and a negative value such as -1 also
// sets the flag behind id 120.
TEST(Tuning, FlagSettingsFollowNonZero) {
    Tuning t;
    ASSERT_TRUE(apply_tuning_setting(t, 121, 0));
    EXPECT_FALSE(t.flag_121);
    ASSERT_TRUE(apply_tuning_setting(t, 121, 5));
    EXPECT_TRUE(t.flag_121);
    ASSERT_TRUE(apply_tuning_setting(t, 120, -1));
    EXPECT_TRUE(t.diseases_destroyable);
}

TEST(RuleBounds, LeaveRealRulesAloneAndTameExtremes) {
    // The defaults must already lie within every bound, so bounding a real rule set changes
    // nothing.
    EXPECT_EQ(bounded_tuning(Tuning{}), Tuning{});

    for (std::int32_t extreme :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(extreme);
        Tuning wild;
        // Sets every int field to the extreme and leaves the flags alone. The checks below apply
        // the general limit to each field plus tighter limits on a sample of fields.
        visit_tuning_fields(
            wild, [&](std::int32_t& v) { v = extreme; }, [](bool&) {});
        const Tuning t = bounded_tuning(wild);
        for (std::int32_t v : ints_of(t)) {
            EXPECT_LE(v, kRuleValueLimit);
            EXPECT_GE(v, -kRuleValueLimit);
        }
        EXPECT_LE(std::abs(t.base_speed), kSpeedLimit);
        EXPECT_LE(std::abs(t.kick_speed), kSpeedLimit);
        EXPECT_LE(std::abs(t.conveyor_speeds[2]), kSpeedLimit);
        EXPECT_LE(std::abs(t.board_count[5]), kBoardCountLimit);
        EXPECT_GE(t.start_amount[2], kStartAmountFloor);
        EXPECT_LE(std::abs(t.head_hit_items_min), kHeadHitItemsLimit);
        EXPECT_GE(t.stage, 0);
        EXPECT_LT(t.stage, kStages);
        // An untimed round (99999 s or more) stays untimed.
        if (extreme > 0) {
            EXPECT_GE(t.round_seconds, 99999);
        }
    }
}

}  // namespace
}  // namespace zephon::sim
