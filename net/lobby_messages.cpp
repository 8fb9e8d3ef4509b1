/*
 * Turns a server text into one flat LobbyServerMessage and reads the address-probe reply, never
 * throwing. parse_server_message parses the JSON without exceptions and reads "type" through a
 * FieldReader. It maps the type to a kind by its position in kTypeNames, then read_kind fills only
 * the fields that kind uses; lists go through read_present and read_list. A missing key leaves its
 * field at the default. A key of the wrong JSON type stops its reader and records why, and
 * parse_server_message then resets the record so only refusal and refused_kind remain.
 */
#include "net/lobby_messages.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zephon::net {
namespace {

using nlohmann::json;

// Reads the keys of one JSON object the way the library's defaulted lookups would, but
// refuses instead of throwing when a key holds another JSON type: such a message is
// malformed as a whole. The first fault is kept and every later read does nothing.
class FieldReader {
public:
    // A null why still marks faults but writes no text. The context is put before the quoted key,
    // giving for example: roster: "seat" is not a number. The reader holds a reference, so the
    // JSON value must outlive it.
    FieldReader(const json& object, std::string* why, std::string_view context = {})
        : object_(object), why_(why), context_(context) {}

    bool ok() const { return ok_; }

    // Each reader leaves out untouched when the key is missing or holds the wrong type, so the
    // caller's default survives either way.
    void text(const char* key, std::string& out) {
        const json* value = find(key);
        if (value == nullptr) return;
        if (!value->is_string()) return fail(key, "is not a string");
        out = value->get_ref<const std::string&>();
    }

    void flag(const char* key, bool& out) {
        const json* value = find(key);
        if (value == nullptr) return;
        if (!value->is_boolean()) return fail(key, "is not a boolean");
        out = value->get<bool>();
    }

    // Takes the signed range, so a fraction like -3.7 becomes -3 and 3e9 is refused. A JSON
    // integer 4294967295 is not refused: it keeps its 32 bits and reads as -1.
    void number(const char* key, std::int32_t& out) {
        std::uint32_t bits = 0;
        if (number_bits(key, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), bits)) {
            out = static_cast<std::int32_t>(bits);
        }
    }

    // A negative fraction is refused because the low limit is 0, but a JSON integer -1 is not: it
    // wraps to 4294967295.
    void unsigned_number(const char* key, std::uint32_t& out) {
        number_bits(key, 0, std::numeric_limits<std::uint32_t>::max(), out);
    }

    // Only the first fault is recorded. After it, every find returns null, so later reads change
    // nothing and *why keeps naming the first offending key.
    void fail(const char* key, const char* what) {
        if (!ok_) return;
        ok_ = false;
        if (why_ != nullptr) {
            *why_ = std::string(context_) + "\"" + key + "\" " + what;
        }
    }

private:
    const json* find(const char* key) const {
        if (!ok_) return nullptr;
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Integers keep their low 32 bits and booleans read as 0 or 1, as the library
    // converts them. A fraction is cut toward zero, but only when the result fits the
    // field: the library's own conversion is undefined outside it.
    bool number_bits(const char* key, double low, double high, std::uint32_t& out) {
        const json* value = find(key);
        if (value == nullptr) return false;
        if (value->is_number_unsigned()) {
            out = static_cast<std::uint32_t>(value->get<std::uint64_t>());
        } else if (value->is_number_integer()) {
            out = static_cast<std::uint32_t>(value->get<std::int64_t>());
        } else if (value->is_boolean()) {
            out = value->get<bool>() ? 1 : 0;
        } else if (value->is_number_float()) {
            // Truncation comes before the range test, so 2147483647.9 becomes 2147483647 and
            // passes. NaN and infinities fail the isfinite test.
            const double cut = std::trunc(value->get<double>());
            if (!std::isfinite(cut) || cut < low || cut > high) {
                fail(key, "is out of range");
                return false;
            }
            // A negative value goes through int64 because converting a negative double straight to
            // an unsigned type is undefined. For example, -2.0 becomes 0xFFFFFFFE, which number()
            // reads back as -2.
            out = cut < 0 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(cut))
                          : static_cast<std::uint32_t>(cut);
        } else {
            fail(key, "is not a number");
            return false;
        }
        return true;
    }

    const json& object_;
    std::string* why_;
    std::string_view context_;
    bool ok_ = true;
};

