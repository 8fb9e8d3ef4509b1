#pragma once
// The lobby connection's WebSocket session over a plain or a TLS stream. Included only by
// the lobby_ws_session_*.cpp files: the session over each stream is made in a file of its
// own, and the handshakes, the reads and the writes, Beast's largest instantiations, are
// defined and instantiated for both streams in three more.

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>

#include "data/platform/log.h"
#include "net/lobby_client_state.h"

namespace zephon::net::lobby_link {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using game::log_warn;

// Resolve, TCP connect, TLS and the WebSocket handshake together; a server that accepts
// and then says nothing must not leave the lobby waiting for ever.
constexpr auto kConnectLimit = std::chrono::seconds(10);
// The close handshake gets this long before the socket is simply closed, whoever began it.
constexpr auto kCloseLimit = std::chrono::milliseconds(1500);
// How often an open connection looks whether Beast began a close by itself: after a
// protocol breach it sends its close frame and then waits for the server's TCP close with
// no limit of its own, and the read handler runs only once that comes.
constexpr auto kCloseWatch = std::chrono::milliseconds(250);

template <bool Tls>
class WsSession final : public Session {
public:
    using Lower = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    WsSession(LobbyClient::State& state, LobbyUrl url)
        : state_(state),
          url_(std::move(url)),
          ws_(make_stream(state)),
          resolver_(state.io),
          limit_(state.io),
          watch_(state.io) {}

    void start() override {
        arm_limit(kConnectLimit, "the matchmaker did not answer in time",
                  LobbyLinkFailure::kNoAnswer);
        resolver_.async_resolve(
            url_.host, url_.port, [this](beast::error_code ec, tcp::resolver::results_type found) {
                if (ec)
                    return fail("cannot resolve the matchmaker", ec, LobbyLinkFailure::kNotFound);
                beast::get_lowest_layer(ws_).async_connect(
                    found, [this](beast::error_code ec2, const auto&) { on_tcp(ec2); });
            });
    }

    void send(std::string text) override {
        if (!open_ || closing_) return;
        outbox_.push_back(std::move(text));
        if (!writing_) write_next();
    }

    void shutdown() override {
        if (closing_) return;
        closing_ = true;
        resolver_.cancel();
        if (!open_) return close_socket();
        arm_limit(kCloseLimit, "", LobbyLinkFailure::kNone);
        if (!writing_) start_close();
    }

private:
    static auto make_stream(LobbyClient::State& state) {
        if constexpr (Tls) {
            return websocket::stream<Lower>(state.io, *state.tls);
        } else {
            return websocket::stream<Lower>(state.io);
        }
    }

    void on_tcp(beast::error_code ec);

    // The certificate must chain to the system's store and name the URL's host; the
    // server name goes out with the handshake (SNI) for hosts that are names.
    bool require_identity() {
        SSL* ssl = ws_.next_layer().native_handle();
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        beast::error_code ec;
        asio::ip::make_address(url_.host, ec);
        if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(param, url_.host.c_str()) == 1;
        return SSL_set_tlsext_host_name(ssl, url_.host.c_str()) == 1 &&
               X509_VERIFY_PARAM_set1_host(param, url_.host.c_str(), 0) == 1;
    }

    // What the certificate check found, in the words the player sees.
    LobbyLinkFailure tls_failure() {
        if constexpr (Tls) {
            switch (SSL_get_verify_result(ws_.next_layer().native_handle())) {
            case X509_V_OK: return LobbyLinkFailure::kSecureFailed;
            case X509_V_ERR_HOSTNAME_MISMATCH:
            case X509_V_ERR_IP_ADDRESS_MISMATCH: return LobbyLinkFailure::kCertificateWrongName;
            case X509_V_ERR_CERT_HAS_EXPIRED: return LobbyLinkFailure::kCertificateExpired;
            case X509_V_ERR_CERT_NOT_YET_VALID: return LobbyLinkFailure::kCertificateNotYetValid;
            default: return LobbyLinkFailure::kCertificateUntrusted;
            }
        }
        return LobbyLinkFailure::kSecureFailed;
    }

    void on_secure(beast::error_code ec);

    void on_open(beast::error_code ec) {
        if (ec) {
            return fail("WebSocket handshake with the matchmaker failed", ec,
                        ec == beast::error::timeout ? LobbyLinkFailure::kNoAnswer
                                                    : LobbyLinkFailure::kHandshakeRefused);
        }
        limit_.cancel();
        if (closing_) return start_close_after_open();
        open_ = true;
        ws_.text(true);
        state_.connected.exchange(true);
        watch_close();
        read_next();
    }

    void start_close_after_open() {
        open_ = true;
        arm_limit(kCloseLimit, "", LobbyLinkFailure::kNone);
        start_close();
    }

    // Once Beast has begun a close by itself (the server's close frame, or a breach of the
    // protocol that Beast answers with its own close), the server gets kCloseLimit to end
    // the connection before the socket is closed here.
    void watch_close() {
        watch_.expires_after(kCloseWatch);
        watch_.async_wait([this](beast::error_code ec) {
            if (ec == asio::error::operation_aborted || !open_ || closing_ || failed_) return;
            if (ws_.is_open()) return watch_close();
            if (ws_.reason().code != websocket::close_code::none) {
                arm_limit(kCloseLimit, "the matchmaker closed the connection and did not end it",
                          LobbyLinkFailure::kLost);
            } else {
                arm_limit(
                    kCloseLimit,
                    "the matchmaker broke the WebSocket protocol and did not answer the close",
                    LobbyLinkFailure::kBadData);
            }
        });
    }

    void read_next();

    void write_next();

    void start_close();

    // When the limit passes, the connection ends with `reason` (nothing is reported while
    // this machine is closing it).
    void arm_limit(std::chrono::steady_clock::duration limit, const char* what,
                   LobbyLinkFailure reason) {
        limit_.expires_after(limit);
        limit_.async_wait([this, what, reason](beast::error_code ec) {
            if (ec == asio::error::operation_aborted) return;
            fail(what, {}, reason);
        });
    }

    void fail(const char* what, beast::error_code ec, LobbyLinkFailure reason) {
        if (!closing_ && !failed_) {
            if (ec) {
                log_warn("lobby: %s: %s", what, ec.message().c_str());
            } else {
                log_warn("lobby: %s", what);
            }
            state_.record(reason);
        }
        failed_ = true;
        mark_closed();
        close_socket();
    }

    void mark_closed() {
        open_ = false;
        state_.connected.exchange(false);
    }

    // The end of the one connection of this client: the socket is closed and the I/O
    // thread stops at once. Beast keeps a timer of its own pending after a failed
    // handshake; handlers still queued are freed unrun with the io_context.
    void close_socket() {
        beast::error_code ignored;
        resolver_.cancel();
        limit_.cancel();
        watch_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ignored);
        state_.io.stop();
    }

    LobbyClient::State& state_;
    LobbyUrl url_;
    websocket::stream<Lower> ws_;
    tcp::resolver resolver_;
    asio::steady_timer limit_;
    asio::steady_timer watch_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool open_ = false;
    bool closing_ = false;
    bool failed_ = false;
};

}  // namespace zephon::net::lobby_link
