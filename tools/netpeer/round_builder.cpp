/*
 * Builds the host's MatchConfig for one round from the installation. Seats are filled first and
 * the scheme's config is built for the seat span. Each seat's flags are then overwritten, and the
 * round length, the stage and that stage's board extras are applied.
 */
#include "tools/netpeer/round_builder.h"

#include <stdexcept>

#include "data/platform/case_path.h"
#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme_search.h"
#include "data/texts/stage_catalogue.h"

namespace zephon::netpeer {

sim::MatchConfig build_round(const std::filesystem::path& install, const RoundSpec& spec) {
    game::Scheme scheme;
    if (!game::find_scheme(scheme, install, "BASIC")) {
        throw std::runtime_error("no BASIC scheme in " + install.string());
    }
    const game::ValueTable values =
        game::read_value_table(game::resolve_case(install / "DATA" / "RES" / "VALUELST.RES"));

    std::uint16_t seats = spec.people;
    std::uint16_t computers = 0;
    // Computers take free seats from seat 0 up. People 0b0101 with two computers gives computers
    // 0b1010 and seats 0b1111; computers beyond the free seats are dropped.
    for (int seat = 0, left = spec.computers; seat < sim::kSeats && left > 0; ++seat) {
        if ((seats >> seat & 1u) != 0) continue;
        computers = static_cast<std::uint16_t>(computers | 1u << seat);
        seats = static_cast<std::uint16_t>(seats | 1u << seat);
        --left;
    }
    // The config is built for highest + 1 seats, so gaps below the highest seat count. With no
    // seat at all, highest stays 0 and one seat is asked for.
    int highest = 0;
    for (int seat = 0; seat < sim::kSeats; ++seat) {
        if ((seats >> seat & 1u) != 0) highest = seat;
    }

    sim::MatchConfig config =
        game::build_match_config(scheme, highest + 1, spec.seed, &values.values, false, false);
    for (int seat = 0; seat < sim::kSeats; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        config.enabled[s] = (seats >> seat & 1u) != 0;
        config.computer[s] = (computers >> seat & 1u) != 0;
        config.team[s] = 0;
    }
    if (spec.round_seconds > 0) config.tuning.round_seconds = spec.round_seconds;
    // Built once on the first call and shared by later rounds.
    static const game::StageCatalogue stages = game::make_stage_catalogue();
    config.tuning.stage = game::pick_stage(config.tuning, spec.seed, stages);
    game::apply_board_extras(config, game::read_board_extras(install, config.tuning.stage, 15, 11),
                             spec.seed);
    return config;
}

}  // namespace zephon::netpeer