// The server's types in the order of their kind numbers (1 to 12).
constexpr std::array<std::string_view, 12> kTypeNames = {
    "LobbyCreated",     "JoinAccepted",   "JoinRejected",   "PublicList",
    "RosterUpdate",     "HeartbeatAck",   "PeerCandidates", "StartMatch",
    "ReanchorAccepted", "RelayAllocated", "Chat",           "Error",
};

// out is cleared first, so a present key replaces the list rather than adding to it. Non-object
// elements are dropped without a fault: [1, {"seat":2}] gives one entry. The first refused element
// stops the read and returns false.
template <typename Entry, typename ReadOne>
bool read_list(const json& value, std::vector<Entry>& out, ReadOne read_one) {
    out.clear();
    if (!value.is_array()) return true;
    for (const json& element : value) {
        if (!element.is_object()) continue;
        Entry entry;
        if (!read_one(element, entry)) return false;
        out.push_back(std::move(entry));
    }
    return true;
}

// Runs a list reader on the key when present; false on a refused element.
template <typename Entry, typename Read>
bool read_present(const json& object, const char* key, std::vector<Entry>& out, std::string* why,
                  Read read) {
    // A missing key leaves the vector alone and counts as success. A present key of any JSON type
    // goes to the reader, which clears the vector and gives an empty list for a non-array.
    const auto it = object.find(key);
    return it == object.end() || read(*it, out, why);
}

// This reader never refuses. Elements that are not integers are skipped, so the list can be
// shorter than the array, and each kept value keeps its low 32 bits.
void read_seat_assign(const json& value, std::vector<std::int32_t>& out) {
    if (!value.is_array()) return;
    for (const json& element : value) {
        if (element.is_number_unsigned()) {
            out.push_back(static_cast<std::int32_t>(
                static_cast<std::uint32_t>(element.get<std::uint64_t>())));
        } else if (element.is_number_integer()) {
            out.push_back(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(element.get<std::int64_t>())));
        }
    }
}

// The seed, digest, delay and mask share one reader, so a fault in any of them refuses the whole
// start. A topology that is not an object is ignored and leaves hub_seat at 0.
bool read_start_match(const json& object, LobbyServerMessage& message, std::string* why) {
    FieldReader fields(object, why);
    fields.unsigned_number("seed", message.seed);
    fields.text("match_config_digest", message.match_config_digest);
    fields.number("input_delay", message.input_delay);
    // The mask keeps its low 16 bits whatever seats it names: a start is a start, and the
    // lobby room refuses seats that no match can play with a failure the player sees.
    std::int32_t mask = 0;
    fields.number("local_seats_mask", mask);
    message.local_seats_mask = static_cast<std::uint16_t>(mask);
    // This return must come before the topology reader. That reader has its own fault state, so a
    // later topology fault would otherwise overwrite the first reason in *why.
    if (!fields.ok()) return false;
    const auto topology = object.find("topology");
    if (topology != object.end() && topology->is_object()) {
        FieldReader hub(*topology, why, "topology: ");
        hub.number("hub_seat", message.hub_seat);
        if (!hub.ok()) return false;
    }
    const auto seats = object.find("seat_assign");
    if (seats != object.end()) read_seat_assign(*seats, message.seat_assign);
    return true;
}

// Fills the fields of one kind; false when the message is malformed.
bool read_kind(const json& object, LobbyServerMessage& m, std::string* why) {
    // One reader serves every plain field of the kind. Its ok() is tested before any list is read,
    // so the reported fault is the first one in reading order.
    FieldReader fields(object, why);
    switch (m.kind) {
    case kLobbyCreated:
        fields.text("code", m.code);
        fields.text("lobby_id", m.lobby_id);
        fields.text("host_token", m.host_token);
        fields.number("your_seat", m.your_seat);
        return fields.ok();
    case kJoinAccepted:
        fields.text("lobby_id", m.lobby_id);
        fields.number("your_seat", m.your_seat);
        return fields.ok() && read_present(object, "roster", m.roster, why, read_roster) &&
               read_present(object, "host_candidates", m.host_candidates, why, read_candidate_list);
    case kJoinRejected: fields.text("reason", m.reason); return fields.ok();
    case kPublicList: return read_present(object, "lobbies", m.lobbies, why, read_public_list);
    case kRosterUpdate: return read_present(object, "roster", m.roster, why, read_roster);
    case kPeerCandidates:
        fields.number("seat", m.candidates_seat);
        return fields.ok() && read_present(object, "list", m.candidates, why, read_candidate_list);
    case kStartMatch: return read_start_match(object, m, why);
    case kReanchorAccepted:
        fields.text("lobby_id", m.lobby_id);
        fields.text("code", m.code);
        fields.text("host_token", m.host_token);
        return fields.ok();
    case kRelayAllocated:
        fields.text("relay_addr", m.relay_addr);
        fields.text("alloc_id", m.alloc_id);
        return fields.ok();
    case kLobbyChat:
        fields.number("seat", m.chat_seat);
        fields.text("name", m.chat_name);
        fields.text("text", m.chat_text);
        return fields.ok();
    case kLobbyError:
        fields.text("code", m.error_code);
        fields.text("message", m.error_message);
        return fields.ok();
    // kHeartbeatAck is the named kind that lands here. It carries no fields and is always
    // accepted.
    default: return true;
    }
}

}  // namespace

