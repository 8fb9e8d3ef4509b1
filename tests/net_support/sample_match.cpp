/*
 * Builds a round's MatchConfig from the sample installation's texts in the order the host does:
 * choose a scheme by index, parse the value list, build the config, pick the stage from the seed,
 * then apply that stage's parsed board extras, again with the seed.
 */
#include "tests/net_support/sample_match.h"

#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "data/texts/stage_catalogue.h"
#include "tools/makedata/text_files.h"

namespace zephon::net::testing {

sim::MatchConfig sample_match_config(int players, std::uint32_t seed, int scheme) {
    const auto schemes = tools::scheme_files();
    // Taken modulo the number of sample schemes, so any non-negative index is accepted; with three
    // schemes, index 4 selects the second.
    const auto& file = schemes[static_cast<std::size_t>(scheme) % schemes.size()];
    const game::Scheme parsed = game::parse_scheme(file.second, file.first);
    const game::ValueTable values =
        game::parse_value_table(tools::value_list_text(), "VALUELST.RES");
    sim::MatchConfig config =
        game::build_match_config(parsed, players, seed, &values.values, true, false);
    // The stage must be picked before the board extras are read, because the extras text is looked
    // up by the picked stage.
    config.tuning.stage = game::pick_stage(config.tuning, seed, game::make_stage_catalogue());
    game::apply_board_extras(
        config, game::parse_board_extras(tools::board_extras_text(config.tuning.stage), 15, 11),
        seed);
    return config;
}

}  // namespace zephon::net::testing
