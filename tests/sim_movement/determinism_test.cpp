// The same inputs give the same states: a busy scripted round replayed from the start,
// and a copy of the World taken mid-round and run on, give the same hash chain.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "tests/sim/harness/random_round.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

MatchConfig busy_config() {
    MatchConfig c = board_config(
        {
            "0....:::::....1",
            ".#.#.#:#:#.#.#.",
            "..:::..T..:::..",
            ".#.#.#.#.#.#.#.",
            ":::...RRR...:::",
            ".#.#.#.#.#.#.#.",
            "..:::..W..:::..",
            ".#.#.#.#.#.#.#.",
            "::.....^.....::",
            ".#.#.#.#.#.#.#.",
            "2.....:::.....3",
        },
        PictureOptions{true, false});
    for (int seat = 0; seat < 4; ++seat) {
        c.start_powerups[static_cast<std::size_t>(seat)][static_cast<int>(PowerupKind::Kicker)] =
            true;
        c.start_powerups[static_cast<std::size_t>(seat)][static_cast<int>(PowerupKind::Bomb)] =
            true;
    }
    c.start_powerups[1][static_cast<int>(PowerupKind::Punch)] = true;
    c.start_powerups[2][static_cast<int>(PowerupKind::Grab)] = true;
    c.start_powerups[3][static_cast<int>(PowerupKind::Spooge)] = true;
    c.seed = 0xC0FFEE11u;
    return c;
}

std::vector<InputFrame> busy_frames() {
    return InputScript()
        .seat(0, ".*20 B R*6 D*12 B R*4 U*8 .*10 R+D*20 B L*30 S .*20")
        .seat(1, ".*20 L*3 B D*10 S L*8 B U*4 R*12 S*3 .*10 D*30 B .*20")
        .seat(2, ".*20 B . B U*2 U+B*4 . R*15 B U*15 R*15 .*30")
        .seat(3, ".*20 B . B L*10 U*12 B L*20 D*5 .*20 U+L*30")
        .frames();
}

std::vector<std::uint64_t> hash_chain(World& w, const std::vector<InputFrame>& frames,
                                      std::size_t from) {
    std::vector<std::uint64_t> chain;
    for (std::size_t t = from; t < frames.size(); ++t) {
        w.fixed_tick(frames[t]);
        chain.push_back(w.hash());
    }
    return chain;
}

TEST(Determinism, ReplayAndMidRoundCopyGiveTheSameHashChain) {
    const std::vector<InputFrame> frames = busy_frames();
    World first;
    first.init(busy_config());
    const Played played = play(first, frames);
    ASSERT_EQ(played.hashes.size(), frames.size());
    // The round did what it was scripted for.
    EXPECT_GE(played.all_of(SimEventKind::Explosion).size(), 6u);
    EXPECT_FALSE(played.all_of(SimEventKind::BrickDestroyed).empty());
    EXPECT_FALSE(played.all_of(SimEventKind::BombGrabbed).empty());

    World second;
    second.init(busy_config());
    EXPECT_EQ(hash_chain(second, frames, 0), played.hashes);

    constexpr std::size_t kSplit = 70;
    World start;
    start.init(busy_config());
    EXPECT_EQ(replay_mismatch(start, frames, kSplit), std::nullopt);

    // Pinned once the behaviour above was checked; any change to the rules shows here.
    EXPECT_EQ(first.hash(), 0xb4c776e8e4defa43ull) << std::hex << first.hash();
}

}  // namespace
}  // namespace zephon::sim::test
