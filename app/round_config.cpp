// Turning the application's state into the configuration of one round, and installing it.
// The host of a networked match builds every round here, so nothing below reads anything
// but the runner's bundles: one seed drives the builder, the stage pick and the extras.
#include <cstdint>

#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/round_outcome.h"
#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_event_mapper.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

// A play-time setting of exactly this value means no time limit: the round gets kUntimedSeconds,
// and load_round tells the board view that a round of at least that length is untimed.
constexpr std::int32_t kInfinitePlayTime = 1001;
constexpr std::int32_t kUntimedSeconds = 99999;
// The prize setting that prize_powerup turns into the handicap instead of a powerup.
constexpr std::int32_t kHandicapPrize = 13;
// Sentinels that prize_powerup returns in place of a powerup index: kNoPrize gives nothing,
// kHandicap sets the seat's handicap flag.
constexpr int kNoPrize = -2;
constexpr int kHandicap = -1;

// effect must be kHandicap or a valid index into start_powerups, because it is used unchecked as a
// subscript; seat must be a seat index below kSeats.
void give_prize(sim::MatchConfig& config, int seat, int effect) {
    if (effect == kHandicap) {
        config.handicap[static_cast<std::size_t>(seat)] = 1;
    } else {
        config.start_powerups[static_cast<std::size_t>(seat)][static_cast<std::size_t>(effect)] =
            true;
    }
}

// Returns the requested level only when the catalogue has a stage with that number, else stage 10.
// Example: level 4 with stages numbered 1 to 3 gives 10.
std::int32_t chosen_stage(std::int32_t level, const StageCatalogue& stages) {
    for (const StageInfo& stage : stages)
        if (stage.number == level) return level;
    return 10;
}

}  // namespace

// Prize settings 0, 1, 3, 4 and 8 give Bomb, Flame, Kicker, Skate and Goldflame, and 13 gives the
// handicap. Every other value, including 2 or a negative one, gives kNoPrize, and then
// build_round_config hands out no prize.
int prize_powerup(std::int32_t prize) {
    switch (prize) {
    case 0: return static_cast<int>(sim::PowerupKind::Bomb);
    case 1: return static_cast<int>(sim::PowerupKind::Flame);
    case 3: return static_cast<int>(sim::PowerupKind::Kicker);
    case 4: return static_cast<int>(sim::PowerupKind::Skate);
    case 8: return static_cast<int>(sim::PowerupKind::Goldflame);
    case kHandicapPrize: return kHandicap;
    default: return kNoPrize;
    }
}

