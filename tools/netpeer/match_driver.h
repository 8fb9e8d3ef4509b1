#pragma once
// Plays the match of one process once the lobby flow holds a verified link, the way the
// online session does: the link wrapped in a MigratingTransport, for two players on a
// direct path a PathFailover with the lobby flow as relay source; per round the host's
// configuration sent with MatchConfigSync, then a RollbackSession pumped in real time (one
// pump per 50 ms, at most four per frame) until every machine has confirmed the end tick.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/lobby_flow.h"
#include "tools/netpeer/peer_options.h"

namespace zephon::netpeer {

enum class PeerResult : int {
    Completed = 0,
    LobbyFailed = 3,
    ConfigTimeout = 4,
    Desync = 5,
    PeerDropped = 6,
    TimeLimit = 7,
    Left = 8,
};

const char* peer_result_name(PeerResult result);

using Clock = std::function<std::int64_t()>;

// Runs the rounds; fills `summary` (rounds, hashes, netdiag, failover, traffic).
PeerResult play_match(net::LobbyFlow& flow, const PeerOptions& options, const Clock& now,
                      std::int64_t deadline_ms, nlohmann::json& summary);

}  // namespace zephon::netpeer
