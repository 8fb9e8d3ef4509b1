// The state hash: equal states hash equal on every machine and build, every covered field
// changes it, and the parts that do not steer the future (events, samples, rules copy,
// absent seats, stale flight data) do not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "sim/simulation.h"
#include "sim/world_fields.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim {
namespace {

MatchConfig busy_config() {
    test::PictureOptions options;
    options.hidden_powerups = true;
    options.start_freeze = true;
    MatchConfig c = test::board_config(
        {
            "0.:::::::::::.1",
            ".#:#:#:#:#:#:#.",
            ":::::::::::::::",
            ":#:#:#:#:#:#:#:",
            "::::::R::::::::",
            ":#:#:#.#:#:#:#:",
            ":::::::::::::::",
            ":#:#:#:#:#:#:#:",
            ":::::::::::::::",
            ".#:#:#:#:#:#:#.",
            "2.:::::::::::.3",
        },
        options);
    c.computer[2] = true;
    c.computer[3] = true;
    c.rover1_count = 1;
    c.rover1_param = 100;
    return c;
}

// A World with some of everything, so that every record kind is hashed.
World populated_world() {
    World w;
    w.init(busy_config());
    Bomb b;
    b.active = 1;
    b.id = 1;
    b.x = centre_x(1);
    b.y = centre_y(0);
    b.countdown = 30;
    b.fuse = 40;
    b.flame = 2;
    w.bombs.push_back(b);
    Bomb flying = b;
    flying.id = 2;
    flying.flying = 1;
    flying.flight_left = 4;
    flying.flight_total = 9;
    flying.to_x = centre_x(5);
    w.bombs.push_back(flying);
    w.next_bomb_id = 3;
    w.detonations.push_back(DetonationRequest{1, 2});
    w.players[1].holding = 1;
    w.players[1].held_owner = 1;
    if (w.rovers.empty()) w.rovers.push_back(Rover{1, 1, centre_x(7), centre_y(5), 0, 100, 0, 0});
    return w;
}

// Walks the World's field tables like the hash does and changes exactly one leaf (a field,
// or one element of an array field): the `target`-th one met. Run with a target of -1 it
// only counts the leaves. It reports the changed leaf's path ("players[1].held_fuse") and
// whether the hash is meant to cover it.
class ChangeOneLeaf {
public:
    explicit ChangeOneLeaf(int target) : target_(target) {}

    template <typename T>
    void field(std::string_view name, T& value, Hashed hashed = Hashed::Yes) {
        if constexpr (kIsStdArray<T>) {
            for (std::size_t i = 0; i < value.size(); ++i)
                field(std::string(name) + "[" + std::to_string(i) + "]", value[i], hashed);
        } else {
            leaf(name, value, hashed);
        }
    }
    template <typename R>
    void record(std::string_view name, R& record, Hashed hashed = Hashed::Yes) {
        Scope scope(*this, std::string(name) + ".", hashed);
        visit_fields(record, *this);
    }
    template <typename L>
    void records(std::string_view name, L& list, Hashed hashed = Hashed::Yes) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
            if constexpr (kIsStdArray<std::remove_cvref_t<decltype(list[i])>>) {
                records(element, list[i], hashed);
            } else {
                Scope scope(*this, element + ".", hashed);
                visit_fields(list[i], *this);
            }
        }
    }
    template <typename T, typename F>
    void optional(std::string_view name, T& tag, F&& fields) {
        leaf(name, tag, Hashed::Yes);
        if (tag != 0) fields();
    }
    template <typename F>
    void when(bool condition, F&& fields) {
        if (condition) fields();
    }
    template <typename F>
    void each_index(std::string_view name, int count, F&& fields) {
        for (int i = 0; i < count; ++i) {
            Scope scope(*this, std::string(name) + "[" + std::to_string(i) + "].", Hashed::Yes);
            fields(i);
        }
    }

    int leaves() const { return seen_; }
    const std::string& path() const { return path_; }
    bool hashed() const { return hashed_; }

