#include "tools/standin/lobby_rooms.h"

#include <algorithm>
#include <utility>

namespace zephon::standin {

using nlohmann::json;

namespace {

// Lobby codes are typed by people: digits and upper-case letters without I, L, O and U.
constexpr char kCodeAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// With 32 symbols in six places there are 32^6, about 1.07 billion, codes. random_() % 32 picks
// evenly because 32 divides the power-of-two range of an unsigned draw.
constexpr std::size_t kCodeLength = 6;
// Seat counts asked for in CreateLobby are clamped into this range: 1 becomes 2 and 50 becomes 10.
constexpr int kMinSeats = 2;
constexpr int kMaxSeats = 10;
// Every StartMatch announces this delay. The request's input_delay is only checked to be an
// integer.
constexpr int kInputDelay = 2;

// The requests are read strictly: a key of the wrong type is a bad request, never a
// default, so a client writing the wrong JSON fails its test here.
bool text_field(const json& request, const char* key, std::string& out) {
    // A missing key or a non-string value gives false and leaves out as it was.
    const auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A fingerprint or digest: refused past its length, so that no one stores or forwards more.
bool fingerprint_field(const json& request, const char* key, std::string& out) {
    // out is already filled when the length check fails, so callers must go by the return value.
    // "0x12345678" (10 bytes) passes, and one more character fails.
    return text_field(request, key, out) && out.size() <= kFingerprintLength;
}

bool int_field(const json& request, const char* key, int& out) {
    const auto it = request.find(key);
    // Only JSON integers pass, so 2.0 or "2" makes a bad request.
    if (it == request.end() || !it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

bool valid_candidates(const json& list) {
    // An empty list is valid. Each candidate must be an object whose only keys are kind, addr and
    // alloc, each value a string of at most 64 bytes, with kind and addr both present. A fifth
    // candidate or one unknown key refuses the whole list.
    if (!list.is_array() || list.size() > kCandidatesKept) return false;
    for (const json& candidate : list) {
        if (!candidate.is_object()) return false;
        for (const auto& [key, value] : candidate.items()) {
            if (!value.is_string() ||
                value.get_ref<const std::string&>().size() > kCandidateTextLength) {
                return false;
            }
            if (key != "kind" && key != "addr" && key != "alloc") return false;
        }
        if (!candidate.contains("kind") || !candidate.contains("addr")) return false;
    }
    return true;
}

// The request as JSON, or a discarded value when it is not JSON or nests deeper or holds
// more values than any client message: nothing past the first level or value too many is
// built.
json parse_request(const std::string& text) {
    using Event = json::parse_event_t;
    // Every value and every container start counts toward kRequestValues, while keys and closing
    // brackets do not. A Candidates request with four candidates of three texts each counts 21 of
    // 32. That is the top object, three plain values, the list, 4 candidate objects and 12 texts.
    bool too_large = false;
    std::size_t values = 0;
    json request = json::parse(
        text,
        [&](int depth, Event event, json&) {
            // Once the limit is hit, every later event is rejected, so nothing past it is kept.
            if (too_large) return false;
            if (event == Event::key || event == Event::object_end || event == Event::array_end) {
                return true;
            }
            const bool container = event == Event::object_start || event == Event::array_start;
            // depth is the level a container opens at, 0 for the top object, so depth + 1 is its
            // nesting. Object, list and candidate reach 3, and a fourth level is refused.
            too_large = (container && depth + 1 > kRequestDepth) || ++values > kRequestValues;
            return !too_large;
        },
        false);
    // A limit hit anywhere discards the whole request, not just the rejected part.
    return too_large ? json(json::value_t::discarded) : request;
}

}  // namespace

// An id shorter than four characters is returned whole.
std::string id_prefix(const std::string& id) { return id.substr(0, 4); }

std::string cut_text(const std::string& text, std::size_t max) {
    std::size_t end = 0;
    // Counts code points by stepping past UTF-8 continuation bytes (10xxxxxx). For "héllo" with
    // max 2, 'h' ends at 1 and 'é' at 3, giving the three bytes "hé". A max of 0 gives an empty
    // text.
    for (std::size_t kept = 0; end < text.size() && kept < max; ++kept) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

LobbyRooms::LobbyRooms(LobbyCallbacks callbacks, std::string silent_addr)
    : callbacks_(std::move(callbacks)), silent_addr_(std::move(silent_addr)) {}

void LobbyRooms::log(const std::string& line) const {
    if (callbacks_.log) callbacks_.log(line);
}

std::string LobbyRooms::random_hex(std::size_t digits) {
    static const char hex[] = "0123456789abcdef";
    std::string text;
    while (text.size() < digits) {
        // Each 32-bit draw yields eight hex digits, lowest nibble first, so 32 digits take four
        // draws.
        std::uint32_t word = random_();
        for (int i = 0; i < 8 && text.size() < digits; ++i, word >>= 4)
            text.push_back(hex[word & 15]);
    }
    return text;
}

std::string LobbyRooms::new_code() {
    // A fixed code is used only while no lobby holds it. Once it is taken, codes are random again
    // until that lobby closes.
    if (!fixed_code_.empty() && lobbies_.count(fixed_code_) == 0) return fixed_code_;
    for (;;) {
        std::string code;
        // Redraws until the code is free, which with about a billion codes rarely takes more than
        // one try.
        for (std::size_t i = 0; i < kCodeLength; ++i) code.push_back(kCodeAlphabet[random_() % 32]);
        if (lobbies_.count(code) == 0) return code;
    }
}

void LobbyRooms::send(ConnectionId connection, const json& message) {
    std::string text = message.dump();
    // A message over 1 MiB is logged by its type and dropped, never cut, so the client gets no
    // reply at all.
    if (text.size() > kClientMessageLimit) {
        log("a " + message.value("type", std::string("message")) + " of " +
            std::to_string(text.size()) + " bytes to connection " + std::to_string(connection) +
            " is past the client's limit: not sent");
        return;
    }
    if (callbacks_.send) callbacks_.send(connection, text);
}

void LobbyRooms::record(const char* list, const std::string& text) {
    // list is "visibility" or "chat", and each keeps only its latest 100 texts, dropping the
    // oldest. Visibilities are cut to 120 characters just like chat lines.
    json& texts = received_[list];
    texts.push_back(cut_text(text, kShownChatLength));
    if (texts.size() > kRecordedTexts) texts.erase(texts.begin());
}

void LobbyRooms::record_secrets(std::initializer_list<std::string> secrets) {
    for (const std::string& secret : secrets) issued_.push_back(secret);
    // Trims the oldest entries so issued_ holds the latest 1000. A batch of three can push out
    // three old ones at once.
    if (issued_.size() > kRecordedSecrets) {
        issued_.erase(issued_.begin(), issued_.begin() + (issued_.size() - kRecordedSecrets));
    }
}

void LobbyRooms::send_error(ConnectionId connection, const std::string& code,
                            const std::string& text) {
    log("error " + code + " to connection " + std::to_string(connection));
    send(connection, {{"type", "Error"}, {"code", code}, {"message", text}});
}

// Gives null when the connection sits in no lobby or its lobby is gone. seat is written only on
// success.
LobbyRooms::Lobby* LobbyRooms::lobby_of(ConnectionId connection, int* seat) {
    const auto place = places_.find(connection);
    if (place == places_.end()) return nullptr;
    const auto lobby = lobbies_.find(place->second.code);
    if (lobby == lobbies_.end()) return nullptr;
    *seat = place->second.seat;
    return &lobby->second;
}

void LobbyRooms::on_text(ConnectionId connection, const std::string& text) {
    const json request = parse_request(text);
    std::string type;
    // The connection is inserted before any check, so even one that only sends garbage counts as
    // open for disconnect_all.
    connections_.insert(connection);
    // Texts that are not objects with a string type are answered here without being counted in
    // received.
    if (request.is_discarded() || !request.is_object() || !text_field(request, "type", type)) {
        return send_error(connection, "bad_request", "not a message");
    }
    const bool lobby_request = type == "SetReady" || type == "Candidates" || type == "Chat" ||
                               type == "StartMatch" || type == "AllocateRelay";
    const bool known = lobby_request || type == "Heartbeat" || type == "CreateLobby" ||
                       type == "JoinByCode" || type == "ListPublic";
    // Unrecognised types are all counted under "unknown", so clients cannot add new keys to the
    // record.
    const std::string counted = known ? type : "unknown";
    received_["types"][counted] = received_["types"].value(counted, 0) + 1;
    if (type == "Heartbeat") return send(connection, {{"type", "HeartbeatAck"}});
    if (type == "CreateLobby") return create_lobby(connection, request);
    if (type == "JoinByCode") return join_lobby(connection, request);
    if (type == "ListPublic") return list_public(connection, request);
    // Heartbeat, CreateLobby, JoinByCode and ListPublic need no lobby, while the other known types
    // need the sender to be seated.
    if (!lobby_request) {
        return send_error(connection, "bad_request", "unknown type " + cut_text(type, 32));
    }
    int seat = -1;
    Lobby* lobby = lobby_of(connection, &seat);
    if (lobby == nullptr) return send_error(connection, "not_in_lobby", "join a lobby first");
    if (type == "SetReady") return set_ready(*lobby, seat, request);
    if (type == "Candidates") return publish_candidates(*lobby, seat, request);
    if (type == "Chat") return chat(*lobby, seat, request);
    if (type == "StartMatch") return start_match(*lobby, seat, request);
    std::string lobby_id;
    int asked_seat = -1;
    // Only the presence and type of lobby_id and seat are checked. The lobby and seat used come
    // from where the connection sits.
    if (!text_field(request, "lobby_id", lobby_id) || !int_field(request, "seat", asked_seat)) {
        return send_error(connection, "bad_request", "AllocateRelay needs lobby_id and seat");
    }
    allocate_relay(*lobby, seat);
}

void LobbyRooms::create_lobby(ConnectionId connection, const json& request) {
    std::string visibility;
    std::string name;
    std::string build_hash;
    std::string player;
    int max_seats = 0;
    if (!text_field(request, "visibility", visibility) || !text_field(request, "name", name) ||
        !fingerprint_field(request, "build_hash", build_hash) ||
        !text_field(request, "player", player) || !int_field(request, "max_seats", max_seats)) {
        return send_error(connection, "bad_request", "CreateLobby needs every key");
    }
    // The visibility is recorded as sent. Any value other than "public" makes a private lobby.
    record("visibility", visibility);
    // Leaving first frees the connection's old seat, which may close that lobby or hand on its
    // host role. It also frees the old code for new_code below.
    leave(connection);
    Lobby lobby;
    lobby.code = new_code();
    lobby.id = random_hex(32);
    lobby.host_token = random_hex(32);
    record_secrets({lobby.code, lobby.id, lobby.host_token});
    lobby.name = cut_text(name, kShownNameLength);
    lobby.build_hash = build_hash;
    lobby.is_public = visibility == "public";
    lobby.max_seats = std::clamp(max_seats, kMinSeats, kMaxSeats);
    lobby.host_seat = 0;
    lobby.members[0] =
        Member{connection, cut_text(player, kShownNameLength), false, json::array(), false};
    places_[connection] = Place{lobby.code, 0};
    log("lobby " + lobby.code + " created (" + (lobby.is_public ? "public" : "private") + ", " +
        std::to_string(lobby.max_seats) + " seats, id " + id_prefix(lobby.id) + ", token " +
        id_prefix(lobby.host_token) + ")");
    // LobbyCreated goes out before the lobby is stored and the roster goes out after. So the
    // creator has its seat and token before the first RosterUpdate.
    send(connection, {{"type", "LobbyCreated"},
                      {"code", lobby.code},
                      {"lobby_id", lobby.id},
                      {"host_token", lobby.host_token},
                      {"your_seat", 0}});
    // The lobby is moved into the map here, and stored refers to the map's entry for the roster.
    const Lobby& stored = lobbies_[lobby.code] = std::move(lobby);
    send_roster(stored);
}

void LobbyRooms::join_lobby(ConnectionId connection, const json& request) {
    std::string code;
    std::string build_hash;
    std::string player;
    if (!text_field(request, "code", code) ||
        !fingerprint_field(request, "build_hash", build_hash) ||
        !text_field(request, "player", player)) {
        return send_error(connection, "bad_request", "JoinByCode needs every key");
    }
    const auto found = lobbies_.find(code);
    const char* reason = nullptr;
    // The checks run in this order. A missing code reports not_found whatever the build, and a
    // started lobby reports in_progress before full.
    if (found == lobbies_.end()) {
        reason = "not_found";
    } else if (found->second.build_hash != build_hash) {
        reason = "build_mismatch";
    } else if (found->second.started) {
        reason = "in_progress";
    } else if (static_cast<int>(found->second.members.size()) >= found->second.max_seats) {
        reason = "full";
    }
    if (reason != nullptr) {
        log("join of " + cut_text(code, kCodeLength) + " rejected: " + reason);
        return send(connection, {{"type", "JoinRejected"}, {"reason", reason}});
    }
    leave(connection);
    Lobby& lobby = found->second;
    int seat = 0;
    while (lobby.members.count(seat) != 0) ++seat;
    lobby.members[seat] =
        Member{connection, cut_text(player, kShownNameLength), false, json::array(), false};
    places_[connection] = Place{lobby.code, seat};
    log("lobby " + lobby.code + ": seat " + std::to_string(seat) + " joined");
    // The host's stored list goes into JoinAccepted, filtered for this pair by candidates_for.
    const Member& host = lobby.members.at(lobby.host_seat);
    send(connection, {{"type", "JoinAccepted"},
                      {"lobby_id", lobby.id},
                      {"your_seat", seat},
                      {"roster", roster_of(lobby)},
                      {"host_candidates", candidates_for(lobby.host_seat, seat, host.candidates)}});
    send_roster(lobby);
    // Members publish as soon as they are seated, usually before the others arrive: a
    // late joiner gets every stored list.
    for (const auto& [other, member] : lobby.members) {
        // A published host list reaches the joiner here a second time, as PeerCandidates.
        if (other != seat && member.published) send_candidates(lobby, other, seat);
    }
}

void LobbyRooms::list_public(ConnectionId connection, const json& request) {
    std::string build_hash;
    if (!fingerprint_field(request, "build_hash", build_hash)) {
        return send_error(connection, "bad_request", "ListPublic needs build_hash");
    }
    // The raw text goes straight to the send callback, skipping send's size limit.
    if (!raw_list_.empty() && callbacks_.send) return callbacks_.send(connection, raw_list_);
    json list = json::array();
    // lobbies_ is ordered by code, so the answer lists the first 2000 open public lobbies by code.
    // Private and started lobbies are skipped and not counted toward that limit.
    for (const auto& [code, lobby] : lobbies_) {
        if (list.size() >= kListedLobbies) break;
        if (!lobby.is_public || lobby.started) continue;
        list.push_back({{"code", code},
                        {"name", lobby.name},
                        {"players", lobby.members.size()},
                        {"max", lobby.max_seats},
                        {"build_ok", lobby.build_hash == build_hash}});
    }
    send(connection, {{"type", "PublicList"}, {"lobbies", std::move(list)}});
}

void LobbyRooms::set_ready(Lobby& lobby, int seat, const json& request) {
    const auto ready = request.find("ready");
    Member& member = lobby.members.at(seat);
    // Only a JSON boolean is accepted. Any member may set it, the host included, but start_match
    // looks only at the guests.
    if (ready == request.end() || !ready->is_boolean()) {
        return send_error(member.connection, "bad_request", "SetReady needs ready");
    }
    member.ready = ready->get<bool>();
    send_roster(lobby);
}

void LobbyRooms::publish_candidates(Lobby& lobby, int seat, const json& request) {
    Member& member = lobby.members.at(seat);
    std::string lobby_id;
    int claimed = -1;
    const auto list = request.find("list");
    if (!text_field(request, "lobby_id", lobby_id) || !int_field(request, "seat", claimed) ||
        list == request.end() || !valid_candidates(*list)) {
        return send_error(member.connection, "bad_request",
                          "Candidates needs lobby_id, seat, list");
    }
    // A member may publish only for its own lobby id and seat.
    if (lobby_id != lobby.id || claimed != seat) {
        return send_error(member.connection, "bad_request", "not your lobby or seat");
    }
    // Replaces the stored list and forwards it to every other member now. Members who join later
    // get it from join_lobby.
    member.candidates = *list;
    member.published = true;
    log("lobby " + lobby.code + ": seat " + std::to_string(seat) + " published " +
        std::to_string(list->size()) + " candidates");
    for (const auto& [other, ignored] : lobby.members) {
        if (other != seat) send_candidates(lobby, seat, other);
    }
}

void LobbyRooms::chat(Lobby& lobby, int seat, const json& request) {
    const Member& member = lobby.members.at(seat);
    std::string text;
    if (!text_field(request, "text", text)) {
        return send_error(member.connection, "bad_request", "Chat needs text");
    }
    // The cut text is both recorded and sent to every member, the sender included.
    text = cut_text(text, kShownChatLength);
    record("chat", text);
    const json line = {{"type", "Chat"}, {"seat", seat}, {"name", member.name}, {"text", text}};
    for (const auto& [ignored, other] : lobby.members) send(other.connection, line);
}

void LobbyRooms::start_match(Lobby& lobby, int seat, const json& request) {
    const ConnectionId connection = lobby.members.at(seat).connection;
    std::string token;
    std::string lobby_id;
    std::string digest;
    int input_delay = 0;
    if (!text_field(request, "host_token", token) || !text_field(request, "lobby_id", lobby_id) ||
        !fingerprint_field(request, "match_config_digest", digest) ||
        !int_field(request, "input_delay", input_delay)) {
        return send_error(connection, "bad_request", "StartMatch needs every key");
    }
    // All three must match. A token from before a host change is refused, and so is the right
    // token sent from another seat.
    if (token != lobby.host_token || seat != lobby.host_seat || lobby_id != lobby.id) {
        return send_error(connection, "not_host", "only the host may start");
    }
    if (lobby.members.size() < 2) {
        return send_error(connection, "not_enough_players", "need at least two players");
    }
    // The host's own ready flag is not required.
    for (const auto& [other, member] : lobby.members) {
        if (other != lobby.host_seat && !member.ready) {
            return send_error(connection, "not_all_ready", "every guest must be ready");
        }
    }
    lobby.started = true;
    lobby.match_seats.clear();
    // Seats go in ascending order, because members is a map keyed by seat.
    for (const auto& [other, ignored] : lobby.members) lobby.match_seats.push_back(other);
    const std::uint32_t seed = random_();
    const int hub = fixed_hub_.value_or(lobby.host_seat);
    log("lobby " + lobby.code + ": match started with " + std::to_string(lobby.match_seats.size()) +
        " seats, hub " + std::to_string(hub));
    for (const auto& [other, member] : lobby.members) {
        // All members get the same seed and seat list. local_seats_mask marks only the receiver's
        // seat, so seat 3 gets 8.
        send(member.connection, {{"type", "StartMatch"},
                                 {"seed", seed},
                                 {"seat_assign", lobby.match_seats},
                                 {"local_seats_mask", 1 << other},
                                 {"topology", {{"hub_seat", hub}}},
                                 {"input_delay", kInputDelay},
                                 {"match_config_digest", digest}});
    }
}

void LobbyRooms::allocate_relay(Lobby& lobby, int seat) {
    const ConnectionId connection = lobby.members.at(seat).connection;
    // Once a relay is granted, every later request is answered at once with the same allocation.
    if (lobby.relay == RelayState::Granted) {
        return send(connection, {{"type", "RelayAllocated"},
                                 {"relay_addr", lobby.grant.relay_addr},
                                 {"alloc_id", lobby.grant.alloc_id}});
    }
    lobby.relay_waiting.push_back(connection);
    // Only the first request of a round asks the relay. Later ones wait in relay_waiting for the
    // same answer.
    if (lobby.relay == RelayState::Pending) return;
    lobby.relay = RelayState::Pending;
    std::vector<int> seats = lobby.match_seats;
    // Before a match starts, match_seats is empty, so the current members are used instead. With
    // only one member, both seats are the caller's.
    if (seats.size() < 2) {
        seats.clear();
        for (const auto& [other, ignored] : lobby.members) seats.push_back(other);
    }
    const int seat_a = seats.empty() ? seat : seats[0];
    const int seat_b = seats.size() < 2 ? seat : seats[1];
    log("lobby " + lobby.code + ": relay asked for seats " + std::to_string(seat_a) + " and " +
        std::to_string(seat_b));
    // Without a relay callback, the request counts as refused at once.
    if (!callbacks_.allocate_relay) return relay_answered(lobby.id, std::nullopt);
    // State is Pending and the caller already waits before the callback runs, so an answer given
    // during the call is handled like a later one. The lambda keeps the lobby id rather than a
    // reference, since the lobby may close before the answer arrives.
    callbacks_.allocate_relay(seat_a, seat_b,
                              [this, id = lobby.id](std::optional<RelayGrant> grant) {
                                  relay_answered(id, std::move(grant));
                              });
}

void LobbyRooms::relay_answered(const std::string& lobby_id, std::optional<RelayGrant> grant) {
    // The lobby is looked up by its random id, since its code can be reused once it closes. An
    // answer for a lobby that has closed is dropped.
    const auto found = std::find_if(lobbies_.begin(), lobbies_.end(),
                                    [&](const auto& entry) { return entry.second.id == lobby_id; });
    if (found == lobbies_.end()) return;
    Lobby& lobby = found->second;
    // The waiting list is taken out before sending. clear leaves it empty for the next round,
    // whatever the move left behind.
    const std::vector<ConnectionId> waiting = std::move(lobby.relay_waiting);
    lobby.relay_waiting.clear();
    if (!grant) {
        // The state goes back to None, so a later AllocateRelay asks the relay again.
        lobby.relay = RelayState::None;
        log("lobby " + lobby.code + ": relay refused");
        for (const ConnectionId connection : waiting) {
            send_error(connection, "relay_refused", "no relay available");
        }
        return;
    }
    lobby.relay = RelayState::Granted;
    lobby.grant = std::move(*grant);
    record_secrets({lobby.grant.alloc_id});
    log("lobby " + lobby.code + ": relay " + id_prefix(lobby.grant.alloc_id) + " at " +
        lobby.grant.relay_addr);
    for (const ConnectionId connection : waiting) {
        send(connection, {{"type", "RelayAllocated"},
                          {"relay_addr", lobby.grant.relay_addr},
                          {"alloc_id", lobby.grant.alloc_id}});
    }
}

void LobbyRooms::on_closed(ConnectionId connection) {
    connections_.erase(connection);
    leave(connection);
}

void LobbyRooms::leave(ConnectionId connection) {
    int seat = -1;
    Lobby* lobby = lobby_of(connection, &seat);
    // The place is dropped even when its lobby no longer exists.
    places_.erase(connection);
    if (lobby == nullptr) return;
    lobby->members.erase(seat);
    log("lobby " + lobby->code + ": seat " + std::to_string(seat) + " left");
    if (lobby->members.empty()) {
        log("lobby " + lobby->code + " closed");
        // lobby points into lobbies_, so it must not be used after this erase.
        lobbies_.erase(lobby->code);
        return;
    }
    // Before the match starts, the lowest remaining seat becomes host with a new token, so the old
    // token no longer starts a match. After the start, host_seat keeps the departed seat.
    if (seat == lobby->host_seat && !lobby->started) {
        lobby->host_seat = lobby->members.begin()->first;
        lobby->host_token = random_hex(32);
        record_secrets({lobby->host_token});
        const Member& host = lobby->members.begin()->second;
        log("lobby " + lobby->code + ": seat " + std::to_string(lobby->host_seat) +
            " now hosts (token " + id_prefix(lobby->host_token) + ")");
        // Only the new host is told its token. The other members see the change through is_host in
        // the roster below.
        send(host.connection, {{"type", "ReanchorAccepted"},
                               {"code", lobby->code},
                               {"lobby_id", lobby->id},
                               {"host_token", lobby->host_token}});
    }
    send_roster(*lobby);
}

json LobbyRooms::roster_of(const Lobby& lobby) const {
    json roster = json::array();
    for (const auto& [seat, member] : lobby.members) {
        roster.push_back({{"seat", seat},
                          {"name", member.name},
                          {"ready", member.ready},
                          {"is_host", seat == lobby.host_seat},
                          {"rtt_to_host_ms", -1}});
    }
    return roster;
}

void LobbyRooms::send_roster(const Lobby& lobby) {
    const json update = {{"type", "RosterUpdate"}, {"roster", roster_of(lobby)}};
    for (const auto& [ignored, member] : lobby.members) send(member.connection, update);
}

json LobbyRooms::candidates_for(int from, int to, const json& list) const {
    // Silent mode replaces every list, for every pair, with one host candidate at silent_addr_.
    if (candidate_mode_ == CandidateMode::Silent) {
        return json::array({{{"kind", "host"}, {"addr", silent_addr_}}});
    }
    // In Map mode, a pair without an entry passes unchanged. A pair with an entry, even an empty
    // one, has its list replaced.
    if (candidate_mode_ == CandidateMode::Map) {
        const auto mapped = candidate_map_.find({from, to});
        if (mapped != candidate_map_.end()) {
            json replaced = json::array();
            for (const std::string& addr : mapped->second) {
                replaced.push_back({{"kind", "host"}, {"addr", addr}});
            }
            return replaced;
        }
    }
    return list;
}

void LobbyRooms::send_candidates(const Lobby& lobby, int from, int to) {
    const Member& publisher = lobby.members.at(from);
    send(lobby.members.at(to).connection,
         {{"type", "PeerCandidates"},
          {"seat", from},
          {"list", candidates_for(from, to, publisher.candidates)}});
}

void LobbyRooms::pass_candidates() {
    candidate_mode_ = CandidateMode::Pass;
    // Only pass clears the map. Silence keeps it, so switching back to map later still applies the
    // earlier pairs.
    candidate_map_.clear();
}

void LobbyRooms::silence_candidates() { candidate_mode_ = CandidateMode::Silent; }

void LobbyRooms::map_candidates(int from, int to, std::vector<std::string> addrs) {
    candidate_mode_ = CandidateMode::Map;
    // Adds or replaces one from-to pair. The other pairs stay until pass_candidates.
    candidate_map_[{from, to}] = std::move(addrs);
}

bool LobbyRooms::inject(const std::string& code, int seat, const std::string& text) {
    const auto lobby = lobbies_.find(code);
    if (lobby == lobbies_.end() || lobby->second.members.count(seat) == 0) return false;
    // The text is sent as it stands, with no JSON or size check. It returns false only when the
    // code or seat is unknown.
    if (callbacks_.send) callbacks_.send(lobby->second.members.at(seat).connection, text);
    return true;
}

bool LobbyRooms::disconnect(const std::string& code, int seat) {
    const auto lobby = lobbies_.find(code);
    if (lobby == lobbies_.end() || lobby->second.members.count(seat) == 0) return false;
    // This only asks the server to close the connection. The member leaves when on_closed is
    // called back.
    if (callbacks_.disconnect) callbacks_.disconnect(lobby->second.members.at(seat).connection);
    return true;
}

void LobbyRooms::disconnect_all() {
    if (!callbacks_.disconnect) return;
    // Iterates a copy because a disconnect callback that calls on_closed right away would erase
    // from connections_ mid-loop.
    const std::set<ConnectionId> open = connections_;
    for (const ConnectionId connection : open) callbacks_.disconnect(connection);
}

std::vector<std::string> LobbyRooms::granted_allocations() const {
    std::vector<std::string> ids;
    // A lobby that has closed no longer contributes its allocation id.
    for (const auto& [ignored, lobby] : lobbies_) {
        if (lobby.relay == RelayState::Granted) ids.push_back(lobby.grant.alloc_id);
    }
    return ids;
}

void LobbyRooms::fix_code(std::string code) { fixed_code_ = std::move(code); }

void LobbyRooms::fix_hub(std::optional<int> seat) { fixed_hub_ = seat; }

void LobbyRooms::answer_lists_with(std::string raw) { raw_list_ = std::move(raw); }

json LobbyRooms::received() const { return received_; }

json LobbyRooms::issued() const { return issued_; }

json LobbyRooms::stats() const {
    std::size_t members = 0;
    std::size_t relays = 0;
    // relayed_lobbies counts only lobbies holding a granted relay, not pending ones.
    for (const auto& [ignored, lobby] : lobbies_) {
        members += lobby.members.size();
        if (lobby.relay == RelayState::Granted) ++relays;
    }
    return {{"lobbies", lobbies_.size()}, {"members", members}, {"relayed_lobbies", relays}};
}

}  // namespace zephon::standin
