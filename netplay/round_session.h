#pragma once
// The match runner's view of one networked round: the network core's rollback session
// behind the application's MatchSession interface. Ticks handed to the runner are
// round-relative (the session's own start anywhere in the 32-bit range, up to 0xFFC00000),
// so the runner's comparisons never meet a wrapped or negative tick. A desync or a lost
// player shows to the runner as an end tick already reached. The test seams that
// hook a round (scripted seat input, the forced desync, the event script's tick points)
// are applied here, on the local input and World of every pump.
#include <cstdint>
#include <optional>

#include "app/match_session.h"
#include "net/rollback_session.h"
#include "netplay/forced_desync.h"
#include "netplay/scripted_seats.h"

namespace zephon::game {

class RoundSession final : public MatchSession {
public:
    RoundSession(net::RollbackSession& session, sim::World& world, net::Tick first_tick,
                 std::int32_t round, std::uint16_t local_seats);

    void pump(const sim::InputFrame& local, std::int64_t now_ms) override;
    void take_confirmed_events(std::vector<sim::SimEvent>& out) override;
    void take_events(std::vector<sim::SimEvent>& out) override;
    void request_end() override { session_.request_end(); }
    std::uint32_t current_tick() const override;
    std::int32_t end_tick() const override;
    bool decided_end_confirmed() const override { return session_.decided_end_confirmed(); }
    const net::NetDiagnostics& diagnostics() const override { return session_.diagnostics; }

private:
    net::RollbackSession& session_;
    sim::World& world_;
    net::Tick first_tick_;
    std::int32_t round_;
    std::uint16_t local_seats_;
    std::optional<SeatScript> seat_script_;
    std::optional<ForcedDesync> desync_;
    std::uint16_t silent_logged_ = 0;  // the silent seats the log last named
};

}  // namespace zephon::game
