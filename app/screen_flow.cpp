// The screen state machine: one screen at a time, the next chosen from a fixed table.
#include "app/screen_flow.h"

#include <cstdlib>
#include <memory>

#include "app/app_clock.h"
#include "app/event_script.h"
#include "app/game_app.h"
#include "app/screens/main_menu.h"
#include "app/screens/options_screen.h"
#include "app/screens/slide_runner.h"
#include "data/platform/log.h"
#include "data/platform/os_layer.h"

namespace zephon::game {
namespace {

// Names used in run()'s screen report; a value outside the listed ids falls out of the switch and
// gives "?".
const char* screen_name(ScreenId id) {
    switch (id) {
    case ScreenId::Title: return "Title";
    case ScreenId::Blank1: return "Blank1";
    case ScreenId::Blank2: return "Blank2";
    case ScreenId::MainMenu: return "MainMenu";
    case ScreenId::Match: return "Match";
    case ScreenId::AfterMatch: return "AfterMatch";
    case ScreenId::Options: return "Options";
    case ScreenId::HelpInput: return "HelpInput";
    case ScreenId::HelpNetwork: return "HelpNetwork";
    case ScreenId::NetworkGame: return "NetworkGame";
    case ScreenId::LanJoin: return "LanJoin";
    case ScreenId::Credits: return "Credits";
    case ScreenId::Quit: return "Quit";
    }
    return "?";
}

// Marks an outcome as valid; next_screen ends the state machine on any result that is not marked.
ScreenResult valid(ScreenOutcome outcome) { return {outcome, true}; }

}  // namespace

// Examples: Title with outcome 1 goes straight to MainMenu, and any other outcome goes through
// Blank1 and Blank2 first. AfterMatch with 3 or 4 returns to Match, and anything else returns to
// MainMenu. Screens without a case also return to MainMenu.
std::optional<ScreenId> next_screen(ScreenId current, const ScreenResult& result) {
    if (!result.valid || result.outcome == kOutcomeWindowClosed) return std::nullopt;
    const ScreenOutcome r = result.outcome;
    ScreenId next = ScreenId::MainMenu;
    switch (current) {
    case ScreenId::Title: next = r == 1 ? ScreenId::MainMenu : ScreenId::Blank1; break;
    case ScreenId::Blank1: next = ScreenId::Blank2; break;
    case ScreenId::Blank2: next = ScreenId::MainMenu; break;
    case ScreenId::MainMenu:
        if (r == 1) {
            next = ScreenId::Quit;
        } else if (r == 5) {
            next = ScreenId::Match;
        } else if (r >= 6 && r <= 11) {
            // Outcomes 6 to 11 are cast straight to ScreenId, so the screens they reach must keep
            // the enum values 6 to 11.
            next = static_cast<ScreenId>(r);
        } else {
            next = ScreenId::MainMenu;
        }
        break;
    // Any Match outcome other than 2 runs the Match screen again.
    case ScreenId::Match: next = r == 2 ? ScreenId::AfterMatch : ScreenId::Match; break;
    case ScreenId::AfterMatch:
        next = r == 3 || r == 4 ? ScreenId::Match : ScreenId::MainMenu;
        break;
    default: next = ScreenId::MainMenu; break;
    }
    if (next == ScreenId::Quit) return std::nullopt;
    return next;
}

// Returns 2 when boot fails and there is no install path, 1 on any other boot failure or a failed
// command-line network game, and otherwise the automation code or 0. Every path after a successful
// boot saves the settings before returning.
int GameApp::run() {
    // A non-empty ZEPHON_BOOT_MATCH starts the state machine at Match instead of Title.
    if (const char* boot_match = std::getenv("ZEPHON_BOOT_MATCH");
        boot_match != nullptr && *boot_match != '\0') {
        options.start_in_match = true;
    }
    if (!boot()) return options.install_path.empty() ? 2 : 1;
    // The guard stays in scope until run returns, so it lasts through every branch below,
    // automation included.
    const std::unique_ptr<EventScriptGuard> script = install_event_script_from_env();
    int code = 0;
    if (closed_while_loading) {
        log_info("window closed while loading");
    } else if (!options.page_name.empty() || !options.menu_shot.empty() || options.automated) {
        code = run_automation();
    } else if (options.net_role != 0) {
        if (netplay_entries.run_direct) {
            NetplaySeams seams = netplay_seams();
            // The front end's 1 counts as failure; any other value is reported as 0.
            code = netplay_entries.run_direct(seams) == 1 ? 1 : 0;
        } else {
            log_warn("network game: this build has no netplay front end");
            code = 1;
        }
    } else {
        std::optional<ScreenId> id = options.start_in_match ? ScreenId::Match : ScreenId::Title;
        while (id) {
            app_report(std::string("screen ") + screen_name(*id));
            const ScreenId shown = *id;
            id = next_screen(shown, run_screen(shown));
            // Every visit to the main menu starts an evening's next step: the pictures the
            // last one showed (a random backdrop, the winner's slide, up to 1.2 MB each)
            // are dropped, so that memory does not climb until every picture has been seen.
            if (id == ScreenId::MainMenu && shown != ScreenId::MainMenu) {
                assets.release_pictures();
                return_free_memory();
            }
        }
    }
    SettingsContext context = settings_context();
    save_settings(context);
    return code;
}

// Runs one screen and wraps its outcome. The main menu's outcome 5 and the after-match step return
// a result of their own instead of a plain valid outcome.
ScreenResult GameApp::run_screen(ScreenId id) {
    switch (id) {
    case ScreenId::Title: return valid(run_title_sequence(screen_context()));
    case ScreenId::MainMenu: {
        // The main menu changes the application's fields through these pointers, so its changes
        // remain after it returns. It gets the second seed on its own and the whole seed array as
        // well.
        MainMenuArgs args{screen_context(),
                          &menu_item,
                          &menu_last_input_ms,
                          &menu_ctrl_e_count,
                          &attract_mode,
                          &attract_saved,
                          &app_seed[1],
                          &seat_kind,
                          &seat_device,
                          &team_of,
                          &level,
                          &team_play,
                          &uncapped,
                          &native_cadence,
                          &show_fps,
                          &soft_scaling,
                          &settings_dirty,
                          &app_seed,
                          &scheme,
                          this,
                          &options.scheme_path};
        const ScreenOutcome outcome = run_main_menu(args);
        // Outcome 5 is handed to start_game, and that result is what next_screen sees for
        // MainMenu.
        if (outcome == 5) return start_game();
        return valid(outcome);
    }
    case ScreenId::Match: return valid(run_match_screen());
    case ScreenId::AfterMatch: {
        // Without an active round list the after-match page decides. With one, the step built from
        // the last round's outcome, index and list length decides.
        if (!round_list_active) return after_match();
        return advance_round_list(
            round_list_step(round_list_outcome, round_index, round_list.size()));
    }
    case ScreenId::Options: {
        // The options screen works with the first seed, while the main menu gets the second.
        OptionsContext args{screen_context(), &settings,    &settings_dirty,
                            &scheme,          &app_seed[0], &options.install_path,
                            &last_winner,     &team_play,   &conveyor_option};
        return valid(run_options_screen(args));
    }
    case ScreenId::HelpInput: return valid(show_help_topic("INPUT"));
    case ScreenId::HelpNetwork: return valid(show_help_topic("NETWORK"));
    case ScreenId::Credits: return valid(show_help_topic("CREDITS"));
    case ScreenId::NetworkGame:
    case ScreenId::LanJoin: {
        // The music starts before the entry is checked, so it plays even when no front end is set.
        audio.play_music(1040);
        const auto& entry = id == ScreenId::NetworkGame ? netplay_entries.run_network_menu
                                                        : netplay_entries.run_lan_join;
        // Without a front end the outcome 0 leads back to the main menu through next_screen's
        // default case.
        if (!entry) return valid(0);
        // The seams are built again on each visit and dropped when the entry returns.
        NetplaySeams seams = netplay_seams();
        return valid(entry(seams));
    }
    default: return valid(0);
    }
}

}  // namespace zephon::game
