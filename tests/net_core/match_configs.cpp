/*
 * Builds a random MatchConfig for the codec tests, drawing every field in turn from one mt19937,
 * so the same seed gives the same config. Per-tile layers and the start list stay inside small
 * ranges, and the integer fields span their full 32-bit width.
 */
#include "tests/net_core/match_configs.h"

namespace zephon::net::testing {

sim::MatchConfig random_valid_config(std::mt19937& rng) {
    auto any_i32 = [&] { return static_cast<std::int32_t>(rng()); };
    auto below = [&](std::uint32_t n) { return static_cast<std::uint8_t>(rng() % n); };
    auto coin = [&] { return (rng() & 1u) != 0; };

    sim::MatchConfig c;
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        c.tiles[i] = below(3);
        const std::uint8_t special = below(5);
        // below(5) draws 0..4, and 4 maps to kNoSpecial, so about one tile in five has no special
        // and the rest get 0..3.
        c.specials[i] = special == 4 ? sim::kNoSpecial : special;
        c.directions[i] = below(256);
        c.warp_cols[i] = below(256);
        c.warp_rows[i] = below(256);
    }
    // below(11) gives 0..10 start entries, within the reader's limit of ten.
    c.starts.resize(below(11));
    for (auto& s : c.starts) s = {any_i32(), any_i32()};
    c.player_count = any_i32();
    for (auto& f : c.computer) f = coin();
    for (auto& f : c.enabled) f = coin();
    for (auto& t : c.team) t = below(256);
    // The seed keeps the generator's full 32-bit draw.
    c.seed = rng();
    sim::visit_tuning_fields(
        c.tuning, [&](std::int32_t& v) { v = any_i32(); }, [&](bool& f) { f = coin(); });
    for (auto& v : c.board_powerups) v = any_i32();
    for (auto& f : c.forbidden) f = coin();
    for (auto& seat : c.start_powerups) {
        for (auto& f : seat) f = coin();
    }
    for (auto& v : c.handicap) v = any_i32();
    c.rover1_count = any_i32();
    c.rover1_param = any_i32();
    c.rover2_count = any_i32();
    c.rover2_param = any_i32();
    return c;
}

}  // namespace zephon::net::testing
