/*
 * Runs the failover as a state machine driven by step(). Monitoring watches the confirmed tick and
 * the wrapper's received count. Widening waits for a session with a wider resend window to make
 * progress. Allocating waits on the relay allocator, and Probing runs a LinkCheck over the relay.
 * Moving toward a relay first empties the wrapper; success installs the relay and any failure puts
 * the direct link back. describe() rebuilds its text from the recorded times.
 */
#include "net/path_failover.h"

#include <cstdio>

namespace zephon::net {
namespace {

const char* trigger_name(FailoverTrigger trigger) {
    switch (trigger) {
    case FailoverTrigger::StarvedWithDups: return "starved-with-dups";
    case FailoverTrigger::StarvedSilent: return "starved-silent";
    default: return "none";
    }
}

const char* failure_name(FailoverFailure failure) {
    switch (failure) {
    case FailoverFailure::PeerGone: return "peer-gone";
    case FailoverFailure::RelayRefused: return "relay-refused";
    case FailoverFailure::AllocTimeout: return "alloc-timeout";
    case FailoverFailure::PeerNeverJoined: return "peer-never-joined";
    default: return "none";
    }
}

// Formats into a bounded buffer; a formatting failure gives an empty text.
template <std::size_t N, typename... Args>
std::string bounded(const char* format, Args... args) {
    char text[N];
    const int n = std::snprintf(text, N, format, args...);
    // A cut text also counts as a failure, so describe() never returns a partial one.
    if (n < 0 || static_cast<std::size_t>(n) >= N) return {};
    return text;
}

}  // namespace

PathFailover::PathFailover(MigratingTransport* link, Transport* direct, RelayAllocator* allocator,
                           const FailoverConfig& config)
    : link_(link), direct_(direct), allocator_(allocator), config_(config) {}

// In any of these cases a standing confirmed tick is not treated as a stall, and the watch is
// dropped.
bool PathFailover::in_trouble(const RollbackSession& session) {
    return session.ended || session.desync || session.dropped_seats != 0 ||
           session.end_tick.has_value() || session.decided_end_confirmed();
}

void PathFailover::step(std::int64_t now_ms, RollbackSession* session) {
    allocator_->tick(now_ms);
    // Set on switching and held until a step brings a session, so a switch between rounds widens
    // the next session.
    if (widen_pending_ && session != nullptr) {
        // Every recent input goes out again over the new path.
        session->widen_horizon();
        widen_pending_ = false;
    }

    switch (state_) {
    case FailoverState::Monitoring: monitor(now_ms, session); break;
    case FailoverState::Widening:
        if (session != nullptr && in_trouble(*session)) {
            state_ = FailoverState::Monitoring;
            watching_ = false;
        } else if (session != nullptr && session->confirmed_tick != confirmed_at_widening_) {
            ++heal_count_;
            last_heal_ = now_ms;
            state_ = FailoverState::Monitoring;
            watching_ = false;
        } else if (now_ms - widening_start_ >= config_.widen_ms) {
            begin_relay(now_ms, FailoverTrigger::StarvedWithDups);
        }
        break;
    case FailoverState::Allocating: {
        const std::uint8_t status = allocator_->status();
        if (status == static_cast<std::uint8_t>(RelayStatus::Pending)) {
            if (now_ms - relay_requested_ >= config_.alloc_timeout_ms) {
                fail(FailoverFailure::AllocTimeout);
            }
        } else if (status == static_cast<std::uint8_t>(RelayStatus::Refused)) {
            fail(FailoverFailure::RelayRefused);
        } else if (Transport* relay = allocator_->transport(); relay == nullptr) {
            fail(FailoverFailure::RelayRefused);
        } else {
            relay_ready_ = now_ms;
            // The earlier check is destroyed before the new one is built over the relay.
            check_.reset();
            check_.emplace(relay, config_.link_token,
                           static_cast<std::int32_t>(config_.probe_timeout_ms));
            state_ = FailoverState::Probing;
        }
        break;
    }
    case FailoverState::Probing:
        if (!check_) break;
        check_->step(now_ms);
        if (check_->succeeded) {
            // Installs the relay; widen_pending_ makes the next step with a session resend recent
            // inputs over it.
            link_->inner = allocator_->transport();
            switched_ = now_ms;
            state_ = FailoverState::Switched;
            widen_pending_ = true;
        } else if (check_->failed) {
            fail(FailoverFailure::PeerNeverJoined);
        }
        break;
    case FailoverState::Switched:
    case FailoverState::Failed: break;
    }
    last_step_ = now_ms;
}

// Starts a watch at the current confirmed tick and received count. If the tick stays the same, it
// widens after stall_ms once at least min_packets arrived, or seeks a relay after silent_ms. With
// the defaults, 3 s unchanged with 40 datagrams widens, while 10 s unchanged with 12 datagrams
// seeks a relay.
void PathFailover::monitor(std::int64_t now_ms, RollbackSession* session) {
    // The first step anchors the seconds that describe() prints.
    if (first_step_ < 0) first_step_ = now_ms;
    if (session == nullptr || in_trouble(*session)) {
        watching_ = false;
        return;
    }
    // A long gap between steps is a paused game, not a stall.
    if (last_step_ >= 0 && now_ms - last_step_ > config_.gap_reset_ms) watching_ = false;
    const Tick confirmed = session->confirmed_tick;
    if (watching_ && confirmed == watched_tick_) {
        // Counting datagrams since the watch began separates a stall with traffic from silence.
        const auto arrived = static_cast<std::int64_t>(link_->received - received_at_watch_);
        if (now_ms - watch_start_ >= config_.stall_ms && arrived >= config_.min_packets) {
            session->widen_horizon();
            widening_start_ = now_ms;
            confirmed_at_widening_ = confirmed;
            state_ = FailoverState::Widening;
        } else if (now_ms - watch_start_ >= config_.silent_ms) {
            begin_relay(now_ms, FailoverTrigger::StarvedSilent);
        }
        return;
    }
    // A new confirmed tick, or a dropped watch, restarts the watch from this step.
    watched_tick_ = confirmed;
    watching_ = true;
    watch_start_ = now_ms;
    received_at_watch_ = link_->received;
}

// Records the trigger and request time even when the peer is absent, so a failure reports both.
void PathFailover::begin_relay(std::int64_t now_ms, FailoverTrigger trigger) {
    trigger_ = trigger;
    relay_requested_ = now_ms;
    // The match neither sends nor receives until a path is installed.
    link_->inner = nullptr;
    // No peer present fails at once with PeerGone, which puts the direct link back.
    if (allocator_->peer_present()) {
        allocator_->request();
        state_ = FailoverState::Allocating;
    } else {
        fail(FailoverFailure::PeerGone);
    }
}

// Failed is final: step() never leaves it.
void PathFailover::fail(FailoverFailure reason) {
    failure_ = reason;
    state_ = FailoverState::Failed;
    // Whatever the trigger, the match goes on over the direct link and the session's own
    // silence rules decide what happens next; an empty link would only wait for them.
    link_->inner = direct_;
}

// Reports a relay attempt first, then heals, then a pending widening. Seconds count from the first
// monitored step: with the first step at 2000 and the relay requested at 47000, it prints @45s.
std::string PathFailover::describe() const {
    const auto seconds_since_start = [this](std::int64_t at) -> long long {
        return first_step_ < 0 ? 0 : (at - first_step_) / 1000;
    };
    if (trigger_ != FailoverTrigger::None) {
        const char* trigger = trigger_name(trigger_);
        const long long s = seconds_since_start(relay_requested_);
        switch (state_) {
        case FailoverState::Allocating:
        case FailoverState::Probing:
            return bounded<160>("pending(%s,%s@%llds)",
                                state_ == FailoverState::Allocating ? "allocating" : "probing",
                                trigger, s);
        case FailoverState::Switched:
            // alloc is the time from request to relay ready; probe is the time from ready to
            // switch.
            return bounded<160>("switched(%s@%llds,alloc=%lldms,probe=%lldms)", trigger, s,
                                static_cast<long long>(relay_ready_ - relay_requested_),
                                static_cast<long long>(switched_ - relay_ready_));
        case FailoverState::Failed:
            return bounded<160>("failed(%s,%s@%llds)", failure_name(failure_), trigger, s);
        default: return {};
        }
    }
    if (heal_count_ > 0) {
        return bounded<64>("healed-in-place(x%d@%llds)", heal_count_,
                           seconds_since_start(last_heal_));
    }
    if (state_ == FailoverState::Widening) {
        return bounded<160>("pending(widening@%llds)", seconds_since_start(widening_start_));
    }
    return {};
}

}  // namespace zephon::net
