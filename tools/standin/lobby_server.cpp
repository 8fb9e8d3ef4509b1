#include "tools/standin/lobby_server.h"

#include <algorithm>
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "data/platform/os_layer.h"
#include "tools/standin/connection_limit.h"
#include "tools/standin/lobby_session.h"
#include "tools/standin/memory_budget.h"

namespace zephon::standin {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using error_code = boost::system::error_code;

// The async handlers of both receive loops capture this State's raw `this`, not the LobbyServer.
struct LobbyServer::State {
    State(LobbyServer& owner, asio::io_context& io, Log log)
        : owner(owner), log(std::move(log)), acceptor(io), probe_socket(io) {}

    void accept_next();
    void probe_next();
    void drop(ConnectionId connection, const char* why);

    LobbyServer& owner;
    Log log;
    // Null until use_tls succeeds; accept_next reads it for each new connection, so a context set
    // later applies only to connections accepted after that.
    std::unique_ptr<asio::ssl::context> tls;
    tcp::acceptor acceptor;
    udp::socket probe_socket;
    // probe_sender and probe_buffer are rewritten by each receive; only one receive is outstanding
    // at a time, because probe_next rearms only from inside its handler.
    udp::endpoint probe_sender;
    std::array<char, 2048> probe_buffer{};
    // Every session until its end; the limit counts those not dropped to make room.
    std::map<ConnectionId, std::weak_ptr<LobbySession>> sessions;
    ConnectionLimit limit;
    MemoryBudget budget;
    // The most connections open since memory was last given back.
    std::size_t most_open = 0;
    // Starts at 1 and goes up by one per accepted connection, so an id is never handed out twice
    // while the counter does not wrap.
    ConnectionId next_id = 1;
};

LobbyServer::LobbyServer(EventLoop& loop, Log log)
    : state_(std::make_unique<State>(*this, loop.io(), std::move(log))) {}

LobbyServer::~LobbyServer() = default;

// The context is fully built before it is moved into state, so a failed load leaves whatever
// context was there before, or none. The key is loaded only when the certificate chain loaded.
bool LobbyServer::use_tls(const std::string& cert_file, const std::string& key_file) {
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    error_code ec;
    context->use_certificate_chain_file(cert_file, ec);
    if (!ec) context->use_private_key_file(key_file, asio::ssl::context::pem, ec);
    if (ec) {
        state_->log("cannot load the TLS certificate or key: " + ec.message());
        return false;
    }
    state_->tls = std::move(context);
    return true;
}

// Each step runs only while no earlier step failed, so ec holds the first failure. The accept and
// probe loops start only when both sockets are bound.
bool LobbyServer::open(std::uint16_t ws_port, std::uint16_t probe_port) {
    error_code ec;
    const auto loopback = asio::ip::make_address_v4("127.0.0.1");
    tcp::acceptor& acceptor = state_->acceptor;
    udp::socket& probe_socket = state_->probe_socket;
    acceptor.open(tcp::v4(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(tcp::endpoint(loopback, ws_port), ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) probe_socket.open(udp::v4(), ec);
    if (!ec) probe_socket.bind(udp::endpoint(loopback, probe_port), ec);
    if (ec) {
        state_->log("cannot open the matchmaker ports: " + ec.message());
        return false;
    }
    state_->accept_next();
    state_->probe_next();
    return true;
}

// When the acceptor is not open, local_endpoint fails into ec and the port reads 0. After open
// with port 0, this reports the port the system chose.
std::uint16_t LobbyServer::ws_port() const {
    error_code ec;
    return state_->acceptor.local_endpoint(ec).port();
}

std::uint16_t LobbyServer::probe_port() const {
    error_code ec;
    return state_->probe_socket.local_endpoint(ec).port();
}

// Exactly one accept is outstanding at a time. Every completion except cancellation rearms it,
// failed accepts included, so one bad accept does not stop the server.
void LobbyServer::State::accept_next() {
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            // Answers go out at once: a long one's last segment would otherwise wait for
            // the client's delayed acknowledgement.
            error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            const ConnectionId id = next_id++;
            std::shared_ptr<LobbySession> session;
            if (tls) {
                session = make_tls_session(owner, id, std::move(socket), *tls);
            } else {
                session = make_plain_session(owner, id, std::move(socket));
            }
            // Only a weak pointer is stored. The local shared_ptr keeps the session alive at least
            // until start() has been called.
            sessions[id] = session;
            log("connection " + std::to_string(id) + " accepted");
            // The session is registered in sessions and limit before start, so any callback it
            // makes finds its id. When admit returns an id, that connection is dropped to make
            // room; drop ignores ids whose session is already gone.
            if (const auto silent = limit.admit(id)) {
                drop(*silent, "is the longest silent with the connections full");
            }
            // This peak is what on_closed halves to decide when to give memory back.
            most_open = std::max(most_open, limit.open());
            session->start();
        }
        accept_next();
    });
}

