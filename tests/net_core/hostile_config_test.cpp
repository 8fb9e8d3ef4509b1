/*
 * Encodes match configurations that hold extreme values in every field the reader takes unchecked,
 * decodes them and runs the simulation on the result. For player counts -5 and 1000 and rules
 * values at the int32 minimum and maximum, the blob must decode to exactly what was sent. The
 * world must then take 200 ticks of random input and report its hash and winner. The checked
 * layers stay valid, so the decoder accepts the blob and the hostile values reach the simulation.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "net/match_config_codec.h"
#include "sim/simulation.h"

namespace zephon::net {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Everything the reader takes unchecked set to values a hostile host could send; the
// checked layers hold every special kind so warps, arrows, conveyors and trampolines act.
sim::MatchConfig hostile_config(std::int32_t player_count, std::int32_t rules_value) {
    sim::MatchConfig c;
    // Every seventh cell is brick. Specials cycle 0 to 3, with every fifth cell set to no special.
    // Directions alternate between 255 and values from 4 upward, and every warp points at 255.
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        c.tiles[i] = static_cast<std::uint8_t>(i % 7 == 0 ? sim::kTileBrick : sim::kTileEmpty);
        c.specials[i] = i % 5 == 4 ? sim::kNoSpecial : static_cast<std::uint8_t>(i % 5);
        c.directions[i] = static_cast<std::uint8_t>(i % 2 ? 255 : 4 + i % 200);
        c.warp_cols[i] = 255;
        c.warp_rows[i] = 255;
    }
    // Ten starts, all at -1, 99.
    c.starts.assign(10, {-1, 99});
    c.player_count = player_count;
    // Every seat except seat 0 is a computer, and every team byte is 255.
    c.computer.fill(true);
    c.computer[0] = false;
    c.team.fill(255);
    // Sets each tuning integer to rules_value and each tuning flag to true.
    sim::visit_tuning_fields(
        c.tuning, [&](std::int32_t& v) { v = rules_value; }, [](bool& f) { f = true; });
    c.board_powerups.fill(rules_value);
    c.start_powerups[0].fill(true);
    c.handicap.fill(rules_value);
    // Both rover counts are at the int32 maximum, whatever rules_value is.
    c.rover1_count = kMax;
    c.rover1_param = rules_value;
    c.rover2_count = kMax;
    c.rover2_param = rules_value;
    return c;
}

// The simulation bounds what the network delivers unchecked; these rounds must build and
// play without a fault under the sanitizers.
TEST(HostileConfig, DecodesAndPlaysTwoHundredTicks) {
    for (std::int32_t players : {-5, 1000}) {
        for (std::int32_t rules : {kMin, kMax}) {
            SCOPED_TRACE(::testing::Message() << "players " << players << " rules " << rules);
            const sim::MatchConfig sent = hostile_config(players, rules);
            const auto blob = encode_match_config(sent);
            sim::MatchConfig received;
            ASSERT_TRUE(decode_match_config(blob.data(), blob.size(), &received));
            ASSERT_EQ(received, sent);

            sim::Simulation simulation(received);
            // Each of the four cases gets its own input seed from players XOR rules.
            std::mt19937 rng(static_cast<std::uint32_t>(players) ^
                             static_cast<std::uint32_t>(rules));
            for (int tick = 0; tick < 200; ++tick) {
                sim::InputFrame frame{};
                for (auto& seat : frame) {
                    const std::uint32_t r = rng();
                    // The low six bits of one draw set the six inputs of a seat.
                    seat = {(r & 1) != 0, (r & 2) != 0,  (r & 4) != 0,
                            (r & 8) != 0, (r & 16) != 0, (r & 32) != 0};
                }
                simulation.world.fixed_tick(frame);
            }
            (void)simulation.world.hash();
            (void)simulation.world.winner();
        }
    }
}

}  // namespace
}  // namespace zephon::net
