#pragma once
// What the match runner needs of a networked round, as two small interfaces. The network
// core's session and path supervisor live in a library the application does not link; the
// netplay front end adapts them to these, and tests drive the runner with scripted fakes.
// A local round has neither.
#include <cstdint>
#include <vector>

#include "sim/events.h"
#include "sim/input.h"

namespace zephon::net {
class NetDiagnostics;
}

namespace zephon::game {

class MatchSession {
public:
    virtual ~MatchSession() = default;
    // Once per fixed 50 ms tick with this machine's input. The session advances the World
    // the runner draws by at most one tick and may simulate earlier ticks again.
    virtual void pump(const sim::InputFrame& local, std::int64_t now_ms) = 0;
    // Appends the events of the ticks confirmed since the last call and forgets them.
    virtual void take_confirmed_events(std::vector<sim::SimEvent>& out) = 0;
    // Appends every remaining event, confirmed and predicted; once, when the round ends.
    virtual void take_events(std::vector<sim::SimEvent>& out) = 0;
    // Asks to end the round; only the host's request has an effect.
    virtual void request_end() = 0;
    // The next tick to simulate.
    virtual std::uint32_t current_tick() const = 0;
    // The agreed end tick, -1 while none is agreed.
    virtual std::int32_t end_tick() const = 0;
    // The round's own end, decided by every machine on the same confirmed state (the
    // round rule of the runner, round_decided, kNetGraceTicks later), has been reached and
    // confirmed: the World is the same on every machine and the round is over.
    virtual bool decided_end_confirmed() const = 0;
    // Handed on to the netplay overlay.
    virtual const net::NetDiagnostics& diagnostics() const = 0;
};

class MatchFailover {
public:
    virtual ~MatchFailover() = default;
    // One step of the path supervisor, right after each pump of the session it watches.
    virtual void step(std::int64_t now_ms) = 0;
};

}  // namespace zephon::game
