/*
 * Runs a networked match as a series of rounds. run_net_match seeds a match report with the seat
 * masks and host flag and hands it to a MatchLoop, whose run_rounds clears the win and kill
 * tallies and calls play_round until a round returns something other than NextRound. Each
 * play_round installs a fresh World, stage and music from the stored configuration, assigns seat
 * controls, and builds a rollback session over a link that echoes the configuration
 * acknowledgement; the application's match runner then drives that session. The round's end is
 * classified and recorded in the shared report through end_with, and the round either ends the
 * match or is scored and handed to the rotation.
 */
#include "netplay/match_loop.h"

#include <algorithm>
#include <cstdio>

#include "app/app_clock.h"
#include "app/match_runner.h"
#include "app/match_session.h"
#include "data/platform/log.h"
#include "net/config_ack_echo.h"
#include "netplay/net_hud.h"
#include "netplay/net_message.h"
#include "netplay/netdiag_log.h"
#include "netplay/round_session.h"
#include "netplay/round_trace.h"
#include "netplay/session_summary.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_event_mapper.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

// Handed to every round's RollbackSession constructor next to the seat masks; every round of the
// match uses the same value.
constexpr std::int32_t kMaxDepth = 8;
// Third field of every round's SessionOptions; the PlayerLost report note quotes it as the
// 600-pump timeout, so the two change together.
constexpr std::int32_t kSilenceLimit = 600;
// How long settle_end keeps the session pumped after a scored or abandoned round before the round
// is scored.
constexpr std::uint64_t kSettleMs = 600;
// Upper bound for the stage index in install_round, which keeps the stage music numbers within
// 1100 to 1110.
constexpr std::int32_t kLastStage = 10;

// The runner's path supervisor step, with the round's session.
class FailoverStep final : public MatchFailover {
public:
    // Neither pointer is owned; play_round builds this object next to the session it points at, so
    // both share the round's scope.
    FailoverStep(net::PathFailover* failover, net::RollbackSession* session)
        : failover_(failover), session_(session) {}
    // Lets the runner step the failover each frame through the MatchFailover interface, with the
    // session pointer fixed to this round.
    void step(std::int64_t now_ms) override { failover_->step(now_ms, session_); }

private:
    net::PathFailover* failover_;
    net::RollbackSession* session_;
};

// Feeds the four conversions in a fixed order (depth, depth limit, stalls, rephase), so a caller's
// format must list them in that order with matching types; anything past 127 characters is cut by
// snprintf.
std::string session_note(const char* format, const net::NetStats& stats) {
    char text[128];
    std::snprintf(text, sizeof text, format, stats.depth, stats.depth_limit, stats.stalls,
                  stats.rephase);
    return text;
}

// Puts the application's flag for team play back however the match ends.
class TeamPlayKeeper {
public:
    // Captures the flag's value at construction; the pointed-to flag must stay valid until the
    // destructor writes that value back.
    explicit TeamPlayKeeper(bool* flag) : flag_(flag), saved_(*flag) {}
    ~TeamPlayKeeper() { *flag_ = saved_; }
    TeamPlayKeeper(const TeamPlayKeeper&) = delete;
    TeamPlayKeeper& operator=(const TeamPlayKeeper&) = delete;

private:
    bool* flag_;
    bool saved_;
};

}  // namespace

// The report lives in a LoggedMatchReport local that outlives the loop, and MatchLoop only holds a
// reference to it, so every end path fills the same report before this function returns.
std::uint8_t run_net_match(const NetMatchArgs& args) {
    LoggedMatchReport logged;
    logged.report.local_seats = args.seats.local_seats;
    logged.report.all_seats = args.seats.all_seats;
    logged.report.host = args.seats.is_host;
    MatchLoop loop(args, logged.report);
    return loop.run_rounds();
}

// Copies the first round's configuration into config_, so args.config must be non-null. The round
// base comes from the continuation, or 0 without one. Every pointer is stored, not owned.
MatchLoop::MatchLoop(const NetMatchArgs& args, net::NetMatchReport& report)
    : runner_(args.runner),
      seams_(args.seams),
      link_(args.link),
      continuation_(args.continuation),
      failover_(args.failover),
      config_(*args.config),
      receipt_(args.receipt),
      first_seed_(args.config->seed),
      round_base_(args.continuation != nullptr ? args.continuation->round_base : 0),
      local_seats_(args.seats.local_seats),
      all_seats_(args.seats.all_seats),
      is_host_(args.seats.is_host),
      report_(report) {}

// Overwrites both fields, so the last call before the match ends decides the reported reason; each
// end path in play_round calls it once.
void MatchLoop::end_with(net::NetOutcome reason, std::string note) {
    report_.end_reason = static_cast<std::uint8_t>(reason);
    report_.note = std::move(note);
}

