// What follows a round: the wins counted, the DRAW page, the results, the victory page; and
// the steps of a round list.
#include "app/game_app.h"
#include "app/round_outcome.h"
#include "app/screens/campaign_notices.h"
#include "app/screens/results_screen.h"
#include "app/screens/slide_runner.h"

namespace zephon::game {

// Zeroes both tallies and recomputes the target from the value table and the wins option; a new
// round-list entry calls this once it has loaded.
void GameApp::reset_wins() {
    wins.fill(0);
    kills.fill(0);
    wins_needed = wins_needed_from(values, wins_needed_option);
}

// Hands the round's facts to decide_after_round, then shows the pages its decision picks. Only a
// non-draw writes the decided wins and last winner back.
ScreenResult GameApp::after_match() {
    const sim::World& world = simulation.world;
    AfterRoundInput in;
    in.round_winner = world.winner();
    in.present = present_seats(world);
    in.wins = wins;
    in.kills = kills;
    in.team_of = team_of;
    in.team_play = team_play;
    in.teams = teams_in_play(team_play, world, team_of);
    in.win_by_kills = settings.win_by_kills;
    in.goldfire = settings.goldfire;
    in.wins_needed = wins_needed;
    in.last_winner = last_winner;
    const AfterRoundDecision d = decide_after_round(in);

    // A draw leaves wins and last_winner as they were before the round.
    if (d.draw) {
        audio.play_music(1130);
        const ScreenOutcome r = show_draw();
        // A page that ends with 0 (done) becomes 3 (next round); back (1) and window-closed (12)
        // pass through unchanged.
        return {static_cast<ScreenOutcome>(r == 0 ? 3 : r), true};
    }
    wins = d.wins;
    last_winner = d.last_winner;
    audio.play_music(1130);
    // A match winner below zero means nobody has won the match yet, so play goes on after the
    // results.
    if (d.match_winner < 0) {
        const ScreenOutcome r = show_scoreboard();
        return {static_cast<ScreenOutcome>(r == 0 ? 3 : r), true};
    }
    audio.play_voice(2000, 2299);
    // Only a closed window skips the victory page; any other scoreboard outcome leads to it, and
    // the slide's own outcome is returned.
    if (show_scoreboard() == kOutcomeWindowClosed) return {kOutcomeWindowClosed, true};
    // The match is over: the victory page, then the main menu.
    return {show_slide(PicturePage{d.victory_picture, {}, 3000, false, 2}), true};
}

ScreenOutcome GameApp::show_draw() {
    audio.play_voice(1700, 1999);
    PicturePage page{"DRAW", {}, 6000, true, 1};
    // A run counts as automated when it is flagged automated, has demo ticks to play, or has demo
    // shots to take.
    const bool automated_run =
        options.automated || options.demo_ticks > 0 || !options.demo_shots.empty();
    bool human = false;
    for (const std::int32_t kind : seat_kind) human = human || kind == 2 || kind == 3;
    // A human at the keyboard closes the page with a key.
    if (!automated_run && human) page.timeout_ms = 0;
    ScreenOutcome r = show_slide(page);
    // Unless the window closed or the player went back, the results follow the DRAW page, and
    // their outcome replaces the page's.
    if (r != kOutcomeWindowClosed && r != 1) r = show_scoreboard();
    return r;
}

ScreenOutcome GameApp::show_scoreboard() {
    ResultsArgs args{screen_context(), scoreboard_state()};
    // With no gate, the results screen runs without any network round gate.
    args.scoreboard.gate = nullptr;
    return run_results_screen(args);
}

ScreenOutcome GameApp::show_slide(const PicturePage& page) {
    return run_slide(screen_context(), page, nullptr);
}

// Shows the failure notice first when the step failed, then either loads the next entry or ends
// the list. An empty result (valid false) ends the state machine, and it is returned whenever a
// notice reports the window closed.
ScreenResult GameApp::advance_round_list(const RoundListStep& step) {
    const CampaignNoticeArgs notice{screen_context(), campaign_state(), match_backdrop(), {}};
    if (step.failed && show_campaign_failed(notice) == kOutcomeWindowClosed) return {};
    round_index = step.next_index;
    bool loaded = false;
    if (step.has_next) {
        CampaignState campaign = campaign_state();
        // The CampaignState copy holds pointers into the application, so the entry loads into the
        // application's own state.
        loaded = load_round_list_entry(step.next_index, campaign);
        if (loaded) {
            reset_wins();
            if (show_campaign_prepare(notice) == kOutcomeWindowClosed) return {};
            // Outcome 4 starts the next round-list entry with fresh tallies.
            return {4, true};
        }
    }
    // The completion notice appears both when the list is finished and when the next entry could
    // not be loaded.
    if (step.finished || (step.has_next && !loaded)) {
        // The list stays active when the window closes here.
        if (show_campaign_complete(notice) == kOutcomeWindowClosed) return {};
    }
    // Reached when there is no next entry, or after the completion notice; the list state is
    // cleared, so the round index set above goes back to 0.
    round_list_active = false;
    round_list.clear();
    round_list_seats = 0;
    round_index = 0;
    return {0, true};
}

}  // namespace zephon::game
