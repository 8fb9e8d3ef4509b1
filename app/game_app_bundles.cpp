/*
 * Builds the pointer bundles that screens, runners, the settings steps and the netplay front end
 * receive in place of the application object. Every pointer aims into a member of this object, so
 * a bundle is only valid while the object lives at the same address. Optional members that have
 * not been made yet (the picture page, the board view) appear as null in a bundle built before
 * they exist.
 */
#include "app/game_app.h"

namespace zephon::game {

SettingsContext GameApp::settings_context() {
    return SettingsContext{this,
                           &assets,
                           &scheme,
                           &values,
                           &input.key_bindings,
                           &settings,
                           &settings_dirty,
                           &conveyor_option,
                           &wins_needed_option,
                           &team_play,
                           &fullscreen,
                           &uncapped,
                           &native_cadence,
                           &show_fps,
                           &soft_scaling,
                           &app_seed,
                           &options_ini_path,
                           &nodename_ini_path,
                           &saved_node_name};
}

ScreenContext GameApp::screen_context() {
    // The picture page exists only after the presentation has loaded, so a context built earlier
    // carries null for it.
    return ScreenContext{
        &assets,         &audio,  &sound_mapper,  &input.key_bindings,
        &input.gamepads, &font,   &menu_cursor,   picture_screen ? &*picture_screen : nullptr,
        &sprites,        &values, renderer.get(), window.get()};
}

MatchRunnerState GameApp::match_runner_state() {
    MatchRunnerState state;
    state.simulation = &simulation;
    state.board_view = board_view ? &*board_view : nullptr;
    // Element 3 of the seeds is the counter that local round seeds are drawn from, and the runner
    // advances it through this pointer.
    state.seed_counter = &app_seed[3];
    state.kills = &kills;
    state.round_list_outcome = &round_list_outcome;
    state.uncapped = &uncapped;
    state.native_cadence = &native_cadence;
    state.show_fps = &show_fps;
    state.net_overlay = &net_overlay;
    state.scheme = &scheme;
    state.tuning = &tuning;
    state.settings = &settings;
    state.conveyor_option = &conveyor_option;
    state.seat_kind = &seat_kind;
    state.seat_device = &seat_device;
    state.team_of = &team_of;
    state.wins = &wins;
    state.team_play = &team_play;
    state.round_list_active = &round_list_active;
    state.attract = &attract_mode;
    state.last_winner = &last_winner;
    state.prize = &prize;
    state.level = &level;
    state.round_list = &round_list;
    state.round_index = &round_index;
    state.app = this;
    // This points at the plain flag, not at automated_run(); as the launch options note, the two
    // agree only for a parsed command line.
    state.automated = &options.automated;
    // A local match: the networked loop fills its own part.
    state.session = nullptr;
    state.failover = nullptr;
    state.local_seats = 0;
    state.is_host = false;
    state.exit_reason = nullptr;
    return state;
}

ScoreboardState GameApp::scoreboard_state() {
    // wins_needed, team_play, options.automated and options.demo_ticks are copied by value, so the
    // bundle keeps the values they had when it was built. Build a new one after they change.
    return ScoreboardState{nullptr,
                           &simulation,
                           &wins,
                           &kills,
                           wins_needed,
                           &team_of,
                           team_play,
                           &seat_kind,
                           &settings,
                           options.automated,
                           options.demo_ticks,
                           &options.demo_shots};
}

SetupState GameApp::setup_state() {
    return SetupState{&seat_kind,         &seat_device,        &team_of,    &scheme,
                      &app_seed,          &campaign_key_count, &team_play,  &last_winner,
                      &round_list_active, &round_list,         &round_index};
}

CampaignState GameApp::campaign_state() {
    return CampaignState{&round_list_active, &round_list, &round_index, &campaign_name, &seat_kind,
                         &seat_device,       &team_of,    &app_seed,    &scheme,        this};
}

MatchBackdrop GameApp::match_backdrop() {
    return MatchBackdrop{board_view ? &*board_view : nullptr, &simulation};
}

MapSelectState GameApp::map_select_state() {
    return MapSelectState{&level, &wins_needed, &app_seed, &settings, &last_winner};
}

NetplaySeams GameApp::netplay_seams() {
    NetplaySeams seams;
    // Each seam calls back into this object and builds a fresh bundle on every call, so it sees
    // members made after the seams were taken, such as the board view.
    seams.screen_context = [this] { return screen_context(); };
    seams.match_runner_state = [this] { return match_runner_state(); };
    seams.scoreboard_state = [this] { return scoreboard_state(); };
    seams.setup_state = [this] { return setup_state(); };
    seams.campaign_state = [this] { return campaign_state(); };
    seams.match_backdrop = [this] { return match_backdrop(); };
    seams.map_select_state = [this] { return map_select_state(); };
    seams.world = &simulation.world;
    // Unlike the lambdas above, this pointer is fixed now: it stays null if the board view was not
    // yet made when the seams were built.
    seams.board_view = board_view ? &*board_view : nullptr;
    seams.wins = &wins;
    seams.kills = &kills;
    seams.seat_kind = &seat_kind;
    seams.seat_device = &seat_device;
    seams.team_of = &team_of;
    seams.team_play = &team_play;
    seams.app_seed = &app_seed;
    seams.wins_needed = &wins_needed;
    seams.scheme = &scheme;
    seams.tuning = &tuning;
    seams.settings = &settings;
    seams.launch = &options;
    // These point at single fields of the same options record that `launch` points at, so a change
    // through either is seen by both.
    seams.net_role = &options.net_role;
    seams.local_port = &options.local_port;
    seams.peer_host = &options.peer_host;
    seams.peer_port = &options.peer_port;
    seams.net_seed = &options.net_seed;
    seams.matchmaker_url = &options.matchmaker_url;
    seams.stun_host = &options.stun_host;
    seams.stun_port = &options.stun_port;
    return seams;
}

}  // namespace zephon::game