private:
    // Names and hash notes nest: a field inside an unhashed record is unhashed.
    class Scope {
    public:
        Scope(ChangeOneLeaf& walk, const std::string& prefix, Hashed hashed)
            : walk_(walk), prefix_(walk.prefix_), unhashed_(walk.unhashed_) {
            walk_.prefix_ += prefix;
            walk_.unhashed_ = walk_.unhashed_ || hashed == Hashed::No;
        }
        ~Scope() {
            walk_.prefix_ = prefix_;
            walk_.unhashed_ = unhashed_;
        }

    private:
        ChangeOneLeaf& walk_;
        std::string prefix_;
        bool unhashed_;
    };

    template <typename T>
    void leaf(std::string_view name, T& value, Hashed hashed) {
        if (seen_++ != target_) return;
        if constexpr (std::is_same_v<T, bool>)
            value = !value;
        else if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) ^ 1);
        else
            value = static_cast<T>(value ^ 1);
        path_ = prefix_ + std::string(name);
        hashed_ = !unhashed_ && hashed != Hashed::No;
    }

    int target_;
    int seen_ = 0;
    std::string prefix_;
    bool unhashed_ = false;
    std::string path_;
    bool hashed_ = false;
};

// A leaf's path without its indexes: "players[1].held_fuse" -> "players.held_fuse".
std::string without_indexes(const std::string& path) {
    std::string out;
    int depth = 0;
    for (char c : path) {
        if (c == '[') ++depth;
        if (depth == 0) out += c;
        if (c == ']') --depth;
    }
    return out;
}

// Every field name of every table below the World, conditional ones included, each with
// whether the hash is meant to cover it; lists walk one default record.
class AllFieldNames {
public:
    template <typename T>
    void field(std::string_view name, const T&, Hashed hashed = Hashed::Yes) {
        names[prefix_ + std::string(name)] = !unhashed_ && hashed != Hashed::No;
    }
    template <typename R>
    void record(std::string_view name, const R& record, Hashed hashed = Hashed::Yes) {
        nested(name, record, hashed);
    }
    template <typename L>
    void records(std::string_view name, const L&, Hashed hashed = Hashed::Yes) {
        nested(name, innermost<L>{}, hashed);
    }
    template <typename T, typename F>
    void optional(std::string_view name, const T& tag, F&& fields) {
        field(name, tag);
        fields();
    }
    template <typename F>
    void when(bool, F&& fields) {
        fields();
    }
    template <typename F>
    void each_index(std::string_view name, int, F&& fields) {
        const std::string outer = prefix_;
        prefix_ += std::string(name) + ".";
        fields(0);
        prefix_ = outer;
    }

    std::map<std::string, bool> names;

private:
    template <typename L>
    static auto element_of() {
        using E = typename L::value_type;
        if constexpr (kIsStdArray<E>)
            return element_of<E>();
        else
            return E{};
    }
    template <typename L>
    using innermost = decltype(element_of<L>());

    template <typename R>
    void nested(std::string_view name, const R& record, Hashed hashed) {
        const std::string outer = prefix_;
        const bool outer_unhashed = unhashed_;
        prefix_ += std::string(name) + ".";
        unhashed_ = unhashed_ || hashed == Hashed::No;
        visit_fields(record, *this);
        prefix_ = outer;
        unhashed_ = outer_unhashed;
    }

    std::string prefix_;
    bool unhashed_ = false;
};

TEST(WorldHash, EqualForEqualStatesAcrossBuildsCopiesAndRuns) {
    const MatchConfig c = busy_config();
    World a;
    World b;
    a.init(c);
    b.init(c);
    EXPECT_EQ(a.hash(), b.hash());

    World copy;
    copy = a;
    World& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.hash(), a.hash());

    test::InputScript script;
    script.seat(0, "R*8 B D*6 . S L*3 U+B*4 R*40").seat(1, "L*6 B D*10 S*3 R*20");
    const std::vector<InputFrame> frames = script.frames();
    for (int t = 0; t < 400; ++t) {
        const InputFrame& f = frames[static_cast<std::size_t>(t) % frames.size()];
        a.fixed_tick(f);
        b.fixed_tick(f);
        ASSERT_EQ(a.hash(), b.hash()) << "tick " << t;
        ASSERT_EQ(a, b) << "tick " << t;
    }
    copy = a;
    a.fixed_tick(frames[0]);
    copy.fixed_tick(frames[0]);
    EXPECT_EQ(copy.hash(), a.hash());
}

