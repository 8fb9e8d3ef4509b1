// Rollback safety: a World restored from a snapshot must play on exactly as if the ticks
// simulated since the snapshot had never happened, and the same round must play the same
// way on every run. The checks work the way a rollback session does: every tick, save,
// run ahead, restore, run again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim_ai/rounds.h"

namespace zephon::sim::test {
namespace {

using Tamper = std::function<void(World&)>;

std::vector<std::uint64_t> run_ahead(World& w, const std::vector<InputFrame>& frames,
                                     std::size_t from, int count) {
    std::vector<std::uint64_t> hashes;
    for (int k = 0; k < count; ++k) {
        w.fixed_tick(frames[(from + static_cast<std::size_t>(k)) % frames.size()]);
        hashes.push_back(w.hash());
    }
    return hashes;
}

// Plays `ticks` ticks of the round. Before every tick the World is saved, run 1 to 8 ticks
// ahead (the depth a rollback session predicts), restored and run ahead again, and the two
// hash sequences must agree; `tamper` (for the negative test) meddles with the World
// right after the restore. Returns a description of the first disagreement.
std::optional<std::string> replay_mismatch(const MatchConfig& config,
                                           const std::vector<InputFrame>& frames, int ticks,
                                           const Tamper& tamper = {}) {
    World w;
    w.init(config);
    for (int t = 0; t < ticks; ++t) {
        const World snapshot = w;
        const int depth = 1 + t % 8;
        const std::vector<std::uint64_t> first =
            run_ahead(w, frames, static_cast<std::size_t>(t), depth);
        w = snapshot;
        if (tamper) tamper(w);
        const std::vector<std::uint64_t> again =
            run_ahead(w, frames, static_cast<std::size_t>(t), depth);
        for (int k = 0; k < depth; ++k) {
            if (first[static_cast<std::size_t>(k)] != again[static_cast<std::size_t>(k)]) {
                return "replay from tick " + std::to_string(t) + " differs " +
                       std::to_string(k + 1) + " ticks ahead";
            }
        }
        w = snapshot;
        w.fixed_tick(frames[static_cast<std::size_t>(t)]);
    }
    return std::nullopt;
}

TEST(RollbackReplay, RestoredWorldsReplayTheSameTicks) {
    // Two people with scripted inputs among four computer players, over the start freeze,
    // the first bombs and deaths.
    const MatchConfig config = fixed_round(6, 0xC0FFEEu, 2);
    const std::vector<InputFrame> frames = scripted_inputs(600, 1);
    EXPECT_EQ(replay_mismatch(config, frames, 400), std::nullopt);
}

TEST(RollbackReplay, RestoringAndTakingOtherInputsEqualsAStraightRun) {
    const MatchConfig config = fixed_round(6, 0xC0FFEEu, 2);
    const std::vector<InputFrame> predicted = scripted_inputs(400, 1);
    const std::vector<InputFrame> actual = scripted_inputs(400, 2);
    World w;
    w.init(config);
    for (int t = 0; t + 8 < 400; ++t) {
        if (t % 7 == 0) {
            // A late input: the predicted ticks are thrown away and simulated again with
            // the inputs that really came, 1 to 8 ticks of them.
            const int depth = 1 + (t / 7) % 8;
            const World snapshot = w;
            run_ahead(w, predicted, static_cast<std::size_t>(t), depth);
            w = snapshot;
            const std::vector<std::uint64_t> corrected =
                run_ahead(w, actual, static_cast<std::size_t>(t), depth);

            // The same ticks played from scratch, with the actual inputs from tick t on.
            World straight;
            straight.init(config);
            for (int k = 0; k < t; ++k) straight.fixed_tick(predicted[static_cast<std::size_t>(k)]);
            const std::vector<std::uint64_t> expected =
                run_ahead(straight, actual, static_cast<std::size_t>(t), depth);
            ASSERT_EQ(corrected, expected) << "tick " << t;
            EXPECT_TRUE(w == straight) << "tick " << t;
            w = snapshot;
        }
        w.fixed_tick(predicted[static_cast<std::size_t>(t)]);
    }
}

TEST(RollbackReplay, DetectsAFieldChangedBehindItsBack) {
    struct Case {
        const char* name;
        Tamper tamper;
    };
    const Case cases[] = {
        {"a computer player's never-written memory byte", [](World& w) { w.ai[3].reserved = 1; }},
        {"the random generator", [](World& w) { w.rng ^= 1u; }},
        {"a power-up hidden under a brick",
         [](World& w) {
             for (std::uint8_t& h : w.hidden_items) {
                 if (h != kNoItem) {
                     h = static_cast<std::uint8_t>((h + 1) % kPowerupKinds);
                     return;
                 }
             }
         }},
    };
    const MatchConfig config = fixed_round(4, 0xC0FFEEu);
    const std::vector<InputFrame> frames(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(replay_mismatch(config, frames, 50, c.tamper), std::nullopt);
    }
}

TEST(ComputerRound, TenComputerPlayersPlayToTheSameEndOnEveryRun) {
    const MatchConfig config = fixed_round(10, kDecisiveSeed);
    const RoundResult first = play_round(config);
    const RoundResult second = play_round(config);
    EXPECT_GE(first.winner, 0) << "no winner after " << first.ticks << " ticks";
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.winner, second.winner);
    EXPECT_EQ(first.hashes, second.hashes);
}

TEST(ComputerRound, InputsSentForComputerSeatsChangeNothing) {
    // Whatever a frame holds for a computer seat (a dropped peer's stale prediction, a
    // stray key) must not steer it or press its buttons.
    const MatchConfig config = fixed_round(10, kDecisiveSeed);
    const std::vector<InputFrame> noise = scripted_inputs(1600, 3);
    World quiet, noisy;
    quiet.init(config);
    noisy.init(config);
    for (std::size_t t = 0; t < noise.size(); ++t) {
        quiet.fixed_tick(InputFrame{});
        noisy.fixed_tick(noise[t]);
        ASSERT_EQ(quiet.hash(), noisy.hash()) << "tick " << t + 1;
    }
}

}  // namespace
}  // namespace zephon::sim::test
