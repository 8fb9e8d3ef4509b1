#pragma once
// The texts the game sends to the matchmaking server (and the address-probe datagram):
// compact JSON with the keys in byte order. Writers never throw: bytes of a name that are
// not UTF-8 become the replacement character, valid text passes unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_messages.h"

namespace zephon::net {

std::string encode_create_lobby(const std::string& visibility, const std::string& lobby_name,
                                int max_seats, std::uint32_t build_hash,
                                const std::string& player_name);
std::string encode_join_by_code(const std::string& code, std::uint32_t build_hash,
                                const std::string& player_name);
std::string encode_list_public(std::uint32_t build_hash);
std::string encode_heartbeat();
std::string encode_set_ready(bool ready);
std::string encode_start_match(const std::string& lobby_id, const std::string& host_token,
                               int input_delay, std::uint32_t match_config_digest);
std::string encode_candidates(const std::string& lobby_id, int seat,
                              const std::vector<PeerCandidate>& candidates);
std::string encode_chat(const std::string& text);
std::string encode_allocate_relay(const std::string& lobby_id, int seat);
std::string encode_stun_probe(const std::string& nonce);

// "0x" and eight upper-case hex digits, leading zeros kept.
std::string hex32_text(std::uint32_t value);

}  // namespace zephon::net
