#pragma once
// The matchmaking server's messages as the game reads them: the record every server text
// becomes, its list records, and the reader of the address-probe answer. Readers never
// throw: a text that is not a usable message becomes kind 0.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zephon::net {

struct PeerCandidate {
    std::string kind;   // "host" or "reflexive"
    std::string addr;   // dotted quad ":" port
    std::string alloc;  // written only when not empty
    bool operator==(const PeerCandidate&) const = default;
};

struct RosterEntry {
    std::int32_t seat = 0;
    std::string name;
    bool ready = false;
    bool is_host = false;
    std::int32_t rtt_to_host_ms = -1;
    bool operator==(const RosterEntry&) const = default;
};

struct PublicLobbyEntry {
    std::string code;
    std::string name;
    std::int32_t players = 0;
    std::int32_t max = 0;
    bool build_ok = true;
    bool operator==(const PublicLobbyEntry&) const = default;
};

// Kinds of server message; 0 is anything not recognised (or refused).
enum LobbyMessageKind : std::int32_t {
    kLobbyUnknown = 0,
    kLobbyCreated = 1,
    kJoinAccepted = 2,
    kJoinRejected = 3,
    kPublicList = 4,
    kRosterUpdate = 5,
    kHeartbeatAck = 6,
    kPeerCandidates = 7,
    kStartMatch = 8,
    kReanchorAccepted = 9,
    kRelayAllocated = 10,
    kLobbyChat = 11,
    kLobbyError = 12,
};

struct LobbyServerMessage {
    std::int32_t kind = kLobbyUnknown;
    std::string code;
    std::string lobby_id;
    std::string host_token;
    std::int32_t your_seat = -1;
    std::vector<RosterEntry> roster;
    std::vector<PeerCandidate> host_candidates;
    std::string reason;
    std::vector<PublicLobbyEntry> lobbies;
    std::int32_t candidates_seat = -1;
    std::vector<PeerCandidate> candidates;
    std::uint32_t seed = 0;
    std::vector<std::int32_t> seat_assign;
    std::string match_config_digest;
    std::int32_t input_delay = 0;
    std::int32_t hub_seat = 0;
    std::uint16_t local_seats_mask = 0;
    std::string relay_addr;
    std::string alloc_id;
    std::string chat_name;
    std::string chat_text;
    std::int32_t chat_seat = -1;
    std::string error_code;
    std::string error_message;
    // Why a message of a known type was refused as malformed (a key of the wrong JSON
    // type, a number out of range, a seat mask beyond seat 9); then kind is 0 and every
    // other field keeps its default. Empty for accepted messages and for texts that are
    // silently unrecognised (not JSON, not an object, unknown type).
    std::string refusal;
    // The kind the refused message named itself; 0 otherwise.
    std::int32_t refused_kind = kLobbyUnknown;
};

LobbyServerMessage parse_server_message(const std::string& text);

// True for a complete "StunReply" with a non-empty address; either pointer may be null.
// Only then are the outputs written.
bool parse_stun_reply(const std::string& text, std::string* nonce, std::string* your_addr);

// The list readers. A value that is not an array gives an empty list and true; elements
// that are not objects are skipped. False (with *why set, when given) when an element
// holds a key of the wrong JSON type; out is then unspecified.
bool read_roster(const nlohmann::json& value, std::vector<RosterEntry>& out,
                 std::string* why = nullptr);
bool read_candidate_list(const nlohmann::json& value, std::vector<PeerCandidate>& out,
                         std::string* why = nullptr);
bool read_public_list(const nlohmann::json& value, std::vector<PublicLobbyEntry>& out,
                      std::string* why = nullptr);

}  // namespace zephon::net