std::uint8_t MatchLoop::run_rounds() {
    seams_->wins->fill(0);
    seams_->kills->fill(0);
    const TeamPlayKeeper team_play(seams_->team_play);
    // Starts with no rematch agreed, whatever the previous match left in the continuation.
    if (continuation_ != nullptr) continuation_->rematch = false;
    round_ = 0;
    for (;;) {
        const Rotation rotation = play_round();
        if (rotation == NextRound) {
            ++round_;
            continue;
        }
        // Takes the final path description after any settling or pages that followed the last
        // round.
        if (failover_ != nullptr) report_.failover = failover_->describe();
        // A WindowClosed rotation always maps to kOutcomeWindowClosed. MatchOver returns result_,
        // which the end paths may have rewritten: 0 after a forfeit or bail-out, or the
        // window-closed code when the ended page was closed.
        return rotation == WindowClosed ? kOutcomeWindowClosed : result_;
    }
}

void MatchLoop::install_round() {
    const ScreenContext context = seams_->screen_context();
    MatchRunnerState state = seams_->match_runner_state();
    // A Simulation built from config_ supplies the starting World and accumulator; only those two
    // fields are copied into the runner's simulation, which keeps the rest of its state.
    const sim::Simulation fresh(config_);
    state.simulation->world = fresh.world;
    state.simulation->accumulator_ms = fresh.accumulator_ms;

    // The stage comes from another machine: the simulation clamps it the same way, and an
    // unchecked value would overflow the music number below.
    const std::int32_t stage = std::clamp(config_.tuning.stage, 0, kLastStage);
    // Sprites are rebound only when the stage actually loads.
    if (context.assets->load_stage(stage)) context.sprites->bind_stage(*context.assets, stage);
    // Music is handled only when the sound sink is an AudioEngine; any other sink plays on
    // untouched.
    if (auto* audio = dynamic_cast<AudioEngine*>(context.sound)) {
        if (seams_->settings->disable_game_music) {
            audio->stop_music();
        } else {
            // Stage 3 plays music 1103 when the sound bank has a name for it, and 1120 otherwise.
            audio->play_music(audio->sounds.name(1100 + stage) != nullptr ? 1100 + stage : 1120);
        }
    }
    if (seams_->board_view != nullptr)
        seams_->board_view->reset(untimed_round(config_.tuning.round_seconds));
    if (context.sound_events != nullptr) context.sound_events->reset();
}

// Writes the seat kinds, devices, teams and team-play flag derived from config_ and the local seat
// mask into the shared seams, replacing what the setup screens left there. The TeamPlayKeeper in
// run_rounds restores the flag when the match ends.
void MatchLoop::assign_controls() {
    const SeatControls controls = game::assign_controls(config_, local_seats_);
    *seams_->seat_kind = controls.kind;
    *seams_->seat_device = controls.device;
    *seams_->team_of = controls.team;
    *seams_->team_play = controls.team_play;
}

