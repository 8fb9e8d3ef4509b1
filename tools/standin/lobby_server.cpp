#include "tools/standin/lobby_server.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace zephon::standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using asio::ip::udp;

class LobbySession : public std::enable_shared_from_this<LobbySession> {
public:
    virtual ~LobbySession() = default;
    virtual void start() = 0;
    virtual void send(const std::string& text) = 0;
    virtual void close() = 0;
};

namespace {

template <bool Tls>
class Session final : public LobbySession {
public:
    using Lower = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    Session(LobbyServer& server, ConnectionId id, tcp::socket socket, asio::ssl::context* tls)
        : server_(server), id_(id), ws_(make_stream(std::move(socket), tls)) {}

    void start() override {
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
        if constexpr (Tls) {
            ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [self = shared(), this](beast::error_code ec) {
                                                 if (ec) return end();
                                                 read_request();
                                             });
        } else {
            read_request();
        }
    }

    void send(const std::string& text) override {
        if (!open_) return;
        outbox_.push_back(text);
        if (!writing_) write_next();
    }

    void close() override {
        if (!open_ || closing_) return;
        closing_ = true;
        if (!writing_) close_now();
    }

private:
    static websocket::stream<Lower> make_stream(tcp::socket socket, asio::ssl::context* tls) {
        if constexpr (Tls) {
            return websocket::stream<Lower>(beast::tcp_stream(std::move(socket)), *tls);
        } else {
            return websocket::stream<Lower>(beast::tcp_stream(std::move(socket)));
        }
    }

    std::shared_ptr<Session> shared() {
        return std::static_pointer_cast<Session>(shared_from_this());
    }

    // The upgrade is taken only at "/ws", as the real service serves it.
    void read_request() {
        http::async_read(
            ws_.next_layer(), buffer_, request_,
            [self = shared(), this](beast::error_code ec, std::size_t) {
                if (ec || request_.target() != "/ws" || !websocket::is_upgrade(request_)) {
                    return end();
                }
                beast::get_lowest_layer(ws_).expires_never();
                ws_.set_option(
                    websocket::stream_base::timeout::suggested(beast::role_type::server));
                ws_.async_accept(request_, [self, this](beast::error_code ec2) {
                    if (ec2) return end();
                    open_ = true;
                    ws_.text(true);
                    read_next();
                });
            });
    }

    void read_next() {
        ws_.async_read(buffer_, [self = shared(), this](beast::error_code ec, std::size_t) {
            if (ec) return end();
            const std::string text = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
            server_.on_text(id_, text);
            read_next();
        });
    }

    void write_next() {
        writing_ = true;
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared(), this](beast::error_code ec, std::size_t) {
                            writing_ = false;
                            if (ec) return end();
                            outbox_.pop_front();
                            if (closing_) return close_now();
                            if (!outbox_.empty()) write_next();
                        });
    }

    void close_now() {
        ws_.async_close(websocket::close_code::going_away,
                        [self = shared(), this](beast::error_code) { end(); });
    }

    void end() {
        open_ = false;
        if (ended_) return;
        ended_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        server_.on_closed(id_);
    }

    LobbyServer& server_;
    ConnectionId id_;
    websocket::stream<Lower> ws_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    std::deque<std::string> outbox_;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

}  // namespace

LobbyServer::LobbyServer(asio::io_context& io, Log log)
    : io_(io), log_(std::move(log)), acceptor_(io), probe_socket_(io) {}

LobbyServer::~LobbyServer() = default;

bool LobbyServer::use_tls(const std::string& cert_file, const std::string& key_file) {
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    beast::error_code ec;
    context->use_certificate_chain_file(cert_file, ec);
    if (!ec) context->use_private_key_file(key_file, asio::ssl::context::pem, ec);
    if (ec) {
        log_("cannot load the TLS certificate or key: " + ec.message());
        return false;
    }
    tls_ = std::move(context);
    return true;
}

bool LobbyServer::open(std::uint16_t ws_port, std::uint16_t probe_port) {
    beast::error_code ec;
    const auto loopback = asio::ip::make_address_v4("127.0.0.1");
    acceptor_.open(tcp::v4(), ec);
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(tcp::endpoint(loopback, ws_port), ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) probe_socket_.open(udp::v4(), ec);
    if (!ec) probe_socket_.bind(udp::endpoint(loopback, probe_port), ec);
    if (ec) {
        log_("cannot open the matchmaker ports: " + ec.message());
        return false;
    }
    accept_next();
    probe_next();
    return true;
}

std::uint16_t LobbyServer::ws_port() const {
    beast::error_code ec;
    return acceptor_.local_endpoint(ec).port();
}

std::uint16_t LobbyServer::probe_port() const {
    beast::error_code ec;
    return probe_socket_.local_endpoint(ec).port();
}

void LobbyServer::accept_next() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            const ConnectionId id = next_id_++;
            std::shared_ptr<LobbySession> session;
            if (tls_) {
                session = std::make_shared<Session<true>>(*this, id, std::move(socket), tls_.get());
            } else {
                session = std::make_shared<Session<false>>(*this, id, std::move(socket), nullptr);
            }
            sessions_[id] = session;
            log_("connection " + std::to_string(id) + " accepted");
            session->start();
        }
        accept_next();
    });
}

// Every "StunProbe" is answered to its sender with the address the service saw.
void LobbyServer::probe_next() {
    probe_socket_.async_receive_from(
        asio::buffer(probe_buffer_), probe_sender_, [this](beast::error_code ec, std::size_t len) {
            if (ec == asio::error::operation_aborted) return;
            if (!ec) {
                const auto probe = nlohmann::json::parse(
                    probe_buffer_.data(), probe_buffer_.data() + len, nullptr, false);
                if (probe.is_object() && probe.value("type", nlohmann::json()) == "StunProbe" &&
                    probe.contains("nonce") && probe["nonce"].is_string()) {
                    const std::string seen = probe_sender_.address().to_string() + ":" +
                                             std::to_string(probe_sender_.port());
                    const std::string reply = nlohmann::json{
                        {"type", "StunReply"},
                        {"nonce", probe["nonce"]},
                        {"your_addr", seen}}.dump();
                    beast::error_code ignored;
                    probe_socket_.send_to(asio::buffer(reply), probe_sender_, 0, ignored);
                }
            }
            probe_next();
        });
}

void LobbyServer::send(ConnectionId connection, const std::string& text) {
    const auto found = sessions_.find(connection);
    if (found == sessions_.end()) return;
    if (const auto session = found->second.lock()) session->send(text);
}

void LobbyServer::disconnect(ConnectionId connection) {
    const auto found = sessions_.find(connection);
    if (found == sessions_.end()) return;
    if (const auto session = found->second.lock()) session->close();
}

void LobbyServer::on_text(ConnectionId connection, const std::string& text) {
    if (rooms != nullptr) rooms->on_text(connection, text);
}

void LobbyServer::on_closed(ConnectionId connection) {
    sessions_.erase(connection);
    log_("connection " + std::to_string(connection) + " closed");
    if (rooms != nullptr) rooms->on_closed(connection);
}

}  // namespace zephon::standin
