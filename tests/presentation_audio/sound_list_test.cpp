/*
 * Tests SoundList: its random generator, load (compacts and thins families of ids under a seed),
 * pick (least-played member of a group), throttled pick, count saturation and the id range check.
 * Each helper name is "S" followed by its own id, so reading names back at their new ids shows
 * which original ids were kept and where.
 */
#include "presentation/audio/sound_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zephon::game {
namespace {

// Names "S<id>" for every id of [first, last].
void define(std::map<int, std::string>& names, int first, int last) {
    for (int id = first; id <= last; ++id) names[id] = std::string("S").append(std::to_string(id));
}

// The defined names of [first, last], as ids in their original numbering.
std::vector<int> members(const SoundList& list, int first, int last) {
    std::vector<int> out;
    for (int id = first; id <= last; ++id) {
        // Parses the original id back out of the name, after the leading "S".
        if (const std::string* n = list.name(id)) out.push_back(std::stoi(n->substr(1)));
    }
    return out;
}

TEST(SoundList, GeneratorIsTheLinearCongruentialStep) {
    SoundList list;
    // One linear congruential step from kInitialSeed; next_random returns its upper 16 bits.
    std::uint32_t x = SoundList::kInitialSeed * 1664525u + 1013904223u;
    EXPECT_EQ(list.next_random(), x >> 16);
    // load reseeds the generator with its second argument, here 7, even for an empty map, which
    // leaves the size at 0.
    list.load({}, 7);
    EXPECT_EQ(list.next_random(), (7u * 1664525u + 1013904223u) >> 16);
    EXPECT_EQ(list.size(), 0);
}

struct ThinCase {
    const char* what;
    // Each pair is an inclusive range of ids.
    std::vector<std::pair<int, int>> defined;  // ranges of defined ids
    int first, last;                           // the range the rule thins
    int kept;
    std::vector<std::pair<int, int>> untouched;  // ranges that keep their own names
};

// For each case and three seeds, exactly `kept` names stay in the thinned range. They sit at ids
// first through first + kept - 1, each is a name that was defined before, and they keep their
// ascending original order. For example, the explosions 200-229 end up as three names at 200, 201
// and 202. Ranges listed as untouched must keep their own names.
TEST(SoundList, LoadCompactsAndThinsEachFamily) {
    const std::vector<ThinCase> cases{
        {"explosions 200-229", {{200, 229}}, 200, 299, 3, {}},
        {"gap 400-405 and 410-420", {{400, 405}, {410, 420}}, 400, 499, 7, {}},
        // A wholly defined range must not pull the next family into it.
        {"specials 1400-1699 before the draw voices",
         {{1400, 1699}, {1700, 1703}},
         1400,
         1699,
         7,
         {{1700, 1703}}},
        {"late voices 700-999 before the title music",
         {{700, 999}, {1000, 1000}},
         700,
         999,
         7,
         {{1000, 1000}}},
    };
    for (const ThinCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint32_t seed : {1u, 99u, 0xDEADBEEFu}) {
            std::map<int, std::string> names;
            for (auto [a, b] : c.defined) define(names, a, b);
            SoundList list;
            list.load(names, seed);

            std::vector<int> kept = members(list, c.first, c.last);
            ASSERT_EQ(kept.size(), static_cast<std::size_t>(c.kept));
            for (int i = 0; i < c.kept; ++i) {
                EXPECT_NE(list.name(c.first + i), nullptr) << "compacted to the front";
                EXPECT_TRUE(names.count(kept[static_cast<std::size_t>(i)]));
                if (i > 0) {
                    EXPECT_LT(kept[i - 1], kept[i]) << "old relative order";
                }
            }
            // These ranges lie just past a fully defined family, so thinning that family must stop
            // at its own end.
            for (auto [a, b] : c.untouched) {
                for (int id = a; id <= b; ++id) {
                    ASSERT_NE(list.name(id), nullptr);
                    EXPECT_EQ(*list.name(id), names[id]);
                }
            }
        }
    }
}

// A one-member group always returns that member and adds 1 to its count. In a group, pick returns
// the member with the lowest count.
TEST(SoundList, PickTakesTheLeastPlayedMember) {
    std::map<int, std::string> names{{10, "ONE"}, {20, "A"}, {21, "B"}};
    SoundList list;
    list.load(names, 5);

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(list.pick(10), 10) << "a group of one member";
        EXPECT_EQ(list.play_count(10), i);
    }

    // 21 has the lower count, 3, so it wins twice and reaches 5.
    list.set_count(20, 5);
    list.set_count(21, 3);
    EXPECT_EQ(list.pick(20), 21);
    EXPECT_EQ(list.pick(20), 21);
    EXPECT_EQ(list.play_count(21), 5);

    // Returns -1 for an undefined id, a negative id or an id outside any loaded group.
    EXPECT_EQ(list.pick(11), -1);
    EXPECT_EQ(list.pick(-1), -1);
    EXPECT_EQ(list.pick(500), -1);
}

// A group plays again only when the tick is at least three past its last start (98 to 101, 5 to
// 8). A tick lower than the last start, as after a round restart, plays at once.
TEST(SoundList, ThrottleHoldsAGroupForThreeTicks) {
    SoundList list;
    list.load({{135, "JELLY1"}, {136, "JELLY2"}}, 3);
    struct Step {
        std::uint64_t tick;
        bool plays;
    };
    const std::vector<Step> steps{{98, true},   {100, false}, {101, true},
                                  {102, false}, {5, true},  // a new round restarted the tick count
                                  {6, false},   {8, true}};
    for (const Step& s : steps) {
        int id = list.pick_throttled(135, s.tick);
        EXPECT_EQ(id >= 0, s.plays) << "tick " << s.tick;
    }
    // Group 137 has no members, so nothing is picked and -1 comes back.
    EXPECT_EQ(list.pick_throttled(137, 1), -1) << "an empty group records nothing";
}

// 5,000,000,000 is clamped to 2147483647, and set_count returns the id. A pick at that count
// leaves it there instead of overflowing. Undefined or negative ids give -1.
TEST(SoundList, SetCountSaturatesAndRefusesUndefinedIds) {
    SoundList list;
    list.load({{341, "VOX"}}, 1);
    EXPECT_EQ(list.set_count(341, 5000000000ull), 341);
    EXPECT_EQ(list.play_count(341), 2147483647);
    EXPECT_EQ(list.pick(341), 341) << "a saturated count stays put";
    EXPECT_EQ(list.play_count(341), 2147483647);
    EXPECT_EQ(list.set_count(342, 1), -1);
    EXPECT_EQ(list.set_count(-3, 1), -1);
}

// load throws std::out_of_range with this message for id 65536. 65535 is accepted, and the same
// list can load again after the throw.
TEST(SoundList, AnIdAbove65535IsRefused) {
    SoundList list;
    try {
        list.load({{10, "A"}, {65536, "B"}}, 1);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "SOUNDLST: sound id out of range: 65536");
    }
    list.load({{65535, "TOP"}}, 1);
    ASSERT_NE(list.name(65535), nullptr);
}

}  // namespace
}  // namespace zephon::game