MatchLoop::Rotation MatchLoop::play_round() {
    // Stored before the round is played, so the continuation already holds this round's value if
    // the match ends during it.
    if (continuation_ != nullptr) continuation_->round_base = session_round(round_base_, round_);
    install_round();
    assign_controls();

    // The session, the round session and the hash trace all start from this tick, which is
    // computed from round_base_ and round_.
    const net::Tick first_tick = round_first_tick(round_base_, round_);
    // Fields in order: 1 when lost players revert to AIs, 1 on the host, the silence limit, and
    // -1.
    const net::SessionOptions options{
        static_cast<std::uint8_t>(seams_->settings->lost_net_revert_ai ? 1 : 0),
        static_cast<std::uint8_t>(is_host_ ? 1 : 0), kSilenceLimit, -1};
    // The host may still be waiting for this guest's acknowledgement of the configuration.
    net::ConfigAckEcho link(link_, receipt_, local_seats_);
    // The session talks through the acknowledgement-echoing wrapper rather than link_ itself; the
    // first tick is narrowed to 32 bits for it.
    net::RollbackSession session(seams_->world, local_seats_, all_seats_, kMaxDepth, &link, options,
                                 static_cast<std::uint32_t>(first_tick));
    session.set_end_rule(&round_decided, kNetGraceTicks);
    RoundSession round_session(session, *seams_->world, first_tick, round_, local_seats_);
    FailoverStep failover_step(failover_, &session);

    // The runner writes this through the pointer set below, and the end classification reads it.
    std::uint8_t exit_reason = 0;
    MatchRunner runner{seams_->screen_context(), seams_->match_runner_state()};
    runner.state.session = &round_session;
    runner.state.failover = failover_ != nullptr ? &failover_step : nullptr;
    runner.state.draw_net_overlay = &draw_net_hud;
    runner.state.local_seats = local_seats_;
    runner.state.is_host = is_host_;
    runner.state.exit_reason = &exit_reason;
    // result_ keeps the runner's value unless an end path below replaces it.
    result_ = runner.run();

    // Stats, round and path description are captured before classification, so every end path
    // reports them.
    report_.stats = session.diagnostics.stats;
    report_.round = round_;
    if (failover_ != nullptr) report_.failover = failover_->describe();
    // Per-round hash tracing runs only when the environment gives a positive interval.
    if (const std::int32_t every = trace_interval_from_env(); every > 0)
        log_round_hashes(round_, session, first_tick, every);

    // Any runner result other than 2 counts as the window having been closed.
    const bool window_closed = result_ != 2;
    const RoundEnd end = classify_round_end(
        {session.desync, session.ended, window_closed, exit_reason, session.end_reached()});
    bool abandoned = false;
    switch (end) {
    case RoundEnd::Desync:
        log_warn("netplay: DESYNC at tick %u — peers diverged (config/seed mismatch?)",
                 net::wire_tick(session.desync_tick));
        end_with(net::NetOutcome::Desync);
        // A player who already closed the window gets no page.
        if (!window_closed) show_net_ended();
        return MatchOver;
    case RoundEnd::PlayerLost:
        log_warn(
            "netplay: a player dropped; match ended (turn on \"Lost net players revert to "
            "AIs\" to play on)");
        end_with(net::NetOutcome::PeerDropped,
                 "silence past the 600-pump timeout with Options row 12 off");
        if (!window_closed) show_net_ended();
        return MatchOver;
    case RoundEnd::WindowClosed: end_with(net::NetOutcome::WindowClosed); return MatchOver;
    case RoundEnd::Forfeit:
        // A forfeit ends the match with result 0, whatever the runner returned.
        result_ = 0;
        end_with(net::NetOutcome::LeftSession,
                 session_note("Ctrl+Q forfeit; depth=%d/%d stalls=%u rephase=%u",
                              session.diagnostics.stats));
        return MatchOver;
    case RoundEnd::BailedOut:
        result_ = 0;
        end_with(net::NetOutcome::LeftStalled,
                 session_note("double-Esc bail-out; depth=%d/%d stalls=%u rephase=%u",
                              session.diagnostics.stats));
        return MatchOver;
    case RoundEnd::Abandoned:
        // Settling can itself be cut short by closing the window; the match then ends as
        // WindowClosed, and run_rounds returns kOutcomeWindowClosed.
        if (!settle_end(session)) {
            end_with(net::NetOutcome::WindowClosed);
            return WindowClosed;
        }
        // Refreshed because settling pumped further ticks after the first capture.
        report_.stats = session.diagnostics.stats;
        report_.round = round_;
        end_with(net::NetOutcome::RoundAbandoned);
        log_info("netplay: round %d abandoned at tick %u — draw", round_,
                 net::wire_tick(*session.end_tick));
        // Makes score_round pass -1 as the winner instead of reading the World.
        abandoned = true;
        break;
    case RoundEnd::Scored:
        // The World is the confirmed one at the decided end, the same on every machine.
        if (!settle_end(session)) {
            end_with(net::NetOutcome::WindowClosed);
            return WindowClosed;
        }
        break;
    }

    const RoundScore score = score_round(abandoned);
    if (trace_interval_from_env() > 0) log_round_result(round_, score.round_winner, *seams_->wins);
    // A non-negative match_winner means the match is decided: rematch takes over and the loop
    // stops. Otherwise the round winner goes to the rotation.
    if (score.match_winner >= 0) {
        rematch(score.match_winner);
        return MatchOver;
    }
    return rotate(score.round_winner, session);
}

// Each pump feeds an empty input frame at the current clock and, when there is a failover, steps
// it with the same timestamp.
bool MatchLoop::settle_end(net::RollbackSession& session) {
    return pump_for_ms(kSettleMs, [&] {
        const auto now = static_cast<std::int64_t>(app_ticks_ms());
        session.pump(sim::InputFrame{}, now);
        if (failover_ != nullptr) failover_->step(now, &session);
    });
}

// The rules combine the seams' team-play flag, the kill-based win setting and the wins needed; the
// seats present come from the World as it stands after settling.
RoundScore MatchLoop::score_round(bool abandoned) {
    const sim::World& world = *seams_->world;
    const ScoringRules rules{*seams_->team_play, seams_->settings->win_by_kills,
                             *seams_->wins_needed};
    return game::score_round(abandoned, abandoned ? -1 : world.winner(), present_seats(world),
                             *seams_->team_of, *seams_->kills, rules, *seams_->wins);
}

// Closing the window on the summary page turns result_ into kOutcomeWindowClosed, so run_rounds
// reports a closed window even after a desync or a lost player.
std::uint8_t MatchLoop::show_net_ended() {
    const std::uint8_t r = show_session_ended(seams_->screen_context(), report_);
    if (r == kOutcomeWindowClosed) result_ = kOutcomeWindowClosed;
    return r;
}

}  // namespace zephon::game