TEST(WorldHash, IgnoresWhatDoesNotSteerTheFuture) {
    const World base = populated_world();
    const std::uint64_t h = base.hash();
    const std::vector<std::pair<std::string, std::function<void(World&)>>> ignored{
        {"events",
         [](World& w) {
             w.events.push_back(SimEvent{SimEventKind::Hurry, kNoPlayer, kNoCell, kNoCell, 0});
         }},
        {"absent seat position", [](World& w) { w.players[7].x = 1234; }},
        {"absent seat powers", [](World& w) { w.players[7].bombs_max = 9; }},
        {"held bomb while not holding", [](World& w) { w.players[0].held_fuse = 77; }},
        {"stale flight of a grounded bomb",
         [](World& w) {
             w.bombs[0].flight_left = 5;
             w.bombs[0].to_x = 99;
             w.bombs[0].arc = 3;
         }},
        {"freeze above 16 bits", [](World& w) { w.freeze += 0x10000; }},
    };
    for (const auto& [name, change] : ignored) {
        World w = base;
        change(w);
        EXPECT_EQ(w.hash(), h) << name;
    }
    Simulation sim;
    sim.world = base;
    sim.accumulator_ms = 37;
    EXPECT_EQ(sim.world.hash(), h) << "the backlog is not part of the World";
}

// Every field of every table, walked in a World that reaches each of them (a held bomb, a
// bomb in flight, a queued detonation, a rover, an event): changing a hashed field changes
// the hash, changing an unhashed one does not.
TEST(WorldHash, ChangesWithEveryHashedFieldAndNoOther) {
    World base = populated_world();
    base.events.push_back(SimEvent{SimEventKind::Hurry, kNoPlayer, kNoCell, kNoCell, 0});
    const std::uint64_t h = base.hash();
    ChangeOneLeaf count(-1);
    World counted = base;
    visit_fields(counted, count);
    ASSERT_EQ(counted, base);

    std::map<std::string, bool> reached;
    for (int leaf = 0; leaf < count.leaves(); ++leaf) {
        World w = base;
        ChangeOneLeaf change(leaf);
        visit_fields(w, change);
        ASSERT_NE(w, base) << change.path() << " changed nothing: the walk is wrong";
        if (change.hashed())
            EXPECT_NE(w.hash(), h) << change.path();
        else
            EXPECT_EQ(w.hash(), h) << change.path();
        reached[without_indexes(change.path())] = change.hashed();
    }
    AllFieldNames all;
    const World empty;
    visit_fields(empty, all);
    EXPECT_EQ(reached, all.names) << "the populated World does not reach every field";
}

TEST(WorldHash, ChangesWhenAListGrowsOrShrinks) {
    const World base = populated_world();
    ASSERT_FALSE(base.rovers.empty());
    using Change = std::function<void(World&)>;
    const std::vector<std::pair<std::string, Change>> changes{
        {"bomb added", [](World& w) { w.bombs.push_back(w.bombs[0]); }},
        {"detonation added", [](World& w) { w.detonations.push_back(DetonationRequest{}); }},
        {"rover removed", [](World& w) { w.rovers.clear(); }},
    };
    const std::uint64_t h = base.hash();
    for (const auto& [name, change] : changes) {
        World w = base;
        change(w);
        EXPECT_NE(w.hash(), h) << name;
    }
}

// The hash is compared between machines and between builds (the build fingerprint mixes
// it in), so its start value and byte layout must never change by accident. A change
// here means every build that plays with older builds has to be replaced together.
TEST(WorldHash, LayoutIsFixed) {
    World w;
    EXPECT_EQ(w.hash(), 0x72662cb852f86e7cull);

    PlayerState& p = w.players[3];
    p.present = p.alive = 1;
    p.x = 6000;
    p.y = 5400;
    p.holding = 1;
    p.held_fuse = 40;
    p.dir_history.fill(-1);
    Bomb b;
    b.active = b.flying = 1;
    b.id = 5;
    b.to_x = -4000;
    w.bombs.push_back(b);
    w.detonations.push_back(DetonationRequest{5, 1});
    w.rovers.push_back(Rover{1, 2, 30000, 19800, 3, 150, -50, 65535});
    w.ai[4].chase_target = 7;
    EXPECT_EQ(w.hash(), 0x15dcc3bb68402a7aull);
}

}  // namespace
}  // namespace zephon::sim
