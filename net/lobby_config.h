#pragma once
// What a lobby flow needs to meet other players: where the matchmaking server and its
// address-probe service are, the name shown to the others and this build's fingerprint.
#include <cstdint>
#include <string>

namespace zephon::net {

struct LobbyConfig {
    std::string matchmaker_url;
    std::string probe_host;
    std::uint16_t probe_port = 8081;
    std::string player_name = "PLAYER";
    std::uint32_t build_hash = 0;  // the build fingerprint
};

}  // namespace zephon::net
