#pragma once
// The stand-in's WebSocket session over a plain or a TLS stream: the upgrade at "/ws", then
// text frames both ways. Included by websocket_session_plain.cpp and
// websocket_session_tls.cpp only, one instantiation each.

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <type_traits>

#include "tools/standin/lobby_session.h"

namespace zephon::standin::websocket_session {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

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

}  // namespace zephon::standin::websocket_session