// The scheme builder, the random stage pick and the board extras all take the same seed.
// Everything else comes only from the runner's bundles.
sim::MatchConfig MatchRunner::build_round_config(std::uint32_t seed) const {
    const bool team_play = *state.team_play;
    const GameSettings& settings = *state.settings;
    const SeatInts& kinds = *state.seat_kind;
    const SeatInts& teams = *state.team_of;

    sim::MatchConfig config =
        build_match_config(*state.scheme, sim::kSeats, seed, &context.values->values,
                           settings.random_start, team_play);
    // Seat kind 0 is an empty seat and 1 a computer player; any other nonzero kind is an enabled
    // seat that is not computer-controlled. Team ids are stored one higher in the config, so team
    // 0 becomes 1 and 0 stays free for the no-team fill below.
    for (std::size_t i = 0; i < sim::kSeats; ++i) {
        config.enabled[i] = kinds[i] != 0;
        config.computer[i] = kinds[i] == 1;
        config.team[i] = static_cast<std::uint8_t>((teams[i] & 0xFF) + 1);
    }
    // A conveyor speed chosen in the options overrides the one the scheme builder set.
    if (state.conveyor_option->has_value()) config.tuning.conveyor_speed = **state.conveyor_option;

    config.tuning.stomped_bombs_detonate = settings.stomped_bombs_detonate ? 1 : 0;
    config.tuning.diseases_destroyable = settings.diseases_destroyable;
    config.tuning.enclosement_depth = settings.enclosement_depth;
    // Example: play_time 180 gives a 180-second round; play_time 1001 gives 99999, the untimed
    // length.
    config.tuning.round_seconds =
        settings.play_time == kInfinitePlayTime ? kUntimedSeconds : settings.play_time;
    // "ZEPHON_GAME_SECONDS" is the round length: without this it would change no round.
    if (state.app->game_seconds) config.tuning.round_seconds = *state.app->game_seconds;

    // Without team play every seat is set to team 0, which overrides the ids the seat loop wrote.
    if (!team_play) config.team.fill(0);

    // A prize needs a winner from the previous match (>= 0), a non-negative prize setting and a
    // setting that maps to a powerup or to the handicap.
    const std::int32_t winner = *state.last_winner;
    const int effect = prize_powerup(*state.prize);
    if (winner >= 0 && *state.prize >= 0 && effect != kNoPrize) {
        // The last winner is a team id only when teams were in play; the same test as the
        // one that stored it.
        std::array<bool, 10> enabled{};
        // teams_in_play takes a SeatFlags array, so the enabled flags are copied into one first.
        for (std::size_t i = 0; i < enabled.size(); ++i) enabled[i] = config.enabled[i];
        if (teams_in_play(team_play, enabled, teams)) {
            // Team case: every enabled seat whose team id equals the stored winner gets the prize.
            // Example: winner 2 with seats 1 and 4 on team 2 gives both seats the effect.
            for (int seat = 0; seat < sim::kSeats; ++seat) {
                if (config.enabled[static_cast<std::size_t>(seat)] &&
                    teams[static_cast<std::size_t>(seat)] == winner)
                    give_prize(config, seat, effect);
            }
        } else if (winner < sim::kSeats && config.enabled[static_cast<std::size_t>(winner)]) {
            // Seat case: the winner is a seat index, and it has already been checked against
            // kSeats and its enabled flag.
            give_prize(config, winner, effect);
        }
    }

    // A negative level asks for a stage picked at random with the round seed; otherwise the chosen
    // level is used if the catalogue has it.
    const std::int32_t level = *state.level;
    const std::int32_t stage = level < 0 ? pick_stage(*state.tuning, seed, context.assets->stages)
                                         : chosen_stage(level, context.assets->stages);
    config.tuning.stage = stage;

    // Extras are read for the stage actually chosen above and applied with the same seed, so they
    // match the stage even when it was picked at random.
    const auto extras =
        read_board_extras(state.app->options.install_path, stage, sim::kColumns, sim::kRows);
    apply_board_extras(config, extras, seed);

    // Only an active round list with an index inside the list overrides the rover counts and
    // parameters; otherwise the builder's values stand.
    const std::vector<CampaignEntry>& list = *state.round_list;
    const std::int32_t index = *state.round_index;
    if (*state.round_list_active && index >= 0 && index < static_cast<std::int32_t>(list.size())) {
        const CampaignEntry& entry = list[static_cast<std::size_t>(index)];
        config.rover1_count = entry.rover1_count;
        config.rover1_param = entry.rover1_param;
        config.rover2_count = entry.rover2_count;
        config.rover2_param = entry.rover2_param;
    }
    // Automated runs start the round with no opening freeze.
    if (*state.automated) config.tuning.start_freeze_ticks = 0;
    return config;
}

// Builds a fresh Simulation from the round config and takes over only its world and timing
// accumulator. It then brings the stage graphics, the music, the board view and the sound events
// into line with the new round.
void MatchRunner::load_round(std::uint32_t seed) {
    const sim::MatchConfig config = build_round_config(seed);
    // Only world and accumulator_ms are copied from this temporary; every other member of the
    // running simulation keeps its value.
    const sim::Simulation fresh(config);
    state.simulation->world = fresh.world;
    state.simulation->accumulator_ms = fresh.accumulator_ms;

    const std::int32_t stage = config.tuning.stage;
    // Sprites are rebound to the stage only when load_stage reports success.
    if (context.assets->load_stage(stage)) context.sprites->bind_stage(*context.assets, stage);

    // Music is touched only when the sound sink is an AudioEngine; any other sink leaves it as it
    // is.
    if (auto* audio = dynamic_cast<AudioEngine*>(context.sound)) {
        if (state.settings->disable_game_music) {
            audio->stop_music();
        } else {
            // Plays music 1100 plus the stage when the sound table names that id, else 1120.
            // Example: stage 3 plays 1103 if it is named.
            audio->play_music(audio->sounds.name(1100 + stage) != nullptr ? 1100 + stage : 1120);
        }
    }
    // The flag is true when the round length is at least kUntimedSeconds, as happens for the
    // untimed play-time setting.
    if (state.board_view != nullptr)
        state.board_view->reset(config.tuning.round_seconds >= kUntimedSeconds);
    // The sound event mapper is reset for the new round.
    if (context.sound_events != nullptr) context.sound_events->reset();
}

}  // namespace zephon::game
