#include "data/texts/match_config_builder.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "sim/board.h"

namespace zephon::game {

namespace {

using sim::kColumns;
using sim::kRows;

// s = s * 1664525 + 1013904223 (mod 2^32); a draw is the upper half of the new state.
struct BuilderRandom {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    }
};

constexpr std::uint32_t kBrickSalt = 0x9E3779B9u;
constexpr std::uint32_t kShuffleSalt = 0x2545F491u;
constexpr std::uint32_t kExtrasSeedForZero = 0x01234567u;
constexpr int kShuffleSwaps = 200;
constexpr int kTrampolineTries = 100;

void lay_out_board(sim::MatchConfig& config, const Scheme& scheme, std::uint32_t seed) {
    const int density = std::clamp(scheme.brick_density, 0, 100);
    const std::size_t row_count = std::min<std::size_t>(scheme.rows.size(), kRows);
    // The first row sets the width. A record not made by the scheme reader may have no rows
    // or shorter rows: missing cells stay empty and nothing past a row's end is read.
    const std::size_t width =
        scheme.rows.empty() ? 0 : std::min<std::size_t>(scheme.rows.front().size(), kColumns);
    BuilderRandom bricks{seed ^ kBrickSalt};
    for (std::size_t row = 0; row < row_count; ++row) {
        const std::string& text = scheme.rows[row];
        for (std::size_t column = 0; column < width && column < text.size(); ++column) {
            std::uint8_t kind = sim::kTileEmpty;
            if (text[column] == '#') {
                kind = sim::kTileSolid;
            } else if (text[column] == ':') {
                // One draw per brick cell whatever the density, so a scheme and a seed always
                // consume the same sequence.
                if (static_cast<int>(bricks.next() % 100) < density) kind = sim::kTileBrick;
            }
            config.tiles[sim::cell_index(static_cast<int>(column), static_cast<int>(row))] = kind;
        }
    }
}

void place_starts(sim::MatchConfig& config, const Scheme& scheme) {
    for (const SchemeStart& start : scheme.starts) {
        if (start.player < 0 || start.player >= sim::kSeats) continue;
        const auto seat = static_cast<std::size_t>(start.player);
        if (config.starts.size() < seat + 1) config.starts.resize(seat + 1);
        config.starts[seat] = {std::clamp(start.x, 0, kColumns - 1),
                               std::clamp(start.y, 0, kRows - 1)};
    }
}

void shuffle_starts(sim::MatchConfig& config, std::uint32_t seed) {
    const std::size_t n = config.starts.size();
    if (n < 2) return;
    BuilderRandom shuffle{seed ^ kShuffleSalt};
    for (int i = 0; i < kShuffleSwaps; ++i) {
        const std::size_t a = shuffle.next() % n;
        const std::size_t b = shuffle.next() % n;
        if (a != b) std::swap(config.starts[a], config.starts[b]);
    }
}

// Teams follow the scheme's seat numbers, not the (possibly shuffled) start tiles.
void teams_from_scheme(sim::MatchConfig& config, const Scheme& scheme) {
    std::array<std::uint8_t, sim::kSeats> flag{};
    for (int seat = 0; seat < sim::kSeats; ++seat) flag[seat] = static_cast<std::uint8_t>(seat & 1);
    for (const SchemeStart& start : scheme.starts) {
        if (!start.has_flag || start.player < 0 || start.player >= sim::kSeats) continue;
        flag[start.player] = start.flag != 0 ? 1 : 0;
    }
    for (int seat = 0; seat < sim::kSeats; ++seat) config.team[seat] = flag[seat] + 1;
}

void apply_powerup_rules(sim::MatchConfig& config, const Scheme& scheme) {
    for (const SchemePowerup& rule : scheme.powerups) {
        if (rule.index < 0 || rule.index >= sim::kPowerupKinds) continue;
        if (rule.forbidden != 0) config.forbidden[rule.index] = true;
        if (rule.has_override != 0) config.board_powerups[rule.index] = rule.override_value;
        // The scheme wins over the value table's start amounts.
        if (rule.born_with > 0) config.tuning.start_amount[rule.index] = rule.born_with;
    }
}

struct PlacedWarp {
    int column, row;
    std::int32_t id, target;
};

bool same_tile(const PlacedWarp& a, const PlacedWarp& b) {
    return a.column == b.column && a.row == b.row;
}

// A warp leads to the first warp, in list order, that carries its target id and stands on
// another tile, or to itself when there is none. Searching the list for every warp takes
// time that grows with the square of their number, and an extras file may hold thousands,
// so each id keeps two candidates: its first warp, and its first warp standing elsewhere
// than that one. Whichever of the two is not on the asking warp's tile is the answer.
void pair_warps(sim::MatchConfig& config, const std::vector<PlacedWarp>& warps) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Candidates {
        std::size_t first;
        std::size_t elsewhere = kNone;
    };
    std::unordered_map<std::int32_t, Candidates> by_id;
    by_id.reserve(warps.size());
    for (std::size_t i = 0; i < warps.size(); ++i) {
        const auto [it, added] = by_id.try_emplace(warps[i].id, Candidates{i});
        Candidates& c = it->second;
        if (!added && c.elsewhere == kNone && !same_tile(warps[i], warps[c.first])) c.elsewhere = i;
    }
    for (const PlacedWarp& warp : warps) {
        const PlacedWarp* partner = &warp;
        if (const auto it = by_id.find(warp.target); it != by_id.end()) {
            const Candidates& c = it->second;
            if (!same_tile(warps[c.first], warp)) {
                partner = &warps[c.first];
            } else if (c.elsewhere != kNone) {
                partner = &warps[c.elsewhere];
            }
        }
        const int index = sim::cell_index(warp.column, warp.row);
        config.warp_cols[index] = static_cast<std::uint8_t>(partner->column);
        config.warp_rows[index] = static_cast<std::uint8_t>(partner->row);
    }
}

}  // namespace

