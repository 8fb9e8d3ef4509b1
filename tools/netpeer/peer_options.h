#pragma once
// The command line of oq-netpeer.

#include <cstdint>
#include <string>

namespace zephon::netpeer {

struct PeerOptions {
    std::string ws_url;      // the matchmaker's WebSocket URL
    std::string probe_host;  // the address-probe service
    std::uint16_t probe_port = 0;
    std::string install;       // the game installation the host builds rounds from
    std::string summary_path;  // where the JSON summary goes ("" = standard output)
    std::string name = "PEER";
    std::string join_code;  // empty: host a lobby
    bool is_public = false;
    std::int32_t max_seats = 2;
    std::int32_t players = 2;    // the host starts once this many are in and ready
    std::int32_t computers = 0;  // computer players in seats no process plays
    std::int32_t rounds = 1;
    std::int32_t round_seconds = 0;  // 0: the scheme's own round length
    std::int32_t round_base = 0;
    std::int32_t silence_limit = 600;  // pumps
    bool lost_to_ai = false;
    std::uint32_t input_seed = 1;
    std::int64_t build_hash = -1;  // -1: the build fingerprint
    bool leave_in_lobby = false;   // a host that leaves once somebody joined
    std::int32_t limit_s = 60;     // the process ends by itself after this long
};

// False (with a usage line on standard error) on anything it does not understand.
bool parse_peer_options(int argc, char** argv, PeerOptions& out);

}  // namespace zephon::netpeer
