#pragma once
// The stand-in matchmaker's lobbies: who is in which lobby at which seat, and what the
// server answers to each client message. It knows connections only by number and talks
// back through the callbacks it is given, so it runs the same under the WebSocket server
// and in tests. Single-threaded: the caller serialises every call.
//
// What it sends stays within what a client takes: names and chat lines are cut to what the
// lobby screens show, the public list to a number of lobbies that fits one message, and a
// message past the client's size limit is not sent at all (test controls that send raw
// texts are exempt: they exist to send what a server should not). What it keeps of a
// request is bounded too: longer fingerprints and longer candidate lists than a client
// sends are refused as bad requests, and the records of the test controls keep the latest
// entries only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zephon::standin {

using ConnectionId = std::uint64_t;

struct RelayGrant {
    std::string relay_addr;
    std::string alloc_id;
};

struct LobbyCallbacks {
    std::function<void(ConnectionId, const std::string&)> send;
    std::function<void(ConnectionId)> disconnect;
    // Asks the relay service for an allocation between two seats; done gets nothing when
    // the relay refuses. done may be called later (a delayed relay), from the same thread.
    std::function<void(int, int, std::function<void(std::optional<RelayGrant>)>)> allocate_relay;
    std::function<void(const std::string&)> log;
};

// How published candidate addresses reach the other members (test controls).
enum class CandidateMode { Pass, Silent, Map };

// The matchmaking client's limit on one message (the stand-in never links the client).
inline constexpr std::size_t kClientMessageLimit = 1024 * 1024;
// What the lobby screens show: names of twenty characters, chat lines of 120.
inline constexpr std::size_t kShownNameLength = 20;
inline constexpr std::size_t kShownChatLength = 120;
// Public lobbies listed in one answer: each of at most a few hundred bytes, so the list
// stays well within the client's limit.
inline constexpr std::size_t kListedLobbies = 2000;
// The "received" record keeps this many of the latest visibilities and chat texts, the
// "issued" record this many of the latest secrets.
inline constexpr std::size_t kRecordedTexts = 100;
inline constexpr std::size_t kRecordedSecrets = 1000;
// What is kept of a client's requests is bounded by what a client sends: a build
// fingerprint or configuration digest is "0x" and eight hex digits; a member publishes at
// most as many candidates as the client keeps of another member, each text of a candidate
// (kind, address with port, allocation id) well within 64 bytes.
inline constexpr std::size_t kFingerprintLength = 10;
inline constexpr std::size_t kCandidatesKept = 4;
inline constexpr std::size_t kCandidateTextLength = 64;
// No request nests deeper than a candidate's texts (object, list, candidate) or holds more
// values than a list of the candidates kept; a text past these is refused without building
// the rest of it, since a megabyte of brackets would take tens of megabytes as values.
inline constexpr int kRequestDepth = 3;
inline constexpr std::size_t kRequestValues = 32;

// The first `max` characters of a UTF-8 text, never cutting one in two.
std::string cut_text(const std::string& text, std::size_t max);

class LobbyRooms {
public:
    // silent_addr is a bound UDP port that never answers ("127.0.0.1:port").
    LobbyRooms(LobbyCallbacks callbacks, std::string silent_addr);

    void on_text(ConnectionId connection, const std::string& text);
    void on_closed(ConnectionId connection);

    // Test controls.
    void pass_candidates();
    void silence_candidates();
    // From now on, what `from` publishes reaches `to` as these "host" addresses.
    void map_candidates(int from, int to, std::vector<std::string> addrs);
    bool inject(const std::string& code, int seat, const std::string& text);
    bool disconnect(const std::string& code, int seat);
    // Closes every connection that has sent a message, in a lobby or not.
    void disconnect_all();
    nlohmann::json stats() const;
    // Lobbies created from now on get this code while it is free; empty: random codes.
    void fix_code(std::string code);
    // Matches started from now on name this seat as their hub; none: the host's seat.
    void fix_hub(std::optional<int> seat);
    // "ListPublic" is answered with this text as it stands; empty: the real list.
    void answer_lists_with(std::string raw);
    // What the clients sent: the number of messages of each known type (the rest counted
    // as "unknown"), the visibility of the latest lobbies created and the latest chat texts
    // as taken (cut), in arrival order.
    nlohmann::json received() const;
    // The secrets handed out, in order, the latest kRecordedSecrets: each lobby's code, id
    // and host token (and the tokens of later hosts), and each relay allocation id.
    nlohmann::json issued() const;
    // The allocation ids handed out to lobbies that still exist.
    std::vector<std::string> granted_allocations() const;

private:
    struct Member {
        ConnectionId connection = 0;
        std::string name;
        bool ready = false;
        nlohmann::json candidates = nlohmann::json::array();
        bool published = false;
    };
    enum class RelayState { None, Pending, Granted };
    struct Lobby {
        std::string code;
        std::string id;
        std::string name;
        std::string build_hash;
        std::string host_token;
        bool is_public = false;
        bool started = false;
        int max_seats = 2;
        int host_seat = 0;
        std::map<int, Member> members;  // by seat
        std::vector<int> match_seats;
        RelayState relay = RelayState::None;
        RelayGrant grant;
        std::vector<ConnectionId> relay_waiting;
    };
    struct Place {
        std::string code;
        int seat = -1;
    };

    void create_lobby(ConnectionId connection, const nlohmann::json& request);
    void join_lobby(ConnectionId connection, const nlohmann::json& request);
    void list_public(ConnectionId connection, const nlohmann::json& request);
    void set_ready(Lobby& lobby, int seat, const nlohmann::json& request);
    void publish_candidates(Lobby& lobby, int seat, const nlohmann::json& request);
    void chat(Lobby& lobby, int seat, const nlohmann::json& request);
    void start_match(Lobby& lobby, int seat, const nlohmann::json& request);
    void allocate_relay(Lobby& lobby, int seat);
    void relay_answered(const std::string& lobby_id, std::optional<RelayGrant> grant);
    void leave(ConnectionId connection);

    void send(ConnectionId connection, const nlohmann::json& message);
    void record(const char* list, const std::string& text);
    void record_secrets(std::initializer_list<std::string> secrets);
    void send_error(ConnectionId connection, const std::string& code, const std::string& text);
    void send_roster(const Lobby& lobby);
    nlohmann::json roster_of(const Lobby& lobby) const;
    nlohmann::json candidates_for(int from, int to, const nlohmann::json& list) const;
    void send_candidates(const Lobby& lobby, int from, int to);
    Lobby* lobby_of(ConnectionId connection, int* seat);
    void log(const std::string& line) const;

    std::string new_code();
    std::string random_hex(std::size_t digits);

    LobbyCallbacks callbacks_;
    std::string silent_addr_;
    CandidateMode candidate_mode_ = CandidateMode::Pass;
    std::string fixed_code_;
    std::string raw_list_;
    std::optional<int> fixed_hub_;
    nlohmann::json received_ = {{"types", nlohmann::json::object()},
                                {"visibility", nlohmann::json::array()},
                                {"chat", nlohmann::json::array()}};
    nlohmann::json issued_ = nlohmann::json::array();
    std::map<std::pair<int, int>, std::vector<std::string>> candidate_map_;
    std::map<std::string, Lobby> lobbies_;  // by code
    std::map<ConnectionId, Place> places_;
    std::set<ConnectionId> connections_;  // every one that has sent a message and is open
    std::random_device random_;
};

// What logs may show of a token or id.
std::string id_prefix(const std::string& id);

}  // namespace zephon::standin