sim::MatchConfig build_match_config(const Scheme& scheme, std::int32_t player_count,
                                    std::uint32_t seed,
                                    const std::map<std::int32_t, std::int64_t>* settings,
                                    bool shuffle, bool teams_from_starts) {
    sim::MatchConfig config;
    config.player_count = player_count;
    config.seed = seed;
    if (settings != nullptr) {
        for (const auto& [id, value] : *settings) {
            sim::apply_tuning_setting(config.tuning, id, static_cast<std::int32_t>(value));
        }
    }
    lay_out_board(config, scheme, seed);
    place_starts(config, scheme);
    if (shuffle) shuffle_starts(config, seed);
    if (teams_from_starts) teams_from_scheme(config, scheme);
    apply_powerup_rules(config, scheme);
    return config;
}

std::vector<std::int32_t> allowed_stages(const StageCatalogue& stages, const sim::Tuning& rules) {
    std::vector<std::int32_t> allowed;
    for (const StageInfo& stage : stages) {
        const bool ruled = stage.number >= 0 && stage.number < sim::kStages;
        if (ruled ? rules.stage_enabled[stage.number] != 0 : stage.enabled) {
            allowed.push_back(stage.number);
        }
    }
    return allowed;
}

std::int32_t pick_stage(const sim::Tuning& rules, std::uint32_t seed,
                        const StageCatalogue& stages) {
    std::vector<std::int32_t> allowed = allowed_stages(stages, rules);
    if (allowed.empty()) allowed.push_back(0);
    return allowed[seed % allowed.size()];
}

void apply_board_extras(sim::MatchConfig& config, const std::vector<BoardExtra>& extras,
                        std::uint32_t seed) {
    static constexpr int kDx[4] = {0, 1, 0, -1};
    static constexpr int kDy[4] = {-1, 0, 1, 0};

    BuilderRandom random{seed == 0 ? kExtrasSeedForZero : seed};
    std::vector<PlacedWarp> warps;
    const auto set_special = [&](int index, std::uint8_t special, std::int32_t direction) {
        config.specials[index] = special;
        config.directions[index] = static_cast<std::uint8_t>(direction);
    };

    for (const BoardExtra& extra : extras) {
        if (extra.type == sim::kSpecialTrampoline && extra.random) {
            for (int attempt = 0; attempt < kTrampolineTries; ++attempt) {
                const int column = static_cast<int>(random.next() % kColumns);
                const int row = static_cast<int>(random.next() % kRows);
                const int index = sim::cell_index(column, row);
                if ((column + row) % 2 == 1 && config.specials[index] == sim::kNoSpecial &&
                    config.tiles[index] == sim::kTileEmpty) {
                    set_special(index, sim::kSpecialTrampoline, 0);
                    break;
                }
            }
            continue;
        }
        if (!sim::in_board(extra.x, extra.y)) continue;
        const int index = sim::cell_index(extra.x, extra.y);
        switch (extra.type) {
        case sim::kSpecialArrow:
        case sim::kSpecialConveyor: set_special(index, extra.type, extra.direction & 3); break;
        case sim::kSpecialTrampoline: set_special(index, sim::kSpecialTrampoline, 0); break;
        case sim::kSpecialWarp: {
            set_special(index, sim::kSpecialWarp, 0);
            warps.push_back({extra.x, extra.y, extra.id, extra.target});
            config.tiles[index] = sim::kTileEmpty;
            // Clear one neighbour so that a player arriving on the warp can step off it.
            int k;
            do {
                k = static_cast<int>(random.next() & 3);
            } while (!sim::in_board(extra.x + kDx[k], extra.y + kDy[k]));
            config.tiles[sim::cell_index(extra.x + kDx[k], extra.y + kDy[k])] = sim::kTileEmpty;
            break;
        }
        default: break;
        }
    }

    pair_warps(config, warps);
}

}  // namespace zephon::game
