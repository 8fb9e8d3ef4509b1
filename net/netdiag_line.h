#pragma once
// The outcome record of one networked match and its one-line summary for "netdiag.log".
// Other tools parse that line, so its labels and their order are fixed, including "adv="
// (lead/min_lead) and "lead=" (extra delay and delayed pumps).

#include <cstdint>
#include <string>

#include "net/net_diagnostics.h"

namespace zephon::net {

enum class NetOutcome : std::uint8_t {
    MatchCompleted = 1,
    RoundAbandoned = 2,
    Desync = 3,
    PeerDropped = 4,
    PeerLostBetweenRounds = 5,
    WindowClosed = 6,
    LeftSession = 7,
    LeftStalled = 8,
};

struct NetMatchReport {
    NetStats stats;               // copied from the session after every round
    std::string time;             // local time the line is written, "-" when empty
    std::string note;             // a note of the match loop, may be empty
    std::string failover;         // the path failover's description, empty without one
    std::uint8_t end_reason = 0;  // a NetOutcome, 0 until set
    std::int32_t round = 0;
    std::uint16_t local_seats = 0;
    std::uint16_t all_seats = 0;
    bool host = false;
};

const char* end_reason_name(std::uint8_t reason);

// The netdiag line, newline included.
std::string format_netdiag_line(const NetMatchReport& report);

}  // namespace zephon::net
