#pragma once
// The stand-in's WebSocket session over a plain or a TLS stream: the upgrade at "/ws", then
// text frames both ways. Included only by the websocket_session_*.cpp files: the session
// over each stream is made in a file of its own, and the handshakes, the reads and the
// writes, Beast's largest instantiations, are defined and instantiated for both streams in
// three more.
//
// What a session holds is bounded: an incoming message past the client's own limit, or
// answers piling up past kOutboxLimit for a client that does not read them, close the
// connection, and both count against the server's MemoryBudget as they grow. A message
// is read piece by piece so that its growth is counted before it is complete.

#include <boost/asio/post.hpp>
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

// A message is read this much at a time, and a read buffer larger than twice that is
// given back after each message.
inline constexpr std::size_t kReadPiece = 8 * 1024;
inline constexpr std::size_t kKeptBuffer = 2 * kReadPiece;

template <bool Tls>
class Session final : public LobbySession {
public:
    using Lower = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    Session(LobbyServer& server, ConnectionId id, tcp::socket socket, asio::ssl::context* tls)
        : server_(server), id_(id), ws_(make_stream(std::move(socket), tls)) {}

    void start() override;

    void send(const std::string& text) override {
        if (!open_) return;
        // One message always goes out, however long: test controls send oversized texts
        // on purpose, and the budget still counts it.
        if (!outbox_.empty() && outbox_bytes_ + text.size() > kOutboxLimit) {
            return drop("does not read its answers");
        }
        outbox_.push_back(text);
        outbox_bytes_ += text.size();
        if (!count_held()) return drop("holds more than the server can keep");
        if (!writing_) write_next();
    }

    void close() override {
        if (!open_ || closing_) return;
        closing_ = true;
        if (!writing_) close_now();
    }

    // Without a goodbye: the client may read nothing, so a close frame could wait behind
    // unread answers for ever. The end runs from the loop, never inside the call that
    // overflowed (the lobby rooms may be walking a lobby's members).
    void drop(const char* why) override {
        if (dropped_ || ended_) return;
        dropped_ = true;
        open_ = false;
        server_.log("connection " + std::to_string(id_) + " " + why + ": closing it");
        asio::post(ws_.get_executor(), [self = shared(), this] { end(); });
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

    // The upgrade is taken only at "/ws", as the real service serves it. Its request has no
    // body: one would only cost memory.
    void read_request();

    void read_next();

    void on_read(beast::error_code ec) {
        if (ec) return end();
        if (!count_held()) return drop("holds more than the server can keep");
        if (!ws_.is_message_done()) return read_next();
        const std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        // A large message leaves a large buffer behind: it goes back at once.
        if (buffer_.capacity() > kKeptBuffer) buffer_.shrink_to_fit();
        count_held();
        server_.on_text(id_, text);
        if (open_) read_next();
    }

    void write_next();

    void close_now();

    // What the session holds now, told to the server; false when its budget cannot cover it.
    // Less is always covered.
    bool count_held() {
        if (ended_) return false;
        const std::size_t now = buffer_.capacity() + outbox_bytes_;
        if (!server_.hold(held_, now)) return false;
        held_ = now;
        return true;
    }

    void end() {
        open_ = false;
        if (ended_) return;
        ended_ = true;
        server_.hold(held_, 0);
        held_ = 0;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        server_.on_closed(id_);
    }

    LobbyServer& server_;
    ConnectionId id_;
    websocket::stream<Lower> ws_;
    beast::flat_buffer buffer_;
    http::request<http::empty_body> request_;
    std::deque<std::string> outbox_;
    std::size_t outbox_bytes_ = 0;
    std::size_t held_ = 0;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool dropped_ = false;
    bool ended_ = false;
};

}  // namespace zephon::standin::websocket_session
