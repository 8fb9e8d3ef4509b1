/*
 * Runs the matchmaker link on a background I/O thread and hands its texts to the main thread.
 * connect checks the URL, builds a TLS or plain session on the shared State, posts its start and
 * runs the io_context on a thread of its own. Senders post encoded texts to that context, so the
 * session is touched only on the I/O thread. The I/O side fills the inbox, and poll_messages
 * empties it under the mutex. The destructor posts shutdown and joins the thread before State is
 * freed.
 */
#include "net/lobby_client.h"

#include <openssl/ssl.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <utility>

#include "data/platform/log.h"
#include "net/lobby_client_state.h"
#include "net/lobby_writers.h"
#include "net/system_trust.h"

namespace zephon::net {

namespace asio = boost::asio;
using game::log_warn;

namespace {

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// TLS 1.2 is the lowest version accepted. verify_peer is set whether or not the system store
// loaded; a missing store is only logged.
std::unique_ptr<asio::ssl::context> make_tls_context() {
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    std::string problem;
    if (!trust_system_authorities(context->native_handle(), problem)) {
        log_warn("lobby: no system certificate store: %s", problem.c_str());
    }
    context->set_verify_mode(asio::ssl::verify_peer);
    return context;
}

}  // namespace

bool parse_lobby_url(const std::string& url, LobbyUrl& out) {
    const auto marker = url.find("://");
    if (marker == std::string::npos) return false;
    const std::string scheme = lower_ascii(url.substr(0, marker));
    LobbyUrl parsed;
    if (scheme == "wss") {
        parsed.tls = true;
    } else if (scheme != "ws") {
        return false;
    }
    std::string rest = url.substr(marker + 3);
    const auto slash = rest.find_first_of("/?");
    parsed.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!parsed.target.empty() && parsed.target[0] == '?') parsed.target = "/" + parsed.target;
    std::string authority = rest.substr(0, slash);
    std::string host = authority;
    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    // Any '@' in the authority is refused. The empty-host check comes first, so authority.back()
    // below never sees an empty string.
    if (host.empty() || authority.find('@') != std::string::npos) return false;
    if (!port.empty()) {
        // The length check comes before stoi, so stoi never meets more than five digits. "99999"
        // passes the length check but fails the range check.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) < 1 || std::stoi(port) > 65535) {
            return false;
        }
        parsed.port = port;
        parsed.port_given = true;
    } else if (authority.back() == ':') {
        return false;
    } else {
        parsed.port = parsed.tls ? "443" : "80";
    }
    parsed.host = host;
    out = std::move(parsed);
    return true;
}

bool is_loopback_host(const std::string& host) {
    if (lower_ascii(host) == "localhost") return true;
    boost::system::error_code ec;
    // The error_code form reports a non-address, such as a host name, through ec instead of
    // throwing.
    const asio::ip::address address = asio::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}

LobbyClient::LobbyClient() : state_(std::make_unique<State>()) {}

LobbyClient::~LobbyClient() {
    // The thread is joinable only after connect started it. The shutdown is posted so the session
    // is touched only on its own thread, and join returns once io.run runs out of work. Only then
    // does State, whose members the thread uses, get freed.
    if (state_->thread.joinable()) {
        lobby_link::Session* session = state_->session.get();
        asio::post(state_->io, [session] { session->shutdown(); });
        state_->thread.join();
    }
}

bool LobbyClient::connect(const std::string& url) {
    if (state_->started) return true;
    // A refused URL leaves the attempt unused: the reason holds until a later call starts.
    if (url.empty()) {
        state_->failure.store(LobbyLinkFailure::kBadAddress);
        return false;
    }
    LobbyUrl parsed;
    // An unparseable URL records kBadAddress and starts nothing, so a later call may still try.
    if (!parse_lobby_url(url, parsed)) {
        log_warn("lobby: matchmaker URL \"%s\" is not a ws:// or wss:// URL", url.c_str());
        state_->failure.store(LobbyLinkFailure::kBadAddress);
        return true;
    }
    if (!parsed.tls && !is_loopback_host(parsed.host)) {
        log_warn("lobby: refusing plain ws:// to %s: only loopback may go unencrypted",
                 parsed.host.c_str());
        state_->failure.store(LobbyLinkFailure::kInsecureAddress);
        return false;
    }
    // Clears any reason left by an earlier refused URL.
    state_->failure.store(LobbyLinkFailure::kNone);
    state_->started = true;
    if (parsed.tls) {
        state_->tls = make_tls_context();
        state_->session = lobby_link::make_tls_session(*state_, std::move(parsed));
    } else {
        state_->session = lobby_link::make_plain_session(*state_, std::move(parsed));
    }
    lobby_link::Session* session = state_->session.get();
    // Posted before the thread exists, so start is the first work the I/O thread runs.
    asio::post(state_->io, [session] { session->start(); });
    // The raw State pointer stays valid because the destructor joins this thread before state_
    // frees it.
    state_->thread = std::thread([state = state_.get()] { state->io.run(); });
    return true;
}

bool LobbyClient::is_connected() const { return state_->connected.load(); }

LobbyLinkFailure LobbyClient::failure() const { return state_->failure.load(); }

void LobbyClient::poll_messages(const std::function<void(const LobbyServerMessage&)>& handler) {
    std::deque<std::string> taken;
    {
        // Only the swap happens under the lock. The handler runs outside it, so it may call
        // send_text or poll again without deadlock. inbox_bytes goes back to 0 with the emptied
        // inbox.
        std::lock_guard<std::mutex> lock(state_->mutex);
        taken.swap(state_->inbox);
        state_->inbox_bytes = 0;
    }
    if (!handler) return;
    for (const std::string& text : taken) handler(parse_server_message(text));
}

void LobbyClient::send_text(const std::string& text) {
    if (!state_->connected.load()) return;
    lobby_link::Session* session = state_->session.get();
    // The text is copied into the posted task, so the caller's string may go at once.
    asio::post(state_->io, [session, text] { session->send(text); });
}

// Every send_ helper below encodes through the lobby writers and goes through send_text, so each
// is dropped while the connection is not open.
void LobbyClient::send_create_lobby(const std::string& visibility, const std::string& lobby_name,
                                    int max_seats, std::uint32_t build_hash,
                                    const std::string& player_name) {
    send_text(encode_create_lobby(visibility, lobby_name, max_seats, build_hash, player_name));
}

void LobbyClient::send_join_by_code(const std::string& code, std::uint32_t build_hash,
                                    const std::string& player_name) {
    send_text(encode_join_by_code(code, build_hash, player_name));
}

void LobbyClient::send_list_public(std::uint32_t build_hash) {
    send_text(encode_list_public(build_hash));
}

void LobbyClient::send_heartbeat() { send_text(encode_heartbeat()); }

void LobbyClient::send_set_ready(bool ready) { send_text(encode_set_ready(ready)); }

void LobbyClient::send_start_match(const std::string& lobby_id, const std::string& host_token,
                                   int input_delay, std::uint32_t match_config_digest) {
    send_text(encode_start_match(lobby_id, host_token, input_delay, match_config_digest));
}

void LobbyClient::send_candidates(const std::string& lobby_id, int seat,
                                  const std::vector<PeerCandidate>& candidates) {
    send_text(encode_candidates(lobby_id, seat, candidates));
}

void LobbyClient::send_chat(const std::string& text) { send_text(encode_chat(text)); }

}  // namespace zephon::net
