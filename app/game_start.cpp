// Starting a new game from the main menu: the attract match, the prize ring, player setup
// and level select; and the two screens the state machine runs directly.
#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/screens/level_select.h"
#include "app/screens/player_setup.h"
#include "app/screens/prize_ring.h"
#include "presentation/text/text_view.h"

namespace zephon::game {

ScreenResult GameApp::start_game() {
    round_list_active = false;
    round_list.clear();
    round_list_seats = 0;
    round_index = 0;
    reset_wins();
    audio.play_music(1020);

    if (attract_mode) {
        // Any input ends the attract match; the menu's setup comes back and no after-round
        // step follows.
        app_report("attract match");
        if (run_match_screen() == kOutcomeWindowClosed) return {};
        if (attract_mode) {
            level = attract_saved.level;
            team_play = attract_saved.team_play;
            seat_kind = attract_saved.seat_kind;
            seat_device = attract_saved.seat_device;
            team_of = attract_saved.team_of;
            attract_mode = false;
        }
        return {0, true};
    }
    if (settings.goldfire && last_winner >= 0) {
        PrizeRingArgs args{screen_context(), &app_seed[2], &last_winner, &prize};
        const ScreenOutcome r = run_prize_ring(args);
        if (r == kOutcomeWindowClosed) return {};
        if (r == 1) return {0, true};
    }
    const PlayersAndLevel choice = choose_players_and_level();
    if (!choice.valid) return {};
    return {static_cast<ScreenOutcome>(choice.proceed ? 5 : 0), true};
}

GameApp::PlayersAndLevel GameApp::choose_players_and_level() {
    PlayerSetupArgs setup{screen_context(), setup_state(),  campaign_state(),
                          match_backdrop(), NetSetupLink{}, nullptr};
    const ScreenOutcome r = run_player_setup(setup);
    if (r == kOutcomeWindowClosed) return {false, false};
    if (r == 1) return {false, true};
    // A campaign started from player setup skips the level select.
    if (round_list_active) return {true, true};
    LevelSelectArgs select{screen_context(), map_select_state(), NetSetupLink{}, nullptr};
    const ScreenOutcome chosen = run_level_select(select);
    if (chosen == kOutcomeWindowClosed) return {false, false};
    return {chosen != 1, true};
}

ScreenOutcome GameApp::run_match_screen() {
    MatchRunner runner{screen_context(), match_runner_state()};
    return runner.run();
}

ScreenOutcome GameApp::show_help_topic(const std::string& name) {
    return run_text_page(screen_context(), name);
}

}  // namespace zephon::game
