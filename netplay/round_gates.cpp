/*
 * Adapts the configuration exchange and the rematch vote to the pages' gate interface. Each pump
 * steps the wrapped exchange or vote, and the failover when there is one, with the gate's clock.
 * Press starts the local action. Ready and aborted only read the state those steps leave behind,
 * so a page must keep pumping for them to change.
 */
#include "netplay/round_gates.h"

#include <SDL3/SDL.h>

#include <utility>

namespace zephon::game {

std::int64_t sdl_ticks_ms() { return static_cast<std::int64_t>(SDL_GetTicks()); }

RoundRotationGate::RoundRotationGate(net::MatchConfigSync* exchange, net::PathFailover* failover,
                                     const sim::MatchConfig& next, std::uint32_t expected_seed,
                                     bool is_host, GateClock clock)
    : exchange_(exchange),
      failover_(failover),
      next_(next),
      expected_seed_(expected_seed),
      is_host_(is_host),
      clock_(std::move(clock)) {}

void RoundRotationGate::pump() {
    exchange_->step(clock_());
    // Between rounds there is no session for the failover to consult.
    if (failover_) failover_->step(clock_(), nullptr);
}

void RoundRotationGate::press() {
    // Guests and repeated presses do nothing, so the configuration is set on the exchange at most
    // once.
    if (!is_host_ || sent_) return;
    exchange_->set_config(next_);
    sent_ = true;
}

bool RoundRotationGate::ready() {
    if (is_host_) {
        return sent_ && exchange_->is_host && exchange_->config_valid &&
               (exchange_->ack_mask & exchange_->expected_acks) == exchange_->expected_acks;
    }
    // Matching the seed keeps a configuration left over from an earlier round from opening the
    // gate.
    return exchange_->config_valid && exchange_->config.seed == expected_seed_;
}

bool RoundRotationGate::aborted() { return exchange_->state == net::SyncState::TimedOut; }

RematchGate::RematchGate(net::RematchVote* vote, net::PathFailover* failover, GateClock clock)
    : vote_(vote), failover_(failover), clock_(std::move(clock)) {}

void RematchGate::pump() {
    vote_->step(clock_());
    if (failover_) failover_->step(clock_(), nullptr);
}

void RematchGate::press() {
    if (vote_mode_)
        vote_->vote();
    else
        pressed_ = true;
}

bool RematchGate::ready() { return vote_mode_ ? vote_->peer_ready : pressed_; }

}  // namespace zephon::game
