// The pages between two rounds and after the last one: the draw page, the scoreboard held
// open by the rotation gate until every machine has the next round's configuration, and
// the end-of-match scoreboard and winner page with the rematch vote.
#include "app/match_runner.h"
#include "app/round_outcome.h"
#include "app/screens/results_screen.h"
#include "app/screens/slide_runner.h"
#include "data/platform/log.h"
#include "net/match_config_sync.h"
#include "net/rematch_vote.h"
#include "netplay/match_loop.h"
#include "netplay/net_message.h"
#include "netplay/round_gates.h"
#include "netplay/session_summary.h"
#include "presentation/audio/audio_engine.h"

namespace zephon::game {
namespace {

// The time-out that both the configuration exchange and the rematch vote are built with.
constexpr std::int32_t kExchangeTimeoutMs = 30000;
constexpr std::uint64_t kLingerMs = 300;
constexpr std::uint32_t kGuestDrawMs = 6000;
constexpr std::uint32_t kWinnerPageMs = 3000;

// Null when the context's sound is not an AudioEngine, so callers then play nothing.
AudioEngine* audio_of(const ScreenContext& context) {
    return dynamic_cast<AudioEngine*>(context.sound);
}

// A header that announces the rotation without a seat table.
net::RoundHeader rotation_header() {
    net::RoundHeader header;
    header.level = 0;
    header.wins = 1;
    return header;
}

}  // namespace

MatchLoop::Rotation MatchLoop::rotate(std::int32_t winner, const net::RollbackSession& session) {
    const ScreenContext context = seams_->screen_context();
    net::MatchConfigSync exchange(link_, is_host_, local_seats_, all_seats_, kExchangeTimeoutMs);
    // Both machines derive the seed from the first seed and the round, so a guest knows which
    // configuration to wait for: first seed 100 after round 2 gives 103.
    const std::uint32_t next_seed = next_round_seed(first_seed_, round_);
    sim::MatchConfig next;
    // Only the host builds the next configuration. A guest's stays default-built, and its real
    // configuration is taken from the exchange once it arrives.
    if (is_host_) {
        const MatchRunner builder{context, seams_->match_runner_state()};
        next = builder.build_round_config(next_seed);
    }
    RoundRotationGate gate(&exchange, failover_, next, next_seed, is_host_);
    if (is_host_) exchange.set_header(rotation_header());
    if (AudioEngine* audio = audio_of(context)) audio->play_music(1130);

    // A draw runs the draw page first. When that page does not end normally, show_draw has already
    // recorded the outcome, so the match just ends.
    if (winner < 0 && !show_draw()) return MatchOver;

    ResultsArgs args{context, seams_->scoreboard_state()};
    args.scoreboard.gate = &gate;
    result_ = run_results_screen(args);
    if (result_ == kOutcomeWindowClosed) {
        end_with(net::NetOutcome::WindowClosed);
        return MatchOver;
    }
    // The gate is read once the scoreboard returns: the host keeps the configuration it built, and
    // a guest keeps the one the exchange received.
    if (gate.ready()) {
        config_ = is_host_ ? gate.next() : exchange.config;
        receipt_ = exchange.receipt();
        log_info("netplay: round %d over at tick %u; next round seed 0x%08X stage %d", round_,
                 net::wire_tick(session.confirmed_tick - 1), config_.seed, config_.tuning.stage);
        // Late acknowledgements still flow while this machine moves on.
        const bool open = pump_for_ms(kLingerMs, [&] {
            const std::int64_t now = sdl_ticks_ms();
            exchange.step(now);
            if (failover_ != nullptr) failover_->step(now, nullptr);
        });
        // A false return from the linger is taken as the window closing.
        if (!open) {
            end_with(net::NetOutcome::WindowClosed);
            return WindowClosed;
        }
        return NextRound;
    }
    // Not ready and not timed out means the player left the scoreboard before the exchange
    // finished.
    if (exchange.state == net::SyncState::TimedOut) {
        log_warn("netplay: lost the peer between rounds; match ended");
        end_with(net::NetOutcome::PeerLostBetweenRounds);
        if (show_session_ended(context, report_) == kOutcomeWindowClosed) return WindowClosed;
        // Clears result_ so the caller sees a plain match end.
        result_ = 0;
        return MatchOver;
    }
    end_with(net::NetOutcome::LeftSession, "left at the between-rounds scoreboard");
    result_ = 0;
    return MatchOver;
}

bool MatchLoop::show_draw() {
    const ScreenContext context = seams_->screen_context();
    if (AudioEngine* audio = audio_of(context)) audio->play_voice(1700, 1999);
    // Only the host's page waits for a key: a guest's closes by itself.
    const PicturePage page{"DRAW", {}, is_host_ ? 0u : kGuestDrawMs, true, 1};
    result_ = run_slide(context, page, nullptr);
    // Only a normal end of the page (0) lets the rotation go on; every other result ends the match
    // here.
    if (result_ == 0) return true;
    if (result_ == kOutcomeWindowClosed) {
        end_with(net::NetOutcome::WindowClosed);
        return false;
    }
    end_with(net::NetOutcome::LeftSession);
    result_ = 0;
    return false;
}

void MatchLoop::rematch(std::int32_t winner) {
    const ScreenContext context = seams_->screen_context();
    net::RematchVote vote(link_, is_host_, kExchangeTimeoutMs);
    RematchGate gate(&vote, failover_);
    // Without a continuation there is no rematch to agree on, so both pages run with no gate.
    NetRoundGate* page_gate = continuation_ != nullptr ? &gate : nullptr;
    if (AudioEngine* audio = audio_of(context)) {
        audio->play_music(1130);
        audio->play_voice(2000, 2299);
    }

    ResultsArgs args{context, seams_->scoreboard_state()};
    args.scoreboard.gate = page_gate;
    result_ = run_results_screen(args);
    if (result_ == kOutcomeWindowClosed) {
        end_with(net::NetOutcome::WindowClosed);
        return;
    }

    // From here presses are rematch votes, and a guest's page is locked until the host votes.
    gate.set_vote_mode(true);
    const sim::World& world = *seams_->world;
    const SeatInts& teams = *seams_->team_of;
    const bool teams_shown = teams_in_play(*seams_->team_play, world, teams);
    const PicturePage page{
        victory_picture_name(teams_shown, winner, teams[static_cast<std::size_t>(winner)]),
        {},
        kWinnerPageMs,
        false,
        2};
    result_ = run_slide(context, page, page_gate);
    if (result_ == kOutcomeWindowClosed) {
        end_with(net::NetOutcome::WindowClosed);
        return;
    }
    // The rematch is recorded only when the winner page ended normally, and only as the vote's
    // peer_ready.
    if (continuation_ != nullptr && result_ == 0) continuation_->rematch = vote.peer_ready;
    result_ = 0;
    end_with(net::NetOutcome::MatchCompleted);
}

}  // namespace zephon::game
