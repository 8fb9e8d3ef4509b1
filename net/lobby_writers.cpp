/*
 * Builds each message to the server as a JSON object literal and serializes it through one dump
 * helper. Every writer therefore shares the same compact output, sorted keys and policy for text
 * that is not UTF-8. Build hashes and config digests are sent as hex text from hex32_text, not as
 * JSON numbers.
 */
#include "net/lobby_writers.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace zephon::net {
namespace {

using nlohmann::json;

// The object type keeps its keys sorted, which gives the byte order the server expects.
// The node name may come in an old single-byte encoding: replacing what is not UTF-8
// keeps the writer from throwing, and leaves valid text byte for byte as it was.
std::string dump(const json& message) {
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string hex32_text(std::uint32_t value) {
    // The buffer holds ten characters plus the terminator: "0x" and eight digits. For example,
    // 48879 becomes "0x0000BEEF", and no 32-bit value needs more than eight digits.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string encode_create_lobby(const std::string& visibility, const std::string& lobby_name,
                                int max_seats, std::uint32_t build_hash,
                                const std::string& player_name) {
    return dump({{"type", "CreateLobby"},
                 {"visibility", visibility},
                 {"name", lobby_name},
                 {"max_seats", max_seats},
                 {"build_hash", hex32_text(build_hash)},
                 {"player", player_name}});
}

std::string encode_join_by_code(const std::string& code, std::uint32_t build_hash,
                                const std::string& player_name) {
    return dump({{"type", "JoinByCode"},
                 {"code", code},
                 {"build_hash", hex32_text(build_hash)},
                 {"player", player_name}});
}

std::string encode_list_public(std::uint32_t build_hash) {
    return dump({{"type", "ListPublic"}, {"build_hash", hex32_text(build_hash)}});
}

std::string encode_heartbeat() { return dump({{"type", "Heartbeat"}}); }

std::string encode_set_ready(bool ready) { return dump({{"type", "SetReady"}, {"ready", ready}}); }

std::string encode_start_match(const std::string& lobby_id, const std::string& host_token,
                               int input_delay, std::uint32_t match_config_digest) {
    return dump({{"type", "StartMatch"},
                 {"lobby_id", lobby_id},
                 {"host_token", host_token},
                 {"input_delay", input_delay},
                 {"match_config_digest", hex32_text(match_config_digest)}});
}

std::string encode_candidates(const std::string& lobby_id, int seat,
                              const std::vector<PeerCandidate>& candidates) {
    // The list starts as an explicit array, so an empty candidate vector still sends "list":[] and
    // not null.
    json list = json::array();
    for (const PeerCandidate& candidate : candidates) {
        json entry = {{"kind", candidate.kind}, {"addr", candidate.addr}};
        // A candidate without a relay allocation sends only its kind and address.
        if (!candidate.alloc.empty()) entry["alloc"] = candidate.alloc;
        list.push_back(std::move(entry));
    }
    return dump({{"type", "Candidates"},
                 {"lobby_id", lobby_id},
                 {"seat", seat},
                 {"list", std::move(list)}});
}

std::string encode_chat(const std::string& text) {
    return dump({{"type", "Chat"}, {"text", text}});
}

std::string encode_allocate_relay(const std::string& lobby_id, int seat) {
    return dump({{"type", "AllocateRelay"}, {"lobby_id", lobby_id}, {"seat", seat}});
}

std::string encode_stun_probe(const std::string& nonce) {
    return dump({{"type", "StunProbe"}, {"nonce", nonce}});
}

}  // namespace zephon::net
