#pragma once
// The two gates the networked match loop hands to its between-round and end-of-match pages.
// RoundRotationGate holds the scoreboard between two rounds until every machine holds the
// next round's configuration (only the host confirms, and sends it once). RematchGate
// holds the end-of-match pages: on the scoreboard each machine closes its own page; on the
// winner page the host's vote decides. Both keep the match's path failover stepped, so a
// relay switch in progress goes on between rounds.
//
// Time comes from a clock function (SDL's milliseconds by default), so tests run the gates
// on a fake clock. The pages hold a gate by pointer; the match loop owns it and its
// exchange for the length of one rotation or rematch.
#include <cstdint>
#include <functional>

#include "app/round_gate.h"
#include "net/match_config_sync.h"
#include "net/path_failover.h"
#include "net/rematch_vote.h"
#include "sim/match_config.h"

namespace zephon::game {

using GateClock = std::function<std::int64_t()>;
// SDL_GetTicks.
std::int64_t sdl_ticks_ms();

class RoundRotationGate : public NetRoundGate {
public:
    RoundRotationGate(net::MatchConfigSync* exchange, net::PathFailover* failover,
                      const sim::MatchConfig& next, std::uint32_t expected_seed, bool is_host,
                      GateClock clock = sdl_ticks_ms);

    void pump() override;
    // Guests: only the host confirms the next round.
    bool locked() override { return !is_host_; }
    // Host, once: the next configuration goes out.
    void press() override;
    // Host: sent, and every expected acknowledgement is in. Guest: a configuration for the
    // expected seed arrived (one of an earlier round is not taken).
    bool ready() override;
    // The exchange timed out.
    bool aborted() override;

    const sim::MatchConfig& next() const { return next_; }
    bool sent() const { return sent_; }

private:
    net::MatchConfigSync* exchange_;
    net::PathFailover* failover_;
    sim::MatchConfig next_;
    std::uint32_t expected_seed_;
    bool is_host_;
    bool sent_ = false;
    GateClock clock_;
};

class RematchGate : public NetRoundGate {
public:
    RematchGate(net::RematchVote* vote, net::PathFailover* failover,
                GateClock clock = sdl_ticks_ms);

    void pump() override;
    // In vote mode on a guest: only the host votes.
    bool locked() override { return vote_mode_ && !vote_->is_host; }
    void press() override;
    bool ready() override;
    bool aborted() override { return vote_->timed_out; }

    // The match loop switches to the vote when it moves on to the winner page.
    void set_vote_mode(bool on) { vote_mode_ = on; }
    bool vote_mode() const { return vote_mode_; }

private:
    net::RematchVote* vote_;
    net::PathFailover* failover_;
    bool vote_mode_ = false;
    bool pressed_ = false;
    GateClock clock_;
};

}  // namespace zephon::game