void LobbyServer::State::drop(ConnectionId connection, const char* why) {
    const auto found = sessions.find(connection);
    if (found == sessions.end()) return;
    if (const auto session = found->second.lock()) session->drop(why);
}

// Every "StunProbe" is answered to its sender with the address the service saw.
void LobbyServer::State::probe_next() {
    probe_socket.async_receive_from(
        asio::buffer(probe_buffer), probe_sender, [this](error_code ec, std::size_t len) {
            if (ec == asio::error::operation_aborted) return;
            if (!ec) {
                // With exceptions disabled, malformed text yields a discarded value rather than
                // throwing; is_object rejects that, so garbage datagrams are ignored.
                const auto probe = nlohmann::json::parse(probe_buffer.data(),
                                                         probe_buffer.data() + len, nullptr, false);
                // value("type", json()) yields null instead of throwing when "type" is absent, and
                // null never equals "StunProbe".
                if (probe.is_object() && probe.value("type", nlohmann::json()) == "StunProbe" &&
                    probe.contains("nonce") && probe["nonce"].is_string()) {
                    const std::string seen = probe_sender.address().to_string() + ":" +
                                             std::to_string(probe_sender.port());
                    const std::string reply = nlohmann::json{
                        {"type", "StunReply"},
                        {"nonce", probe["nonce"]},
                        {"your_addr", seen}}.dump();
                    error_code ignored;
                    // The reply is sent synchronously and its error is ignored, so a reply that
                    // fails to send is lost and the loop goes on.
                    probe_socket.send_to(asio::buffer(reply), probe_sender, 0, ignored);
                }
            }
            probe_next();
        });
}

// Ids that are unknown, or whose session has ended but has not yet been erased by on_closed, are
// ignored silently.
void LobbyServer::send(ConnectionId connection, const std::string& text) {
    const auto found = state_->sessions.find(connection);
    if (found == state_->sessions.end()) return;
    if (const auto session = found->second.lock()) session->send(text);
}

void LobbyServer::disconnect(ConnectionId connection) {
    const auto found = state_->sessions.find(connection);
    if (found == state_->sessions.end()) return;
    if (const auto session = found->second.lock()) session->close();
}

void LobbyServer::on_text(ConnectionId connection, const std::string& text) {
    // Marks the connection as heard before rooms sees the text; the limit's choice of which silent
    // connection to drop depends on these marks.
    state_->limit.heard(connection);
    // With no rooms set, the text is discarded after counting as heard.
    if (rooms != nullptr) rooms->on_text(connection, text);
}

// Memory is given back each time the open connections have halved since it last was, so a
// burst that ends costs a few passes over the heap, not one per connection.
void LobbyServer::on_closed(ConnectionId connection) {
    state_->sessions.erase(connection);
    state_->limit.leave(connection);
    state_->log("connection " + std::to_string(connection) + " closed");
    if (rooms != nullptr) rooms->on_closed(connection);
    // Worked example: with a peak of 10, memory is given back when open falls to 5 and the peak
    // becomes 5. The next return comes at 2 (5/2), then at 1, then at 0.
    if (state_->limit.open() <= state_->most_open / 2) {
        game::return_free_memory();
        state_->most_open = state_->limit.open();
    }
}

std::size_t LobbyServer::open_connections() const { return state_->limit.open(); }

std::size_t LobbyServer::held_bytes() const { return state_->budget.held(); }

// Passes straight to MemoryBudget::change; on false the budget is left as it was.
bool LobbyServer::hold(std::size_t before, std::size_t after) {
    return state_->budget.change(before, after);
}

void LobbyServer::log(const std::string& line) { state_->log(line); }

}  // namespace zephon::standin
