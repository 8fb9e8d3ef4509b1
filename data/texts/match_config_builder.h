#pragma once
// Turning the game's data into the configuration of one round: the board from a scheme,
// the rules from the value table, the start tiles, teams and power-up rules, the stage
// pick and the board extras of the chosen stage.
//
// Every operation depends on its arguments alone. Randomness comes from linear
// congruential generators seeded from the round seed, never from the World's generator,
// so every machine that builds a round from the same inputs gets the same configuration.
#include <cstdint>
#include <map>
#include <vector>

#include "data/texts/board_extras.h"
#include "data/texts/scheme.h"
#include "data/texts/stage_catalogue.h"
#include "sim/match_config.h"
#include "sim/tuning.h"

namespace zephon::game {

// `settings` is the value table's first-value map (may be null): every entry, in id
// order, sets one rules field through apply_tuning_setting.
sim::MatchConfig build_match_config(const Scheme& scheme, std::int32_t player_count,
                                    std::uint32_t seed,
                                    const std::map<std::int32_t, std::int64_t>* settings,
                                    bool shuffle_starts, bool teams_from_starts);

// The numbers of the stages the rules allow, in catalogue order: the rules' enable flags
// decide for stages 0 to 10, a stage's own flag for any other number.
std::vector<std::int32_t> allowed_stages(const StageCatalogue& stages, const sim::Tuning& rules);

// One allowed stage chosen by the seed; stage 0 when the rules allow none.
std::int32_t pick_stage(const sim::Tuning& rules, std::uint32_t seed, const StageCatalogue& stages);

// Writes arrows, warps, conveyors and trampolines into the board layers and pairs the
// warps by their ids.
void apply_board_extras(sim::MatchConfig& config, const std::vector<BoardExtra>& extras,
                        std::uint32_t seed);

}  // namespace zephon::game