// Fields that are missing keep RosterEntry's defaults, so rtt_to_host_ms stays -1 when the server
// leaves it out.
bool read_roster(const json& value, std::vector<RosterEntry>& out, std::string* why) {
    return read_list(value, out, [why](const json& element, RosterEntry& entry) {
        FieldReader fields(element, why, "roster: ");
        fields.number("seat", entry.seat);
        fields.text("name", entry.name);
        fields.flag("ready", entry.ready);
        fields.flag("is_host", entry.is_host);
        fields.number("rtt_to_host_ms", entry.rtt_to_host_ms);
        return fields.ok();
    });
}

bool read_candidate_list(const json& value, std::vector<PeerCandidate>& out, std::string* why) {
    return read_list(value, out, [why](const json& element, PeerCandidate& candidate) {
        FieldReader fields(element, why, "candidate: ");
        fields.text("kind", candidate.kind);
        fields.text("addr", candidate.addr);
        fields.text("alloc", candidate.alloc);
        return fields.ok();
    });
}

// A lobby entry without "build_ok" is treated as compatible, since the field defaults to true.
bool read_public_list(const json& value, std::vector<PublicLobbyEntry>& out, std::string* why) {
    return read_list(value, out, [why](const json& element, PublicLobbyEntry& entry) {
        FieldReader fields(element, why, "lobby: ");
        fields.text("code", entry.code);
        fields.text("name", entry.name);
        fields.number("players", entry.players);
        fields.number("max", entry.max);
        fields.flag("build_ok", entry.build_ok);
        return fields.ok();
    });
}

LobbyServerMessage parse_server_message(const std::string& text) {
    LobbyServerMessage message;
    // Comments are refused and nothing may follow the value; a parse failure of any kind
    // is an unrecognised message.
    const json document = json::parse(text, nullptr, false);
    // Text that is not JSON, or JSON that is not an object, returns kind 0 with refusal left
    // empty.
    if (document.is_discarded() || !document.is_object()) return message;

    std::string type;
    // A "type" that is not a string writes refusal straight into the result. refused_kind stays 0
    // in that case.
    FieldReader head(document, &message.refusal);
    head.text("type", type);
    if (!head.ok()) return message;
    // The index plus one is the kind, so "StartMatch" at index 7 gives kind 8. The comparison is
    // exact and case-sensitive.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (type == kTypeNames[i]) message.kind = static_cast<std::int32_t>(i + 1);
    }
    if (message.kind == kLobbyUnknown) return message;

    std::string why;
    // The reason is gathered apart from the record. The reset then drops every field the failed
    // kind had already filled, leaving only the reason and the kind it claimed.
    if (!read_kind(document, message, &why)) {
        const std::int32_t kind = message.kind;
        message = LobbyServerMessage{};
        message.refusal = why;
        message.refused_kind = kind;
    }
    return message;
}

// The type must be exactly "StunReply" and "your_addr" must be non-empty. A missing nonce is
// accepted and comes out as an empty string.
bool parse_stun_reply(const std::string& text, std::string* nonce, std::string* your_addr) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return false;
    std::string type;
    std::string got_nonce;
    std::string address;
    FieldReader fields(document, nullptr);
    fields.text("type", type);
    fields.text("your_addr", address);
    fields.text("nonce", got_nonce);
    if (!fields.ok() || type != "StunReply" || address.empty()) return false;
    if (nonce != nullptr) *nonce = std::move(got_nonce);
    if (your_addr != nullptr) *your_addr = std::move(address);
    return true;
}

}  // namespace zephon::net
