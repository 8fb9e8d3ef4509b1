#pragma once
// One networked match, played round after round on every machine of the match at once.
// Each round gets a fresh World from the current configuration, its own rollback session
// and the application's match runner in its networked mode; when the round ends, the end is
// classified (desync, lost player, closed window, forfeit, agreed abandon, scored round) in
// a fixed order that every machine applies alike, and the match either rotates to the next
// round behind the between-round gate or is won. One NetMatchReport is filled throughout
// and written to "netdiag.log" however the match ends.
//
// match_loop.cpp holds the rounds and the end classification; round_rotation.cpp the
// pages between rounds and after the last one.
#include <cstdint>
#include <optional>

#include "app/netplay_seams.h"
#include "net/match_config_sync.h"
#include "net/netdiag_line.h"
#include "net/path_failover.h"
#include "net/rollback_session.h"
#include "net/transport.h"
#include "netplay/netplay_runner.h"
#include "netplay/round_scoring.h"
#include "sim/match_config.h"

namespace zephon::game {

// Carried across the matches of one session by the rematch loop: where the round numbers
// of the next match start, and whether the machines agreed a rematch.
struct MatchContinuation {
    std::int32_t round_base = 0;
    bool rematch = false;
};

struct NetMatchArgs {
    NetplayRunner* runner = nullptr;
    NetplaySeams* seams = nullptr;
    net::Transport* link = nullptr;  // a UdpTransport or a MigratingTransport
    NetSeats seats;
    const sim::MatchConfig* config = nullptr;  // the first round's
    // A guest: how it acknowledged the first round's configuration; its first round goes on
    // acknowledging it (nothing: the host, or a configuration that came another way).
    std::optional<net::ConfigReceipt> receipt;
    MatchContinuation* continuation = nullptr;
    net::PathFailover* failover = nullptr;
};

// Plays the match and appends its netdiag line. 12 when the window was closed, else the
// match loop's result (0 after a normal end).
std::uint8_t run_net_match(const NetMatchArgs& args);

class MatchLoop {
public:
    enum Rotation : std::uint8_t { NextRound = 0, MatchOver = 1, WindowClosed = 2 };

    MatchLoop(const NetMatchArgs& args, net::NetMatchReport& report);

    std::uint8_t run_rounds();
    Rotation play_round();
    // Keeps the session pumped for 600 ms after the round's end, so that the other
    // machines get the inputs they still need to reach and confirm it; false when the
    // window was closed meanwhile.
    bool settle_end(net::RollbackSession& session);
    RoundScore score_round(bool abandoned);
    void assign_controls();
    std::uint8_t show_net_ended();

    // round_rotation.cpp
    Rotation rotate(std::int32_t winner, const net::RollbackSession& session);
    // False when the match ends on the draw page.
    bool show_draw();
    void rematch(std::int32_t winner);

private:
    // Installs the current configuration: World, stage, music, board view and sounds.
    void install_round();
    void end_with(net::NetOutcome reason, std::string note = {});

    NetplayRunner* runner_;
    NetplaySeams* seams_;
    net::Transport* link_;
    MatchContinuation* continuation_;
    net::PathFailover* failover_;
    sim::MatchConfig config_;
    // How this guest acknowledged config_, answered again through the round's link.
    std::optional<net::ConfigReceipt> receipt_;
    std::uint32_t first_seed_;
    std::int32_t round_base_;
    std::int32_t round_ = 0;
    std::uint16_t local_seats_;
    std::uint16_t all_seats_;
    bool is_host_;
    std::uint8_t result_ = 0;
    net::NetMatchReport& report_;
};

}  // namespace zephon::game
