// The lobby session's way in: the TLS handshake (over TLS) and then the WebSocket one. Kept
// apart from the reads and writes because each of Beast's operations over TLS is a large
// instantiation: one file holding them all took minutes to compile.
#include "net/lobby_ws_session.h"

namespace zephon::net::lobby_link {

template <bool Tls>
void WsSession<Tls>::on_tcp(beast::error_code ec) {
    if (ec) {
        return fail("cannot reach the matchmaker", ec,
                    ec == asio::error::connection_refused ? LobbyLinkFailure::kRefused
                                                          : LobbyLinkFailure::kUnreachable);
    }
    if constexpr (Tls) {
        if (!require_identity()) {
            return fail("cannot set up TLS", {}, LobbyLinkFailure::kSecureFailed);
        }
        ws_.next_layer().async_handshake(asio::ssl::stream_base::client,
                                         [this](beast::error_code ec2) { on_secure(ec2); });
    } else {
        on_secure({});
    }
}

template <bool Tls>
void WsSession<Tls>::on_secure(beast::error_code ec) {
    if (ec) return fail("TLS handshake with the matchmaker failed", ec, tls_failure());
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(5);
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    ws_.read_message_max(LobbyClient::kMessageLimit);
    const std::string host_field = url_.port_given ? url_.host + ":" + url_.port : url_.host;
    ws_.async_handshake(host_field, url_.target, [this](beast::error_code ec2) { on_open(ec2); });
}

template void WsSession<true>::on_tcp(beast::error_code);
template void WsSession<false>::on_tcp(beast::error_code);
template void WsSession<true>::on_secure(beast::error_code);
template void WsSession<false>::on_secure(beast::error_code);

}  // namespace zephon::net::lobby_link
