#pragma once
// Supervises the direct link of a two-player online match while it runs. When the
// session's confirmed tick stops moving although datagrams still arrive, it first widens
// the session's resend window so the other side can fill its gaps; when that does not
// help, or when the link has gone nearly silent, it detaches the link, asks for a relay,
// verifies the relay with a LinkCheck and moves the match onto it by replacing the inner
// link of the match's MigratingTransport. A match fails over at most once. describe() is
// the only report (for the netdiag line); nothing is logged here.
//
// Stepped after every session pump, and between rounds with no session. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "net/link_check.h"
#include "net/migrating_transport.h"
#include "net/relay_allocator.h"
#include "net/rollback_session.h"
#include "net/session_tick.h"

namespace zephon::net {

struct FailoverConfig {
    std::int64_t stall_ms = 3000;    // confirmed tick standing still, with traffic, before widening
    std::int64_t min_packets = 30;   // datagrams during that time for a stall with traffic
    std::int64_t silent_ms = 10000;  // standing still without enough traffic before a relay
    std::int64_t widen_ms = 1500;    // widening without progress before a relay
    std::int64_t alloc_timeout_ms = 5000;
    std::int64_t probe_timeout_ms = 20000;  // the LinkCheck over the relay
    std::int64_t gap_reset_ms = 1000;       // a longer gap between steps restarts the watch
    std::uint32_t link_token = 0;
};

enum class FailoverState : std::uint8_t {
    Monitoring = 0,
    Widening = 1,
    Allocating = 2,
    Probing = 3,
    Switched = 4,  // final
    Failed = 5,    // final
};

enum class FailoverTrigger : std::uint8_t { None = 0, StarvedWithDups = 1, StarvedSilent = 2 };

enum class FailoverFailure : std::uint8_t {
    None = 0,
    PeerGone = 1,
    RelayRefused = 2,
    AllocTimeout = 3,
    PeerNeverJoined = 4,
};

class PathFailover {
public:
    // Nothing is sent until the first step.
    PathFailover(MigratingTransport* link, Transport* direct, RelayAllocator* allocator,
                 const FailoverConfig& config);

    // session: null between rounds (no stall is watched then, but a pending allocation or
    // probe goes on).
    void step(std::int64_t now_ms, RollbackSession* session);
    // "" while nothing happened; see the texts in path_failover.cpp.
    std::string describe() const;

    FailoverState state() const { return state_; }
    FailoverTrigger trigger() const { return trigger_; }
    FailoverFailure failure() const { return failure_; }
    std::int32_t heal_count() const { return heal_count_; }

private:
    void monitor(std::int64_t now_ms, RollbackSession* session);
    void begin_relay(std::int64_t now_ms, FailoverTrigger trigger);
    void fail(FailoverFailure reason);
    static bool in_trouble(const RollbackSession& session);

    MigratingTransport* link_;
    Transport* direct_;
    RelayAllocator* allocator_;
    FailoverConfig config_;
    std::optional<LinkCheck> check_;
    FailoverState state_ = FailoverState::Monitoring;
    FailoverTrigger trigger_ = FailoverTrigger::None;
    FailoverFailure failure_ = FailoverFailure::None;

    bool watching_ = false;
    Tick watched_tick_ = 0;
    std::int64_t watch_start_ = -1;
    std::uint64_t received_at_watch_ = 0;

    std::int64_t first_step_ = -1;
    std::int64_t last_step_ = -1;
    std::int64_t relay_requested_ = -1;
    std::int64_t relay_ready_ = -1;
    std::int64_t switched_ = -1;
    std::int64_t widening_start_ = -1;
    Tick confirmed_at_widening_ = 0;
    std::int32_t heal_count_ = 0;
    std::int64_t last_heal_ = -1;
    bool widen_pending_ = false;
};

}  // namespace zephon::net
